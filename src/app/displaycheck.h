// Whether the program can open windows at all. Without a display Qt's GUI start aborts the
// process ("no Qt platform plugin could be initialized"); the program asks first, so that
// it can still hand a request or a received file to a running program and otherwise say
// plainly what is missing.
#pragma once

#include <QString>

namespace verbo {

// True when the platform Qt would use can reach its display: QT_QPA_PLATFORM (or
// "-platform") names a platform that needs none (offscreen, minimal, vnc, ...), or the X
// server of DISPLAY or the Wayland compositor of WAYLAND_DISPLAY answers.
bool graphicalSessionAvailable(int argc, char **argv);

// Runs while the QApplication is being made: should Qt still fail to start its platform,
// the process prints message on stderr and ends with exit code 1 instead of aborting.
// Qt's own warnings of that moment are held back and passed on once the start worked.
class GuiStartGuard {
public:
    explicit GuiStartGuard(QString message);
    ~GuiStartGuard();
    GuiStartGuard(const GuiStartGuard &) = delete;
    GuiStartGuard &operator=(const GuiStartGuard &) = delete;
};

} // namespace verbo
