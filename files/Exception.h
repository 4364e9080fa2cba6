#pragma once

#include <QString>
#include <exception>

// An error raised by a handler; its message is what the error box shows.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    // Fills the first "%s" of the format with the argument, taken as plain data.
    static Exception CreateFmt(QStringView format, const QString& argument);

    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Ends a handler without any box.
class EAbort : public Exception
{
public:
    EAbort();
};
