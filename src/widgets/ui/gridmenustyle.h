// The owner-drawn look of the grid's header menu: light items with a picture column,
// rounded grey highlight and headings drawn on their separators.
#pragma once

#include <QFont>
#include <QProxyStyle>

namespace verbo {

class GridMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    GridMenuStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

    // Item sizes: a caption item, a heading (a separator with text) and a plain separator.
    QSize itemSize(const QString &caption, bool subMenu) const;
    QSize headingSize(const QString &text) const;
    static constexpr int kSeparatorHeight = 3;

private:
    QFont m_itemFont;
    QFont m_headingFont;
};

} // namespace verbo
