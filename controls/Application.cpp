#include "controls/Application.h"

#include "controls/Form.h"
#include "controls/FormAccessible.h"
#include "controls/GaugeAccessible.h"
#include "controls/ImageAccessible.h"
#include "controls/LabelAccessible.h"
#include "controls/PictureFileIcon.h"
#include "desktop/DialogStyle.h"
#include "desktop/TerminationSignals.h"
#include "files/Exception.h"
#include "system/FreedMemory.h"
#include "system/MMSystem.h"
#include "system/RegionalFormats.h"
#include "system/RegionalTime.h"

#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

TApplication* Application = nullptr;

namespace {
constexpr qsizetype MaxCaptionLength = 63;

// The program icon, and the larger sizes that task switchers, docks and dense
// screens show.
QIcon programIcon()
{
    QStringList files{QStringLiteral(":/MAINICON.png")};
    for (const QFileInfo& size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        files.append(size.filePath());
    return pictureFileIcon(files);
}
// Once the first frame is drawn: the window icon, which the first frame does
// not show (decoding its sizes and sending them to the window manager costs
// about a tenth of the start), then the release of what start-up freed, the
// last of start-up's work.
class AfterFirstFrame : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(programIcon());
                releaseFreedMemory();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv)
{
    // Once for the whole run, now that QApplication has set the user's locale.
    readTimeSettings();
    readRegionalFormats();
    QApplication::setApplicationName(QStringLiteral("orbiphon"));
    // The desktop entry's name: Wayland compositors find the icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Orbiphon"));
    setSoundApplicationName(QApplication::applicationDisplayName().toUtf8());
    // The clock's own window on X11 leaves the controls beside it Qt's.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // Only the main form ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    GaugeAccessible::install();
    FormAccessible::install();
    ImageAccessible::install();
    LabelAccessible::install();
    qt_.installEventFilter(&doubleClickGuard_);
    Application = this;
}

TApplication::~TApplication()
{
    // Later forms may refer to earlier ones: the last made goes first.
    while (!forms_.empty())
        forms_.pop_back();
    Application = nullptr;
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    if (!mainForm_) {
        mainForm_ = form.get();
        // Connected after the form's own close handler, so that one runs first.
        QObject::connect(mainForm_, &TForm::Closing, &qt_, &QApplication::quit,
                         Qt::QueuedConnection);
    }
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    // A session's end or Ctrl+C closes the main form as its close box does.
    const TerminationSignals termination;
    if (mainForm_) {
        QObject::connect(&termination, &TerminationSignals::received, mainForm_, &TForm::Close);
        mainForm_->show();
        mainForm_->windowHandle()->installEventFilter(new AfterFirstFrame(&qt_));
    }
    QApplication::exec();
}

QWidget* TApplication::ownerWindow() const
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : mainForm_;
}

void TApplication::HandleException(const std::exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    const auto* raised = dynamic_cast<const Exception*>(&error);
    const QString message = raised ? raised->Message() : QString::fromLocal8Bit(error.what());

    QMessageBox box(QMessageBox::Critical, Title.left(MaxCaptionLength), message + u'.',
                    QMessageBox::Ok, ownerWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    styleDialog(&box);
    box.exec();
}
