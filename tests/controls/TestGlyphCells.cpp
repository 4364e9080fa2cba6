/*
 * Checks that time texts painted from cached glyph cells match, pixel for pixel, what Qt draws
 * itself, and that a new time repaints no more than it must. Clock pairs the panel's label with a
 * plain QLabel as reference; some tests go through the shown window and its backing store, others
 * call TGlyphCells::Paint on images directly. The cells refuse a pattern the first time they meet
 * it, so tests of the fast path, and of looks that must never take it, first paint a text of the
 * same pattern and then judge the next paint.
 */
#include "controls/Form.h"
#include "controls/Label.h"
#include "support/StoredPixels.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"
#include "system/TimeFormat.h"

#include <QPainter>

namespace {

// The panel's time label on a shown form, and beside it a QLabel of the same
// look that Qt draws in full.
struct Clock
{
    Clock()
    {
        // Both forms get the same size and black ground, since a difference here would show up as
        // a difference in the labels.
        for (QWidget* form : {&ours, &qt}) {
            form->resize(160, 40);
            QPalette black = form->palette();
            black.setColor(QPalette::Window, Qt::black);
            form->setPalette(black);
        }
        // Font, alignment and geometry are set in one loop for both labels, so that the class is
        // the one thing in which they differ.
        for (QLabel* each : {static_cast<QLabel*>(label), reference}) {
            each->setGeometry(6, 8, 144, 16);
            each->setAlignment(Qt::AlignCenter);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setBold(true);
            font.setPixelSize(13);
            each->setFont(font);
            QPalette white = each->palette();
            white.setColor(QPalette::WindowText, Qt::white);
            each->setPalette(white);
        }
        // Just this form is shown. The reference is drawn on request by DrawnPixels and needs no
        // window.
        ours.show();
    }

    QImage OnScreen() const { return StoredPixels(label); }

    QImage DrawnByQt(const QString& text)
    {
        reference->setText(text);
        return DrawnPixels(reference);
    }

    // The order of the members matters: the labels are created with the forms as parents, and the
    // recorder with the label. The forms delete their labels, and the recorder goes first because
    // members are destroyed in reverse order.
    TForm ours;
    TForm qt;
    TLabel* label = new TLabel(&ours);
    QLabel* reference = new QLabel(&qt);
    RepaintRecorder painted{label};
};

// Times that put every digit at every place, and cross the changes of hour
// count, designator and day.
QStringList Times(const TTimeSettings& settings)
{
    QList<int> seconds;
    // Three runs of 24 seconds, each starting shortly before a change: 09:59:47 to 10:00:10,
    // 11:59:48 to 12:00:11, and 23:59:48, which the remainder by 86400 wraps round midnight to
    // 00:00:11.
    for (const int start : {9 * 3600 + 3599 - 12, 12 * 3600 - 12, 86400 - 12})
        for (int step = 0; step < 24; ++step)
            seconds.append((start + step) % 86400);
    // Sixty more times scattered over the day: 00:00:00, 02:11:59, 04:23:58 and so on. Step 11
    // gives 87109, which wraps to 709, or 00:11:49.
    for (int step = 0; step < 60; ++step)
        seconds.append(step * 7919 % 86400);
    QStringList texts;
    for (const int second : seconds) {
        const TTimeOfDay time{static_cast<std::uint16_t>(second / 3600),
                              static_cast<std::uint16_t>(second / 60 % 60),
                              static_cast<std::uint16_t>(second % 60), 0};
        texts.append(FormatTime(settings, time));
    }
    return texts;
}

} // namespace

