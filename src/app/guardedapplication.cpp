/*
 * Catches exceptions thrown while Qt delivers an event and routes them to one process-wide
 * handler. notify wraps the base delivery in try/catch and passes the message on to
 * handleException. handleException calls the handler kept in a function-local static, or writes to
 * stderr when none is set or a report is already running.
 */
#include "app/guardedapplication.h"

#include <QPointer>

#include <cstdio>
#include <exception>

namespace verbo {

namespace {

GuardedApplication::ExceptionHandler &handlerSlot()
{
    static GuardedApplication::ExceptionHandler handler;
    return handler;
}

// A report that opens while another one is showing would only repeat it.
bool g_handling = false;

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // QPointer turns null if the receiver is destroyed during delivery, so the handler gets null
    // rather than a dangling pointer.
    QPointer<QObject> guard(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handleException(guard.data(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        handleException(guard.data(), QStringLiteral("unknown exception"));
    }
    // Reached only after a caught exception: the event counts as not handled and the loop goes on.
    return false;
}

void GuardedApplication::setExceptionHandler(ExceptionHandler handler) { handlerSlot() = std::move(handler); }

void GuardedApplication::handleException(QObject *receiver, const QString &message)
{
    if (g_handling || !handlerSlot()) {
        std::fprintf(stderr, "Verbosaurian: unhandled error: %s\n", message.toLocal8Bit().constData());
        return;
    }
    // Set before the call, so an exception raised while the handler runs goes to stderr instead of
    // starting a second report.
    g_handling = true;
    try {
        handlerSlot()(receiver, message);
    } catch (...) {
        std::fprintf(stderr, "Verbosaurian: the error report failed\n");
    }
    g_handling = false;
}

} // namespace verbo
