/*
 * Compares the program's own label with a QLabel by rendering both in the same surroundings and
 * requiring equal images. Panel builds those surroundings for either class, and Shown sets a text
 * and renders the whole form. The program's label is first rendered with an earlier text, so the
 * comparison also covers the step from one text to the next.
 */
#include "controls/Form.h"
#include "controls/Label.h"
#include "support/TestMain.h"

namespace {

// The form as a panel or dialog has it, with one label of either kind on it.
template <typename Label> struct Panel
{
    // Everything but the label's class is fixed here or comes from the arguments, so a difference
    // between two panels built alike comes from the class.
    Panel(Qt::Alignment alignment, bool wrapped)
    {
        form.resize(160, 90);
        QPalette black = form.palette();
        black.setColor(QPalette::Window, Qt::black);
        form.setPalette(black);
        label = new Label(&form);
        label->setGeometry(6, 8, 144, 72);
        label->setAlignment(alignment);
        label->setWordWrap(wrapped);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(13);
        label->setFont(font);
        QPalette white = label->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(white);
    }

    QImage Shown(const QString& text)
    {
        label->setText(text);
        // Grabbing renders the form with its children without showing it, so no waiting is needed.
        return form.grab().toImage();
    }

    TForm form;
    // Owned by the form, which deletes it as its child.
    Label* label;
};

} // namespace

class TestLabel : public QObject
{
    Q_OBJECT

private slots:
    void looksAsQtDrawsIt_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        const QString sentence = QStringLiteral("Wenn Sie das Fenster anklicken, erscheint dieser "
                                                "Einstellungsdialog.");
        QTest::newRow("time, centred")
            << Qt::Alignment(Qt::AlignCenter) << false << QString() << "07:05:09";
        QTest::newRow("next second") << Qt::Alignment(Qt::AlignCenter) << false << "07:05:09"
                                     << "07:05:10";
        // Going from a longer text to a shorter one would reveal remains of the old text or a
        // position kept from it.
        QTest::newRow("shorter text") << Qt::Alignment(Qt::AlignCenter) << false << "12:59:59 PM"
                                      << "1:00:00";
        QTest::newRow("left, top")
            << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop) << false << QString() << "23:59:59";
        QTest::newRow("right, bottom")
            << Qt::Alignment(Qt::AlignRight | Qt::AlignBottom) << false << QString() << "00:00:00";
        // The sentence is too long for the label's 144 pixels, so it has to break into lines.
        QTest::newRow("wrapped") << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop) << true << QString()
                                 << sentence;
        QTest::newRow("wrapped, changed")
            << Qt::Alignment(Qt::AlignLeft | Qt::AlignTop) << true << "Danke" << sentence;
    }

    void looksAsQtDrawsIt()
    {
        QFETCH(Qt::Alignment, alignment);
        QFETCH(bool, wrapped);
        QFETCH(QString, before);
        QFETCH(QString, text);
        Panel<QLabel> qt(alignment, wrapped);
        Panel<TLabel> ours(alignment, wrapped);
        // Rendered for its effect alone; the image is dropped. State the label keeps from this
        // text could spoil the next image.
        ours.Shown(before);

        const QImage expected = qt.Shown(text);
        QCOMPARE(ours.Shown(text), expected);
    }
};

ORBIPHON_TEST_MAIN(TestLabel)
#include "TestLabel.moc"
