#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The bytes of a profile file, read and edited as the Windows profile functions
// do. An edit touches only the bytes it must: every other line, its blanks and
// its line end, and a UTF-8 byte order mark before the first line, stay as they are.
class ProfileText
{
public:
    explicit ProfileText(QByteArray contents) : contents_(std::move(contents)) {}

    // The value of the first matching key in the first matching section,
    // without surrounding quotes; nothing when either is missing.
    std::optional<QByteArray> Value(QByteArrayView section, QByteArrayView key) const;

    // Gives the key this value; false when it already has it.
    bool SetValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    const QByteArray& Contents() const { return contents_; }

private:
    struct Location;
    Location Find(QByteArrayView section, QByteArrayView key) const;
    void InsertLine(qsizetype at, const QByteArray& line, const QByteArray& lineEnd);
    // Where the first line starts: after the byte order mark, when there is one.
    qsizetype BodyStart() const;
    QByteArray LineEnd() const;

    QByteArray contents_;
};
