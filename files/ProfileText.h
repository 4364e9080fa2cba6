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
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;

    // Gives the key this value; false when it already has it.
    bool setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

    const QByteArray& contents() const { return contents_; }

private:
    struct Location;
    Location find(QByteArrayView section, QByteArrayView key) const;
    void insertLine(qsizetype at, const QByteArray& line, const QByteArray& ending);
    // Where the first line starts: after the byte order mark, when there is one.
    qsizetype bodyStart() const;
    QByteArray lineEnd() const;

    QByteArray contents_;
};
