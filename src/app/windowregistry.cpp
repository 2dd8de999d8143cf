/*
 * Keeps one factory per kind of tool window and at most one live window per kind, creating it on
 * open and forgetting it when its widget is destroyed. open() either turns to the existing window
 * or calls the factory, then tracks the new widget twice: in a map of QPointers by kind, and in a
 * stack in the order of opening. It watches the widget through the event filter and its destroyed
 * signal. The destroyed handler drops both entries, re-enables the newest remaining window and
 * emits windowsChanged, deferring any afterClose follow-up to the event loop while followUpPending
 * reports true.
 */
#include "app/windowregistry.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace verbo {

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry()
{
    // The filter and connections are removed before deleting, so the destroyed handler cannot edit
    // m_windows during this loop or reach a registry being torn down.
    for (const QPointer<QWidget> &w : std::as_const(m_windows))
        if (w) {
            w->removeEventFilter(this);
            w->disconnect(this);
            delete w.data();
        }
}

void WindowRegistry::registerWindow(ToolWindowKind kind, Factory factory)
{
    m_factories.insert(int(kind), std::move(factory));
}

// value() gives an empty function for an unregistered kind, which converts to false.
bool WindowRegistry::isAvailable(ToolWindowKind kind) const { return bool(m_factories.value(int(kind))); }

// The QPointer reads null once the widget is gone, even before the destroyed handler has removed
// the entry.
QWidget *WindowRegistry::window(ToolWindowKind kind) const { return m_windows.value(int(kind)).data(); }

WindowSet WindowRegistry::openWindows() const
{
    WindowSet set;
    // Entries whose widget is already destroyed are skipped.
    for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it)
        if (it.value())
            set.set(ToolWindowKind(it.key()), true);
    return set;
}

void WindowRegistry::bringToFront(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
}

bool WindowRegistry::open(ToolWindowKind kind, int page, std::function<void()> afterClose)
{
    if (QWidget *existing = window(kind)) {
        bringToFront(existing);
        if (auto *hooks = dynamic_cast<ToolWindowHooks *>(existing))
            if (hooks->acceptsPage(page))
                hooks->selectPage(page);
        return true;
    }
    const Factory factory = m_factories.value(int(kind));
    if (!factory)
        return false;
    // Emitted before the factory runs, even when the factory then returns null.
    Q_EMIT opening(kind);
    QWidget *w = factory(page);
    if (!w)
        return false;
    // Closing deletes the widget, and its destroyed signal is the only path that removes it from
    // the map and the stack.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    m_windows.insert(int(kind), w);
    m_stack.append(w);
    w->installEventFilter(this);
    // w is captured only as a key for removeAll and is never dereferenced here.
    connect(w, &QObject::destroyed, this, [this, kind, w, afterClose] {
        m_stack.removeAll(w);
        m_windows.remove(int(kind));
        updateEnabling();
        if (!afterClose) {
            Q_EMIT windowsChanged();
            return;
        }
        // The follow-up may open the next window: until it has run, the set of windows is
        // not settled (followUpPending), and it is told once more afterwards.
        ++m_pendingFollowUps;
        Q_EMIT windowsChanged();
        // A zero timer runs afterClose after the destruction has finished. The counter drops only
        // afterwards, so a window opened by the follow-up is announced while followUpPending is
        // still true.
        QTimer::singleShot(0, this, [this, afterClose] {
            afterClose();
            --m_pendingFollowUps;
            Q_EMIT windowsChanged();
        });
    });
    // The new window is last in the stack, so every older window is disabled.
    updateEnabling();
    Q_EMIT windowsChanged();
    w->show();
    bringToFront(w);
    return true;
}

bool WindowRegistry::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && w->isWindow()) {
        // A show announces the kind that owns this window, if any.
        if (event->type() == QEvent::Show) {
            for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it)
                if (it.value() == w)
                    Q_EMIT shown(ToolWindowKind(it.key()));
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Hidden by its own code rather than minimised: it is done.
            QTimer::singleShot(0, w, [w] {
                if (!w->isVisible())
                    w->deleteLater();
            });
        }
    }
    // Events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

void WindowRegistry::updateEnabling()
{
    // Tool windows are modal towards each other: the newest one takes the input. The tray
    // stays usable, so this is done per window rather than with application modality.
    for (int i = 0; i < m_stack.size(); ++i)
        m_stack[i]->setEnabled(i == m_stack.size() - 1);
}

} // namespace verbo
