// The pictures of the Memorize tab (the cards in their four looks, the level stars, the
// clock stages, the separator, the index plate and the stop button), drawn from the SVG
// files under :/images/memorize at the screen's pixel density.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace verbo {

// The picture by name at a size in device-independent pixels; null when it is missing.
QPixmap memorizePicture(const QString &name, QSize size, qreal devicePixelRatio);
// A toolbar icon (24 x 24) sharp at one and two device pixels per pixel.
QIcon memorizeIcon(const QString &name);

} // namespace verbo
