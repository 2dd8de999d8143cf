/*
 * Paints the Learning Centre's small pictures into fresh QImages with an antialiased QPainter,
 * using the shared paint helpers for colours, fonts and shadowed text. The grade seal, level
 * emblem, badge, question sign and task bar are each drawn independently, except that drawBadge
 * embeds drawLevelEmblem and takes its bar lengths, numeral colour and texts from the achievement
 * functions. Inputs outside their ranges are clamped, or give a null image for a grade of zero or
 * less, before anything is painted. Every coordinate is a fixed pixel position chosen for the
 * constant picture sizes in the header.
 */
#include "learning/learningpictures.h"

#include "learning/lesson.h"
#include "learning/paintutil.h"
#include "learning/statistics.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace verbo {

using namespace paint;

namespace {

// Builds a closed star with 2 * points vertices that alternate between the outer and inner radius,
// starting straight up at -pi/2 and stepping pi/points radians each time.
QPainterPath star(const QPointF &c, double outer, double inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Bronze for I-IV, silver for V-VIII, gold for IX-XII; grey for level 0.
QColor metalOf(int level)
{
    // Negative levels share the grey of level 0.
    if (level <= 0)
        return hex("9a9a9a");
    if (level <= 4)
        return hex("c27c3e");
    if (level <= 8)
        return hex("b8c2cc");
    return hex("f2c230");
}

} // namespace

QImage drawGradePicture(int grade)
{
    // A null image lets callers hide the picture when there is no grade.
    if (grade <= 0)
        return QImage();
    QImage image = newImage(kGradeWidth, kGradeHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Background: a rounded seal.
    QLinearGradient g(0, 0, 0, kGradeHeight);
    g.setColorAt(0, hex("fdfdfd"));
    g.setColorAt(1, hex("dcdcdc"));
    p.setPen(QPen(hex("8c1c1c"), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, kGradeWidth - 4, kGradeHeight - 4), 9, 9);
    // The letter, centred.
    const QFont letterFont = font(22, true);
    p.setFont(letterFont);
    const QFontMetrics fm(letterFont);
    const QString letter(gradeLetter(grade));
    // The letter is centred in the whole picture; its right edge is worked out from the same
    // centring so the sign sits just past it.
    const QRect letterBox(0, 0, kGradeWidth, kGradeHeight);
    shadowText(p, letterBox, Qt::AlignCenter, letter, hex("b01818"), hex("ffffff"));
    // For example, a 20-pixel-wide letter in the 56-pixel width ends at (56 + 20) / 2 = 38, so the
    // sign is centred at x = 43.
    const int letterRight = (kGradeWidth + fm.horizontalAdvance(letter)) / 2;
    const int middle = kGradeHeight / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(hex("b01818"));
    // Two 8 x 2.5 bars crossing at the centre form the plus; any other sign value draws nothing
    // next to the letter.
    if (gradeSign(grade) == 1) { // plus, to the right of the letter, 2 pixels higher
        const QPointF c(letterRight + 5, middle - 2);
        p.drawRect(QRectF(c.x() - 4, c.y() - 1.25, 8, 2.5));
        p.drawRect(QRectF(c.x() - 1.25, c.y() - 4, 2.5, 8));
    } else if (gradeSign(grade) == 2) { // minus, 6 pixels lower
        const QPointF c(letterRight + 5, middle + 6);
        p.drawRect(QRectF(c.x() - 4, c.y() - 1.25, 8, 2.5));
    }
    return image;
}

QImage drawLevelEmblem(int level)
{
    // Levels outside 0..kAchievementLevels are clamped, so every level picks both a metal and a
    // star.
    level = std::clamp(level, 0, kAchievementLevels);
    QImage image = newImage(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(40, 40);
    const QColor metal = metalOf(level);
    // The gradient's centre is moved up and left of the disc's centre, which makes the highlight
    // appear in that corner.
    QRadialGradient g(c + QPointF(-10, -12), 46);
    g.setColorAt(0, metal.lighter(150));
    g.setColorAt(1, metal.darker(135));
    p.setPen(QPen(metal.darker(170), 1.5));
    p.setBrush(g);
    p.drawEllipse(c, 34, 34);
    // One point of the star per level within its metal (1..4), five for level 0's plain disc.
    const int points = level == 0 ? 5 : 4 + (level - 1) % 4 + 1;
    p.setBrush(level == 0 ? hex("c8c8c8") : metal.lighter(125));
    p.setPen(QPen(metal.darker(150), 1));
    // Level 6 draws 4 + (5 % 4) + 1 = 6 points; each group of four levels repeats the counts 5 to
    // 8, and level 0 has 5 points on a plain grey disc.
    p.drawPath(star(c, 24, 11, points));
    return image;
}

QImage drawBadge(int k, const Achievement &a, const BadgeTexts &texts)
{
    QImage image = newImage(kBadgeSize, kBadgeSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame.
    QLinearGradient frame(0, 0, 0, kBadgeSize);
    frame.setColorAt(0, hex("4a5866"));
    frame.setColorAt(1, hex("27313b"));
    p.setPen(QPen(hex("11171d"), 1.5));
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(2, 2, kBadgeSize - 4, kBadgeSize - 4), 14, 14);
    // The level emblem in the upper part.
    const QImage emblem = drawLevelEmblem(a.level);
    // The emblem is centred horizontally, using its device-independent width so a high-DPI image
    // still lands in the middle.
    p.drawImage(QPointF((kBadgeSize - emblem.deviceIndependentSize().width()) / 2, 14), emblem);

    // Progress bar at (21, 116), 100 pixels: the current value, then the snapshot's over it.
    const BadgeProgress progress = badgeProgress(k, a);
    // The bar is 100 pixels long, and the progress values are used directly as pixel widths.
    const QRectF bar(21, 116, 100, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(hex("141a20"));
    p.drawRect(bar);
    p.setBrush(hex("7ed957"));
    p.drawRect(QRectF(bar.left(), bar.top(), progress.current, bar.height()));
    p.setBrush(hex("3c8f2a"));
    // The darker snapshot part is drawn over the current part and never runs beyond it, so the
    // light colour shows only the growth since the snapshot.
    p.drawRect(QRectF(bar.left(), bar.top(), std::min(progress.snapshot, progress.current), bar.height()));

    // Level numeral at the top right.
    p.setFont(font(8, true));
    const QRect numeral(kBadgeSize - 60, 8, 50, 14);
    // A numeral that rose is drawn in red; otherwise it is drawn in translucent white with a faint
    // shadow.
    if (progress.rose)
        shadowText(p, numeral, Qt::AlignRight | Qt::AlignVCenter, romanNumeral(a.level), hex("e0201c"), Qt::white);
    else
        shadowText(p, numeral, Qt::AlignRight | Qt::AlignVCenter, romanNumeral(a.level), QColor(255, 255, 255, 150),
                   QColor(0, 0, 0, 90));

    // Short name at (21, 102), the value at the right of the same line, the gain above it.
    p.setFont(font(10, true));
    const QFontMetrics fm(p.font());
    // The rectangle's top is one ascent above y = 102, which puts the text's baseline on that
    // line.
    const QRect line(21, 102 - fm.ascent(), 105, fm.height());
    // The name is cut to four characters here as well, so texts built elsewhere cannot overflow
    // the left half.
    shadowText(p, line, Qt::AlignLeft | Qt::AlignTop, texts.shortName.left(4), hex("f0f0f0"), hex("000000"));
    shadowText(p, line, Qt::AlignRight | Qt::AlignTop, achievementValueText(k, a.value), hex("f0f0f0"), hex("000000"));
    const QString gain = achievementGainText(k, a);
    if (!gain.isEmpty()) {
        p.setFont(font(8, true));
        // The gain goes one line height higher, less 2 pixels, and is right-aligned above the
        // value.
        shadowText(p, line.translated(0, -fm.height() + 2), Qt::AlignRight | Qt::AlignTop, gain, hex("8ef06b"),
                   hex("000000"));
    }
    // With no date text the bottom strip stays empty.
    if (!texts.dateText.isEmpty()) {
        p.setFont(font(7));
        shadowText(p, QRect(10, 127, kBadgeSize - 20, 14), Qt::AlignCenter, texts.dateText, hex("c8d0d8"),
                   hex("000000"));
    }
    return image;
}

QImage drawSignPicture(int index)
{
    // Out-of-range indices are clamped, which also keeps colours[index / 8] inside the array.
    index = std::clamp(index, 0, 31);
    static const char *const colours[4] = {"2f7fd1", "3aa845", "e08a1e", "b43ca8"};
    // The index chooses a colour in blocks of eight and a shape by its remainder: index 13 gives
    // colour 1 and shape 5, the hexagon.
    const QColor colour = hex(colours[index / 8]);
    QImage image = newImage(kSignPictureSize, kSignPictureSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(24, 24);
    QLinearGradient g(0, 4, 0, 44);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(g);
    QPainterPath path;
    switch (index % 8) {
    case 0:
        path.addEllipse(c, 19, 19);
        break;
    case 1:
        path.addRoundedRect(QRectF(6, 6, 36, 36), 7, 7);
        break;
    case 2:
        // The first point is repeated to close the outline.
        path.addPolygon(QPolygonF{{24, 4}, {44, 42}, {4, 42}, {24, 4}});
        break;
    case 3:
        path.addPolygon(QPolygonF{{24, 3}, {45, 24}, {24, 45}, {3, 24}, {24, 3}});
        break;
    case 4:
        path = star(c, 21, 9, 5);
        break;
    case 5: {
        QPolygonF hexagon;
        // Running i up to 6 repeats the first vertex, which closes the hexagon.
        for (int i = 0; i <= 6; ++i)
            hexagon << QPointF(24 + 20 * std::cos(M_PI / 3 * i), 24 + 20 * std::sin(M_PI / 3 * i));
        path.addPolygon(hexagon);
        break;
    }
    case 6: // heart
        path.moveTo(24, 42);
        path.cubicTo(2, 28, 6, 6, 24, 15);
        path.cubicTo(42, 6, 46, 28, 24, 42);
        break;
    default: // cross
        path.addRoundedRect(QRectF(17, 4, 14, 40), 3, 3);
        path.addRoundedRect(QRectF(4, 17, 40, 14), 3, 3);
        // Both bars overlap in the middle; the winding fill and simplified() merge them into one
        // outline, so the pen does not draw the inner edges.
        path.setFillRule(Qt::WindingFill);
        path = path.simplified();
        break;
    }
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    // The translucent white ellipse is drawn without a pen on top of every shape.
    p.drawEllipse(QPointF(18, 16), 6, 4); // a highlight
    return image;
}

int taskBarFill(qint64 points)
{
    // Negative points count as zero and the result is clamped to 0..600 pixels: 250 points give
    // 250, 900 give 600, and -5 give 0.
    return int(std::clamp<qint64>(roundHalfEven(double(std::max<qint64>(points, 0)) / 600.0 * 600.0), 0, 600));
}

QImage drawTaskBar(qint64 points, const QString &completedText)
{
    QImage image = newImage(kTaskBarWidth, kTaskBarHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hex("5a6672"), 1));
    p.setBrush(hex("e4e8ec"));
    // The half-pixel offset puts the 1-pixel border on whole pixels instead of blurring it over
    // two.
    p.drawRoundedRect(QRectF(0.5, 0.5, kTaskBarWidth - 1, kTaskBarHeight - 1), 4, 4);
    const int fill = taskBarFill(points);
    // With zero fill no green rectangle is drawn, so an empty bar shows only its background.
    if (fill > 0) {
        QLinearGradient g(0, 2, 0, kTaskBarHeight - 2);
        g.setColorAt(0, hex("7fd36b"));
        g.setColorAt(1, hex("2f8f2a"));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The fill starts 2 pixels in, so at most 600 pixels it ends at x = 602 inside the
        // 604-pixel bar.
        p.drawRect(QRectF(2, 2, fill, kTaskBarHeight - 4));
    }
    // The completion text uses the raw points, not the fill, and appears from 600 points upward.
    if (points >= 600) {
        p.setFont(font(10, true));
        shadowText(p, QRect(0, 0, kTaskBarWidth, kTaskBarHeight), Qt::AlignCenter, completedText, hex("ffffffe0"),
                   hex("000000c0"));
    }
    return image;
}

} // namespace verbo
