#include "desktop/DevicePixels.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <tuple>

namespace {

// The columns and rows a full fill of the logical area paints on an image of
// the native window's size, as a window's backing store is.
QSize filledSize(const QSize& logical, qreal ratio)
{
    const QSize native = logical * ratio;
    QImage image(native, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(ratio);
    QPainter(&image).fillRect(QRect(QPoint(), logical), Qt::black);
    int width = 0;
    int height = 0;
    for (int x = 0; x < native.width(); ++x)
        width += image.pixel(x, native.height() / 2) == qRgb(0, 0, 0);
    for (int y = 0; y < native.height(); ++y)
        height += image.pixel(native.width() / 2, y) == qRgb(0, 0, 0);
    return {width, height};
}

} // namespace

class TestDevicePixels : public QObject
{
    Q_OBJECT

private slots:
    void paintedSizeAndReachingBase_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<qreal>("ratio");
        // The panel and the dialog at the scales of Xft.dpi 100, 112, 120, 144,
        // 168 and 192 and at QT_SCALE_FACTOR 2.5 and 3.
        for (const QSize logical : {QSize(156, 143), QSize(267, 324)}) {
            for (const qreal ratio : {100 / 96.0, 112 / 96.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
                QTest::addRow("%dx%d at %.4f", logical.width(), logical.height(), ratio)
                    << logical << ratio;
        }
    }

    void paintedSizeAndReachingBase()
    {
        QFETCH(QSize, logical);
        QFETCH(qreal, ratio);
        const QSize painted = paintedSize(logical, ratio);
        QCOMPARE(painted, filledSize(logical, ratio));
        // Each axis: the largest base whose native size the increments carry
        // to the painted size.
        const QSize base = baseSizeReaching(logical, ratio, painted);
        const int step = sizeIncrement(ratio);
        const auto reaches = [&](int from, int target) {
            const int native = qRound(from * ratio);
            return native <= target && (target - native) % step == 0;
        };
        for (const auto& [baseLength, logicalLength, target] :
             {std::tuple{base.width(), logical.width(), painted.width()},
              std::tuple{base.height(), logical.height(), painted.height()}}) {
            QVERIFY(baseLength <= logicalLength);
            QVERIFY(reaches(baseLength, target));
            for (int larger = baseLength + 1; larger <= logicalLength; ++larger)
                QVERIFY(!reaches(larger, target));
        }
    }

    // Where the exact size is whole, nothing needs reaching: the base is the size.
    void wholeSizesKeepTheirBase()
    {
        QCOMPARE(paintedSize({156, 143}, 2), QSize(312, 286));
        QCOMPARE(baseSizeReaching({156, 143}, 1.75, {273, 250}), QSize(156, 143));
        QCOMPARE(sizeIncrement(1.75), 2);
        QCOMPARE(sizeIncrement(1.25), 1);
    }
};

QTEST_MAIN(TestDevicePixels)
#include "TestDevicePixels.moc"
