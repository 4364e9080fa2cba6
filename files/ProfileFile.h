#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Profile ("INI") files with the Windows semantics. A file name without a
// folder names a file in the user's settings folder (userConfigFolder); without
// one, reads give the default and writes fail. Section and key names are cut to
// 127 characters. Only a regular file of at most MaxProfileSize bytes is read
// (files/RegularFile.h); any other is unreadable: reads give the default,
// writes fail.

// Far above any settings file, far below what would exhaust memory.
constexpr qsizetype MaxProfileSize = 128 * 1024 * 1024;

// The key's value, or the default when the file, section or key is missing or
// the file cannot be read; at most maxLength characters.
QByteArray GetPrivateProfileString(QByteArrayView section, QByteArrayView key,
                                   QByteArrayView defaultValue, qsizetype maxLength,
                                   const QString& fileName);

// Gives the key the value, creating the file and its folder when missing. The
// file is written as rewriteFile writes it: replaced as a whole or not at all,
// or in place when it has several hard links. A file the user may not write is
// left alone, and so is a file of one link in a folder the user may not write.
// A file another program changes while it is written is read again and
// written with the other program's change kept. Returns false when the file
// was not written.
bool WritePrivateProfileString(QByteArrayView section, QByteArrayView key, QByteArrayView value,
                               const QString& fileName);
