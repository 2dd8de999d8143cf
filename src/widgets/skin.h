// The skin of the tool windows: its pictures and the geometry rules of the frame (caption
// buttons, hit codes, the window shape, size limits) and of the alert's slide.
#pragma once

#include <QImage>
#include <QPalette>
#include <QPolygon>
#include <QRect>
#include <QSize>

#include <array>

namespace verbo {

// The pictures of the skin, loaded once from the built-in resources. A picture that cannot
// be read is a null image; drawing code falls back to plain colours.
struct SkinImages {
    QImage background; // 1 x 768 gradient, stretched over the window
    QImage titlebar; // 1 x 26 strip, stretched over the width
    QImage corner; // drawn at (0, 0)
    QImage icon; // window icon, drawn at (2, 3)
    QImage sizegrip; // 16 x 16, bottom-right corner of resizable windows
    QImage close, maximise, restore, minimise, help; // strips of three cells
    std::array<QImage, 7> popupIcons; // icon0 .. icon6 of the popup
    QImage buttonYes, buttonCancel, buttonCopy, buttonPaste, buttonSpeaker;
    QImage alertBackground, alertIcon;
};
const SkinImages &skinImages();

// The palettes of the program's own windows. Each is complete (every role of every colour
// group is set), so nothing of the desktop's colour scheme shows through: under a dark theme
// the windows look as they do under a light one. They are set when a window is made and
// again whenever the desktop's palette changes.

// The dark body of a skinned window: light texts on the dark ground; edits, lists and
// buttons light with dark texts.
QPalette skinPalette();
// A light page (a tab sheet, a card) inside the dark body of a skinned window: dark texts
// on a light ground, edits white. The argument is not used any more: the palette is
// complete whatever it holds.
QPalette lightPagePalette(const QPalette &unused = QPalette());
// The welcome window: dark texts on its pale green ground.
QPalette welcomePalette();

// The contrast of two colours as the accessibility guidelines measure it: the ratio of
// their relative luminances (each + 0.05), from 1 (same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// Colours and fonts of the frame.
namespace skin {
inline constexpr int kTitleHeight = 26;
inline constexpr int kCaptionZone = 24; // the top pixels that move the window
inline constexpr int kSizeStrip = 11; // width of the right and bottom sizing strips
inline constexpr int kCornerHeight = 10; // height of the bottom-right sizing corner
inline constexpr int kStatusHeight = 24;
inline constexpr int kButtonTop = 2;
inline constexpr int kButtonHeight = 15;
inline constexpr int kSnapDistance = 10;
inline constexpr int kMinimumWidth = 200;
inline constexpr int kMinimumHeight = 160;
} // namespace skin

enum class FrameHit { None, Caption, Right, Bottom, BottomRight };

enum class CaptionButton { Close = 0, Maximise = 1, Minimise = 2, Help = 3 };
inline constexpr int kCaptionButtonCount = 4;

// The state of a caption button; the values are those the frame has always used.
enum class ButtonState { Hot = 0, Normal = 1, Pressed = 3 };
// The cell of a three-cell button strip that shows the state.
int buttonCell(ButtonState state);

struct CaptionButtons {
    bool close = true;
    bool maximise = false;
    bool minimise = false;
    bool help = false;
    bool has(CaptionButton b) const;
};

// Geometry of the frame for a window of a given size.
class FrameGeometry {
public:
    FrameGeometry(QSize size, CaptionButtons buttons, bool resizableStyle, bool maximised);

    // Resizable windows have a maximise button or ask for the resizable frame style.
    bool resizable() const { return m_resizable; }
    // Empty when the button is not present. Buttons sit from the right: close (42 wide) at
    // width - 52, then maximise, minimise and help (25 wide each) packed to its left.
    QRect buttonRect(CaptionButton b) const;
    // The button under pos, or -1.
    int buttonAt(QPoint pos) const;
    // What dragging at pos does (caption buttons are not hit codes).
    FrameHit hitAt(QPoint pos) const;
    QRect sizeGripRect() const;
    // Rounded top corners, square bottom.
    QPolygon windowShape() const;

private:
    QSize m_size;
    CaptionButtons m_buttons;
    bool m_resizable;
    bool m_maximised;
};

// The new geometry while the user drags an edge: start geometry plus the mouse movement,
// never smaller than the minimum size.
QRect resizedGeometry(const QRect &start, FrameHit hit, QPoint delta, QSize minimum);
// A window moved near an edge of the work area snaps onto it.
QRect snappedToArea(const QRect &frame, const QRect &area, int distance = skin::kSnapDistance);

// --- the alert's slide out of the panel ---

enum class PanelEdge { Left, Top, Right, Bottom };

// Penner's bounce-ease-out: start + change * bounce(step / steps).
double bounceEaseOut(double step, double start, double change, double steps);

// Where the alert slides: along x for side panels, along y for top and bottom ones.
struct AlertPath {
    PanelEdge edge = PanelEdge::Bottom;
    bool horizontal = false; // the moving coordinate is x
    int start = 0; // moving coordinate when hidden behind the panel
    int change = 0; // the movement out to the shown place
    int fixed = 0; // the other coordinate
    int hiddenEnd = 0; // where the slide back ends (fully past the panel)
    QPoint at(int moving) const { return horizontal ? QPoint(moving, fixed) : QPoint(fixed, moving); }
};
inline constexpr int kAlertMargin = 6;
inline constexpr int kAlertSteps = 30;
// The panel is the strip of screen that the work area leaves out; a screen without one is
// treated as having a panel of no height along its bottom edge.
PanelEdge findPanelEdge(const QRect &screen, const QRect &workArea, QRect *panel);
AlertPath computeAlertPath(const QRect &screen, const QRect &workArea, QSize alert);
// Alpha of the alert at a step of the slide out (or back).
int alertAlpha(int step, bool slidingBack);

} // namespace verbo
