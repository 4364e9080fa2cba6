#include "files/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

namespace {

// The user's file, with the value that the writer changes.
QByteArray UsersFile(char value)
{
    return QByteArray("; my own notes\r\n[Other]\r\nKey = kept\r\n\r\n[Options]\r\nStayOnTop=") +
           value + "\r\n[Last]\r\nA=1";
}

} // namespace

class TestKilledWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir settings_;

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }

    // A writer killed at any point leaves the file as it was before the write
    // or as the write made it.
    void fileSurvivesKilledWrites()
    {
        const QString path = settings_.filePath(QStringLiteral("ORBIPHON.INI"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(UsersFile('0'));
        file.close();

        QRandomGenerator random(9);
        int kills = 0;
        int writes = 0;
        while (writes < 3000) {
            QProcess writer;
            writer.start(QStringLiteral(PROFILE_WRITER), {QStringLiteral("1000000")});
            QVERIFY(writer.waitForStarted());
            // Killed after some writes, at a random moment of the next one.
            const int done = random.bounded(1, 20);
            for (int line = 0; line < done; ++line) {
                while (!writer.canReadLine())
                    QVERIFY2(writer.waitForReadyRead(30000), "the writer wrote nothing");
                writer.readLine();
            }
            QThread::usleep(random.bounded(3000));
            kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            writes += done;
            ++kills;

            const QByteArray stored = [&path] {
                QFile written(path);
                return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
            }();
            QVERIFY2(stored == UsersFile('0') || stored == UsersFile('1'), stored.constData());
            const QByteArray value = GetPrivateProfileString("Options", "StayOnTop", "", 255,
                                                             QStringLiteral("ORBIPHON.INI"));
            QCOMPARE(stored, UsersFile(value.at(0)));
        }
        // The temporary file of a write cut short stays behind; the user's file is whole.
        const qsizetype leftovers =
            QDir(settings_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size() - 1;
        qInfo("%d writes, killed %d times, %lld temporary files left", writes, kills,
              static_cast<long long>(leftovers));
    }
};

QTEST_GUILESS_MAIN(TestKilledWriter)
#include "TestKilledWriter.moc"