class TestGlyphCells : public QObject
{
    Q_OBJECT

private slots:
    void timesLookAsQtDrawsThem_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QStringList c = Times(TimeSettingsFromLocale(u"%H:%M:%S", u"", u"", u""));
        const QStringList enUS = Times(TimeSettingsFromLocale(u"%r", u"%I:%M:%S %p", u"AM", u"PM"));
        QTest::newRow("C") << c;
        QTest::newRow("en_US") << enUS;
        QTest::newRow("de_DE") << Times(TimeSettingsFromLocale(u"%T", u"", u"", u""));
        QTest::newRow("12-hour without zero")
            << Times(TimeSettingsFromLocale(u"%l:%M:%S %p", u"%l:%M:%S %p", u"am", u"pm"));
        // Left to Qt: the cells serve ASCII only.
        QTest::newRow("ja_JP designators")
            << Times(TimeSettingsFromLocale(u"%p%I時%M分%S秒", u"%p%I時%M分%S秒", u"午前", u"午後"))
                   .mid(0, 30);
    }

    // Byte for byte, after each new text repainted what it repaints.
    void timesLookAsQtDrawsThem()
    {
        QFETCH(QStringList, texts);
        Clock clock;
        QVERIFY(QTest::qWaitForWindowExposed(&clock.ours));
        // The window's store is expected to be opaque here; the format with alpha is covered by
        // the direct paint test below.
        QCOMPARE(StoreFormat(&clock.ours), QImage::Format_RGB32);
        for (const QString& text : texts) {
            clock.label->setText(text);
            const QImage expected = clock.DrawnByQt(text);
            // setText only schedules the repaint, so the stored pixels are compared repeatedly
            // while the event loop runs.
            LET_QTRY_NARROW(QTRY_VERIFY2(clock.OnScreen() == expected, qPrintable(text)));
        }
    }

    // The other format a backing store has (with alpha, for a compositor),
    // at both scales, painted directly.
    void paintsAsQtIntoEitherStoreFormat_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("opaque") << QImage::Format_RGB32 << 1.0;
        QTest::newRow("opaque, scale 2") << QImage::Format_RGB32 << 2.0;
        QTest::newRow("with alpha") << QImage::Format_ARGB32_Premultiplied << 1.0;
        QTest::newRow("with alpha, scale 2") << QImage::Format_ARGB32_Premultiplied << 2.0;
    }

    void paintsAsQtIntoEitherStoreFormat()
    {
        QFETCH(QImage::Format, format);
        QFETCH(qreal, ratio);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(13);
        const QSize size(144, 16);
        const TTextLook look{font,
                             Qt::white,
                             QBrush(Qt::black),
                             ratio,
                             size,
                             QRect(QPoint(), size),
                             Qt::AlignCenter,
                             Qt::LeftToRight};
        // Kept outside the loop, so that a pattern met with one text is known for the later ones.
        TGlyphCells cells;
        for (const QString& text :
             Times(TimeSettingsFromLocale(u"%r", u"%I:%M:%S %p", u"AM", u"PM"))) {
            QImage ours(size * ratio, format);
            ours.setDevicePixelRatio(ratio);
            // Copied before anything is painted, so both images start with the same size, format,
            // ratio and pixels.
            QImage qt = ours;
            QPainter painter(&ours);
            // The first paint of a pattern is left to Qt.
            if (!cells.Paint(painter, look, text, QRect(QPoint(), size)))
                QVERIFY(cells.Paint(painter, look, text, QRect(QPoint(), size)));
            // A painter works on one device at a time. Beginning on the second image also resets
            // its state, which is why font and pen are set again below.
            painter.end();
            painter.begin(&qt);
            painter.setFont(font);
            painter.fillRect(QRect(QPoint(), size), Qt::black);
            painter.setPen(Qt::white);
            painter.drawText(look.contents, Qt::AlignCenter, text);
            painter.end();
            QVERIFY2(ours == qt, qPrintable(text));
        }
    }

    void fractionalScaleIsLeftToQt()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        const QSize size(144, 16);
        const TTextLook look{font,
                             Qt::white,
                             QBrush(Qt::black),
                             1.5,
                             size,
                             QRect(QPoint(), size),
                             Qt::AlignCenter,
                             Qt::LeftToRight};
        // The label's 144 by 16 at a ratio of 1.5.
        QImage image(216, 24, QImage::Format_RGB32);
        image.setDevicePixelRatio(1.5);
        QPainter painter(&image);
        TGlyphCells cells;
        // The first refusal would come at any scale, as the pattern is new. The second one shows
        // that the scale is the reason.
        for (int paint = 0; paint < 2; ++paint)
            QVERIFY(!cells.Paint(painter, look, QStringLiteral("07:05:09"), QRect(QPoint(), size)));
    }

    void newTimeRepaintsOnlyItsChangedDigits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("whole");
        // With whole set, the entire label has to be repainted; otherwise both texts have the same
        // length and differ in digits alone.
        QTest::newRow("next second") << "07:05:09"
                                     << "07:05:10" << false;
        QTest::newRow("next hour") << "07:59:59"
                                   << "08:00:00" << false;
        QTest::newRow("designator changes") << "11:59:59 AM"
                                            << "12:00:00 PM" << true;
        QTest::newRow("hour gains a digit") << "9:59:59"
                                            << "10:00:00" << true;
        QTest::newRow("beyond ASCII") << "07:05:09 午前"
                                      << "07:05:10 午前" << true;
    }

    void newTimeRepaintsOnlyItsChangedDigits()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, whole);
        Clock clock;
        QVERIFY(QTest::qWaitForWindowExposed(&clock.ours));
        clock.label->setText(before);
        LET_QTRY_NARROW(QTRY_VERIFY(clock.OnScreen() == clock.DrawnByQt(before)));
        // As each new second has: its pattern painted before.
        clock.label->repaint();
        // Cleared after the repaint above, which covers the whole label and would otherwise hide
        // how little the new text repaints.
        clock.painted.region = QRegion();

        clock.label->setText(after);
        LET_QTRY_NARROW(QTRY_VERIFY(!clock.painted.region.isEmpty()));
        const QRect repainted = clock.painted.region.boundingRect();
        if (whole) {
            QCOMPARE(repainted, clock.label->rect());
        } else {
            // The changed digits' columns, the colons between them at most.
            const int changed = static_cast<int>(
                std::count_if(before.begin(), before.end(),
                              [&, at = 0](QChar c) mutable { return c != after[at++]; }));
            // Two changed digits allow 2 * 10 + 6 = 26 pixels of the label's 144, five allow 56.
            QVERIFY2(repainted.width() <= changed * 10 + 6,
                     qPrintable(QString::number(repainted.width())));
            QCOMPARE(repainted.height(), clock.label->height());
        }
        // A small repaint is not enough: the label as a whole, with the digits left standing, has
        // to look right.
        LET_QTRY_NARROW(QTRY_VERIFY(clock.OnScreen() == clock.DrawnByQt(after)));
    }

    void otherLooksAreLeftToQt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("point-sized font") << "font";
        QTest::newRow("patterned background") << "background";
    }

    void otherLooksAreLeftToQt()
    {
        QFETCH(QString, change);
        Clock clock;
        for (QLabel* each : {static_cast<QLabel*>(clock.label), clock.reference}) {
            if (change == u"font") {
                QFont font = each->font();
                // Setting a point size drops the pixel size the constructor gave the font.
                font.setPointSize(10);
                each->setFont(font);
            } else {
                QPalette palette = each->palette();
                palette.setBrush(QPalette::Window, QBrush(Qt::darkGray, Qt::Dense4Pattern));
                each->setPalette(palette);
            }
        }
        QVERIFY(QTest::qWaitForWindowExposed(&clock.ours));
        clock.label->setText(QStringLiteral("07:05:09"));
        LET_QTRY_NARROW(QTRY_VERIFY(!clock.painted.region.isEmpty()));
        // Paints the pattern a second time, so that the full repaint expected below cannot be put
        // down to a pattern not met before.
        clock.label->repaint();
        clock.painted.region = QRegion();
        clock.label->setText(QStringLiteral("07:05:10"));
        // Both times have the same pattern and differ in two digits, yet the whole label is
        // repainted because its look is not one the cells serve.
        LET_QTRY_NARROW(QTRY_COMPARE(clock.painted.region.boundingRect(), clock.label->rect()));
    }
};

ORBIPHON_TEST_MAIN(TestGlyphCells)
#include "TestGlyphCells.moc"
