// Pictures the program draws itself, at the screen's pixel ratio: painted in logical
// coordinates, they stay sharp at a scale factor of 2.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QSize>

#include <algorithm>

namespace verbo {

// The pixel ratio pictures are drawn at: the sharpest screen's, never below 1.
inline qreal screenPixelRatio() { return qGuiApp ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0; }

// A picture of the given logical size at the screen's pixel ratio, filled with fill.
inline QImage pixelPicture(QSize logical, const QColor &fill = Qt::transparent)
{
    const qreal ratio = screenPixelRatio();
    QImage image(qRound(logical.width() * ratio), qRound(logical.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

} // namespace verbo
