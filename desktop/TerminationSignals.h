#pragma once

#include <QObject>
#include <csignal>
#include <iterator>

class QSocketNotifier;

// Brings SIGTERM, SIGINT and SIGHUP (a session's end, Ctrl+C in a terminal,
// kill) into the event loop as Received, so that they end the program the way
// its close box does. The handler itself only writes a byte to a pipe; the
// event loop reads it. A signal ignored when the program started (nohup)
// stays ignored. Only one may exist at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received();

private:
    void drain();

    static constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[std::size(Handled)] = {};
};
