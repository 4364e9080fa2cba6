#include "desktop/Platform.h"
#include "desktop/QtOptions.h"

#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs before any application object exists, as the choice does.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void choosesAndAppliesPlatform_data()
    {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<QByteArray>("checked");
        // The environment and the command line as found, the platform asked
        // for (empty: none), whether Qt then opens an X display and which.
        const auto row = [](const char* name, const QByteArray& waylandDisplay,
                            const QByteArray& display, const QByteArray& chosen,
                            const QStringList& commandLine, const QByteArray& plugin, bool x11,
                            const QByteArray& checked) {
            QTest::newRow(name) << waylandDisplay << display << chosen << commandLine << plugin
                                << x11 << checked;
        };
        row("Wayland with XWayland", "wayland-0", ":0", "", {}, "xcb", true, ":0");
        row("Wayland alone", "wayland-0", "", "", {}, "", false, "");
        row("X11 alone", "", ":0", "", {}, "", true, ":0");
        row("no display", "", "", "", {}, "", true, "");
        row("user chose Wayland", "wayland-0", ":0", "wayland", {}, "", false, "");
        row("user chose X11", "wayland-0", ":0", "xcb", {}, "", true, ":0");
        row("user chose offscreen", "wayland-0", ":0", "offscreen", {}, "", false, "");
        row("-display names the X server", "", ":0", "", {"-display", ":5"}, "xcb", true, ":5");
        row("-display in a Wayland session", "wayland-0", "", "", {"--display", ":5"}, "xcb", true,
            ":5");
        row("-display over a chosen platform", "wayland-0", ":0", "wayland", {"-display", ":5"},
            "xcb", true, ":5");
        row("-platform over the environment", "", ":0", "xcb", {"-platform", "offscreen"}, "",
            false, "");
        row("-platform over -display", "", ":0", "", {"-display", ":5", "--platform", "offscreen"},
            "", false, "");
        row("-platform xcb with -display", "wayland-0", "", "",
            {"-platform", "xcb", "-display", ":5"}, "", true, ":5");
        row("a value is no option", "", ":0", "", {"-session", "-display"}, "", true, ":0");
    }

    void choosesAndAppliesPlatform()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        QFETCH(QStringList, commandLine);
        QFETCH(QByteArray, plugin);
        QFETCH(bool, x11);
        QFETCH(QByteArray, checked);
        setOrUnset("WAYLAND_DISPLAY", waylandDisplay);
        setOrUnset("DISPLAY", display);
        setOrUnset("QT_QPA_PLATFORM", chosen);

        std::vector<QByteArray> arguments{"orbiphon"};
        for (const QString& argument : commandLine)
            arguments.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        const Platform platform = choosePlatform(QProcessEnvironment::systemEnvironment(),
                                                 splitQtArguments(int(argv.size()), argv.data()));
        QCOMPARE(platform, (Platform{plugin, x11, checked}));

        usePlatform(platform);
        const QByteArray applied = plugin.isEmpty() ? chosen : plugin;
        QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !applied.isEmpty());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), applied);
    }

    void drawsWithoutSharedMemoryUnlessUserChose_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("applied");
        QTest::newRow("not chosen") << ""_ba
                                    << "1"_ba;
        QTest::newRow("user wants shared memory") << "0"_ba
                                                  << "0"_ba;
        QTest::newRow("user wants none") << "1"_ba
                                         << "1"_ba;
    }

    void drawsWithoutSharedMemoryUnlessUserChose()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, applied);
        setOrUnset("QT_XCB_NO_MITSHM", chosen);

        usePlatform({});

        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), applied);
    }

private:
    static void setOrUnset(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
};

QTEST_APPLESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
