// The tool windows of the application: one factory per kind of window, at most one window
// of each kind, created when opened and freed when closed.
#pragma once

#include "core/traylogic.h"
#include "widgets/toolwindowhooks.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace verbo {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // Creates the window for a page (its meaning is the window's). Null: nothing opens.
    using Factory = std::function<QWidget *(int page)>;

    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    // Windows plug in here as they are built; a kind without a factory is unavailable.
    void registerWindow(ToolWindowKind kind, Factory factory);
    bool isAvailable(ToolWindowKind kind) const;

    QWidget *window(ToolWindowKind kind) const;
    bool exists(ToolWindowKind kind) const { return window(kind) != nullptr; }
    WindowSet openWindows() const;
    // The window opened last of those still open (the one that takes input), or null.
    QWidget *newestWindow() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    // A window has closed and what follows its closing has not run yet.
    bool followUpPending() const { return m_pendingFollowUps > 0; }

    // The common opening pattern: an existing window is restored, brought to the front
    // and turned to page when it accepts that page; otherwise the window is created and shown, and
    // afterClose runs once it has closed and been freed. False when nothing opened.
    bool open(ToolWindowKind kind, int page, std::function<void()> afterClose = {});

    // Restores a window when minimised and brings it to the front.
    static void bringToFront(QWidget *window);

Q_SIGNALS:
    // A window is about to be created (the tray icon starts turning).
    void opening(verbo::ToolWindowKind kind);
    // A window has been shown (the tray icon stops turning).
    void shown(verbo::ToolWindowKind kind);
    // The set of existing windows changed (after creating and after freeing one).
    void windowsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closed(ToolWindowKind kind);
    void updateEnabling();

    QHash<int, Factory> m_factories;
    QHash<int, QPointer<QWidget>> m_windows;
    QList<QWidget *> m_stack; // in the order of opening; only the last one takes input
    int m_pendingFollowUps = 0;
};

} // namespace verbo
