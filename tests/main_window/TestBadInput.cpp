/*
 * Puts unusual files where the panel looks for its sound list and its settings, works the panel by
 * mouse clicks, and checks the message boxes, the form style and the bytes left on disk. The forms
 * live through the whole run, while init gives each data row a folder of its own and points
 * XDG_CONFIG_HOME into it. The sound list has one fixed path beside the program, so cleanup
 * removes it after each row. Settings rows photograph their folder before the dialog is confirmed
 * and compare it afterwards, which also shows files left behind.
 */
#include "files/StringList.h"
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "support/BoxWatcher.h"
#include "support/OwnFigures.h"
#include "support/TestMain.h"
#include "support/Tmpfs.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QMap>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString CannotWrite = QStringLiteral("Kann nicht nach ORBIPHON.INI schreiben.");
// A qint64, because the mostRead column takes MiB directly and QTest wants the exact type.
constexpr qint64 MiB = 1024 * 1024;

// Every entry below the folder: its kind, and a file's bytes or a link's target.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    // Without Hidden a leftover dot file would go unseen, and without System a dangling link
    // would. Linked folders are not entered, as FollowSymlinks is not set.
    QDirIterator entry(folder,
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (entry.hasNext()) {
        const QString path = entry.next();
        const QFileInfo info = entry.fileInfo();
        // Keys are relative, such as "config/ORBIPHON.INI", and the map sorts them, so the order
        // in which the folder is listed does not matter.
        QByteArray& state = entries[QDir(folder).relativeFilePath(path)];
        // Links come first because isDir() and open() follow them: a dangling link would otherwise
        // be recorded as "unreadable".
        if (info.isSymLink()) {
            state = "link to " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            state = "folder";
        } else {
            QFile file(path);
            // The prefix keeps an empty file ("file ") apart from one that cannot be opened.
            state = file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : "unreadable";
        }
    }
    return entries;
}

// Gives an empty array for a missing file as well as for an empty one, so it suits comparisons
// with contents that are not empty.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check in here returns from Store alone: the test is marked as failed, but the caller
// goes on.
void Store(const QString& path, const QByteArray& contents)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The bytes this process has read so far, through any file.
qint64 BytesRead()
{
    // The kernel counts what read calls returned, pipes and cached pages included, so data that
    // never came from the disk is measured too.
    return ownFigure("io", "rchar:");
}

// Opens the dialog with a click on the panel's free surface, sets the check box
// and presses the button. A dialog that an error leaves open is closed through
// its frame, which writes nothing.
void Confirm(bool stayOnTop)
{
    // Queued before the click, since it has to run while the click is still being handled: callers
    // look at the file and the form style as soon as Confirm returns.
    QTimer::singleShot(0, Form2, [stayOnTop] {
        dialog()->CheckBox1->setChecked(stayOnTop);
        dialog()->Button1->click();
        if (Form2->isVisible())
            Form2->close();
    });
    QTest::mouseClick(Form1, Qt::LeftButton, {}, QPoint(3, 3));
}

