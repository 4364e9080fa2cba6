/*
 * Checks that a path is cut after its last slash, which stays in the result, so that a file name
 * can be appended to it directly.
 */
#include "system/ModuleFileName.h"

#include <QTest>

class TestModuleFileName : public QObject
{
    Q_OBJECT

private slots:
    void folderOfPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("installed")
            << QByteArray("/usr/lib/orbiphon/orbiphon") << QByteArray("/usr/lib/orbiphon/");
        QTest::newRow("colon in a folder name")
            << QByteArray("/home/a/build:debug/orbiphon") << QByteArray("/home/a/build:debug/");
        // Colons do not separate here, whether in a folder or in the file name. Without a slash
        // the result is empty, even for a name that starts like a drive.
        QTest::newRow("colon in the file name")
            << QByteArray("/home/a/orbiphon:2") << QByteArray("/home/a/");
        QTest::newRow("root folder") << QByteArray("/orbiphon") << QByteArray("/");
        QTest::newRow("no folder") << QByteArray("C:orbiphon") << QByteArray();
    }

    void folderOfPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, folder);
        QCOMPARE(ExtractFilePath(path), folder);
    }
};

QTEST_GUILESS_MAIN(TestModuleFileName)
#include "TestModuleFileName.moc"
