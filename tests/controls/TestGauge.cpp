#include "controls/Form.h"
#include "controls/Gauge.h"
#include "support/StoredPixels.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"

#include <QImage>
#include <QPainter>

namespace {
// 24-bit colours; white text combined by exclusive-or inverts the ground.
constexpr QRgb Purple = 0x800080;
constexpr QRgb Silver = 0xc0c0c0;
constexpr QRgb TextOnPurple = 0x7fff7f;
constexpr QRgb TextOnSilver = 0x3f3f3f;
// The meter as Qt draws it: ground, bar, and the percentage by exclusive-or.
class PlainMeter : public QWidget
{
public:
    using QWidget::QWidget;
    int percent = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(Silver));
        const int deviceWidth = qRound(width() * devicePixelRatio());
        painter.fillRect(QRectF(0, 0, deviceWidth * percent / 100 / devicePixelRatio(), height()),
                         QColor(Purple));
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(percent));
    }
};

// The panel's meter on a shown form.
struct Meter
{
    Meter()
    {
        form.resize(160, 40);
        gauge->setGeometry(6, 8, 145, 16);
        gauge->setForeColor(QColor(Purple));
        gauge->setBackColor(QColor(Silver));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(13);
        gauge->setFont(font);

        plain.setFont(gauge->font());
        plain.resize(gauge->size());
        form.show();
    }

    QImage DrawnByQt(int percent)
    {
        plain.percent = percent;
        const QImage drawn = plain.grab().toImage();
        return ControlPixels(drawn, &plain, &plain);
    }

    TForm form;
    TGauge* gauge = new TGauge(&form);
    RepaintRecorder painted{gauge};
    PlainMeter plain;
};
} // namespace

class TestGauge : public QObject
{
    Q_OBJECT

private slots:
    // Also run at a scale factor of 2, where the bar is measured in device pixels.
    void paintsBarAndExclusiveOrText_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("0") << 0;
        QTest::newRow("37") << 37;
        QTest::newRow("99") << 99;
        QTest::newRow("100") << 100;
    }

    void paintsBarAndExclusiveOrText()
    {
        QFETCH(int, value);
        TGauge gauge;
        gauge.resize(145, 16);
        gauge.setForeColor(QColor(Purple));
        gauge.setBackColor(QColor(Silver));
        gauge.SetProgress(value);
        const QPixmap shot = gauge.grab();
        const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.width(), qRound(145 * shot.devicePixelRatio()));
        const int barWidth = image.width() * value / 100;

        bool textDrawn = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool inBar = x < barWidth;
            for (int y = 0; y < image.height(); ++y) {
                const QRgb pixel = image.pixel(x, y) & 0xffffff;
                const QRgb ground = inBar ? Purple : Silver;
                const QRgb text = inBar ? TextOnPurple : TextOnSilver;
                QVERIFY2(pixel == ground || pixel == text,
                         qPrintable(
                             QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 6, 16)));
                if (pixel == text)
                    textDrawn = true;
            }
        }
        QVERIFY2(textDrawn, "the percentage is drawn");
    }

    // Byte for byte, after each change repainted what it repaints; a change
    // repaints the bar between its old and new end and the two percentages.
    void changesLookAsQtDrawsThem()
    {
        Meter meter;
        QVERIFY(QTest::qWaitForWindowExposed(&meter.form));
        for (const int percent : {100, 99, 37, 38, 0, 7, 70, 100, 1, 9, 10, 11, 55, 54, 99}) {
            meter.painted.region = QRegion();
            meter.gauge->SetProgress(percent);
            LET_QTRY_NARROW(QTRY_VERIFY2(StoredPixels(meter.gauge) == meter.DrawnByQt(percent),
                                         qPrintable(QString::number(percent))));
        }
        // Small changes after every text was drawn once: only part repaints.
        meter.painted.region = QRegion();
        meter.gauge->SetProgress(98);
        LET_QTRY_NARROW(QTRY_VERIFY(StoredPixels(meter.gauge) == meter.DrawnByQt(98)));
        int repainted = 0;
        for (const QRect& part : meter.painted.region)
            repainted += part.width() * part.height();
        QVERIFY2(repainted < meter.gauge->width() * meter.gauge->height() / 2,
                 qPrintable(QString::number(repainted)));
    }

    // The other format a backing store has (with alpha, for a compositor),
    // at both scales, combined directly.
    void percentagesCombineAsQtIntoEitherStoreFormat_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("opaque") << QImage::Format_RGB32 << 1.0;
        QTest::newRow("with alpha") << QImage::Format_ARGB32_Premultiplied << 1.0;
        QTest::newRow("with alpha, scale 2") << QImage::Format_ARGB32_Premultiplied << 2.0;
    }

    void percentagesCombineAsQtIntoEitherStoreFormat()
    {
        QFETCH(QImage::Format, format);
        QFETCH(qreal, ratio);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(13);
        const QRect area(0, 0, 145, 16);
        const TXorPlace place{font, ratio, area, Qt::AlignCenter};
        TXorText text;
        for (int percent = 0; percent <= 100; ++percent) {
            const QString shown = QStringLiteral("%1%").arg(percent);
            QImage ours(area.size() * ratio, format);
            ours.setDevicePixelRatio(ratio);
            ours.fill(QColor(Silver));
            QPainter(&ours).fillRect(QRect(0, 0, 60, 16), QColor(Purple));
            QImage qt = ours.copy();
            QPainter painter(&ours);
            QVERIFY(text.Paint(painter, place, shown));
            painter.end();
            painter.begin(&qt);
            painter.setFont(font);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(Qt::white);
            painter.drawText(area, Qt::AlignCenter, shown);
            painter.end();
            QVERIFY2(ours == qt, qPrintable(shown));
        }
    }

    void takesOnlyNewValuesInRange()
    {
        TGauge gauge;
        gauge.SetProgress(100);
        gauge.SetProgress(101);
        QCOMPARE(gauge.Progress(), 100);
        gauge.SetProgress(-1);
        QCOMPARE(gauge.Progress(), 100);
        gauge.SetProgress(42);
        QCOMPARE(gauge.Progress(), 42);
        QCOMPARE(gauge.percentDone(), 42);
    }

    void percentageFollowsTheRange()
    {
        TGauge gauge;
        gauge.setMinValue(50);
        gauge.setMaxValue(150);
        gauge.SetProgress(75);
        QCOMPARE(gauge.percentDone(), 25);
    }
};

ORBIPHON_TEST_MAIN(TestGauge)
#include "TestGauge.moc"
