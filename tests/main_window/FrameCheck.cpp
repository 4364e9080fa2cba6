// The panel's frames as the X server holds them, under the font settings, scale
// and locale the environment gives (run by e2e/test_frames.py, one run for each
// desktop setting): after each tick, what the repaint of what changed left on
// the screen equals a full repaint of the same state, and the badge shows the
// picture prepared for the scale pixel for pixel. Where the X server draws the
// time (FRAMES_TIME=server), its glyphs are those Qt draws in the same place
// to a device pixel, antialiased and subpixel as Qt's are.
#include "main_window/Unit1.h"
#include "support/MemInfoFixture.h"
#include "support/PinnedClock.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"

#include <QAccessible>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <optional>

namespace {

// Everything a control repainted since `region` was last cleared.
struct RepaintRecorder : QObject
{
    explicit RepaintRecorder(QWidget* control) : QObject(control)
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }

    QRegion region;
    int paints = 0;
};

// The panel's client area as the X server shows it, fetched on Qt's own
// connection, so it is ordered after the frame's flush.
QImage Frame()
{
    QWindow* window = Form1->windowHandle();
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A control's device pixels in a frame of the panel.
QImage Pixels(const QImage& frame, const QWidget* control)
{
    const qreal ratio = Form1->devicePixelRatio();
    const QRectF area(QPointF(control->mapTo(Form1, QPoint())) * ratio,
                      QSizeF(control->size()) * ratio);
    return frame.copy(area.toAlignedRect());
}

// Pixels whose channels differ: what subpixel glyphs have and grayscale lacks.
int ColouredPixels(const QImage& image)
{
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            coloured += qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
        }
    return coloured;
}

// Pixels of partial coverage: what antialiased glyphs have and others lack.
int PartlyCoveredPixels(const QImage& image)
{
    int partly = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int level = qGray(image.pixel(x, y));
            partly += level > 24 && level < 232;
        }
    return partly;
}

// The box of the ink of light text on a dark ground.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 96)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Gives Qt's own label the text, font, alignment and colours of `label`.
void CopyText(QLabel& plain, const QLabel* label)
{
    plain.setFont(label->font());
    plain.setAlignment(label->alignment());
    plain.setPalette(label->palette());
    plain.setText(label->text());
}

