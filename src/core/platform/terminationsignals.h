// SIGTERM, SIGINT and SIGHUP (logout without a session manager, shutdown, a terminal
// closed, Ctrl+C) would end the process at once, with a background save half done and an
// edit already shown lost. While an instance lives, they are caught instead: the handler
// only writes the signal number into a pipe (the one thing safe to do there), and the event
// loop reports it through requested(), so the program leaves by its normal exit path.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace verbo {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // One instance per process; a second one watches nothing.
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts the previous handling back.
    ~TerminationSignals() override;

    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // One of the signals arrived (delivered by the event loop).
    void requested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace verbo
