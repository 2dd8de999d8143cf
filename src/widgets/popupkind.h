// The rules of the popup dialog that need no window: what each kind shows, the blinking
// countdown of the answer kinds and the jobs that run inside the popup.
#pragma once

#include "core/popupjob.h"

#include <QString>

#include <functional>

namespace verbo {

namespace popup {
inline constexpr int kDefaultWidth = 297;
inline constexpr int kDefaultHeight = 160;
inline constexpr int kStarterInterval = 300; // ms of the job starter and the countdown tick
} // namespace popup

// What a kind shows. A number outside the kinds shows only the message.
struct PopupKindLayout {
    int icon = -1; // icon0 .. icon6, -1 none
    bool message = false;
    bool messageTopLeft = false;
    bool growToFit = false; // the window grows to fit the message (wrong and skipped answers)
    bool progress = false;
    bool progressCaption = false; // "total / done" (voice download); else a percentage
    bool richText = false;
    bool voiceTest = false;
    bool yes = false;
    bool cancel = false;
    bool yesAtCancelPlace = false; // the lone OK button sits where Cancel would be
    bool copyPaste = false;
    bool countdown = false;
    int countdownMs = 0;
    bool job = false; // a job runs once the window is active (the download and lookup kinds)
    bool closeBox = true; // job kinds have none: only Cancel ends them early
};
PopupKindLayout layoutForKind(PopupKind kind);
// Kinds whose starter timer runs after showing: the jobs and the countdowns.
bool kindStartsWork(PopupKind kind);

// Texts of the language files break lines with CR; labels want LF.
QString popupDisplayText(const QString &text);

// "00:0" followed by the remaining seconds rounded to the nearest integer, halves to even.
QString countdownText(int remainingMs);

// The blinking countdown of the answer kinds: every tick takes the interval off the remaining
// time, updates the label text and toggles its visibility; at 0 the popup closes (Cancel).
class PopupCountdown {
public:
    explicit PopupCountdown(int ms = 0) : m_remaining(ms), m_running(ms > 0) {}
    // Returns true while the countdown goes on (the timer is re-armed), false once the
    // remaining time has reached 0 and the window must close.
    bool tick(int interval = popup::kStarterInterval);
    void stop() { m_running = false; }
    bool running() const { return m_running; }
    int remaining() const { return m_remaining; }
    QString text() const { return m_text; }
    bool labelVisible() const { return m_labelVisible; }

private:
    int m_remaining;
    bool m_running;
    bool m_labelVisible = false;
    QString m_text;
};

} // namespace verbo
