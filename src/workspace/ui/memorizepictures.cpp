/*
 * Renders named SVG resources into pixmaps at a device pixel ratio clamped to 1..4 and keeps each
 * result in a static cache keyed by name, size and ratio. memorizeIcon builds one icon from the 24
 * x 24 renders at ratios 1 and 2.
 */
#include "workspace/ui/memorizepictures.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace verbo {

QPixmap memorizePicture(const QString &name, QSize size, qreal devicePixelRatio)
{
    // Ratios outside 1..4 are pulled in: 0.5 renders as 1 and 6 renders as 4.
    const qreal dpr = std::clamp<qreal>(devicePixelRatio, 1.0, 4.0);
    const QString key = QStringLiteral("%1/%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(dpr);
    static QHash<QString, QPixmap> cache;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    QPixmap pixmap;
    QSvgRenderer renderer(QStringLiteral(":/images/memorize/%1.svg").arg(name));
    if (renderer.isValid() && !size.isEmpty()) {
        QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(dpr);
        pixmap = QPixmap::fromImage(image);
    }
    // A failed or empty render is cached as a null pixmap too, so a missing picture is not looked
    // up again on each call.
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon memorizeIcon(const QString &name)
{
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        const QPixmap pixmap = memorizePicture(name, QSize(24, 24), dpr);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace verbo
