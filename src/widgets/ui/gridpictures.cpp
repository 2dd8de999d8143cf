#include "widgets/ui/gridpictures.h"
#include "widgets/pixelpicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace verbo::KtGridPictures {

namespace {

// A picture from a resource: an SVG drawn at its own size, or any image Qt reads.
QPixmap load(const QString &base)
{
    const QString svg = base + QStringLiteral(".svg");
    if (QFile::exists(svg)) {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid())
            return QPixmap();
        const QSize size = renderer.defaultSize();
        if (size.isEmpty() || size.width() > 512 || size.height() > 512)
            return QPixmap();
        // drawn at the screen's pixel ratio, so that it stays sharp at a scale factor of 2
        QImage image = pixelPicture(size);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return QPixmap::fromImage(image);
    }
    const QString png = base + QStringLiteral(".png");
    if (QFile::exists(png))
        return QPixmap(png);
    return QPixmap();
}

QPixmap cached(QHash<QString, QPixmap> &cache, const QString &base)
{
    auto it = cache.constFind(base);
    if (it != cache.constEnd())
        return it.value();
    const QPixmap pixmap = load(base);
    cache.insert(base, pixmap); // a missing picture is remembered as null
    return pixmap;
}

QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QPixmap picture(const QString &name) { return cached(cache(), QStringLiteral(":/images/grid/") + name); }

QPixmap flag(int flagIndex)
{
    if (flagIndex < 0)
        return QPixmap();
    return cached(cache(), QStringLiteral(":/images/flags/") + QString::number(flagIndex));
}

QPixmap rowImage(int index)
{
    if (index < 0)
        return QPixmap();
    return cached(cache(), QStringLiteral(":/images/grid/row_") + QString::number(index));
}

} // namespace verbo::KtGridPictures
