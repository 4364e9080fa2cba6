/*
 * Opens the options dialog over the panel in a real event loop and checks its texts and layout,
 * what confirming, closing or a failed write does to the settings file and the panel's window
 * style, and how it behaves as a modal window. Both windows are created once and shared, so init()
 * resets the file, the style and the check box before each test. Most tests hand their steps to
 * WhileShown, which queues them and then opens the dialog in a call that returns once it is
 * closed. Checks inside the steps therefore see the open dialog, and checks after the call see
 * what closing left behind.
 */
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "support/ModalSteps.h"
#include "support/TestMain.h"
#include "support/TryNarrowing.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QStyleHints>
#include <functional>

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Shows the panel alone; the dialog stays hidden until a test opens it. The wait makes sure
    // the panel has a native window, which later tests use through windowHandle().
    void initTestCase()
    {
        createForms();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void init()
    {
        // Several tests take a missing file as proof that nothing was written, so one left by an
        // earlier test must go. Removing a file that is not there does no harm.
        QFile::remove(settingsPath());
        // An earlier test may have left the panel on top, while the tests that expect no change
        // compare with fsNormal.
        Form1->SetFormStyle(TFormStyle::fsNormal);
        dialog()->CheckBox1->setChecked(false);
    }

    void textsAndGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The null text marks a control without a caption: its row ends after the geometry check.
        QTest::newRow("Image1") << "Image1" << QRect(8, 8, 76, 83) << QString();
        QTest::newRow("Label1")
            << "Label1" << QRect(96, 8, 153, 81)
            << QStringLiteral(
                   "Danke, daß Sie den \"Orbiphon\" benutzen. - Dieses kleine Tool zeigt "
                   "Ihnen in Echtzeit die aktuelle Uhrzeit und die freien "
                   "Systemressourcen.");
        QTest::newRow("Label2")
            << "Label2" << QRect(8, 96, 241, 72)
            << QStringLiteral("Wenn Sie das Fenster anklicken, erscheint dieser "
                              "Einstellungsdialog. - Wenn Sie den Orbiphon anklicken, ertönt "
                              "ein zufällig ausgewählter Sound aus der Listendatei "
                              "\"sounds.lst\". ");
        QTest::newRow("CheckBox1") << "CheckBox1" << QRect(8, 224, 241, 17)
                                   << QStringLiteral(" immer im &Vordergrund zeigen");
        QTest::newRow("Button1") << "Button1" << QRect(152, 262, 97, 25)
                                 << QStringLiteral("Faszinierend!");
    }

    void textsAndGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // Finds the control by its object name, so renaming the object breaks the row even if the
        // class member keeps its name.
        auto* control = Form2->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        // Asks for null, not empty: a row with an empty but non-null text would still be compared.
        if (text.isNull())
            return;
        // Read as a Qt property, so that labels, the check box and the button can share this one
        // test without casts.
        QCOMPARE(control->property("text").toString(), text);
        // The whole text fits its box in the dialog's font: wrapped texts in
        // height, one-line captions in width.
        if (control->hasHeightForWidth())
            QCOMPARE_LE(control->heightForWidth(geometry.width()), geometry.height());
        else
            QCOMPARE_LE(control->sizeHint().width(), geometry.width());
    }

    void frameAndOrder()
    {
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Orbiphon [Console]"));
        QCOMPARE(Form2->size(), QSize(267, 324));
        const Qt::WindowFlags flags = Form2->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(dialog()->Button1->isDefault());
        QVERIFY(dialog()->Button1->font().bold());
        // Tab must go straight from the check box to the button, with no other widget between them
        // in the chain.
        QCOMPARE(dialog()->CheckBox1->nextInFocusChain(), dialog()->Button1);
        // Creating the form must not show it. This holds only while no test has left the dialog
        // open.
        QVERIFY(Form2->isHidden());
    }

    void checkAndPressEnter()
    {
        WhileShown([this] {
            QVERIFY(Form2->isVisible());
            // Accepts either way of blocking the panel: disabled outright, or shut out by the
            // dialog as the active modal widget.
            QVERIFY(!Form1->isEnabled() || QApplication::activeModalWidget() == Form2);
            // Alt+V is the shortcut that the "&V" in the check box's caption defines.
            QTest::keyClick(Form2, Qt::Key_V, Qt::AltModifier);
            QVERIFY(dialog()->CheckBox1->isChecked());
            // Sent to the form and not to the button, so it works only through Button1 being the
            // default button.
            QTest::keyClick(Form2, Qt::Key_Return);
        });
        QVERIFY(Form2->isHidden());
        QCOMPARE(StoredValue(), QByteArray("1"));
        QCOMPARE(Form1->FormStyle(), TFormStyle::fsStayOnTop);
        QVERIFY(Form1->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a widget when its window flags are changed through setWindowFlags, so a style
        // change must also end with the panel shown.
        QVERIFY(Form1->isVisible());
    }

    void escapeLeavesTheDialogOpen()
    {
        WhileShown([] {
            QTest::keyClick(Form2, Qt::Key_Escape);
            QVERIFY(Form2->isVisible());
            // Escape has not ended the modal loop, so the steps must. The missing file afterwards
            // shows that neither Escape nor closing wrote anything.
            Form2->Close();
        });
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void closeBoxNeitherWritesNorApplies()
    {
        // Ticks the box but leaves without the button: the changed state must reach neither the
        // file nor the panel.
        WhileShown([] {
            QTest::keyClick(Form2, Qt::Key_V, Qt::AltModifier);
            Form2->Close();
        });
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(Form1->FormStyle(), TFormStyle::fsNormal);
        // The box keeps its state until the next showing, where confirming applies it.
        WhileShown([] {
            QVERIFY(dialog()->CheckBox1->isChecked());
            dialog()->Button1->click();
        });
        QCOMPARE(StoredValue(), QByteArray("1"));
        QCOMPARE(Form1->FormStyle(), TFormStyle::fsStayOnTop);
    }

    void confirmWithoutChangeWritesTheSameValue()
    {
        // An unchanged native id shows that confirming the style already in force did not create
        // the panel's window anew.
        WId before = Form1->windowHandle()->winId();
        WhileShown([] { dialog()->Button1->click(); });
        // init() removed the file, so this "0" can only come from the confirmation: the value is
        // written even when nothing changed.
        QCOMPARE(StoredValue(), QByteArray("0"));
        QCOMPARE(Form1->FormStyle(), TFormStyle::fsNormal);
        QCOMPARE(Form1->windowHandle()->winId(), before);
    }

    void failedWriteKeepsDialogOpenAndStyle()
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Options]\nStayOnTop=0\n");
        file.close();
        // Makes the dialog's own write fail, while StoredValue() can still read the old value.
        // Permission bits do not hold back root, so the test needs an ordinary user.
        QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::ReadGroup);

        QString message;
        WhileShown([&message] {
            QTest::keyClick(Form2, Qt::Key_V, Qt::AltModifier);
            // Must be queued before the click below: the message box runs a loop of its own inside
            // click(), which returns only after these steps have pressed Ok.
            runInModalLoop([&message] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                message = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            dialog()->Button1->click();
            QVERIFY(Form2->isVisible());
            Form2->Close();
        });
        QCOMPARE(message, QStringLiteral("Kann nicht nach ORBIPHON.INI schreiben."));
        QCOMPARE(Form1->FormStyle(), TFormStyle::fsNormal);
        // Still the value seeded above: the failed write neither changed nor emptied the file.
        QCOMPARE(StoredValue(), QByteArray("0"));
        QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void reopensWhereItWasLeft()
    {
        // Set in the first showing and compared in the second, so it has to outlive both sets of
        // steps.
        QPoint moved;
        WhileShown([&moved] {
            // A first showing is centred again once painted; a user moves it after that.
            Form2->repaint();
            // Lets the pending centring happen first; otherwise it could override the move below.
            QCoreApplication::processEvents();
            // Off the centre, and whole on the screen wherever other steps left it.
            moved = Form2->screen()->geometry().topLeft() + QPoint(31, 17);
            Form2->move(moved);
            Form2->Close();
        });
        WhileShown([&moved] {
            QCOMPARE(Form2->pos(), moved);
            Form2->Close();
        });
    }

    void activatingTheBlockedPanelBringsBackTheMinimizedDialog()
    {
        WhileShown([] {
            Form2->showMinimized();
            // Window states change through events, so each one is polled for instead of checked at
            // once.
            LET_QTRY_NARROW(QTRY_VERIFY(Form2->isMinimized()));
            Form1->activateWindow();
            LET_QTRY_NARROW(QTRY_VERIFY(!Form2->isMinimized()));
            LET_QTRY_NARROW(QTRY_COMPARE(QApplication::activeWindow(), Form2));
            Form2->Close();
        });
    }

    void secondPressOfADoubleClickOnThePanelStaysOutOfTheDialog_data()
    {
        QTest::addColumn<int>("delay");     // of the second press, after the first click
        QTest::addColumn<QPoint>("offset"); // of the second press from the first
        QTest::addColumn<bool>("reachesTheDialog");
        // The rows follow the platform's own setting: with an interval of 400 ms, the slower
        // second click comes after 500 ms.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTest::newRow("double click") << 40 << QPoint() << false;
        QTest::newRow("slower second click") << interval + 100 << QPoint() << true;
        // Quick enough for a double click but too far off. The press meant for x = 12 in the check
        // box lands at x = 52, still inside its width of 241, so it must toggle the box.
        QTest::newRow("second click farther away") << 40 << QPoint(40, 0) << true;
    }

    void secondPressOfADoubleClickOnThePanelStaysOutOfTheDialog()
    {
        QFETCH(int, delay);
        QFETCH(QPoint, offset);
        QFETCH(bool, reachesTheDialog);
        const QPoint freeSurface(3, 3);
        // The dialog opens with its check box under the pointer.
        WhileShown([freeSurface] {
            const QPoint box = dialog()->CheckBox1->mapToGlobal(QPoint(12, 8));
            // Shifts the dialog by the distance between the two screen points, so that the check
            // box lies exactly over the panel's clicked spot. The next showing reopens there.
            Form2->move(Form2->pos() + Form1->mapToGlobal(freeSurface) - box);
            Form2->Close();
        });

        QTest::mousePress(Form1->windowHandle(), Qt::LeftButton, {}, freeSurface);
        bool opened = false;
        // Queued between press and release, so that the steps are already waiting when the click
        // opens the dialog.
        runInModalLoop([&] {
            opened = true;
            QVERIFY(QTest::qWaitForWindowExposed(Form2));
            // The same screen point as the first press, plus the row's offset, in the dialog's
            // coordinates.
            const QPoint at = Form2->mapFromGlobal(Form1->mapToGlobal(freeSurface) + offset);
            QTest::mousePress(Form2->windowHandle(), Qt::LeftButton, {}, at, delay);
            QTest::mouseRelease(Form2->windowHandle(), Qt::LeftButton, {}, at);
            Form2->Close();
        });
        QTest::mouseRelease(Form1->windowHandle(), Qt::LeftButton, {}, freeSurface);
        // Without this, a click that opened nothing would pass the "double click" row, as the box
        // would stay unchecked there too.
        QVERIFY(opened);
        // init() left the box unchecked, so a tick means that the second press got through to it.
        QCOMPARE(dialog()->CheckBox1->isChecked(), reachesTheDialog);
        QVERIFY(!QFile::exists(settingsPath()));
    }

private:
    QString settingsPath() const { return settingsFolder() + QStringLiteral("/ORBIPHON.INI"); }

    QByteArray StoredValue() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray text = file.readAll();
        const qsizetype at = text.indexOf("StayOnTop=");
        // Skips the ten characters of "StayOnTop=" and stops at the line's end: in
        // "[Options]\nStayOnTop=0\n" the key is at 10, and the text from 20 gives "0". A missing
        // file or key gives a null array, which equals none of the expected values.
        return at < 0 ? QByteArray() : text.mid(at + 10).split('\n').first();
    }

    // Opens the dialog as a click on the panel does and runs `steps` inside its
    // modal loop; the steps must close it.
    static void WhileShown(const std::function<void()>& steps)
    {
        // Queued first, because the call that opens the dialog does not return until it is closed.
        runInModalLoop([steps] {
            QVERIFY(QTest::qWaitForWindowExposed(Form2));
            steps();
            // Ends the modal loop for steps that return without closing the dialog.
            if (Form2->isVisible())
                Form2->Close();
        });
        Form1->Image1DblClick();
    }
};

ORBIPHON_TEST_MAIN(TestOptionsDialog)
#include "TestOptionsDialog.moc"
