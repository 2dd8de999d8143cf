// Every user action of a workspace tab runs through runGuarded: an unexpected failure goes to
// the program's bug report (or, without one, to an error popup over the page) and never
// leaves the event handler.
#pragma once

#include <functional>

class QWidget;

namespace verbo {

struct WorkspaceEnvironment;

void runGuarded(QWidget *page, const WorkspaceEnvironment &env, const char *what, const std::function<void()> &job);

} // namespace verbo
