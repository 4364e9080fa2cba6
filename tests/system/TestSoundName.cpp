/*
 * Checks which sources a sound name leads to and in what order they are to be tried. An existing
 * file comes first, then the name as an event, then its lower-case form without the sound
 * extension, then the event a system alias stands for. Every expected list ends with the bell
 * event, and no source appears twice. Relative names depend on the working folder, so the setup
 * moves the process into a temporary one and the cleanup moves it back.
 */
#include "system/SoundName.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Sources = std::vector<SoundSource>;
// Lets the list be a column type of the test data, for addColumn and QFETCH.
Q_DECLARE_METATYPE(Sources)

namespace {
SoundSource File(const QByteArray& name)
{
    return {SoundSource::Kind::File, name};
}

SoundSource Event(const QByteArray& id)
{
    return {SoundSource::Kind::Event, id};
}
} // namespace

// Found by QCOMPARE through the sources' own namespace.
static char* toString(const Sources& sources)
{
    QByteArrayList shown;
    for (const SoundSource& source : sources)
        shown.append((source.kind == SoundSource::Kind::File ? "file " : "event ") + source.value);
    // The test framework releases this text with delete[], so it must be a copy made by qstrdup.
    return qstrdup(shown.join(", ").constData());
}

// The names are resolved in a working folder that holds a few sound files.
class TestSoundName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // Has to be read before the change of folder, as the cleanup returns to it.
        previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        // The files stay empty, since only their existence matters for the lookup.
        for (const char* name : {"ding.wav", "Glöckchen.wav", "dialog-warning"}) {
            QFile file(QString::fromUtf8(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir().mkdir(QStringLiteral("bell")));
    }

    // Leaves the temporary folder before the destructor of its QTemporaryDir removes it.
    void cleanupTestCase() { QDir::setCurrent(previousFolder); }

    void triedInOrder_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<Sources>("sources");
        const QByteArray absolute = QFile::encodeName(folder.filePath(QStringLiteral("ding.wav")));

        QTest::newRow("file in the working folder")
            << QByteArray("ding.wav")
            << Sources{File("ding.wav"), Event("ding.wav"), Event("ding"), Event("bell")};
        QTest::newRow("absolute file")
            << absolute
            << Sources{File(absolute), Event(absolute), Event(absolute.chopped(4).toLower()),
                       Event("bell")};
        // The name is already in lower case and has no extension, so its reduced form equals the
        // event before it and is not listed again.
        QTest::newRow("file before the event of that name")
            << QByteArray("dialog-warning")
            << Sources{File("dialog-warning"), Event("dialog-warning"), Event("bell")};
        // The folder made in the setup must not count as a file. The name is also the final
        // fallback, so a single entry remains.
        QTest::newRow("folder is no file") << QByteArray("bell") << Sources{Event("bell")};
        QTest::newRow("event in capitals with extension")
            << QByteArray("Dialog-Error.WAV")
            << Sources{Event("Dialog-Error.WAV"), Event("dialog-error"), Event("bell")};
        QTest::newRow("extension .ogg")
            << QByteArray("message.ogg")
            << Sources{Event("message.ogg"), Event("message"), Event("bell")};
        QTest::newRow("system alias") << QByteArray("SystemAsterisk")
                                      << Sources{Event("SystemAsterisk"), Event("systemasterisk"),
                                                 Event("dialog-information"), Event("bell")};
        // The alias is found without regard to case, and the lower-case name is listed once.
        QTest::newRow("system alias in any case")
            << QByteArray("systemexit")
            << Sources{Event("systemexit"), Event("desktop-logout"), Event("bell")};
        // The leading dot is not taken for the start of an extension: the lower-case form keeps
        // the whole name.
        QTest::newRow("default alias")
            << QByteArray(".Default")
            << Sources{Event(".Default"), Event(".default"), Event("bell")};
        QTest::newRow("empty name") << QByteArray() << Sources{Event("bell")};
        // The byte F6 followed by c is not valid UTF-8, so the name is read as Windows-1252 and
        // then matches the file by its UTF-8 name. The literal is split because the c would
        // otherwise be read as part of the hex escape.
        QTest::newRow("Windows-1252 name of a UTF-8 file")
            << QByteArray("Gl\xf6"
                          "ckchen.wav")
            << Sources{File("Glöckchen.wav"), Event("Glöckchen.wav"), Event("glöckchen"),
                       Event("bell")};
        // In Windows-1252, 80 is € and 9F is Ÿ, which has the lower-case form ÿ. 81 has no
        // character assigned and passes through as U+0081.
        QTest::newRow("Windows-1252 beyond Latin-1")
            << QByteArray("\x80\x9f\x81")
            << Sources{Event("€Ÿ\u0081"), Event("€ÿ\u0081"), Event("bell")};
    }

    void triedInOrder()
    {
        QFETCH(QByteArray, name);
        QFETCH(Sources, sources);
        QCOMPARE(soundSources(name), sources);
    }

private:
    QTemporaryDir folder;
    QString previousFolder;
};

QTEST_GUILESS_MAIN(TestSoundName)
#include "TestSoundName.moc"
