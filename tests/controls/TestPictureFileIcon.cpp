/*
 * Checks the icon that pictureFileIcon() makes from a list of picture files. initTestCase() writes
 * the files once into a temporary folder, and the tests share them through the list. Since each
 * picture has one plain colour, the colour of a drawn pixmap tells which file it came from.
 */
#include "controls/PictureFileIcon.h"
#include "support/ApplicationTestMain.h"

#include <QFile>
#include <QImage>

// Square pictures of 32, 64 and 128 pixels, each in a colour of its own, a
// second 32 that comes later, and a file that is no picture.
class TestPictureFileIcon : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // The order counts: the red 32 comes before the yellow one, and the file that is no picture is
    // last, where isNullWithoutAPicture() takes it.
    QStringList files;

    void write(const QString& name, int side, QRgb colour)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(folder.filePath(name)));
        files.append(folder.filePath(name));
    }

private slots:
    void initTestCase()
    {
        write(QStringLiteral("first-32.png"), 32, 0xff0000);
        write(QStringLiteral("64.png"), 64, 0x00ff00);
        write(QStringLiteral("later-32.png"), 32, 0xffff00);
        write(QStringLiteral("128.png"), 128, 0x0000ff);
        QFile broken(folder.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no picture");
        files.append(broken.fileName());
    }

    void offersEachSizeOnce()
    {
        // Four readable pictures give three sizes, as the second 32 adds none.
        const QList<QSize> sizes{QSize(32, 32), QSize(64, 64), QSize(128, 128)};
        QCOMPARE(pictureFileIcon(files).availableSizes(), sizes);
    }

    void drawsTheSizeAskedForFromTheNearestLargerPicture_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("side");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("its own size, the first file") << 32 << 32 << QRgb(0xff0000);
        QTest::newRow("smaller than all") << 16 << 16 << QRgb(0xff0000);
        // 100 lies between 64 and 128: blue shows that the 128 was shrunk, not the green 64
        // enlarged.
        QTest::newRow("between two: the larger made smaller") << 100 << 100 << QRgb(0x0000ff);
        QTest::newRow("larger than all: never made larger") << 512 << 128 << QRgb(0x0000ff);
    }

    void drawsTheSizeAskedForFromTheNearestLargerPicture()
    {
        QFETCH(int, asked);
        QFETCH(int, side);
        QFETCH(QRgb, colour);
        const QIcon icon = pictureFileIcon(files);
        const QImage image = icon.pixmap(QSize(asked, asked)).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(side, side));
        // The centre lies away from the edges, where scaling could blend the colour.
        QCOMPARE(image.pixel(side / 2, side / 2) & 0xffffff, colour);
    }

    // Qt asks twice while making a window: read once, and not kept after.
    void keepsWhatItReadUntilTheEventLoopRuns()
    {
        const QIcon icon = pictureFileIcon(files);
        const qint64 read = icon.pixmap(QSize(64, 64)).cacheKey();
        // The same cache key means the same pixmap was handed out again, without a new one being
        // made.
        QCOMPARE(icon.pixmap(QSize(64, 64)).cacheKey(), read);
        QCoreApplication::processEvents();
        // A new key shows that the kept pixmap was dropped once events were processed.
        QVERIFY(icon.pixmap(QSize(64, 64)).cacheKey() != read);
    }

    void isNullWithoutAPicture()
    {
        QVERIFY(pictureFileIcon({}).isNull());
        QVERIFY(pictureFileIcon({files.last()}).isNull());
    }
};

ORBIPHON_TEST_MAIN(TestPictureFileIcon)
#include "TestPictureFileIcon.moc"
