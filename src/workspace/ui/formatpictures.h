// The pictures of the text formatting buttons (bold, italic, alignment, bullets, indents,
// clearing, text colour), drawn in code on the workspace's 24-unit grid.
#pragma once

#include <QColor>
#include <QString>

class QPainter;

namespace verbo {

// Draws "bold", "italic", "strike", "underline", "align_left", "align_center",
// "align_right", "bullets", "indent_more", "indent_less" or "clear_format"; false for
// other names.
bool drawFormatPicture(QPainter &p, const QString &name);
// The text colour button: a letter over a bar of the colour.
void drawTextColorPicture(QPainter &p, const QColor &color);

} // namespace verbo
