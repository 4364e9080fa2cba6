#include "desktop/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// Made once and kept for the whole run, so that a handler never writes to a
// closed pipe.
int signalPipe[2] = {-1, -1};

// A signal handler may read only a variable of this type.
volatile sig_atomic_t writeEnd = -1;

void notify(int)
{
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

void catchTerminationSignals()
{
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = signalPipe[1];
    struct sigaction action = {};
    action.sa_handler = notify;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : Handled) {
        struct sigaction previous = {};
        sigaction(number, nullptr, &previous);
        // What the starter ignores stays ignored: nohup's hang-up, a
        // background job's Ctrl+C.
        if (previous.sa_handler != SIG_IGN)
            sigaction(number, &action, nullptr);
    }
}

TerminationSignals::TerminationSignals()
{
    catchTerminationSignals();
    if (signalPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
}

void TerminationSignals::drain()
{
    char bytes[64];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    emit received();
}
