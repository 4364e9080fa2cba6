#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// The status of a command line the program does not take, as getopt tools use it.
constexpr int UsageError = 2;

int refuseCommandLine(const QString& error)
{
    std::fprintf(stderr, "orbiphon: %s Try 'orbiphon --help'.\n", qPrintable(error));
    return UsageError;
}

} // namespace

std::variant<int, StartOptions> readCommandLine(int argc, char* argv[])
{
    // Qt's options are QApplication's to read.
    const QtArguments split = splitQtArguments(argc, argv);
    if (!split.missingValue.isEmpty())
        return refuseCommandLine(
            QStringLiteral("Missing value after '-%1'.").arg(split.missingValue));

    QCommandLineParser parser;
    // "-display" is one unknown option, not seven.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(ORBIPHON_DESCRIPTION));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption autostart(
        QStringLiteral("autostart"),
        QStringLiteral("Started by the desktop at every login: the session does not restore it."));
    parser.addOptions({help, version, autostart});

    if (!parser.parse(split.others))
        return refuseCommandLine(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuseCommandLine(QStringLiteral("Unexpected argument '%1'.")
                                     .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // The parser's usage line names the program as the application object
        // saw it started; this one needs no display.
        int coreArgc = argc;
        const QCoreApplication core(coreArgc, argv);
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("orbiphon %s\n", ORBIPHON_VERSION);
        return 0;
    }
    return StartOptions{.restartBySession = !parser.isSet(autostart), .qtArguments = split};
}
