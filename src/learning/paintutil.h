// Small drawing helpers shared by the learning pictures: colours written as hex texts, the
// default font at a size, and text with a one-pixel shadow or a halo.
#pragma once

#include "widgets/pixelpicture.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

namespace verbo::paint {

// "rrggbb" or "rrggbbaa".
inline QColor hex(const char *text)
{
    const QString s = QString::fromLatin1(text);
    const uint v = s.left(6).toUInt(nullptr, 16);
    const int alpha = s.size() >= 8 ? s.mid(6, 2).toInt(nullptr, 16) : 255;
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), alpha);
}

// The application's default font (the stand-in for the pictures' "Arial") at a point size.
inline QFont font(int pointSize, bool bold = false)
{
    QFont f = QGuiApplication::font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The pixel ratio pictures are drawn at: the sharpest screen's, so that they stay crisp at a
// scale factor of 2. Painting uses logical coordinates either way.
inline qreal pictureRatio() { return screenPixelRatio(); }

// A picture of w x h logical pixels at the screen's pixel ratio.
inline QImage newImage(int w, int h, const QColor &fill = Qt::transparent) { return pixelPicture(QSize(w, h), fill); }

inline void shadowText(QPainter &p, const QRect &r, int flags, const QString &text, const QColor &colour,
                       const QColor &shadow)
{
    p.setPen(shadow);
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

inline void haloText(QPainter &p, const QRect &r, int flags, const QString &text, const QColor &colour,
                     const QColor &halo)
{
    p.setPen(halo);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                p.drawText(r.translated(dx, dy), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

} // namespace verbo::paint
