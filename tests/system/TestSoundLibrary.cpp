/*
 * Checks that the sound library is loaded only when a sound is first played, and that a library
 * which is missing or lacks the needed functions gives a null result.
 */
#include "support/TryNarrowing.h"
#include "system/SoundLibrary.h"
#include "system/SoundPlayer.h"

#include <QFile>
#include <QTest>

namespace {
bool SoundLibraryMapped()
{
    // Looks at the process's own memory mappings, which shows whether the library is loaded
    // without loading it.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcanberra.so");
}
} // namespace

class TestSoundLibrary : public QObject
{
    Q_OBJECT

private slots:
    void unusableLibrariesGiveNone_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("not installed") << QByteArray("libno-such-sound-library.so.0");
        QTest::newRow("lacks the functions") << QByteArray("libm.so.6");
    }

    void unusableLibrariesGiveNone()
    {
        QFETCH(QByteArray, name);
        QVERIFY(!loadSoundLibrary(name.constData()));
    }

    void loadedOnTheFirstSoundNotBefore()
    {
        SoundPlayer player("orbiphon-test");
        QVERIFY(!SoundLibraryMapped());
        // No sound server here: the library loads and plays nothing.
        player.play("bell");
        // The library may appear only after play() has returned, so the mapping is polled for up
        // to ten seconds.
        LET_QTRY_NARROW(QTRY_VERIFY_WITH_TIMEOUT(SoundLibraryMapped(), 10000));
        QVERIFY(soundLibrary());
    }
};

QTEST_GUILESS_MAIN(TestSoundLibrary)
#include "TestSoundLibrary.moc"