// A label's text as Qt's own label draws it, with `room` pixels more above and below.
QImage DrawnByQt(const QLabel* label, int room)
{
    QLabel plain;
    CopyText(plain, label);
    QPalette palette = plain.palette();
    palette.setColor(QPalette::Window, Qt::black);
    plain.setPalette(palette);
    plain.resize(label->width(), label->height() + 2 * room);
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A morning's time and an evening's.
void HourRows()
{
    QTest::addColumn<int>("hour");
    QTest::newRow("morning") << 7;
    QTest::newRow("evening") << 23;
}

// A label's text as Qt's own label draws it in the label's place, in the panel.
QImage DrawnByQtInPlace(QLabel* label)
{
    QLabel plain(label->parentWidget());
    plain.setGeometry(label->geometry());
    CopyText(plain, label);
    label->hide();
    plain.show();
    plain.repaint();
    const QImage drawn = Pixels(Frame(), label);
    plain.hide();
    label->show();
    return drawn;
}

QString Described(const QImage& shown, const QImage& whole)
{
    if (shown.size() != whole.size())
        return QStringLiteral("size %1x%2, not %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(whole.width())
            .arg(whole.height());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                first = {x, y};
    return QStringLiteral("%1 pixels differ, the first at %2,%3")
        .arg(differing)
        .arg(first.x())
        .arg(first.y());
}

} // namespace

class FrameCheck : public QObject
{
    Q_OBJECT

    MemInfoFixture meminfo;
    PinnedClock clock{{7, 5, 9, 0}};
    RepaintRecorder* label = nullptr;
    RepaintRecorder* gauge = nullptr;

    struct Frames
    {
        QImage shown;      // what the tick's repaint left
        QImage whole;      // a full repaint of the same state
        QRegion repainted; // by the tick
    };

    // Empty when the tick (or `change`) did not repaint `changed`.
    std::optional<Frames> Tick(
        RepaintRecorder* changed,
        const std::function<void()>& change = [] { Form1->Timer1Timer(); })
    {
        const int paints = changed->paints;
        changed->region = QRegion();
        change();
        if (!QTest::qWaitFor([&] { return changed->paints > paints; }, 10000))
            return std::nullopt;
        const QImage shown = Frame();
        const QRegion repainted = changed->region;
        // The form's own repaint leaves its opaque controls as they are.
        for (QWidget* control : Form1->findChildren<QWidget*>())
            control->repaint();
        return Frames{shown, Frame(), repainted};
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        meminfo.writeFigures(100, 100);
        createForms();
        // Ticks come from the test alone.
        Form1->Timer1->SetEnabled(false);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        label = new RepaintRecorder(Form1->Label1);
        gauge = new RepaintRecorder(Form1->Gauge1);
    }

    void timeFramesAsFullRepaint_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        // Each after the one before it: one, two or all digits change.
        QTest::newRow("07:05:09") << 7 << 5 << 9;
        QTest::newRow("07:05:10") << 7 << 5 << 10;
        QTest::newRow("07:05:11") << 7 << 5 << 11;
        QTest::newRow("07:59:59") << 7 << 59 << 59;
        QTest::newRow("08:00:00") << 8 << 0 << 0;
        QTest::newRow("09:59:59") << 9 << 59 << 59;
        QTest::newRow("10:00:00") << 10 << 0 << 0;
        QTest::newRow("11:59:59") << 11 << 59 << 59;
        QTest::newRow("12:00:00") << 12 << 0 << 0;
        QTest::newRow("13:00:00") << 13 << 0 << 0;
        QTest::newRow("23:59:59") << 23 << 59 << 59;
        QTest::newRow("00:00:00") << 0 << 0 << 0;
    }

    void timeFramesAsFullRepaint()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        clock.set({static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
                   static_cast<std::uint16_t>(second), 0});
        const std::optional<Frames> frames = Tick(label);
        QVERIFY(frames);
        // The setting the environment gives shows in Qt's own full repaint: a
        // setting that silently did not apply fails here.
        const int coloured = ColouredPixels(Pixels(frames->whole, Form1->Label1));
        const QString glyphs = qEnvironmentVariable("FRAMES_GLYPHS");
        if (glyphs == u"subpixel")
            QVERIFY2(coloured > 20, qPrintable(QString::number(coloured)));
        else if (glyphs == u"grayscale")
            QCOMPARE(coloured, 0);
        QVERIFY2(frames->shown == frames->whole,
                 qPrintable(Form1->Label1->text() + QStringLiteral(": ") +
                            Described(frames->shown, frames->whole)));
        // Screen readers read the text whoever draws it.
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Label1)->text(QAccessible::Name),
                 Form1->Label1->text());
    }

    // The server's glyphs beside Qt's for the same text, font and settings.
    void timeDrawnAsQtDraws_data() { HourRows(); }

    void timeDrawnAsQtDraws()
    {
        QFETCH(int, hour);
        clock.set({static_cast<std::uint16_t>(hour), 41, 36, 0});
        QVERIFY(Tick(label));
        const bool onServer = qEnvironmentVariable("FRAMES_TIME") == u"server";
        QCOMPARE(Form1->Label1->testAttribute(Qt::WA_PaintOnScreen), onServer);
        if (!onServer)
            return;
        const QImage shown = Pixels(Frame(), Form1->Label1);
        const QImage qt = DrawnByQtInPlace(Form1->Label1);
        const QString context = Form1->Label1->text() + QStringLiteral(": ");
        const int coloured = ColouredPixels(shown);
        const int qtColoured = ColouredPixels(qt);
        QVERIFY2((coloured > 20) == (qtColoured > 20) && (coloured == 0) == (qtColoured == 0),
                 qPrintable(
                     context +
                     QStringLiteral("%1 coloured pixels, Qt's %2").arg(coloured).arg(qtColoured)));
        const int partly = PartlyCoveredPixels(shown);
        const int qtPartly = PartlyCoveredPixels(qt);
        QVERIFY2(
            (partly == 0) == (qtPartly == 0),
            qPrintable(
                context +
                QStringLiteral("%1 partly covered pixels, Qt's %2").arg(partly).arg(qtPartly)));
        const QRect ink = Ink(shown);
        const QRect qtInk = Ink(qt);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        QVERIFY2(near(ink.left(), qtInk.left()) && near(ink.right(), qtInk.right()) &&
                     near(ink.top(), qtInk.top()) && near(ink.bottom(), qtInk.bottom()),
                 qPrintable(context + QStringLiteral("ink %1,%2 to %3,%4, Qt's %5,%6 to %7,%8")
                                          .arg(ink.left())
                                          .arg(ink.top())
                                          .arg(ink.right())
                                          .arg(ink.bottom())
                                          .arg(qtInk.left())
                                          .arg(qtInk.top())
                                          .arg(qtInk.right())
                                          .arg(qtInk.bottom())));
    }

    void meterFramesAsFullRepaint_data()
    {
        QTest::addColumn<int>("percent");
        // Each after the one before it; a row is named by its place and value.
        int step = 0;
        for (const int percent : {99, 37, 38, 0, 7, 70, 100, 1, 9, 10, 11, 10, 9, 55, 54, 100})
            QTest::addRow("%d: %d%%", ++step, percent) << percent;
    }

    void meterFramesAsFullRepaint()
    {
        QFETCH(int, percent);
        meminfo.writeFigures(percent, 100);
        const std::optional<Frames> frames = Tick(gauge);
        QVERIFY(frames);
        QVERIFY2(frames->shown == frames->whole,
                 qPrintable(Described(frames->shown, frames->whole)));
    }

    // Tall glyphs of some scripts and designators below the line are not cut:
    // the same text drawn with room to spare has no ink beyond the label.
    void timeTextIsWhole_data() { HourRows(); }

    void timeTextIsWhole()
    {
        QFETCH(int, hour);
        clock.set({static_cast<std::uint16_t>(hour), 5, 9, 0});
        Form1->Timer1Timer();
        constexpr int Room = 16;
        const QImage drawn = DrawnByQt(Form1->Label1, Room);
        const qreal ratio = drawn.devicePixelRatio();
        const int top = qRound(Room * ratio);
        const int bottom = qRound((Room + Form1->Label1->height()) * ratio);
        for (int y = 0; y < drawn.height(); ++y) {
            if (y >= top && y < bottom)
                continue;
            for (int x = 0; x < drawn.width(); ++x)
                QVERIFY2(qGray(drawn.pixel(x, y)) == 0,
                         qPrintable(QStringLiteral("%1: ink at %2,%3, outside rows %4 to %5")
                                        .arg(Form1->Label1->text())
                                        .arg(x)
                                        .arg(y)
                                        .arg(top)
                                        .arg(bottom - 1)));
        }
    }

    // Not a picture enlarged by the scale: the file FRAMES_BADGE names, one to one.
    void badgeIsItsPictureForTheScale()
    {
        if (qEnvironmentVariableIsEmpty("FRAMES_BADGE"))
            QSKIP("no picture is prepared for this scale");
        const QImage prepared =
            QImage(qEnvironmentVariable("FRAMES_BADGE")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!prepared.isNull());
        // The badge's last row or column of device pixels can be partly the panel's.
        const QImage shown = Pixels(Frame(), Form1->Image1).copy(prepared.rect());
        QVERIFY2(shown == prepared, qPrintable(Described(shown, prepared)));
    }

    // Keep on top switched both ways: the X server's window for the time is
    // still there and drawn into.
    void timeShownAfterStyleChange()
    {
        const std::pair<TFormStyle, TimeOfDay> switches[] = {
            {TFormStyle::fsStayOnTop, {9, 41, 36, 0}}, {TFormStyle::fsNormal, {9, 41, 37, 0}}};
        for (const auto& [style, time] : switches) {
            Form1->SetFormStyle(style);
            QVERIFY(QTest::qWaitForWindowExposed(Form1));
            clock.set(time);
            std::optional<Frames> frames = Tick(label);
            QVERIFY(frames);
            QVERIFY(!Ink(Pixels(frames->shown, Form1->Label1)).isEmpty());
            QVERIFY2(frames->shown == frames->whole,
                     qPrintable(Described(frames->shown, frames->whole)));
        }
    }

    // A text given as Qt's label takes it, past the label's own setText, is
    // checked again: one the X server does not draw goes to Qt, and the next
    // time back to the server.
    void textSetPastTheLabelCheckedAgain()
    {
        if (qEnvironmentVariable("FRAMES_TIME") != u"server")
            QSKIP("the X server draws no time here");
        QLabel* const plain = Form1->Label1;
        std::optional<Frames> frames =
            Tick(label, [plain] { plain->setText(QStringLiteral("9:41 AM")); });
        QVERIFY(frames);
        LET_QTRY_NARROW(QTRY_VERIFY(!Form1->Label1->testAttribute(Qt::WA_PaintOnScreen)));
        clock.set({9, 41, 38, 0});
        frames = Tick(label);
        QVERIFY(frames);
        QVERIFY(Form1->Label1->testAttribute(Qt::WA_PaintOnScreen));
        QVERIFY(!Ink(Pixels(frames->shown, Form1->Label1)).isEmpty());
        QVERIFY2(frames->shown == frames->whole,
                 qPrintable(Described(frames->shown, frames->whole)));
    }

    // A step of one repaints the moved bar edge and the percentage, not the meter.
    void smallMeterStepRepaintsPart()
    {
        meminfo.writeFigures(64, 100);
        QVERIFY(Tick(gauge));
        meminfo.writeFigures(63, 100);
        const std::optional<Frames> frames = Tick(gauge);
        QVERIFY(frames);
        int repainted = 0;
        for (const QRect& part : frames->repainted)
            repainted += part.width() * part.height();
        const QSize meter = Form1->Gauge1->size();
        QVERIFY2(repainted < meter.width() * meter.height() / 2,
                 qPrintable(QString::number(repainted)));
    }
};

ORBIPHON_TEST_MAIN(FrameCheck)
#include "FrameCheck.moc"
