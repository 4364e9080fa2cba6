/*
 * Stores booleans as numbers in a profile file, going back to the file on each call.
 */
#include "settings/IniFile.h"

#include "files/Exception.h"
#include "files/ProfileFile.h"
#include "settings/StrToInt.h"

namespace {
constexpr qsizetype MaxValueLength = 255;
}

bool TIniFile::ReadBool(QByteArrayView section, QByteArrayView key, bool defaultValue) const
{
    QByteArray text = GetPrivateProfileString(section, key, "", MaxValueLength, fileName_);
    // StrToInt knows hexadecimal only by "$": 0x1F becomes $1F, which is 31. A prefix after a sign
    // is not replaced.
    if (text.startsWith("0x") || text.startsWith("0X"))
        text.replace(0, 2, "$");
    // Any non-zero number is true, so 2 and -1 are too.
    return StrToInt(text).value_or(defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(QByteArrayView section, QByteArrayView key, bool value) const
{
    if (!WritePrivateProfileString(section, key, value ? "1" : "0", fileName_))
        throw Exception::CreateFmt(u"Kann nicht nach %s schreiben", fileName_);
}
