/*
 * Tests whether an X11 or Wayland display can be reached, by opening a connection and closing it
 * at once. For Wayland the environment decides the path: an inherited descriptor is inspected
 * without connecting, otherwise the socket path is worked out and tried. The two tests are handed
 * out together as a DisplayProbe.
 */
#include "desktop/DisplayCheck.h"

#include <QProcessEnvironment>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

QByteArray variable(const QProcessEnvironment& environment, const char* name)
{
    return environment.value(QLatin1StringView(name)).toLocal8Bit();
}

bool x11Answers(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even on failure, so the error state tells the
    // outcome, and the object must be released either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A descriptor handed over must stay open for Qt: only looked at.
bool isOpenSocket(const QByteArray& descriptor)
{
    bool number = false;
    const int fd = descriptor.toInt(&number);
    struct stat status
    {
    };
    return number && fd >= 0 && fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool someoneListens(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict size limit leaves room for the terminating zero, which the zeroed address
    // supplies. Relative names are refused because they would be resolved against the working
    // directory.
    if (path.isEmpty() || path.front() != '/' || path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

bool waylandAnswers(const QProcessEnvironment& environment)
{
    const QByteArray descriptor = variable(environment, "WAYLAND_SOCKET");
    return descriptor.isEmpty() ? someoneListens(waylandDisplayName(environment))
                                : isOpenSocket(descriptor);
}

} // namespace

DisplayProbe realDisplayProbe()
{
    return {.x11Answers = x11Answers, .waylandAnswers = waylandAnswers};
}

QByteArray waylandDisplayName(const QProcessEnvironment& environment)
{
    const QByteArray descriptor = variable(environment, "WAYLAND_SOCKET");
    // This form is a label, not a path; waylandAnswers handles a descriptor before it would try to
    // connect to this name.
    if (!descriptor.isEmpty())
        return "WAYLAND_SOCKET=" + descriptor;
    QByteArray name = variable(environment, "WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QByteArrayLiteral("wayland-0");
    const QByteArray runtimeFolder = variable(environment, "XDG_RUNTIME_DIR");
    // Without a runtime folder a relative name comes back unchanged, and someoneListens then
    // reports no answer.
    if (name.startsWith('/') || runtimeFolder.isEmpty())
        return name;
    return runtimeFolder + '/' + name;
}
