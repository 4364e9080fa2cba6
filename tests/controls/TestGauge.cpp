/*
 * Checks what the gauge paints and which progress values it takes. The painting tests grab the
 * gauge into an image: one compares it with a table of bar widths and two allowed colours on
 * either side of the bar's end, the other with CentredText, a reference widget that draws the same
 * text through QPainter. The remaining tests paint nothing and read back the progress, the
 * percentage and the text.
 */
#include "controls/Gauge.h"
#include "support/ApplicationTestMain.h"

#include <QImage>
#include <QPainter>

namespace {
// 24-bit colours; white text combined by exclusive-or inverts the ground.
constexpr QRgb Purple = 0x800080;
constexpr QRgb Silver = 0xc0c0c0;
// White exclusive-or the ground: 0xffffff ^ 0x800080 = 0x7fff7f, and for silver 0xffffff ^
// 0xc0c0c0 = 0x3f3f3f.
constexpr QRgb TextOnPurple = 0x7fff7f;
constexpr QRgb TextOnSilver = 0x3f3f3f;

// A black ground with a white text combined by exclusive-or, centred as
// QPainter::drawText centres it in a rectangle.
class CentredText : public QWidget
{
public:
    explicit CentredText(const QString& text) : text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Black is all zero bits, so the exclusive-or with white leaves the text white.
        painter.fillRect(rect(), Qt::black);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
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
        QTest::addColumn<int>("bar");       // in device pixels of the 145 at scale 1
        QTest::addColumn<int>("scaledBar"); // and of the 290 at scale 2
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("1") << 1 << 1 << 2;
        // The width is cut to whole device pixels: 145 * 37 / 100 = 53.65 gives 53, and 290 * 37 /
        // 100 = 107.3 gives 107. Doubling the bar of scale 1 would give 106, so this row tells the
        // two ways of measuring apart.
        QTest::newRow("37") << 37 << 53 << 107;
        QTest::newRow("99") << 99 << 143 << 287;
        QTest::newRow("100") << 100 << 145 << 290;
    }

    void paintsBarAndExclusiveOrText()
    {
        QFETCH(int, value);
        QFETCH(int, bar);
        QFETCH(int, scaledBar);
        TGauge gauge;
        gauge.resize(145, 16);
        gauge.setForeColor(QColor(Purple));
        gauge.setBackColor(QColor(Silver));
        gauge.SetProgress(value);
        const QPixmap shot = gauge.grab();
        const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.width(), qRound(145 * shot.devicePixelRatio()));
        // The table has bar widths for these two scales only.
        QVERIFY(shot.devicePixelRatio() == 1 || shot.devicePixelRatio() == 2);
        const int barWidth = shot.devicePixelRatio() == 2 ? scaledBar : bar;

        // Without this flag a gauge that paints its bar but no text would pass, as ground pixels
        // are accepted everywhere.
        bool textDrawn = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool inBar = x < barWidth;
            for (int y = 0; y < image.height(); ++y) {
                // The mask drops the alpha byte, which the colour constants leave at zero.
                const QRgb pixel = image.pixel(x, y) & 0xffffff;
                const QRgb ground = inBar ? Purple : Silver;
                const QRgb text = inBar ? TextOnPurple : TextOnSilver;
                // A blended colour fails too, so both the bar's end and the glyph edges have to be
                // sharp.
                QVERIFY2(pixel == ground || pixel == text,
                         qPrintable(
                             QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 6, 16)));
                if (pixel == text)
                    textDrawn = true;
            }
        }
        QVERIFY2(textDrawn, "the percentage is drawn");
    }

    // The percentage's glyphs land where Qt's own centred text puts them, to
    // the pixel, for every value, in the panel's font and in others, also
    // when the font changes after the first value was drawn.
    void percentageDrawnAsCentredText_data()
    {
        QTest::addColumn<QFont>("font");
        QFont panel(QStringLiteral("DejaVu Sans"));
        panel.setBold(true);
        panel.setPixelSize(13);
        QFont taller = panel;
        // A 21 pixel font in a gauge 16 pixels high covers centring a line that does not fit.
        taller.setPixelSize(21);
        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setItalic(true);
        serif.setPixelSize(11);
        QTest::newRow("the panel's") << panel;
        QTest::newRow("taller than the meter") << taller;
        QTest::newRow("italic serif") << serif;
        QTest::newRow("the application's") << QFont();
    }

    void percentageDrawnAsCentredText()
    {
        QFETCH(QFont, font);
        TGauge gauge;
        gauge.resize(145, 16);
        // With both colours black the bar cannot be seen, and the picture holds the text alone, as
        // that of CentredText does.
        gauge.setForeColor(Qt::black);
        gauge.setBackColor(Qt::black);
        QFont before(QStringLiteral("DejaVu Sans Mono"));
        before.setPixelSize(9);
        gauge.setFont(before);
        // Paints once in the other font, so that anything the gauge keeps from its first drawing
        // would show up as a difference after the change of font.
        gauge.grab();
        gauge.setFont(font);
        for (int value = 0; value <= 100; ++value) {
            gauge.SetProgress(value);
            // Takes the gauge's own text, so only its place and shape are compared here;
            // takesOnlyValuesInRange() checks the wording.
            CentredText centred(gauge.text());
            centred.setFont(font);
            centred.resize(gauge.size());
            QVERIFY2(gauge.grab().toImage() == centred.grab().toImage(), qPrintable(gauge.text()));
        }
    }

    void takesOnlyValuesInRange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("progress"); // from 50 before
        QTest::newRow("within") << 42 << 42;
        QTest::newRow("the top") << 100 << 100;
        QTest::newRow("the bottom") << 0 << 0;
        // A value out of range is ignored rather than clamped: 101 leaves 50, not 100.
        QTest::newRow("above the range keeps the last") << 101 << 50;
        QTest::newRow("below the range keeps the last") << -1 << 50;
    }

    void takesOnlyValuesInRange()
    {
        QFETCH(int, value);
        QFETCH(int, progress);
        TGauge gauge;
        gauge.SetProgress(50);
        gauge.SetProgress(value);
        QCOMPARE(gauge.Progress(), progress);
        // A new gauge has a range in which progress and percentage are the same number.
        QCOMPARE(gauge.percentDone(), progress);
        QCOMPARE(gauge.text(), QString::number(progress) + u'%');
    }

    void percentageFollowsTheRange()
    {
        TGauge gauge;
        gauge.setMinValue(50);
        gauge.setMaxValue(150);
        gauge.SetProgress(75);
        // Counted from the lower end of the range: (75 - 50) / (150 - 50) is 25 percent, where 75
        // / 150 would give 50.
        QCOMPARE(gauge.percentDone(), 25);
    }
};

ORBIPHON_TEST_MAIN(TestGauge)
#include "TestGauge.moc"
