#include "desktop/Platform.h"

#include "desktop/DialogStyle.h"
#include "desktop/QtOptions.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QtGlobal>
#include <stdexcept>

namespace {

std::runtime_error cannotOpen(const QByteArray& tried)
{
    return std::runtime_error("cannot open display " + tried.toStdString());
}

QByteArray quoted(const QByteArray& name)
{
    return '"' + name + '"';
}

Platform chooseBackend(const QProcessEnvironment& environment, const QtArguments& arguments,
                       const DisplayProbe& probe)
{
    const auto variable = [&environment](const char* name) {
        return environment.value(QLatin1StringView(name)).toLocal8Bit();
    };
    const auto option = [&arguments](const char* name) {
        return arguments.options.value(QLatin1StringView(name)).toLocal8Bit();
    };
    const bool platformArgument = arguments.options.contains(QStringLiteral("platform"));
    const bool displayArgument = arguments.options.contains(QStringLiteral("display"));
    const QByteArray chosen = platformArgument ? option("platform") : variable("QT_QPA_PLATFORM");
    const bool wayland =
        !variable("WAYLAND_DISPLAY").isEmpty() || !variable("WAYLAND_SOCKET").isEmpty();
    const QByteArray display = displayArgument ? option("display") : variable("DISPLAY");
    const QByteArray waylandDisplay = quoted(waylandDisplayName(environment));

    const auto onX11 = [&](const QByteArray& plugin) {
        if (display.isEmpty())
            throw std::runtime_error("cannot open display: DISPLAY is not set");
        if (!probe.x11Answers(display))
            throw cannotOpen(quoted(display));
        return Platform{plugin};
    };
    const auto onWayland = [&](const QByteArray& plugin) {
        if (!probe.waylandAnswers(environment))
            throw cannotOpen(waylandDisplay);
        return Platform{plugin};
    };

    // The user's choice, which Qt reads itself. An X display on the command
    // line asks for X11 unless -platform says otherwise.
    if (platformArgument || (!displayArgument && !chosen.isEmpty())) {
        if (chosen == "xcb")
            return onX11({});
        if (chosen.startsWith("wayland"))
            return onWayland({});
        return {};
    }
    if (displayArgument || (!display.isEmpty() && !wayland))
        return onX11(QByteArrayLiteral("xcb"));
    if (display.isEmpty()) {
        if (!wayland)
            throw std::runtime_error(
                "cannot open display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return onWayland(QByteArrayLiteral("wayland"));
    }
    if (probe.x11Answers(display))
        return {QByteArrayLiteral("xcb")};
    if (probe.waylandAnswers(environment))
        return {QByteArrayLiteral("wayland")};
    throw cannotOpen(quoted(display) + " or " + waylandDisplay);
}

// Qt's Wayland platform says that the integration named "none" is not there.
QtMessageHandler otherMessages = nullptr;

void withoutBufferIntegrationNotice(QtMsgType type, const QMessageLogContext& context,
                                    const QString& message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
        (message.startsWith(u"Failed to load client buffer integration:") ||
         message.startsWith(u"Available client buffer integrations:")))
        return;
    otherMessages(type, context, message);
}

bool onPlasma(const QProcessEnvironment& environment)
{
    return environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
        .split(u':')
        .contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

} // namespace

Platform choosePlatform(const QProcessEnvironment& environment, const QtArguments& arguments,
                        const DisplayProbe& probe)
{
    Platform platform = chooseBackend(environment, arguments, probe);
    platform.themeNamed = arguments.options.contains(QStringLiteral("platformtheme")) ||
                          !environment.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty();
    const bool styleNamed = arguments.options.contains(QStringLiteral("style")) ||
                            !environment.value(QStringLiteral("QT_STYLE_OVERRIDE")).isEmpty();
    // Plasma's theme would bring its style for the whole program; only the
    // dialogs show what a style draws.
    platform.plasmaStyle = !platform.themeNamed && !styleNamed && onPlasma(environment);
    return platform;
}

void usePlatform(const Platform& platform)
{
    QGuiApplication::setDesktopSettingsAware(platform.themeNamed);
    deferPlasmaStyle(platform.plasmaStyle);
    if (!platform.plugin.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.plugin);
    // With shared memory, Qt waits for the X server before every repaint: one
    // more wake-up per tick than plain requests for a panel this small.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // On Wayland the panel paints into shared memory too: Qt's EGL client
    // integration would only take memory (10 MiB with Mesa).
    // Qt's Wayland platform takes a frame callback later than 100 ms for a
    // window the compositor hides, and then repaints all of it: a panel that
    // draws once a second only waits for the callback instead (at scale 2 the
    // whole repaint also woke Qt's five painting threads each second).
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"))
        qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
        if (!otherMessages)
            otherMessages = qInstallMessageHandler(withoutBufferIntegrationNotice);
    }
}
