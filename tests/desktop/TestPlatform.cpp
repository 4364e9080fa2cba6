/*
 * Checks how the program picks Qt's platform plugin, theme and style, and what it then leaves in
 * the process for Qt to find. The tests build a QProcessEnvironment and a command line, pass them
 * through programArguments to choosePlatform, and compare the Platform returned or the error
 * thrown. Three of them go on to usePlatform and look at the process's own variables or Qt's
 * desktop settings flag. These outlive a test row, so rows that depend on a variable set or unset
 * it first. The Wayland test instead runs the real probe against sockets it makes itself.
 */
#include "desktop/Platform.h"
#include "desktop/QtOptions.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Runs before any application object exists, as the choice does.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix an order of precedence: -platform comes first, then -display, then
    // QT_QPA_PLATFORM, and DISPLAY and WAYLAND_DISPLAY decide only when none of these does. An
    // empty plugin without an error means that the user's own choice stands and nothing has to be
    // asked of Qt.
    void choosesAndAppliesPlatform_data()
    {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("x11Answers");
        QTest::addColumn<bool>("waylandAnswers");
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<QByteArray>("askedX11");
        QTest::addColumn<QString>("error");
        // The environment and the command line as found, whether the X server
        // and the Wayland display answer; the platform asked for (empty:
        // none), the X display asked and the error, when the choice fails.
        const auto row = [](const char* name, const QByteArray& waylandDisplay,
                            const QByteArray& display, const QByteArray& chosen,
                            const QStringList& commandLine, bool x11Answers, bool waylandAnswers,
                            const QByteArray& plugin, const QByteArray& askedX11,
                            const QString& error = {}) {
            QTest::newRow(name) << waylandDisplay << display << chosen << commandLine << x11Answers
                                << waylandAnswers << plugin << askedX11 << error;
        };
        const QString noX = u"cannot open display \":0\""_s;
        // The path joins the XDG_RUNTIME_DIR that the test sets, /run/user/7, with the display
        // name. The row "-platform wayland, gone" expects the same path with WAYLAND_DISPLAY
        // unset, so wayland-0 is also the default name.
        const QString noWayland = u"cannot open display \"/run/user/7/wayland-0\""_s;
        // With both displays set, X11 through XWayland is preferred. Wayland is the fallback once
        // the X server does not answer, and only when both fail does the error name the two of
        // them.
        row("Wayland with XWayland", "wayland-0", ":0", "", {}, true, true, "xcb", ":0");
        row("Wayland, XWayland gone", "wayland-0", ":0", "", {}, false, true, "wayland", ":0");
        row("Wayland and XWayland gone", "wayland-0", ":0", "", {}, false, false, "", ":0",
            u"cannot open display \":0\" or \"/run/user/7/wayland-0\""_s);
        row("Wayland alone", "wayland-0", "", "", {}, false, true, "wayland", "");
        row("Wayland alone, gone", "wayland-0", "", "", {}, false, false, "", "", noWayland);
        // An absolute display name is shown as it stands, without the runtime folder in front.
        row("absolute Wayland display", "/tmp/w", "", "", {}, false, false, "", "",
            u"cannot open display \"/tmp/w\""_s);
        row("X11 alone", "", ":0", "", {}, true, false, "xcb", ":0");
        // The Wayland probe would answer here, but WAYLAND_DISPLAY is unset, so there is no
        // falling back to it.
        row("X11 alone, gone", "", ":0", "", {}, false, true, "", ":0", noX);
        // Both probes would answer, yet with neither variable set the choice fails before the X
        // server is asked.
        row("no display", "", "", "", {}, true, true, "", "",
            u"cannot open display: neither DISPLAY nor WAYLAND_DISPLAY is set"_s);
        row("user chose Wayland", "wayland-0", ":0", "wayland", {}, true, true, "", "");
        // A platform the user chose is still checked, but never swapped for another: the X server
        // would answer here and the choice fails all the same.
        row("user chose Wayland, gone", "wayland-0", ":0", "wayland", {}, true, false, "", "",
            noWayland);
        row("user chose X11", "wayland-0", ":0", "xcb", {}, true, true, "", ":0");
        row("user chose X11, gone", "wayland-0", ":0", "xcb", {}, false, true, "", ":0", noX);
        row("user chose X11 without DISPLAY", "wayland-0", "", "xcb", {}, true, true, "", "",
            u"cannot open display: DISPLAY is not set"_s);
        // Both probes say no and the choice still succeeds, because offscreen needs no display.
        row("user chose offscreen", "", "", "offscreen", {}, false, false, "", "");
        row("-display names the X server", "", ":0", "", {"-display", ":5"}, true, true, "xcb",
            ":5");
        row("-display in a Wayland session", "wayland-0", "", "", {"--display", ":5"}, true, true,
            "xcb", ":5");
        // -display names an X server, so it turns even a chosen wayland into xcb, and the server
        // asked is :5 rather than the :0 of DISPLAY.
        row("-display over a chosen platform", "wayland-0", ":0", "wayland", {"-display", ":5"},
            true, true, "xcb", ":5");
        row("-display, gone", "wayland-0", ":0", "", {"-display", ":5"}, false, true, "", ":5",
            u"cannot open display \":5\""_s);
        row("-platform over the environment", "", ":0", "xcb", {"-platform", "offscreen"}, false,
            false, "", "");
        row("-platform over -display", "", ":0", "", {"-display", ":5", "--platform", "offscreen"},
            false, false, "", "");
        // The plugin stays empty because the command line already names xcb; -display still
        // decides which server is asked.
        row("-platform xcb with -display", "wayland-0", "", "",
            {"-platform", "xcb", "-display", ":5"}, true, true, "", ":5");
        row("-platform wayland, gone", "", ":0", "", {"-platform", "wayland"}, true, false, "", "",
            noWayland);
        // -session takes the next argument as its value, so "-display" is no option here and the X
        // server asked is the :0 from DISPLAY.
        row("a value is no option", "", ":0", "", {"-session", "-display"}, true, true, "xcb",
            ":0");
    }

    // Works in two stages: the choice is made from a made-up environment and probe, then applied
    // to the real process environment. Rows that expect an error end after the first stage.
    void choosesAndAppliesPlatform()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        QFETCH(QStringList, commandLine);
        QFETCH(bool, x11Answers);
        QFETCH(bool, waylandAnswers);
        QFETCH(QByteArray, plugin);
        QFETCH(QByteArray, askedX11);
        QFETCH(QString, error);
        QProcessEnvironment environment;
        environment.insert(u"XDG_RUNTIME_DIR"_s, u"/run/user/7"_s);
        // Leaves out empty values, so an empty column means that the variable is unset, not that
        // it is set to nothing.
        const auto insert = [&environment](const QString& name, const QByteArray& value) {
            if (!value.isEmpty())
                environment.insert(name, QString::fromLocal8Bit(value));
        };
        insert(u"WAYLAND_DISPLAY"_s, waylandDisplay);
        insert(u"DISPLAY"_s, display);
        insert(u"QT_QPA_PLATFORM"_s, chosen);
        // Stays empty unless the X probe is called, so an empty askedX11 column also demands that
        // no X server was asked.
        QByteArray asked;
        const DisplayProbe probe{
            .x11Answers =
                [&](const QByteArray& name) {
                    asked = name;
                    return x11Answers;
                },
            .waylandAnswers = [&](const QProcessEnvironment&) { return waylandAnswers; }};

        const QtArguments split = programArguments(commandLine);
        try {
            const Platform platform = choosePlatform(environment, split, probe);
            // Reached only when nothing was thrown; a row that expects an error fails here and
            // shows the message that did not come.
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // Only the plugin is given, so the expected Platform has its other members at their
            // defaults; the environment names neither a theme nor a desktop.
            QCOMPARE(platform, (Platform{plugin}));
        } catch (const std::runtime_error& failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), error);
        }
        // Stands after the try block so that it also covers the failing rows: "X11 alone, gone"
        // must have asked :0 before giving up.
        QCOMPARE(asked, askedX11);
        if (!error.isEmpty())
            return;

        // choosePlatform read the made-up environment, while usePlatform works on the process's
        // own. The user's choice has to be put there first, which also clears what the row before
        // left.
        setOrUnset("QT_QPA_PLATFORM", chosen);
        usePlatform({plugin});
        // An empty plugin must leave the variable as the user had it. With "user chose Wayland" it
        // stays wayland; with "-display over a chosen platform" wayland gives way to xcb.
        const QByteArray applied = plugin.isEmpty() ? chosen : plugin;
        // qgetenv returns an empty array for an unset variable as well as an empty one, so this
        // check is what shows that the variable was not set to an empty string.
        QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !applied.isEmpty());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), applied);
    }

    // A theme the user names is Qt's to load and to read the desktop's settings
    // through; without one Qt loads no desktop's theme plugin.
    void readsDesktopSettingsOnlyThroughNamedTheme_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("named");
        QTest::newRow("none") << QString() << QStringList() << false;
        // An empty string is not a null one: this row sets the variable to nothing, while "none"
        // leaves it unset. Both count as no theme named.
        QTest::newRow("empty variable") << u""_s << QStringList() << false;
        QTest::newRow("variable") << u"gtk3"_s << QStringList() << true;
        QTest::newRow("option") << QString() << QStringList{u"-platformtheme"_s, u"qt6ct"_s}
                                << true;
    }

    void readsDesktopSettingsOnlyThroughNamedTheme()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, commandLine);
        QFETCH(bool, named);
        QProcessEnvironment environment;
        // With offscreen chosen no display has to answer, so the call below can do without a probe
        // of the test's own.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
        if (!variable.isNull())
            environment.insert(u"QT_QPA_PLATFORMTHEME"_s, variable);
        const Platform platform = choosePlatform(environment, programArguments(commandLine));
        QCOMPARE(platform.themeNamed, named);
        usePlatform(platform);
        // The flag belongs to the process and keeps its value between rows, so "variable" needs
        // usePlatform to turn it on again after "empty variable" has turned it off.
        QCOMPARE(QGuiApplication::desktopSettingsAware(), named);
    }

    // Under Plasma the dialogs take its style, unless the user named a style or
    // a theme, which Qt then loads as asked.
    void defersPlasmaStyleUnlessNamed_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("plasmaStyle");
        QTest::newRow("Plasma") << u"KDE"_s << QString() << QString() << QStringList() << true;
        // XDG_CURRENT_DESKTOP is a list separated by colons. KDE counts at any place in it and in
        // lower case too.
        QTest::newRow("Plasma among others")
            << u"foo:kde"_s << QString() << QString() << QStringList() << true;
        QTest::newRow("GNOME") << u"GNOME"_s << QString() << QString() << QStringList() << false;
        QTest::newRow("no desktop")
            << QString() << QString() << QString() << QStringList() << false;
        QTest::newRow("style variable")
            << u"KDE"_s << u"QT_STYLE_OVERRIDE"_s << u"Fusion"_s << QStringList() << false;
        // A style variable that is set but empty names no style, so Plasma's is still taken.
        QTest::newRow("empty style variable")
            << u"KDE"_s << u"QT_STYLE_OVERRIDE"_s << u""_s << QStringList() << true;
        QTest::newRow("style option") << u"KDE"_s << QString() << QString()
                                      << QStringList{u"-style"_s, u"Windows"_s} << false;
        // The value may be attached with an equals sign, and two dashes do as well as one.
        QTest::newRow("attached style option")
            << u"KDE"_s << QString() << QString() << QStringList{u"--style=fusion"_s} << false;
        QTest::newRow("theme variable")
            << u"KDE"_s << u"QT_QPA_PLATFORMTHEME"_s << u"kde"_s << QStringList() << false;
        QTest::newRow("theme option") << u"KDE"_s << QString() << QString()
                                      << QStringList{u"-platformtheme"_s, u"qt6ct"_s} << false;
    }

    void defersPlasmaStyleUnlessNamed()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QStringList, commandLine);
        QFETCH(bool, plasmaStyle);
        QProcessEnvironment environment;
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (!desktop.isNull())
            environment.insert(u"XDG_CURRENT_DESKTOP"_s, desktop);
        // A null name means that the row sets no further variable; an empty value with a name is
        // still inserted, which "empty style variable" relies on.
        if (!variable.isNull())
            environment.insert(variable, value);
        QCOMPARE(choosePlatform(environment, programArguments(commandLine)).plasmaStyle,
                 plasmaStyle);
    }

    // Real sockets in a folder of the test's own, as a compositor leaves them.
    void waylandDisplayAnswersOnlyWhenSomeoneListens()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray folder = QFile::encodeName(runtime.path());
        const int listening = unixSocket(folder + "/wayland-live", true);
        // Bound but never listening, and closed at once. Closing does not remove the socket file,
        // so the path exists while a connection to it is refused, as after a compositor that died.
        const int stale = unixSocket(folder + "/wayland-stale", false);
        ::close(stale);
        // One end serves as the connected socket that a parent process hands over through
        // WAYLAND_SOCKET.
        int pair[2];
        QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        // An open descriptor that is no socket, to show that being open is not enough for an
        // answer.
        int pipeEnds[2];
        QCOMPARE(pipe(pipeEnds), 0);
        const auto number = [](int fd) { return QString::number(fd); };

        struct Case
        {
            const char* name;
            QString waylandDisplay;
            QString waylandSocket;
            // What waylandDisplayName is to return: the full path of the socket, or the variable
            // with its value when WAYLAND_SOCKET is set.
            QByteArray shownAs;
            bool answers;
        };
        const QString absolute = QFile::decodeName(folder) + u"/wayland-live"_s;
        // "WAYLAND_SOCKET open" also names a display that does not exist, and still expects an
        // answer: the descriptor goes before WAYLAND_DISPLAY.
        const Case cases[] = {
            {"relative, listening", u"wayland-live"_s, {}, folder + "/wayland-live", true},
            {"absolute, listening", absolute, {}, folder + "/wayland-live", true},
            {"no socket", u"wayland-none"_s, {}, folder + "/wayland-none", false},
            {"socket file nobody listens on",
             u"wayland-stale"_s,
             {},
             folder + "/wayland-stale",
             false},
            {"WAYLAND_SOCKET open", u"wayland-none"_s, number(pair[0]),
             "WAYLAND_SOCKET=" + number(pair[0]).toLatin1(), true},
            {"WAYLAND_SOCKET a pipe",
             {},
             number(pipeEnds[0]),
             "WAYLAND_SOCKET=" + number(pipeEnds[0]).toLatin1(),
             false},
            {"WAYLAND_SOCKET closed", {}, u"999"_s, "WAYLAND_SOCKET=999", false},
            {"WAYLAND_SOCKET no number", {}, u"x"_s, "WAYLAND_SOCKET=x", false},
        };
        for (const Case& test : cases) {
            QProcessEnvironment environment;
            environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
            if (!test.waylandDisplay.isEmpty())
                environment.insert(u"WAYLAND_DISPLAY"_s, test.waylandDisplay);
            if (!test.waylandSocket.isEmpty())
                environment.insert(u"WAYLAND_SOCKET"_s, test.waylandSocket);
            // The name is worked out without regard to whether anyone answers, so that an error
            // can tell the user which display was tried.
            QVERIFY2(waylandDisplayName(environment) == test.shownAs, test.name);
            QVERIFY2(realDisplayProbe().waylandAnswers(environment) == test.answers, test.name);
        }
        // Looking does not take the descriptor handed over.
        QVERIFY(fcntl(pair[0], F_GETFD) != -1);
        for (const int fd : {listening, pair[0], pair[1], pipeEnds[0], pipeEnds[1]})
            ::close(fd);
    }

    // X11 without shared memory, Wayland without EGL and without the frame
    // callback check, unless the user chose.
    void drawsWithoutWhatPanelNeedsNot_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("applied");
        const struct
        {
            const char* name;
            QByteArray variable;
            QByteArray chosen;
            QByteArray applied;
        } rows[] = {
            {"shared memory: not chosen", "QT_XCB_NO_MITSHM", "", "1"},
            {"user wants shared memory", "QT_XCB_NO_MITSHM", "0", "0"},
            {"user wants none", "QT_XCB_NO_MITSHM", "1", "1"},
            {"EGL: not chosen", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "", "none"},
            {"user wants EGL", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl",
             "wayland-egl"},
            {"frame callback check: not chosen", "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "", "0"},
            {"user wants the check", "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "100", "100"},
        };
        // The values cover both sides: a variable the user left unset gets the program's default,
        // while one the user set is kept, even when it asks for the opposite, as QT_XCB_NO_MITSHM
        // at 0 does.
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.variable << row.chosen << row.applied;
    }

    void drawsWithoutWhatPanelNeedsNot()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, applied);
        // Has to come before usePlatform: a default that an earlier call left in the process would
        // otherwise pass for the user's choice.
        setOrUnset(variable.constData(), chosen);

        usePlatform({});

        QCOMPARE(qgetenv(variable.constData()), applied);
    }

private:
    // Qt's options of the program started with this command line.
    static QtArguments programArguments(const QStringList& commandLine)
    {
        // The first argument is the program's name, as in main, so the options begin at index 1.
        std::vector<QByteArray> arguments{"orbiphon"};
        for (const QString& argument : commandLine)
            arguments.push_back(argument.toLocal8Bit());
        // Points into the bytes that `arguments` owns, which therefore has to outlive the call
        // below.
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        return splitQtArguments(int(argv.size()), argv.data());
    }

    // Binds a stream socket at the path, which creates its file, and listens on it if asked. The
    // caller closes the descriptor returned. A failure ends the whole test program, since the
    // cases mean nothing without the sockets.
    static int unixSocket(const QByteArray& path, bool listen)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // Starts out zeroed, so the byte after the copied path ends it.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            (listen && ::listen(fd, 1) != 0))
            qFatal("cannot make the socket %s", path.constData());
        return fd;
    }

    // Empty stands for unset, as in the tables of rows; a variable cannot be set to an empty value
    // through this.
    static void setOrUnset(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
};

// Creates no application object. Qt reads the platform variable and the desktop settings flag
// while a QGuiApplication is constructed, so both have to be settled earlier.
QTEST_APPLESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
