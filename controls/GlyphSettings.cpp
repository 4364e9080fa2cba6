/*
 * Settles how a font's glyphs are drawn before Xft opens it, and writes the outcome into the
 * pattern fontconfig matched. The wanted family, weight, slant and size go through fontconfig's
 * substitutions to a match; antialiasing, hint style and subpixel order are then picked from the
 * match, the X server's resources or a fixed default. The resources are parsed for each call that
 * uses them and freed when it returns.
 */
#include "controls/GlyphSettings.h"

#include <QByteArrayList>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <X11/Xft/Xft.h>
#include <X11/Xresource.h>
#include <algorithm>
#include <optional>

namespace {

// Qt 6.8 reads the Xft resources on every desktop, and takes them before
// fontconfig's match; Qt 6.4 only on the desktops below, and after the match.
constexpr bool ResourcesEverywhereAndFirst = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// The desktop as Qt's services name it: where Qt reads the Xft resources.
bool desktopWithXftResources()
{
    if (ResourcesEverywhereAndFirst)
        return true;
    // "ubuntu:GNOME" becomes UBUNTU and GNOME, so the tests below need one spelling.
    QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':');
    // Splitting an unset or empty variable gives one empty element, not an empty list; that is the
    // sign to fall back on the session's own variables.
    if (desktops == QByteArrayList{QByteArray()}) {
        QByteArray session = qgetenv("DESKTOP_SESSION");
        // A session given as a path keeps its last part: "/usr/share/xsessions/gnome" becomes
        // "gnome". Without a slash the index is -1 and the whole name stays.
        session = session.mid(session.lastIndexOf('/') + 1);
        if (!qEnvironmentVariableIsEmpty("KDE_FULL_SESSION"))
            desktops = {"KDE"};
        else if (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID") || session == "gnome")
            desktops = {"GNOME"};
        else if (session == "xfce")
            desktops = {"XFCE"};
    }
    return desktops.contains("GNOME") || desktops.contains("UNITY") || desktops.contains("XFCE");
}

// Qt scales every screen once one of them has a scale other than 1, and then
// draws every glyph antialiased and unhinted.
bool screensScaled()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [](const QScreen* screen) { return screen->devicePixelRatio() != 1.0; });
}

// The X server's resources as they were when the connection opened, as Qt reads them.
class XftResources
{
public:
    explicit XftResources(Display* display)
    {
        // A server without resources gives null; the database then stays null and value() returns
        // an empty array.
        if (const char* text = XResourceManagerString(display))
            database_ = XrmGetStringDatabase(text);
    }
    ~XftResources()
    {
        if (database_)
            XrmDestroyDatabase(database_);
    }
    // A copy would destroy the same database a second time.
    XftResources(const XftResources&) = delete;
    XftResources& operator=(const XftResources&) = delete;

    QByteArray value(const char* name) const
    {
        char* type = nullptr;
        XrmValue value{};
        const QByteArray full = QByteArray("Xft.") + name;
        if (!database_ ||
            !XrmGetResource(database_, full.constData(), full.constData(), &type, &value))
            return {};
        // The size counts the string's terminating null; left in, it would keep "rgb" from
        // equalling a name in the lists below.
        return QByteArray(value.addr, int(value.size)).trimmed().replace('\0', "");
    }

    // 1 or 0, as fontconfig's booleans.
    std::optional<int> antialias() const
    {
        bool read = false;
        // A value that is absent or not a number is no answer rather than 0, so it cannot switch
        // antialiasing off.
        const int number = value("antialias").toInt(&read);
        return read ? std::optional<int>(number != 0) : std::nullopt;
    }

    std::optional<int> hintStyle() const
    {
        const QByteArray style = value("hintstyle");
        // In the order of fontconfig's constants, since the index is added to FC_HINT_NONE:
        // "hintmedium" is at 2 and gives FC_HINT_MEDIUM.
        const QByteArrayList names{"hintnone", "hintslight", "hintmedium", "hintfull"};
        const qsizetype at = names.indexOf(style);
        return at < 0 ? std::nullopt : std::optional<int>(FC_HINT_NONE + int(at));
    }

    std::optional<int> subpixelOrder() const
    {
        const QByteArray order = value("rgba");
        const QByteArrayList names{"none", "rgb", "bgr", "vrgb", "vbgr"};
        // Parallel to the names. The index cannot serve as the value, as fontconfig does not
        // number FC_RGBA_NONE first.
        const int orders[] = {FC_RGBA_NONE, FC_RGBA_RGB, FC_RGBA_BGR, FC_RGBA_VRGB, FC_RGBA_VBGR};
        const qsizetype at = names.indexOf(order);
        return at < 0 ? std::nullopt : std::optional<int>(orders[at]);
    }

private:
    XrmDatabase database_ = nullptr;
};

