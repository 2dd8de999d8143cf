/*
 * Provides the look and the frame rules of the skinned windows. Pictures load once, as
 * premultiplied ARGB32, into a static SkinImages. Each palette is built from seven base colours by
 * completePalette. FrameGeometry works out the caption buttons' rectangles, drag hit codes and
 * window outline for one window size, while resizedGeometry and snappedToArea adjust a rectangle
 * during a drag. For the alert, computeAlertPath calls findPanelEdge to find the side it slides
 * out of; bounceEaseOut gives the moving coordinate for each step and alertAlpha its opacity.
 */
#include "widgets/skin.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace verbo {

namespace {

QImage loadSkinImage(const char *name)
{
    QImage img(QStringLiteral(":/images/skin/%1.png").arg(QLatin1String(name)));
    // A missing resource comes back as a null image without conversion; callers test isNull to
    // fall back to plain colours.
    if (img.isNull())
        return img;
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

namespace {

// The colours from which a complete palette is made; the remaining roles and the
// inactive and disabled groups follow from them.
struct PaletteColours {
    QColor window, windowText, base, text, button, buttonText, link;
};

QPalette completePalette(const PaletteColours &c)
{
    QPalette p;
    const QColor light(0xff, 0xff, 0xff), midlight(0xca, 0xca, 0xca), mid(0xb8, 0xb8, 0xb8), dark(0x9f, 0x9f, 0x9f),
        shadow(0x76, 0x76, 0x76);
    // All three groups first get the same colours; the Disabled group is then partly overridden
    // below.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, c.windowText);
        p.setColor(group, QPalette::Base, c.base);
        p.setColor(group, QPalette::AlternateBase, QColor(0xf2, 0xf5, 0xf9));
        p.setColor(group, QPalette::Text, c.text);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, c.buttonText);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Light, light);
        p.setColor(group, QPalette::Midlight, midlight);
        p.setColor(group, QPalette::Mid, mid);
        p.setColor(group, QPalette::Dark, dark);
        p.setColor(group, QPalette::Shadow, shadow);
        p.setColor(group, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, c.link);
        p.setColor(group, QPalette::LinkVisited, c.link.darker(115));
        p.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
        p.setColor(group, QPalette::ToolTipText, Qt::black);
        p.setColor(group, QPalette::PlaceholderText, QColor(0x80, 0x88, 0x94));
    }
    // disabled texts: halfway towards their ground
    const auto between = [](const QColor &a, const QColor &b) {
        // Integer average per channel: windowText (232,238,246) over window (44,54,69) gives
        // (138,146,157).
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    };
    p.setColor(QPalette::Disabled, QPalette::WindowText, between(c.windowText, c.window));
    p.setColor(QPalette::Disabled, QPalette::Text, between(c.text, c.base));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, between(c.buttonText, c.button));
    // A dark window colour such as the skin's (44,54,69) has lightness at most 128, so disabled
    // edits fall back to light grey instead.
    p.setColor(QPalette::Disabled, QPalette::Base, c.window.lightness() > 128 ? c.window : QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    return p;
}

