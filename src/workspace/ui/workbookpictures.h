// The pictures of the Workbook tab's toolbar and player, drawn in code at 24 x 24:
// "lookup", "highlight", "translation_editor", "zoom_in", "zoom_out", "podcast",
// "translate", "play", "pause".
#pragma once

class QPainter;
class QString;

namespace verbo {

// Draws the named picture; false for a name it does not know.
bool drawWorkbookPicture(QPainter &p, const QString &name);

} // namespace verbo
