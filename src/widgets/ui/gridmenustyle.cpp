/*
 * A proxy style that draws menus to the skin's look. The menu panel is light with a grey outline,
 * and each item has a 24-pixel picture column with a line beside it. A highlighted item gets a
 * rounded grey gradient, and a submenu item gets a small arrow. Separators that carry text are
 * drawn as bold headings. Sizes come from the style's own 11-pixel Arial fonts and the same
 * cleaned caption that is painted, so measured and drawn items agree.
 */
#include "widgets/ui/gridmenustyle.h"

#include "widgets/ui/gridpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace verbo {

namespace {

const QColor kBackground(250, 250, 250);
const QColor kPictureColumn(233, 238, 238);
const QColor kLine(171, 171, 171);
const QColor kHeading(221, 221, 221);
const QColor kDisabledText(153, 153, 153);
// kPictureColumnWidth is the width of the picture column; kSubMenuArrow is the extra item width
// kept for the submenu arrow.
constexpr int kPictureColumnWidth = 24;
constexpr int kSubMenuArrow = 12;

// For example, "Save &As\tCtrl+S" becomes "Save As", and "R&&D" becomes "R&D". Doubled ampersands
// are parked as the character 0x01, so removing single mnemonic ampersands does not touch them.
QString plainCaption(QString text)
{
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
        text.truncate(tab);
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

} // namespace

GridMenuStyle::GridMenuStyle()
{
    m_itemFont = QFont(QStringLiteral("Arial"));
    m_itemFont.setPixelSize(11);
    m_headingFont = m_itemFont;
    m_headingFont.setBold(true);
}

QSize GridMenuStyle::itemSize(const QString &caption, bool subMenu) const
{
    const QFontMetrics fm(m_itemFont);
    const int textHeight = fm.height();
    // The width is the caption's advance plus 30 pixels for the picture column and margins, plus
    // room for the arrow on submenu items. The height is 22 unless the font is taller than 14
    // pixels; a 16-pixel font gives 24.
    const int width = fm.horizontalAdvance(caption) + 30 + (subMenu ? kSubMenuArrow : 0);
    return QSize(width, textHeight > 14 ? textHeight + 8 : 22);
}

QSize GridMenuStyle::headingSize(const QString &text) const
{
    const QFontMetrics fm(m_headingFont);
    // A heading is 10 pixels wider and 8 pixels taller than its bold text.
    return QSize(fm.horizontalAdvance(text) + 10, fm.height() + 8);
}

QSize GridMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                      const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            const QString text = plainCaption(item->text);
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                return text.isEmpty() ? QSize(1, kSeparatorHeight) : headingSize(text);
            return itemSize(text, item->menuItemType == QStyleOptionMenuItem::SubMenu);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

int GridMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // A 1-pixel panel with no margins lets items reach the outline that drawPrimitive draws.
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
        return 0;
    case PM_SmallIconSize:
        return 16;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int GridMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    // Sections added to a menu keep their text, which drawControl draws as a heading.
    if (hint == SH_Menu_SupportsSections)
        return 1;
    // This lets disabled items become active; the highlight below is still drawn only for enabled
    // ones.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void GridMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        // The panel is filled and outlined; the frame element gets only the outline.
        if (element == PE_PanelMenu)
            painter->fillRect(option->rect, kBackground);
        painter->setPen(kLine);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void GridMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if (element == CE_MenuEmptyArea) {
        painter->fillRect(option->rect, kBackground);
        return;
    }
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    const QRect r = item->rect;
    const QString text = plainCaption(item->text);
    painter->fillRect(r, kBackground);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // the area below the top pixel, a dark line two pixels above the bottom and a light one below it
        painter->fillRect(QRect(r.left(), r.top() + 1, r.width(), r.height() - 1), kHeading);
        painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), kLine);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kBackground);
        if (!text.isEmpty()) {
            painter->setFont(m_headingFont);
            painter->setPen(Qt::black);
            painter->drawText(QRect(r.left() + 6, r.top(), r.width() - 6, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        painter->restore();
        return;
    }

    const bool enabled = item->state & State_Enabled;
    const bool highlighted = item->state & State_Selected;
    painter->fillRect(QRect(r.left(), r.top(), kPictureColumnWidth, r.height()), kPictureColumn);
    painter->fillRect(QRect(r.left() + kPictureColumnWidth, r.top(), 1, r.height()), kLine);
    if (highlighted && enabled) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        QPainterPath rounded;
        // The rectangle is inset half a pixel, so the antialiased 1-pixel outline falls on pixel
        // centres; the corner radius is 3.
        rounded.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->save();
        painter->setClipPath(rounded);
        // a vertical gradient of 256 bands from 232 to 204
        const int h = r.height();
        for (int band = 0; band < 256; ++band) {
            const int y0 = r.top() + band * h / 256;
            const int y1 = r.top() + (band + 1) * h / 256;
            if (y1 <= y0)
                continue;
            const int grey = 232 - (232 - 204) * band / 255;
            painter->fillRect(QRect(r.left(), y0, r.width(), y1 - y0), QColor(grey, grey, grey));
        }
        painter->restore();
        painter->setPen(kLine);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(rounded);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    // A checked item shows the skin's check picture in place of its icon.
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    const QPixmap picture = checked ? KtGridPictures::picture(QStringLiteral("menucheckbox"))
                                    : item->icon.pixmap(QSize(16, 16), enabled ? QIcon::Normal : QIcon::Disabled);
    if (!picture.isNull()) {
        // A disabled picture is drawn at half opacity, in addition to the icon's own Disabled
        // mode.
        if (!enabled)
            painter->setOpacity(0.5);
        painter->drawPixmap(r.left() + 4, r.top() + 4, picture);
        painter->setOpacity(1.0);
    }

    painter->setFont(m_itemFont);
    painter->setPen(enabled ? QColor(Qt::black) : kDisabledText);
    const QFontMetrics fm(m_itemFont);
    // The text starts 28 pixels from the left, 4 pixels past the picture column, with its baseline
    // one ascent below a 4-pixel top margin.
    painter->drawText(QPoint(r.left() + 28, r.top() + 4 + fm.ascent()), text);

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // A right-pointing triangle, 4 pixels wide and 8 tall, centred 8 pixels in from the right
        // edge.
        const int cx = r.right() - 8;
        const int cy = r.top() + r.height() / 2;
        QPainterPath arrow;
        arrow.moveTo(cx - 2, cy - 4);
        arrow.lineTo(cx + 2, cy);
        arrow.lineTo(cx - 2, cy + 4);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(arrow, enabled ? QColor(0x40, 0x40, 0x40) : kDisabledText);
    }
    // This restore also undoes the antialiasing, font and pen set for the item.
    painter->restore();
}

} // namespace verbo
