// Saves what KWin has composed on its screen as a PNG, through its screenshot
// interface on the session bus: `kwin_screenshot OUT.png`. Unlike xwd on a
// rootless XWayland, this shows which window is really in front.

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QTextStream>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray ReadAll(int fd)
{
    QByteArray data;
    char buffer[65536];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, count);
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: kwin_screenshot OUT.png\n";
        return 2;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return 1;
    // KWin writes the pixels after its reply: read them alongside.
    QByteArray pixels;
    std::thread reader([&] { pixels = ReadAll(pipeEnds[0]); });

    QDBusInterface screenshot(QStringLiteral("org.kde.KWin"),
                              QStringLiteral("/org/kde/KWin/ScreenShot2"),
                              QStringLiteral("org.kde.KWin.ScreenShot2"));
    const QDBusReply<QVariantMap> reply =
        screenshot.call(QStringLiteral("CaptureWorkspace"), QVariantMap{},
                        QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1])));
    close(pipeEnds[1]);
    reader.join();
    close(pipeEnds[0]);
    if (!reply.isValid()) {
        QTextStream(stderr) << reply.error().message() << '\n';
        return 1;
    }
    const QVariantMap image = reply.value();
    const QImage shot(reinterpret_cast<const uchar*>(pixels.constData()),
                      image.value(QStringLiteral("width")).toInt(),
                      image.value(QStringLiteral("height")).toInt(),
                      image.value(QStringLiteral("stride")).toInt(),
                      static_cast<QImage::Format>(image.value(QStringLiteral("format")).toInt()));
    return !shot.isNull() && shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
