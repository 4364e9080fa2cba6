#include "desktop/Platform.h"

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
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<bool>("x11");
        // The environment as found, the platform asked for (empty: none) and
        // whether Qt then opens an X display.
        const auto row = [](const char* name, const QByteArray& waylandDisplay,
                            const QByteArray& display, const QByteArray& chosen,
                            const QByteArray& plugin, bool x11) {
            QTest::newRow(name) << waylandDisplay << display << chosen << plugin << x11;
        };
        row("Wayland with XWayland", "wayland-0", ":0", "", "xcb", true);
        row("Wayland alone", "wayland-0", "", "", "", false);
        row("X11 alone", "", ":0", "", "", true);
        row("no display", "", "", "", "", true);
        row("user chose Wayland", "wayland-0", ":0", "wayland", "", false);
        row("user chose X11", "wayland-0", ":0", "xcb", "", true);
        row("user chose offscreen", "wayland-0", ":0", "offscreen", "", false);
    }

    void choosesAndAppliesPlatform()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, plugin);
        QFETCH(bool, x11);
        setOrUnset("WAYLAND_DISPLAY", waylandDisplay);
        setOrUnset("DISPLAY", display);
        setOrUnset("QT_QPA_PLATFORM", chosen);

        const Platform platform = choosePlatform(QProcessEnvironment::systemEnvironment());
        QCOMPARE(platform, (Platform{plugin, x11, x11 ? display : QByteArray()}));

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