bool StaysOnTop()
{
    return Form1->FormStyle() == TFormStyle::fsStayOnTop;
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    // Set by init for the current row; SettingsPath builds on it.
    QString rowFolder_;

    static QString ListPath()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/sounds.lst");
    }

    // An empty name gives the folder itself with a slash at its end. The path stays below config
    // even in rows that point XDG_CONFIG_HOME elsewhere.
    QString SettingsPath(const QString& name = QStringLiteral("ORBIPHON.INI")) const
    {
        return rowFolder_ + QStringLiteral("/config/") + name;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        // The forms are made before init first sets XDG_CONFIG_HOME, and each row changes it
        // again, so the rows depend on the settings path being looked up anew at each use.
        createForms();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void init()
    {
        // Function and row name make the path. The slashes in "link to /dev/zero" just add folder
        // levels, which mkpath creates.
        rowFolder_ = root_.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'/' +
                                    QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(rowFolder_));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(rowFolder_ + QStringLiteral("/config")));
        // The panel outlives the row, and the one before may have left it on top.
        Form1->SetFormStyle(TFormStyle::fsNormal);
    }

    // Runs after a failed row too. A list left behind would make the next link or mkfifo fail, as
    // neither replaces an existing file. For a link, the link goes and not its target.
    void cleanup() { QFile::remove(ListPath()); }

    void soundListThatIsNoList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // An upper bound, itself excluded, on the bytes one click may read. In the "lines" row it
        // equals the size of the written lines, so the load must stop before their end.
        QTest::addColumn<qint64>("mostRead");

        const QString outOfRange = QStringLiteral("Listenindex außerhalb des zulässigen Bereichs.");
        const QString cannotOpen = QStringLiteral("Kann Datei %1 nicht öffnen.").arg(ListPath());
        QTest::newRow("link to /dev/zero") << "zero" << cannotOpen << MiB;
        // Read as a file, it would never end.
        QTest::newRow("pipe kept open by a writer") << "pipe" << cannotOpen << MiB;
        // Twice the lines a list can hold, then a hole up to 1 GiB: the load
        // ends at the limit, before the hole's first NUL.
        QTest::newRow("1 GiB: too many lines, then a hole")
            << "lines" << outOfRange << qint64{2} * TStringList::MaxListSize * 200;
        // A hole reads as NUL bytes with no line end, so the load has to give up inside a first
        // line that would be 1 GiB long.
        QTest::newRow("1 GiB hole") << "hole" << outOfRange << MiB;
    }

    void soundListThatIsNoList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(qint64, mostRead);
        int writer = -1;
        if (kind == u"zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ListPath()));
        } else if (kind == u"pipe") {
            const QByteArray pipe = QFile::encodeName(ListPath());
            QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
            // Opened for reading and writing, a pipe on Linux does not wait for a partner. While
            // this descriptor is open, a reader gets the five bytes below and then no end of file.
            writer = open(pipe.constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
            QCOMPARE(write(writer, "bell\n", 5), 5);
        } else {
            // Each line is 199 characters and a line feed, 200 bytes, the figure the row's bound
            // is built from.
            Store(ListPath(),
                  kind == u"lines"
                      ? (QByteArray(199, 'x') + '\n').repeated(2 * TStringList::MaxListSize)
                      : QByteArray());
            // Growing the file writes no data: the rest up to 1 073 741 824 bytes is a hole.
            QVERIFY(QFile(ListPath()).resize(1024 * MiB));
        }

        const BoxWatcher boxes;
        // Taken right before the click, so that preparing the row does not count.
        const qint64 before = BytesRead();
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        const qint64 read = BytesRead() - before;
        // Closed ahead of the comparisons, which leave the function when they fail.
        if (writer >= 0)
            close(writer);
        QCOMPARE(boxes.texts, QStringList{message});
        QCOMPARE_LT(read, mostRead);
    }

    void settingsOfAnyKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("readsOnTop");
        // The file the confirmation must change. Empty means that saving must fail: the box
        // appears, and the form style and the folder stay as they were.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("after");

        // 23 bytes a line make 5 290 000 bytes. The large row puts them both before and after the
        // section, about 10.6 MB together.
        const QByteArray lines = QByteArray("; the user's own line\r\n").repeated(230000);
        // The length is needed: without it the array would end at the NUL and be empty.
        const QByteArray nul("\0", 1);
        QTest::newRow("a folder") << "folder" << QByteArray() << false << QString() << QByteArray();
        // Where the link points is the user's business: it is left as it is.
        QTest::newRow("a dangling link")
            << "dangling link" << QByteArray() << false << QString() << QByteArray();
        QTest::newRow("10 MB") << "large" << lines + "[Options]\r\nStayOnTop=1\r\n" + lines << true
                               << QStringLiteral("ORBIPHON.INI")
                               << lines + "[Options]\r\nStayOnTop=0\r\n" + lines;
        // A section header followed by a NUL still counts, and saving keeps each NUL in its place:
        // the digit alone changes.
        QTest::newRow("NUL bytes")
            << "NUL"
            << "; " + nul + "mine\n[Options]" + nul + "\nStayOnTop=1\n" + nul << true
            << QStringLiteral("ORBIPHON.INI")
            << "; " + nul + "mine\n[Options]" + nul + "\nStayOnTop=0\n" + nul;
        QTest::newRow("a file where the folder should be")
            << "file in the way" << QByteArray("mine") << false << QString() << QByteArray();
        QTest::newRow("a read-only mount")
            << "read-only mount" << QByteArray("[Options]\nStayOnTop=1\n; mine\n") << true
            << QString() << QByteArray();
        QTest::newRow("no room for the folder on a read-only mount")
            << "folder on a read-only mount" << QByteArray() << false << QString() << QByteArray();
        // The old contents must survive a save that runs out of room, so the file may not be cut
        // short before the new bytes are stored.
        QTest::newRow("a full disk")
            << "full disk" << QByteArray("[Options]\nStayOnTop=1\n; mine\n") << true << QString()
            << QByteArray();
    }

    // Whatever stands where the settings file should be, the panel starts with
    // what it can read, and confirming the dialog either writes the setting and
    // nothing else or shows the box and changes nothing at all.
    void settingsOfAnyKind()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, contents);
        QFETCH(bool, readsOnTop);
        QFETCH(QString, written);
        QFETCH(QByteArray, after);

        // Declared out here so that the disk lasts until the last comparison; most kinds need
        // none.
        std::unique_ptr<Tmpfs> disk;
        if (kind == u"folder") {
            QVERIFY(QDir().mkpath(SettingsPath()));
        } else if (kind == u"dangling link") {
            QVERIFY(QDir().mkpath(SettingsPath(QString())));
            // target.ini is never created, and the snapshot would show it if saving wrote through
            // the link.
            QVERIFY(QFile::link(SettingsPath(QStringLiteral("target.ini")), SettingsPath()));
        } else if (kind == u"file in the way") {
            Store(rowFolder_ + QStringLiteral("/file"), contents);
            qputenv("XDG_CONFIG_HOME",
                    QFile::encodeName(rowFolder_ + QStringLiteral("/file/config")));
        } else if (kind.contains(u"mount") || kind == u"full disk") {
            disk = std::make_unique<Tmpfs>(SettingsPath(QString()));
            if (!disk->mounted())
                QSKIP("a disk of the test's own needs root");
            // Contents go in first, because the disk is filled or made read-only right after.
            if (kind == u"folder on a read-only mount")
                qputenv("XDG_CONFIG_HOME",
                        QFile::encodeName(SettingsPath(QStringLiteral("new/config"))));
            else
                Store(SettingsPath(), contents);
            if (kind == u"full disk")
                disk->fill();
            else
                QVERIFY(disk->makeReadOnly());
        } else {
            Store(SettingsPath(), contents);
        }
        const QMap<QString, QByteArray> before = Snapshot(rowFolder_);

        QCOMPARE(IniFile->ReadBool("Options", "StayOnTop", false), readsOnTop);
        // The forms are not made anew for each row, so the test itself gives the panel the style
        // that was read.
        Form1->SetFormStyle(readsOnTop ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
        const BoxWatcher boxes;
        // The opposite of what was read, so a successful save has to change the value.
        Confirm(!readsOnTop);

        QMap<QString, QByteArray> expected = before;
        // Built the way Snapshot records a file, under its relative path and with the "file "
        // prefix.
        if (!written.isEmpty())
            expected[QStringLiteral("config/") + written] = "file " + after;
        QCOMPARE(boxes.texts, written.isEmpty() ? QStringList{CannotWrite} : QStringList());
        QCOMPARE(StaysOnTop(), written.isEmpty() ? readsOnTop : !readsOnTop);
        QCOMPARE(Snapshot(rowFolder_), expected);
    }

    void otherProgramsChangesAreKept_data()
    {
        // Empty stands for removing the file.
        QTest::addColumn<QByteArray>("edited");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("stayOnTop");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("lines added in place")
            << QByteArray("[Options]\nStayOnTop=1\n[Other]\nKey=value\n") << false << false
            << QByteArray("[Options]\nStayOnTop=0\n[Other]\nKey=value\n");
        // Section and key are found whatever their case, and the blanks around the equals sign and
        // the CR LF line ends are kept.
        QTest::newRow("replaced by a new file")
            << QByteArray("; mine\r\n[options]\r\nstayontop = 1\r\nNext=2\r\n") << true << false
            << QByteArray("; mine\r\n[options]\r\nstayontop = 0\r\nNext=2\r\n");
        // The panel is already on top when it is confirmed again. A save skipped because its own
        // state had not changed would leave the 0 in the file.
        QTest::newRow("value set back by hand")
            << QByteArray("[Options]\nStayOnTop=0\n; set back\n") << false << true
            << QByteArray("[Options]\nStayOnTop=1\n; set back\n");
        QTest::newRow("removed") << QByteArray() << false << false
                                 << QByteArray("[Options]\nStayOnTop=0\n");
    }

    // The panel keeps nothing of the file between two confirmations.
    void otherProgramsChangesAreKept()
    {
        QFETCH(QByteArray, edited);
        QFETCH(bool, renamed);
        QFETCH(bool, stayOnTop);
        QFETCH(QByteArray, after);
        Confirm(true);
        QCOMPARE(Bytes(SettingsPath()), QByteArray("[Options]\nStayOnTop=1\n"));

        if (edited.isEmpty()) {
            QVERIFY(QFile::remove(SettingsPath()));
        } else if (renamed) {
            Store(SettingsPath(QStringLiteral("edited")), edited);
            // The C function replaces an existing file, which QFile::rename refuses to do. The
            // path then leads to a different file, whereas Store rewrites the same one.
            QVERIFY(rename(QFile::encodeName(SettingsPath(QStringLiteral("edited"))).constData(),
                           QFile::encodeName(SettingsPath()).constData()) == 0);
        } else {
            Store(SettingsPath(), edited);
        }
        // Starts after the first confirmation, so it speaks for the second alone.
        const BoxWatcher boxes;
        Confirm(stayOnTop);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(Bytes(SettingsPath()), after);
        // Hidden files are listed too, so a temporary file left by saving would show up here.
        QCOMPARE(QDir(SettingsPath(QString())).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("ORBIPHON.INI")});
    }
};

ORBIPHON_TEST_MAIN(TestBadInput)
#include "TestBadInput.moc"
