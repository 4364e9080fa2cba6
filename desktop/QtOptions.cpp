/*
 * Sorts a command line into the options Qt consumes and the arguments left for the program, guided
 * by one static table. splitQtArguments decodes argv, looks each dashed name up with findOption
 * and lets the table entry decide whether a value is attached, taken from the next argument or
 * absent.
 */
#include "desktop/QtOptions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// QGuiApplication's, QApplication's and the X11 platform's, as they parse them:
// the name, whether it takes a value, also attached, and whether only X11 reads it.
constexpr QtOption Options[] = {
    // clang-format off
    {"platform"_L1, true},       {"platformpluginpath"_L1, true}, {"platformtheme"_L1, true},
    {"plugin"_L1, true},         {"session"_L1, true},            {"qwindowgeometry"_L1, true},
    {"qwindowtitle"_L1, true},   {"qwindowicon"_L1, true},        {"reverse"_L1},
    {"testability"_L1},          {"qmljsdebugger"_L1, true, true},
    {"style"_L1, true, true},    {"stylesheet"_L1, true, true},   {"widgetcount"_L1},
    {"qdevel"_L1},               {"qdebug"_L1},
    {"display"_L1, true, false, true}, {"name"_L1, true, false, true},
    {"geometry"_L1, true, false, true}, {"title"_L1, true, false, true},
    {"icon"_L1, true, false, true}, {"visual"_L1, true, false, true},
    {"nograb"_L1, false, false, true}, {"dograb"_L1, false, false, true},
    // clang-format on
};

// Matches the whole name, case included. The pointer leads into the static table, so it stays
// valid.
const QtOption* findOption(QStringView name)
{
    const auto found = std::find_if(std::begin(Options), std::end(Options),
                                    [name](const QtOption& option) { return option.name == name; });
    return found == std::end(Options) ? nullptr : found;
}

} // namespace

std::span<const QtOption> qtOptions()
{
    return Options;
}

QtArguments splitQtArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    QtArguments split;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        // The views name and attached point into this string, so the list must not change while
        // the loop runs.
        const QString& argument = arguments.at(index);
        // Qt drops one of two leading dashes, never more.
        QStringView name = QStringView(argument).sliced(argument.startsWith(u"--") ? 1 : 0);
        // For "--style=fusion" one dash is dropped, attached becomes "fusion" and name becomes
        // "-style".
        const qsizetype equals = name.indexOf(u'=');
        const QStringView attached = equals < 0 ? QStringView() : name.sliced(equals + 1);
        name = name.first(equals < 0 ? name.size() : equals);
        // Index 0 is the program's name and is never an option. A lone "--" leaves an empty name,
        // which matches nothing and goes to others.
        const QtOption* option =
            index > 0 && name.startsWith(u'-') ? findOption(name.sliced(1)) : nullptr;
        // "-display=:1" stays whole in others, because display takes its value only as a separate
        // argument.
        if (!option || (equals >= 0 && !option->takesAttachedValue)) {
            split.others.append(argument);
            continue;
        }
        const QString key = name.sliced(1).toString();
        // The next argument is taken as the value even if it starts with a dash, and ++index keeps
        // it from being examined as an option itself.
        if (equals >= 0)
            split.options.insert(key, attached.toString());
        else if (!option->takesValue)
            split.options.insert(key, QString());
        else if (index + 1 < arguments.size())
            split.options.insert(key, arguments.at(++index));
        else
            split.missingValue = key;
    }
    return split;
}
