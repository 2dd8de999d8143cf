// The pictures of the on-screen menu: the composed background, the normal and highlighted
// picture of every command, the arrows, and the frame put together from them for each step
// of the fade and the slide.
#pragma once

#include "desktop/osdmenu.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace verbo {

struct OsdTexts {
    QStringList captions; // the 18 command captions
    QString title; // "OSD Menu - Verbosaurian 1.2.1.0"
    QString navigation; // "arrows, Enter, Esc"
    QString hotkey; // "Ctrl+Win+L", or "-"
};

class OsdPictures {
public:
    // Measures the captions and renders every picture.
    void build(const OsdTexts &texts);

    const OsdGeometry &geometry() const { return m_geometry; }
    QSize size() const { return QSize(m_geometry.width(), OsdGeometry::height()); }
    const QImage &background() const { return m_background; }
    // The picture of command 0..17; highlighted with its row's bar.
    const QImage &item(int command, bool highlighted) const;

    // Draws the menu as the state shows it (without the fade's constant alpha) into frame,
    // which is resized to the menu's size when needed.
    void compose(QImage &frame, const OsdNavigation &nav) const;

    // The fonts of the menu: captions, title, navigation hint and hotkey text.
    static QFont captionFont();
    static QFont titleFont();
    static QFont hintFont();
    // The strip of command icons (cells of 25 x 23).
    static QImage iconStrip();

private:
    void drawPage(QPainter &p, int page, int selected, int x) const;

    OsdGeometry m_geometry;
    QImage m_background;
    std::array<QImage, kOsdCommands> m_items;
    std::array<QImage, kOsdCommands> m_highlighted;
    QImage m_arrowLeftActive, m_arrowLeftInactive, m_arrowRightActive, m_arrowRightInactive;
};

} // namespace verbo
