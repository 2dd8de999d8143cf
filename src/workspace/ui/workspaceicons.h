// The pictures of the workspace's toolbars, badges and tabs, drawn in code so that they
// stay sharp and need no image files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace verbo {

// One picture by name: "new", "edit", "delete", "save", "cancel", "speaker", "find",
// "download", "transfer", "transfer_waiting", "twitter", "lock", "badge_new", "badge_edit",
// "changecase", "dictionary", "panel_open", "panel_closed", "select_all", "select_none",
// "select_inverse", "yes", "tab_glossary", "tab_dictionary", "tab_memorize", "tab_workbook",
// "tab_notes", and the formatting pictures of formatpictures.h. Unknown names give a null
// pixmap. size is the edge in pixels.
QPixmap workspacePicture(const QString &name, int size = 24);
QIcon workspaceIcon(const QString &name, int size = 24);

} // namespace verbo
