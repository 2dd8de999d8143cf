// What a tool window may offer to the program that opens it: turning to a page when it is
// brought to the front again, and refreshing its status on a tray command.
#pragma once

namespace verbo {

class ToolWindowHooks {
public:
    virtual ~ToolWindowHooks() = default;
    // Whether a window that is brought to the front again turns to this page. Most windows
    // take the tabs 0..9; their other opening codes (such as starting a new expression)
    // only apply when the window is created.
    virtual bool acceptsPage(int page) const { return page >= 0 && page <= 9; }
    // Selects a tab or page that acceptsPage took, on a window brought to the front again.
    virtual void selectPage(int page) {}
    // Tray commands 6, 7, 8: refresh the status display while visible.
    virtual void refreshFromTray() {}
};

} // namespace verbo