// Adding to a pattern appends to the values already there, so the matched value has to go first or
// it would still be the one read.
void replaceInteger(FcPattern* pattern, const char* name, int value)
{
    FcPatternDel(pattern, name);
    FcPatternAddInteger(pattern, name, value);
}

void replaceBool(FcPattern* pattern, const char* name, bool value)
{
    FcPatternDel(pattern, name);
    FcPatternAddBool(pattern, name, value ? FcTrue : FcFalse);
}

double pixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 10 points at 96 dots per inch are 10 · 96 / 72 = 13.33 pixels.
    return font.pointSizeF() * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
}

} // namespace

FcPattern* qtGlyphPattern(const QFont& font, qreal devicePixelRatio, Display* display)
{
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(font.family().toUtf8().constData()));
    // Qt's weights are on the OpenType scale and fontconfig's are not: 400 becomes 80, 700 becomes
    // 200.
    FcPatternAddInteger(wanted, FC_WEIGHT, FcWeightFromOpenType(font.weight()));
    FcPatternAddInteger(wanted, FC_SLANT,
                        font.style() == QFont::StyleItalic    ? FC_SLANT_ITALIC
                        : font.style() == QFont::StyleOblique ? FC_SLANT_OBLIQUE
                                                              : FC_SLANT_ROMAN);
    FcPatternAddDouble(wanted, FC_PIXEL_SIZE, pixelSize(font));
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    // The match is a pattern of its own, so the request can go here, ahead of the early return.
    FcPatternDestroy(wanted);
    if (!match)
        return nullptr;

    const std::optional<XftResources> resources =
        desktopWithXftResources() ? std::optional<XftResources>(std::in_place, display)
                                  : std::nullopt;
    const auto matched = [match](const char* name) -> std::optional<int> {
        int value = 0;
        if (FcPatternGetInteger(match, name, 0, &value) == FcResultMatch)
            return value;
        return std::nullopt;
    };
    const bool scaled = screensScaled();

    // The resource where Qt takes it first, else the match, else the resource.
    const auto chosen = [](std::optional<int> fromMatch, std::optional<int> fromResources) {
        // With slight hinting matched and full in the resources, Qt 6.8 gets full and Qt 6.4
        // slight. When neither has a value the result is empty and the caller's default stands.
        return ResourcesEverywhereAndFirst && fromResources ? fromResources
               : fromMatch                                  ? fromMatch
                                                            : fromResources;
    };
    const auto resource = [&resources](auto read) {
        return resources ? ((*resources).*read)() : std::nullopt;
    };
    // A font that refuses antialiasing is not overruled by the match, the resources or a scaled
    // screen.
    bool antialias = !(font.styleStrategy() & QFont::NoAntialias);
    if (antialias && !scaled) {
        FcBool matchedAntialias = FcTrue;
        const std::optional<int> fromMatch =
            FcPatternGetBool(match, FC_ANTIALIAS, 0, &matchedAntialias) == FcResultMatch
                ? std::optional<int>(matchedAntialias)
                : std::nullopt;
        if (const std::optional<int> value = chosen(fromMatch, resource(&XftResources::antialias)))
            antialias = *value != 0;
    }
    int hintStyle = FC_HINT_FULL;
    if (scaled)
        hintStyle = FC_HINT_NONE;
    else if (const std::optional<int> value =
                 chosen(matched(FC_HINT_STYLE), resource(&XftResources::hintStyle)))
        hintStyle = *value;
    int subpixelOrder = FC_RGBA_NONE;
    // Subpixel rendering is a form of antialiasing, so without that the order stays none.
    if (antialias && !(font.styleStrategy() & QFont::NoSubpixelAntialias)) {
        if (const std::optional<int> value =
                chosen(matched(FC_RGBA), resource(&XftResources::subpixelOrder)))
            subpixelOrder = *value;
    }
    if (subpixelOrder == FC_RGBA_UNKNOWN)
        subpixelOrder = FC_RGBA_NONE;

    replaceBool(match, FC_ANTIALIAS, antialias);
    replaceInteger(match, FC_HINT_STYLE, hintStyle);
    // Kept in step with the style, so the two settings cannot contradict each other.
    replaceBool(match, FC_HINTING, hintStyle != FC_HINT_NONE);
    replaceInteger(match, FC_RGBA, subpixelOrder);
    FcPatternDel(match, FC_PIXEL_SIZE);
    // The match was made for the unscaled size; 13.33 pixels at a ratio of 1.5 open as 20.
    FcPatternAddDouble(match, FC_PIXEL_SIZE, pixelSize(font) * devicePixelRatio);
    // The pattern passes to the caller, who has to destroy it or hand it to something that does.
    return match;
}
