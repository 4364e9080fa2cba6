/*
 * Checks how the Qt platform is chosen from WAYLAND_DISPLAY, DISPLAY and QT_QPA_PLATFORM, first as
 * a plain function and then through the object that applies the choice to the process environment.
 * Both tests share one table. The variables must be set before a TWindowSystemChoice is
 * constructed, because its constructor does the work.
 */
#include "controls/WindowSystem.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Runs before any application object exists, as the choice does.
class TestWindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void choosesPlatform_data()
    {
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("platform");
        // The environment as found, and the platform set for it (empty: none set).
        const auto row = [](const char* name, const QByteArray& waylandDisplay,
                            const QByteArray& display, const QByteArray& chosen,
                            const QByteArray& platform) {
            QTest::newRow(name) << waylandDisplay << display << chosen << platform;
        };
        // The one case in which a platform is set: both displays are there and the user has chosen
        // nothing. With a single display or a choice of the user's, the variable stays as it was.
        row("Wayland with XWayland", "wayland-0", ":0", "", "xcb");
        row("Wayland alone", "wayland-0", "", "", "");
        row("X11 alone", "", ":0", "", "");
        row("no display", "", "", "", "");
        row("user chose Wayland", "wayland-0", ":0", "wayland", "");
        row("user chose offscreen", "wayland-0", ":0", "offscreen", "");
    }

    void choosesPlatform()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, platform);
        QCOMPARE(QtPlatformFor(waylandDisplay, display, chosen), platform);
    }

    void appliesChoiceToEnvironment_data() { choosesPlatform_data(); }

    void appliesChoiceToEnvironment()
    {
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, platform);
        SetOrUnset("WAYLAND_DISPLAY", waylandDisplay);
        SetOrUnset("DISPLAY", display);
        SetOrUnset("QT_QPA_PLATFORM", chosen);

        // Created for what its constructor does to the environment; the object is not used again.
        const TWindowSystemChoice choice;

        // With no platform to set, the user's value must survive: wayland stays wayland. With both
        // displays and no choice, xcb is expected.
        const QByteArray expected = platform.isEmpty() ? chosen : platform;
        // Tested separately because qgetenv returns an empty array both for an unset variable and
        // for an empty one.
        QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !expected.isEmpty());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
    }

    void drawsWithoutSharedMemoryUnlessUserChose_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("applied");
        // An unset variable becomes 1, while a value already there is kept, even the opposite one.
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
        SetOrUnset("QT_XCB_NO_MITSHM", chosen);

        const TWindowSystemChoice choice;

        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), applied);
    }

private:
    // An empty value removes the variable, so nothing is left over from an earlier row of the same
    // process.
    static void SetOrUnset(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestWindowSystem)
#include "TestWindowSystem.moc"
