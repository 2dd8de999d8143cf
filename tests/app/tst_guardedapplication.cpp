/*
 * Checks that an exception thrown inside event delivery reaches the handler installed on
 * GuardedApplication, together with the receiving object and the full message text, and that later
 * events are still delivered. main builds a GuardedApplication itself rather than using a stock
 * test macro.
 */
#include "app/guardedapplication.h"

#include <QtTest>

#include <stdexcept>

using namespace verbo;

namespace {

class Thrower : public QObject {
public:
    // Only QEvent::User throws; every other event goes to the base class.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("line one\nline two");
        return QObject::event(e);
    }
};

} // namespace

class TestGuardedApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exceptionFromAnEventHandlerReachesTheHandler()
    {
        QObject *seen = nullptr;
        QString message;
        int calls = 0;
        GuardedApplication::setExceptionHandler([&](QObject *receiver, const QString &text) {
            seen = receiver;
            message = text;
            ++calls;
        });
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        QCOMPARE(seen, &thrower);
        QCOMPARE(message, QStringLiteral("line one\nline two"));
        // the event loop goes on
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(calls, 2);
        // Clears the handler, whose lambda refers to this function's locals.
        GuardedApplication::setExceptionHandler({});
    }
};

int main(int argc, char **argv)
{
    // Set before the application object is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_guardedapplication.moc"
