/*
 * Checks which of several files readPictureFor takes for a given pixel ratio, and the size and
 * ratio of the pixmap it returns. The files are written once into a temporary folder before the
 * first test, and each has its own colour, so the colour found in the result tells which file it
 * came from.
 */
#include "controls/PictureFile.h"
#include "support/ApplicationTestMain.h"

#include <QImage>

namespace {
constexpr QSize PictureSize(4, 6);
} // namespace

// A picture with renderings for twice and three times the density beside it,
// each in a colour of its own, and a file whose name gives no ratio.
class TestPictureFile : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    void write(const QString& name, QSize size, QRgb colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(folder.filePath(name)));
    }

private slots:
    void initTestCase()
    {
        write(QStringLiteral("badge.bmp"), PictureSize, 0x808080);
        write(QStringLiteral("badge@2x.png"), PictureSize * 2, 0xff0000);
        write(QStringLiteral("badge@3x.png"), PictureSize * 3, 0x0000ff);
        // The largest picture of all, in green. Green in a result would mean that a name without a
        // number had been taken for a density.
        write(QStringLiteral("badge@widex.png"), PictureSize * 8, 0x00ff00);
    }

    void picksTheRenderingForTheRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QSize>("devicePixels");
        QTest::newRow("1: the picture") << 1.0 << QRgb(0x808080) << QSize(4, 6);
        QTest::newRow("2: its own") << 2.0 << QRgb(0xff0000) << QSize(8, 12);
        QTest::newRow("3: its own") << 3.0 << QRgb(0x0000ff) << QSize(12, 18);
        // 4 by 6 times 1.25 is 5 by 7.5, and the height rounds up to 8. Red shows that the double
        // rendering was scaled down, not the plain picture up.
        QTest::newRow("1.25: the denser next") << 1.25 << QRgb(0xff0000) << QSize(5, 8);
        QTest::newRow("2.5: the denser next") << 2.5 << QRgb(0x0000ff) << QSize(10, 15);
        // Nothing is dense enough, so the triple rendering is enlarged from 12 by 18 to 16 by 24.
        QTest::newRow("4: the densest") << 4.0 << QRgb(0x0000ff) << QSize(16, 24);
    }

    void picksTheRenderingForTheRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(QRgb, colour);
        QFETCH(QSize, devicePixels);
        const QPixmap picture =
            readPictureFor(folder.filePath(QStringLiteral("badge.bmp")), PictureSize, ratio);
        QCOMPARE(picture.size(), devicePixels);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
        // The alpha byte is masked off, as the expected colours have none. The centre lies away
        // from edges that scaling might blend.
        QCOMPARE(image.pixel(image.width() / 2, image.height() / 2) & 0xffffff, colour);
    }
};

ORBIPHON_TEST_MAIN(TestPictureFile)
#include "TestPictureFile.moc"
