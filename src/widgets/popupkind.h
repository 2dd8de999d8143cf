// The rules of the popup dialog that need no window: what each kind shows, the results,
// the blinking countdown of the answer kinds and the jobs that run inside the popup.
#pragma once

#include "core/popupjob.h"

#include <QString>

#include <functional>

namespace verbo {

// Results of showPopup.
namespace popup {
inline constexpr int Yes = 6; // Yes, OK and Copy
inline constexpr int Cancel = 2; // Cancel, Escape and the end of every job
inline constexpr int Paste = 10; // Paste (the caller pastes the clipboard)

// The kinds.
inline constexpr int Question = 0;
inline constexpr int Error = 1;
inline constexpr int VoiceDownload = 2;
inline constexpr int GlossaryLookup = 3;
inline constexpr int ReadOnlyText = 4;
inline constexpr int VoiceTest = 5;
inline constexpr int Information = 6;
inline constexpr int UpdateDownload = 7;
inline constexpr int CopyPasteText = 8;
inline constexpr int CorrectAnswer = 9;
inline constexpr int WrongAnswer = 10;
inline constexpr int SkippedAnswer = 11;
inline constexpr int SingleVoiceDownload = 12;

inline constexpr int kDefaultWidth = 297;
inline constexpr int kDefaultHeight = 160;
inline constexpr int kStarterInterval = 300; // ms of the job starter and the countdown tick
} // namespace popup

// What a kind shows. Kinds outside 0..12 show only the message.
struct PopupKindLayout {
    int icon = -1; // icon0 .. icon6, -1 none
    bool message = false;
    bool messageTopLeft = false;
    bool growToFit = false; // the window grows to fit the message (kinds 10, 11)
    bool progress = false;
    bool progressCaption = false; // "total / done" (kind 2); else a percentage
    bool richText = false;
    bool voiceTest = false;
    bool yes = false;
    bool cancel = false;
    bool yesAtCancelPlace = false; // the lone OK button sits where Cancel would be
    bool copyPaste = false;
    bool countdown = false;
    int countdownMs = 0;
    bool job = false; // a job runs once the window is active (2, 3, 7, 12)
    bool closeBox = true; // job kinds have none: only Cancel ends them early
};
PopupKindLayout layoutForKind(int kind);
// Kinds whose starter timer runs after showing: the jobs and the countdowns.
bool kindStartsWork(int kind);

// Texts of the language files break lines with CR; labels want LF.
QString popupDisplayText(const QString &text);

// "00:0" followed by the remaining seconds rounded to the nearest integer, halves to even.
QString countdownText(int remainingMs);

// The blinking countdown of kinds 9..11: every tick takes the interval off the remaining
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
