#pragma once

#include <QObject>

// From this call on, SIGTERM, SIGINT and SIGHUP (a session's end, Ctrl+C in a
// terminal, kill) are caught for the rest of the run: the handler only writes
// a byte to a pipe, which TerminationSignals reads once the event loop runs,
// so a signal that comes while the program starts ends it as a later one does.
// A signal ignored when the program started (nohup) stays ignored. Called
// first thing in main; later calls do nothing.
void catchTerminationSignals();

// Brings the signals caught since catchTerminationSignals into the event loop
// as Received, so that they end the program the way its close box does; one
// that came before it was made is received as soon as the loop runs. Only one
// may exist at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received();

private:
    void drain();
};
