// The pictures the grid draws: its own (status dots, header, highlight, menu pictures),
// language flags and the row images of basic lists. Loaded on first use and kept.
#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

namespace verbo {

// Maps an image index to its picture; a null pixmap draws nothing.
using GridImageProvider = std::function<QPixmap(int index)>;

namespace KtGridPictures {

// One of the grid's own pictures by name ("category_3", "highlight", "columnfit", ...).
QPixmap picture(const QString &name);
// The flag of a language by its flag index (LanguageList.flagIndex); null when missing.
QPixmap flag(int flagIndex);
// The row images the program knows by index (132..137); null for any other index.
QPixmap rowImage(int index);

} // namespace KtGridPictures

} // namespace verbo
