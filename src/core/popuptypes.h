// The popup's kinds and its answers, shared by the code that shows popups, the jobs that
// run in them and the modal tool windows.
#pragma once

namespace verbo {

// What a popup shows (its number appears in the log).
enum class PopupKind {
    Question = 0,
    Error = 1,
    VoiceDownload = 2,
    GlossaryLookup = 3,
    ReadOnlyText = 4,
    VoiceTest = 5,
    Information = 6,
    UpdateDownload = 7,
    CopyPasteText = 8,
    CorrectAnswer = 9,
    WrongAnswer = 10,
    SkippedAnswer = 11,
    SingleVoiceDownload = 12,
};

// How a popup (or any modal tool window) was closed.
enum class PopupAnswer {
    None, // not answered yet
    Yes, // Yes, OK and Copy
    Cancel, // Cancel, Escape, the close box and the end of every job
    Paste, // Paste (the caller pastes the clipboard)
};

} // namespace verbo
