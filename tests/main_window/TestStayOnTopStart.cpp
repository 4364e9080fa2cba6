/*
 * Checks that the main window takes its stay-on-top style from ORBIPHON.INI when it is created.
 * initTestCase() writes the file before the form exists and looks at the result at once. The
 * data-driven test then calls FormCreate() again on the same form, so each row first puts the file
 * and the opposite style in place.
 */
#include "main_window/Unit1.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>

class TestStayOnTopStart : public QObject
{
    Q_OBJECT

    static QString Path() { return settingsFolder() + QStringLiteral("/ORBIPHON.INI"); }

private slots:
    void initTestCase()
    {
        QFile file(Path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Options]\nStayOnTop=0x1\n");
        // Closed first, so that the contents are written out before the form reads them.
        file.close();

        // What the creation applies is seen only before any other step.
        Application->CreateForm(Form1);
        QCOMPARE(Form1->FormStyle(), TFormStyle::fsStayOnTop);
        QVERIFY(Form1->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void formCreateFollowsFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("1") << QByteArray("[Options]\nStayOnTop=1\n") << true;
        // Case and the blanks around the equals sign do not matter, and -1 counts as on just as 1
        // does.
        QTest::newRow("names in any case") << QByteArray("[options]\r\nstayontop = -1\r\n") << true;
        QTest::newRow("0") << QByteArray("[Options]\nStayOnTop=0\n") << false;
        QTest::newRow("on") << QByteArray("[Options]\nStayOnTop=on\n") << false;
        QTest::newRow("other section") << QByteArray("[Other]\nStayOnTop=1\n") << false;
        QTest::newRow("no file") << QByteArray() << false;
    }

    void formCreateFollowsFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, onTop);
        QFile::remove(Path());
        if (!contents.isEmpty()) {
            QFile file(Path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        // Starting from the style not expected makes a FormCreate() that changes nothing fail in
        // every row.
        Form1->SetFormStyle(onTop ? TFormStyle::fsNormal : TFormStyle::fsStayOnTop);

        Form1->FormCreate();

        QCOMPARE(Form1->FormStyle(), onTop ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
        // Reading must neither create a missing file nor alter an existing one. In the "no file"
        // row the open below fails and the comparison of contents is left out.
        QCOMPARE(QFile::exists(Path()), !contents.isEmpty());
        QFile file(Path());
        if (file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), contents);
    }
};

ORBIPHON_TEST_MAIN(TestStayOnTopStart)
#include "TestStayOnTopStart.moc"
