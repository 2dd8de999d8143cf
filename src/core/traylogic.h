// The rules of the tray: which tool windows block which tray entries, what a left click
// does, the icon animation and the queue of deferred tray commands.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace verbo {

// Every tool window the application keeps a reference to.
enum class ToolWindowKind { About, Main, Glossary, Preferences, Flashcards, LearningCentre, Help, Osd };

// The set of tool windows that exist at one moment.
class WindowSet {
public:
    WindowSet() = default;
    WindowSet(std::initializer_list<ToolWindowKind> windows);
    bool has(ToolWindowKind w) const { return m_bits & bit(w); }
    void set(ToolWindowKind w, bool present);
    bool operator==(const WindowSet &o) const = default;

private:
    static unsigned bit(ToolWindowKind w) { return 1u << static_cast<unsigned>(w); }
    unsigned m_bits = 0;
};

// Idle mode: none of About, Main, Glossary, Preferences, Flashcards, Learning Centre exists.
bool isIdle(WindowSet open);

// The tray actions in menu order; an empty name marks a separator.
const QStringList &trayMenuLayout();
// Caption key of a tray action ("" for tp_web, whose caption is the web address).
QString trayCaptionKey(const QString &action);
// Entries drawn in bold.
bool trayActionBold(const QString &action);
// The enabling rule of one tray action for the windows that exist.
bool trayActionEnabled(const QString &action, WindowSet open);
// The tool window an action opens (for entries whose window may not be built in);
// false when the action opens no tool window.
bool trayActionWindow(const QString &action, ToolWindowKind *window);

// The order in which a left click looks for a window to bring to the front.
const QList<ToolWindowKind> &leftClickRaiseOrder();

// What a left click on the tray icon does.
struct LeftClick {
    enum Kind { Nothing, Raise, RunAction, DeferredGlossary };
    Kind kind = Nothing;
    ToolWindowKind window = ToolWindowKind::Main; // Raise
    QString action; // RunAction
    int tag = 0; // DeferredGlossary: the glossary mode
};
LeftClick decideLeftClick(WindowSet open, const QString &leftClickValue);

// Work of the 50 ms main timer that depends only on the tick number and the settings.
bool releaseDueAt(int tick);
bool voiceTimerDueAt(int tick, bool autoDownload, const QString &targetLanguage);
bool updateCheckDueAt(int tick, bool receiveNews, WindowSet open);

// Tray command codes.
enum TrayCommand {
    TrayTurnBackwards = 1,
    TrayTurnForwards = 2,
    TrayStop = 3,
    TrayRefreshGlossary = 6,
    TrayRefreshPreferences = 7,
    TrayRefreshLearningCentre = 8,
};

// The tray icon animation and the queue of deferred commands ("delay,code" entries).
class TrayAnimation {
public:
    static constexpr int kFrames = 12;
    static constexpr int kFirstIcon = 3500;

    void queue(int delay, int code);
    const QStringList &queued() const { return m_queue; }

    struct Tick {
        int iconToLoad = -1; // 3500..3511 when the icon must change, else -1
        QList<int> windowCommands; // codes 6, 7, 8 that fell due, in queue order
    };
    // One tick: animate, then count the queue down and run what fell due.
    Tick tick();

    int frame() const { return m_frame; }
    int direction() const { return m_direction; }
    int iconShown() const { return m_iconShown; }

private:
    int m_frame = 0;
    int m_direction = 0;
    int m_iconShown = 0;
    QStringList m_queue;
};

} // namespace verbo
