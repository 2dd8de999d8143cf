// The program's QApplication: an exception that escapes an event handler ends up here
// instead of tearing the event loop down, and goes to the handler the program set (the bug
// report while the glossary workspace is open, an error message otherwise).
#pragma once

#include <QApplication>

#include <functional>

namespace verbo {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(QObject *receiver, const QString &message)>;

    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Where escaped exceptions go; without a handler they are written to the terminal.
    static void setExceptionHandler(ExceptionHandler handler);
    // Hands an exception to the handler as notify does (the handler itself may not throw).
    static void handleException(QObject *receiver, const QString &message);
};

} // namespace verbo