double luminance(const QColor &colour)
{
    // Linearises each sRGB channel before weighting, so the result runs from 0 for black to 1 for
    // white.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

QPalette skinPalette()
{
    return completePalette({QColor(44, 54, 69), QColor(232, 238, 246), Qt::white, QColor(0x20, 0x2a, 0x36),
                            QColor(0xe8, 0xec, 0xf2), QColor(0x20, 0x2a, 0x36), QColor(0x9c, 0xc8, 0xff)});
}

// The argument is ignored; the palette is built wholly from fixed colours.
QPalette lightPagePalette(const QPalette &)
{
    const QColor ink(0x20, 0x2a, 0x36);
    return completePalette(
        {QColor(0xf4, 0xf6, 0xf8), ink, Qt::white, ink, QColor(0xe8, 0xec, 0xf2), ink, QColor(0x1f, 0x5f, 0xa8)});
}

QPalette welcomePalette()
{
    const QColor ink(0x1c, 0x24, 0x1e);
    return completePalette(
        {QColor(0xf4, 0xf9, 0xee), ink, Qt::white, ink, QColor(0xe8, 0xee, 0xe2), ink, QColor(0x1e, 0x6a, 0x34)});
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Brighter over darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21, a colour on
    // itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const SkinImages &skinImages()
{
    // A function-local static is built once, on the first call, and every later call returns the
    // same images.
    static const SkinImages images = [] {
        SkinImages s;
        s.background = loadSkinImage("background");
        s.titlebar = loadSkinImage("titlebar");
        s.corner = loadSkinImage("corner");
        s.icon = loadSkinImage("icon");
        s.sizegrip = loadSkinImage("sizegrip");
        s.close = loadSkinImage("btn_close");
        s.maximise = loadSkinImage("btn_max");
        s.restore = loadSkinImage("btn_restore");
        s.minimise = loadSkinImage("btn_min");
        s.help = loadSkinImage("btn_help");
        for (int i = 0; i < int(s.popupIcons.size()); ++i)
            s.popupIcons[size_t(i)] = loadSkinImage(QStringLiteral("popup_icon%1").arg(i).toLatin1().constData());
        s.buttonYes = loadSkinImage("button_yes");
        s.buttonCancel = loadSkinImage("button_cancel");
        s.buttonCopy = loadSkinImage("button_copy");
        s.buttonPaste = loadSkinImage("button_paste");
        s.buttonSpeaker = loadSkinImage("button_speaker");
        s.alertBackground = loadSkinImage("alert_background");
        s.alertIcon = loadSkinImage("alert_icon");
        return s;
    }();
    return images;
}

int buttonCell(ButtonState state)
{
    // Normal and any value outside the enum give cell 0, Hot 1, Pressed 2.
    switch (state) {
    case ButtonState::Hot:
        return 1;
    case ButtonState::Pressed:
        return 2;
    case ButtonState::Normal:
        break;
    }
    return 0;
}

bool CaptionButtons::has(CaptionButton b) const
{
    switch (b) {
    case CaptionButton::Close:
        return close;
    case CaptionButton::Maximise:
        return maximise;
    case CaptionButton::Minimise:
        return minimise;
    case CaptionButton::Help:
        return help;
    }
    return false;
}

// A maximise button makes the window resizable even when the style does not ask for it.
FrameGeometry::FrameGeometry(QSize size, CaptionButtons buttons, bool resizableStyle, bool maximised)
    : m_size(size), m_buttons(buttons), m_resizable(buttons.maximise || resizableStyle), m_maximised(maximised)
{
}

QRect FrameGeometry::buttonRect(CaptionButton b) const
{
    if (!m_buttons.has(b))
        return {};
    // The close button keeps a margin of 10 pixels to the right edge; the others follow
    // it leftwards in the order maximise, minimise, help.
    int right = m_size.width() - 10;
    for (CaptionButton each :
         {CaptionButton::Close, CaptionButton::Maximise, CaptionButton::Minimise, CaptionButton::Help}) {
        if (!m_buttons.has(each))
            continue;
        const int width = each == CaptionButton::Close ? 42 : 25;
        if (each == b)
            return QRect(right - width, skin::kButtonTop, width, skin::kButtonHeight);
        // Worked example, width 300 with close, maximise and minimise: close spans 248..290, then
        // right drops by 42 to 248, maximise spans 223..248 and minimise 198..223.
        right -= each == CaptionButton::Close ? 52 - 10 : 25;
    }
    return {};
}

int FrameGeometry::buttonAt(QPoint pos) const
{
    // The index is cast back to CaptionButton, so this depends on the enum's values being 0 to 3.
    for (int i = 0; i < kCaptionButtonCount; ++i) {
        if (buttonRect(CaptionButton(i)).contains(pos))
            return i;
    }
    return -1;
}

FrameHit FrameGeometry::hitAt(QPoint pos) const
{
    // A maximised window has no sizing strips and no dragging caption.
    if (m_maximised || !QRect(QPoint(0, 0), m_size).contains(pos))
        return FrameHit::None;
    const int w = m_size.width();
    const int h = m_size.height();
    if (m_resizable) {
        // The corner is tested before the strips so it wins where they overlap: at width 300 and
        // height 200, (295,195) is BottomRight, (295,150) Right and (100,195) Bottom.
        if (pos.x() >= w - skin::kSizeStrip && pos.y() >= h - skin::kCornerHeight)
            return FrameHit::BottomRight;
        if (pos.y() >= h - skin::kSizeStrip)
            return FrameHit::Bottom;
        if (pos.x() >= w - skin::kSizeStrip)
            return FrameHit::Right;
    }
    // Checked after the strips, so the top of the right strip on a resizable window counts as
    // Right, not Caption.
    if (pos.y() < skin::kCaptionZone)
        return FrameHit::Caption;
    return FrameHit::None;
}

QRect FrameGeometry::sizeGripRect() const
{
    if (!m_resizable)
        return {};
    return QRect(m_size.width() - 16, m_size.height() - 16, 16, 16);
}

QPolygon FrameGeometry::windowShape() const
{
    const int w = m_size.width();
    const int h = m_size.height();
    // The top corners are cut by a stepped five-pixel diagonal; the bottom corners stay square.
    return QPolygon({QPoint(0, 5), QPoint(1, 4), QPoint(1, 3), QPoint(3, 1), QPoint(4, 1), QPoint(5, 0),
                     QPoint(w - 5, 0), QPoint(w - 4, 1), QPoint(w - 3, 1), QPoint(w - 1, 3), QPoint(w - 1, 4),
                     QPoint(w, 5), QPoint(w, h), QPoint(0, h)});
}

QRect resizedGeometry(const QRect &start, FrameHit hit, QPoint delta, QSize minimum)
{
    QRect r = start;
    // Only the right and bottom edges move; the top-left corner stays where it was.
    if (hit == FrameHit::Right || hit == FrameHit::BottomRight)
        r.setWidth(std::max(minimum.width(), start.width() + delta.x()));
    if (hit == FrameHit::Bottom || hit == FrameHit::BottomRight)
        r.setHeight(std::max(minimum.height(), start.height() + delta.y()));
    return r;
}

QRect snappedToArea(const QRect &frame, const QRect &area, int distance)
{
    QRect r = frame;
    // Left wins over right, and top over bottom, when both are within the distance; the frame is
    // moved, never resized.
    if (std::abs(r.left() - area.left()) < distance)
        r.moveLeft(area.left());
    else if (std::abs(r.right() - area.right()) < distance)
        r.moveRight(area.right());
    if (std::abs(r.top() - area.top()) < distance)
        r.moveTop(area.top());
    else if (std::abs(r.bottom() - area.bottom()) < distance)
        r.moveBottom(area.bottom());
    return r;
}

double bounceEaseOut(double step, double start, double change, double steps)
{
    // steps of 0 or less jumps to the end of the curve.
    double u = steps > 0 ? step / steps : 1.0;
    double f;
    if (u < 1 / 2.75) {
        f = 7.5625 * u * u;
    } else if (u < 2 / 2.75) {
        u -= 1.5 / 2.75;
        f = 7.5625 * u * u + 0.75;
    } else if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        f = 7.5625 * u * u + 0.9375;
    } else {
        u -= 2.625 / 2.75;
        // At u = 1 this gives 0.984375 + 0.015625 = 1, so the last step lands exactly on start +
        // change; u = 0 gives start.
        f = 7.5625 * u * u + 0.984375;
    }
    return start + change * f;
}

PanelEdge findPanelEdge(const QRect &screen, const QRect &workArea, QRect *panel)
{
    QRect p;
    PanelEdge edge = PanelEdge::Bottom;
    // Only the first reduced side is taken, checked in the order bottom, top, left, right. On a
    // 1920 x 1080 screen whose work area ends at y 1039, the panel is y 1040..1079.
    if (workArea.bottom() < screen.bottom()) {
        p = QRect(QPoint(screen.left(), workArea.bottom() + 1), screen.bottomRight());
    } else if (workArea.top() > screen.top()) {
        edge = PanelEdge::Top;
        p = QRect(screen.topLeft(), QPoint(screen.right(), workArea.top() - 1));
    } else if (workArea.left() > screen.left()) {
        edge = PanelEdge::Left;
        p = QRect(screen.topLeft(), QPoint(workArea.left() - 1, screen.bottom()));
    } else if (workArea.right() < screen.right()) {
        edge = PanelEdge::Right;
        p = QRect(QPoint(workArea.right() + 1, screen.top()), screen.bottomRight());
    } else {
        // no panel: one of no height just below the screen's bottom edge
        p = QRect(screen.left(), screen.bottom() + 1, screen.width(), 0);
    }
    if (panel)
        *panel = p;
    return edge;
}

AlertPath computeAlertPath(const QRect &screen, const QRect &workArea, QSize alert)
{
    QRect panel;
    AlertPath path;
    path.edge = findPanelEdge(screen, workArea, &panel);
    const int w = alert.width();
    const int h = alert.height();
    // One past the last pixel, unlike QRect::right() and bottom().
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    switch (path.edge) {
    case PanelEdge::Left:
        path.horizontal = true;
        path.start = panel.x() + panel.width() - w;
        path.change = w;
        path.fixed = screenBottom - h - kAlertMargin;
        path.hiddenEnd = screen.x() - w;
        break;
    case PanelEdge::Top:
        path.start = panel.y() + panel.height() - h;
        path.change = h;
        path.fixed = screenRight - w - kAlertMargin;
        path.hiddenEnd = screen.y() - h;
        break;
    case PanelEdge::Right:
        path.horizontal = true;
        path.start = panel.x();
        path.change = -w;
        path.fixed = screenBottom - h - kAlertMargin;
        path.hiddenEnd = screenRight;
        break;
    case PanelEdge::Bottom:
        // The alert starts with its top at the panel's top, hidden, and rises by its height. On
        // that 1920 x 1080 screen, a 300 x 100 alert goes from y 1040 to 940 at x 1614 and slides
        // back to 1080. With no panel, it starts just below the screen.
        path.start = panel.y();
        path.change = -h;
        path.fixed = screenRight - w - kAlertMargin;
        path.hiddenEnd = screenBottom;
        break;
    }
    return path;
}

int alertAlpha(int step, bool slidingBack)
{
    // Steps are clamped to 0..30. Step 15 gives lround(127.5) = 128 sliding out and 255 - 128 =
    // 127 sliding back.
    step = std::clamp(step, 0, kAlertSteps);
    const int a = int(std::lround(255.0 * step / kAlertSteps));
    return slidingBack ? 255 - a : a;
}

} // namespace verbo
