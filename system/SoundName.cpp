/*
 * Turns a sound name into an ordered list of things to try, without playing any. soundSources
 * looks for a file under the name's own bytes first, then derives theme events from the decoded
 * text. Empty values and repeats are dropped on the way in, so a candidate keeps its earliest
 * place, and the list is never empty because the default event is added to every one.
 */
#include "system/SoundName.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <sys/stat.h>

namespace {
struct SystemAlias
{
    const char* name;
    const char* event;
};

constexpr SystemAlias SystemAliases[] = {
    {"SystemAsterisk", "dialog-information"},
    {"SystemExclamation", "dialog-warning"},
    {"SystemHand", "dialog-error"},
    {"SystemQuestion", "dialog-question"},
    {"SystemDefault", "bell"},
    {".Default", "bell"},
    {"SystemStart", "desktop-login"},
    {"SystemExit", "desktop-logout"},
};

constexpr const char* DefaultEvent = "bell";

constexpr const char* SoundExtensions[] = {".wav", ".oga", ".ogg"};

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it
// leaves free stay the C1 controls, as Windows converts them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Byte 0x80 takes entry 0, the euro sign U+20AC; 0xE4 lies outside the table and becomes
        // U+00E4 unchanged.
        text += code >= 0x80 && code < 0xA0 ? QChar(Windows1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

bool isRegularFile(const QByteArray& name)
{
    // stat follows symlinks, so a link to a file counts, while a folder, a device or an empty name
    // does not.
    struct stat status = {};
    return stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString withoutSoundExtension(const QString& name)
{
    // At most one extension goes: "a.ogg.wav" becomes "a.ogg".
    for (const char* extension : SoundExtensions) {
        if (name.endsWith(QLatin1StringView(extension), Qt::CaseInsensitive))
            return name.chopped(static_cast<qsizetype>(qstrlen(extension)));
    }
    return name;
}
} // namespace

std::vector<SoundSource> soundSources(const QByteArray& name)
{
    std::vector<SoundSource> sources;
    const auto add = [&sources](SoundSource::Kind kind, const QByteArray& value) {
        const SoundSource source{kind, value};
        if (!value.isEmpty() && std::find(sources.begin(), sources.end(), source) == sources.end())
            sources.push_back(source);
    };

    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    QString text = fromUtf8(name);
    // The decoder works only when its result is converted to the QString above, so the error state
    // means nothing before that.
    const bool isUtf8 = !fromUtf8.hasError();
    if (!isUtf8)
        text = fromWindows1252(name);
    const QByteArray utf8 = text.toUtf8();

    if (isRegularFile(name))
        add(SoundSource::Kind::File, name);
    // A name given in Windows-1252 may belong to a file stored in UTF-8: byte 0xFC is then looked
    // up as 0xC3 0xBC.
    if (!isUtf8 && isRegularFile(utf8))
        add(SoundSource::Kind::File, utf8);
    add(SoundSource::Kind::Event, utf8);
    // "Ding.WAV" gives the events "Ding.WAV" and "ding".
    add(SoundSource::Kind::Event, withoutSoundExtension(text).toLower().toUtf8());
    // The alias must match the whole name, extension included: "SystemHand" adds "dialog-error"
    // after "SystemHand" and "systemhand".
    for (const SystemAlias& alias : SystemAliases) {
        if (text.compare(QLatin1StringView(alias.name), Qt::CaseInsensitive) == 0)
            add(SoundSource::Kind::Event, alias.event);
    }
    add(SoundSource::Kind::Event, DefaultEvent);
    return sources;
}
