/*
 * Decides, per popup kind, which parts the popup shows, and holds the window-free rules around
 * them. layoutForKind fills one PopupKindLayout from its defaults, and kindStartsWork reads that
 * layout back to decide whether the starter timer runs. popupDisplayText turns CR and CRLF breaks
 * into LF. countdownText and PopupCountdown::tick drive the answer kinds' countdown: each tick
 * lowers the remaining time, rebuilds the label text and toggles its visibility until the time
 * reaches 0.
 */
#include "widgets/popupkind.h"

#include <QHash>

#include <algorithm>

namespace verbo {

PopupKindLayout layoutForKind(PopupKind kind)
{
    PopupKindLayout l;
    switch (kind) {
    case PopupKind::Question:
        l.icon = 0;
        l.message = true;
        l.yes = l.cancel = true;
        break;
    case PopupKind::Error:
        l.icon = 1;
        l.message = true;
        l.yes = l.yesAtCancelPlace = true;
        break;
    case PopupKind::VoiceDownload:
        l.icon = 2;
        l.message = l.messageTopLeft = true;
        l.progress = l.progressCaption = true;
        l.cancel = true;
        l.job = true;
        l.closeBox = false;
        break;
    case PopupKind::GlossaryLookup:
    case PopupKind::UpdateDownload:
        l.icon = 2;
        l.progress = true;
        l.cancel = true;
        l.job = true;
        l.closeBox = false;
        break;
    case PopupKind::ReadOnlyText:
        l.icon = 3;
        l.richText = true;
        l.yes = l.yesAtCancelPlace = true;
        break;
    case PopupKind::VoiceTest:
        l.icon = 3;
        l.voiceTest = true;
        l.yes = l.yesAtCancelPlace = true;
        break;
    case PopupKind::Information:
        l.icon = 3;
        l.message = true;
        l.yes = l.yesAtCancelPlace = true;
        break;
    case PopupKind::CopyPasteText:
        l.icon = 3;
        l.richText = true;
        l.yes = l.yesAtCancelPlace = true;
        l.copyPaste = true;
        break;
    case PopupKind::CorrectAnswer:
    case PopupKind::WrongAnswer:
    case PopupKind::SkippedAnswer:
        // The three answer kinds get icons 4, 5 and 6 by their distance from CorrectAnswer in the
        // enum.
        l.icon = 4 + (int(kind) - int(PopupKind::CorrectAnswer));
        l.message = true;
        // Only the wrong and skipped answers put the message top-left and grow the window;
        // CorrectAnswer also closes sooner (3000 against 5000 ms).
        l.messageTopLeft = l.growToFit = kind != PopupKind::CorrectAnswer;
        l.yes = l.cancel = true;
        l.countdown = true;
        l.countdownMs = kind == PopupKind::CorrectAnswer ? 3000 : 5000;
        break;
    case PopupKind::SingleVoiceDownload:
        l.icon = 2;
        l.message = true;
        l.cancel = true;
        l.job = true;
        l.closeBox = false;
        break;
    // Any other value, including a number cast outside the kinds, keeps the default layout: no
    // icon, no buttons, the close box, and only the message.
    default:
        l.message = true;
        break;
    }
    return l;
}

bool kindStartsWork(PopupKind kind)
{
    const PopupKindLayout l = layoutForKind(kind);
    return l.job || l.countdown;
}

QString popupDisplayText(const QString &text)
{
    QString t = text;
    // CRLF is replaced first; otherwise the lone-CR pass would turn each CRLF into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString countdownText(int remainingMs)
{
    if (remainingMs < 0)
        remainingMs = 0;
    int seconds = remainingMs / 1000;
    const int rest = remainingMs % 1000;
    // Halves round to even: 2500 ms gives 2 and "00:02", 3500 gives 4 and "00:04"; 2700 rounds up
    // to 3.
    if (rest > 500 || (rest == 500 && seconds % 2 == 1))
        ++seconds;
    return QStringLiteral("00:0") + QString::number(seconds);
}

bool PopupCountdown::tick(int interval)
{
    if (!m_running)
        return false;
    m_remaining = std::max(0, m_remaining - interval);
    m_text = countdownText(m_remaining);
    // m_labelVisible starts false, so the first tick shows the label, and later ticks make it
    // blink. From 3000 ms at 300 ms a tick, the tenth tick reaches 0 and returns false.
    m_labelVisible = !m_labelVisible;
    if (m_remaining == 0) {
        m_running = false;
        return false;
    }
    return true;
}

} // namespace verbo
