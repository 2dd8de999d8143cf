// The jobs that run inside a popup window (voice downloads, the glossary lookup, the update
// download), seen from the code that writes them: the popup itself is a window of the kit.
#pragma once

#include "core/popuptypes.h"

#include <QString>

#include <functional>

namespace verbo {

// What a job sees of the popup that runs it. Every call happens on the interface thread
// inside the job, which keeps the window responsive by calling processEvents() often.
class PopupJobContext {
public:
    virtual ~PopupJobContext() = default;
    // Cancel was pressed (voice download, glossary lookup, update download); the job stops
    // at its next check.
    virtual bool stopRequested() const = 0;
    virtual void clearStopRequest() = 0;
    virtual void setMessage(const QString &text) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    // The caption on the progress bar (voice download: total + " / " + done).
    virtual void setProgressCaption(const QString &caption) = 0;
    // 0..255; the single voice download starts almost transparent and becomes opaque
    // when it really has to ask the server.
    virtual void setAlpha(int alpha) = 0;
    virtual void hideWindow() = 0;
    virtual void processEvents() = 0;
    // Waits while the window stays responsive (returns early once the popup is gone).
    virtual void wait(int ms) = 0;
    // The popup as the owner of any further popup the job shows (a QWidget).
    virtual void *ownerWindow() = 0;
};

// A job of the kinds VoiceDownload, GlossaryLookup, UpdateDownload and SingleVoiceDownload.
// When run returns, the popup closes with Cancel.
struct PopupJob {
    std::function<void(PopupJobContext &)> run;
    // Cancel in the download kinds: set the shared abort flag and drop the connection.
    std::function<void()> abort;
    explicit operator bool() const { return bool(run); }
};

// The program registers the standard job of a kind once (voice download, glossary lookup,
// update download); a caller may also hand its own job to showPopup.
void registerPopupJob(PopupKind kind, PopupJob job);
PopupJob registeredPopupJob(PopupKind kind);

} // namespace verbo
