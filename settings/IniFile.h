#pragma once

#include <QByteArrayView>
#include <QString>

// The settings file. Holds only the file's name: every read and write goes
// straight to the profile file.
class TIniFile
{
public:
    explicit TIniFile(QString fileName) : fileName_(std::move(fileName)) {}

    // True when the value is a non-zero number; the default when it is
    // missing or no number.
    bool ReadBool(QByteArrayView section, QByteArrayView key, bool defaultValue) const;

    // Writes "1" or "0"; raises an error when the file cannot be written.
    void WriteBool(QByteArrayView section, QByteArrayView key, bool value) const;

private:
    const QString fileName_;
};
