#include "desktop/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Of the one instance; a signal handler may read only a variable of this type.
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

TerminationSignals::TerminationSignals()
{
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action = {};
    action.sa_handler = notify;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < std::size(Handled); ++index) {
        sigaction(Handled[index], nullptr, &previous_[index]);
        // What the starter ignores stays ignored: nohup's hang-up, a
        // background job's Ctrl+C.
        if (previous_[index].sa_handler != SIG_IGN)
            sigaction(Handled[index], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    // The handlers go first, so none writes to a closed pipe.
    for (std::size_t index = 0; index < std::size(Handled); ++index)
        sigaction(Handled[index], &previous_[index], nullptr);
    writeEnd = -1;
    delete notifier_;
    close(pipe_[0]);
    close(pipe_[1]);
}

void TerminationSignals::drain()
{
    char bytes[64];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    emit received();
}
