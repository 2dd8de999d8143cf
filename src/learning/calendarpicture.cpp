/*
 * Paints the 42-cell month calendar into one image: every cell gets its day number, cells of the
 * month get a rounded gradient box, highlighted for today, and cells with completed tasks get a
 * medal with the task count and, from nine tasks, a bar and the grade. calendarCellRect gives the
 * same geometry the painter uses, so callers can map a position back to a cell.
 */
#include "learning/calendarpicture.h"

#include "learning/paintutil.h"

#include <QLinearGradient>

namespace verbo {

using namespace paint;

namespace {

// The grid is centred: (376 - 7 * 52) / 2 = 6, and the same margin on top leaves 6 below the six
// rows ending at 318 of 324.
const int kMargin = (kCalendarWidth - 7 * kCalendarCell) / 2;

void cellPicture(QPainter &p, const QRect &r, bool today)
{
    // Inset by 1.5 on every side, leaving a gap between neighbouring boxes.
    const QRectF box = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    if (today) {
        g.setColorAt(0, hex("ffd27a"));
        g.setColorAt(1, hex("f29a1f"));
        p.setPen(QPen(hex("c46f0a"), 1));
    } else {
        g.setColorAt(0, hex("e9edf1"));
        g.setColorAt(1, hex("c9d1d9"));
        p.setPen(QPen(hex("9aa5b1"), 1));
    }
    p.setBrush(g);
    p.drawRoundedRect(box, 6, 6);
}

// Small check-mark medal at the lower right of a cell with completed tasks.
void marker(QPainter &p, const QRect &r)
{
    const QRectF m(r.right() - 16, r.bottom() - 16, 12, 12);
    p.setPen(QPen(hex("1d6b2a"), 1));
    p.setBrush(hex("3cb44b"));
    p.drawEllipse(m);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF{m.topLeft() + QPointF(3, 6.5), m.topLeft() + QPointF(5.2, 8.8), m.topLeft() + QPointF(9, 3.6)});
}

} // namespace

QRect calendarCellRect(int i)
{
    // Row by row, seven to a row: cell 9 is column 2, row 1, at (110, 58).
    return QRect(kMargin + (i % 7) * kCalendarCell, kMargin + (i / 7) * kCalendarCell, kCalendarCell, kCalendarCell);
}

QImage drawCalendar(const std::array<CalendarCell, 42> &cells)
{
    QImage image = newImage(kCalendarWidth, kCalendarHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont dayFont = font(18, true);
    const QFont small = font(7, true);
    for (int i = 0; i < 42; ++i) {
        const CalendarCell &c = cells[size_t(i)];
        const QRect r = calendarCellRect(i);
        QColor text, shadow;
        // Days outside the month get no box, only grey text.
        if (!c.inMonth) {
            text = hex("666666");
            shadow = hex("dadada");
        } else {
            cellPicture(p, r, c.today);
            text = c.today ? hex("000000") : hex("444444");
            shadow = hex("ffffff");
        }
        p.setFont(dayFont);
        shadowText(p, QRect(r.left(), r.top() + 11, r.width(), r.height() - 11), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(c.date.day()), text, shadow);
        // Days without completed tasks stop after the number.
        if (c.tasks <= 0)
            continue;
        marker(p, r);
        p.setFont(small);
        shadowText(p, QRect(r.left() + 4, r.bottom() - 15, 14, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(c.tasks), hex("1d3f6e"), Qt::white);
        if (c.tasks >= 9) {
            // The completed bar under the number and the grade at the top left.
            p.setPen(Qt::NoPen);
            p.setBrush(hex("3cb44b"));
            p.drawRoundedRect(QRectF(r.left() + 4, r.bottom() - 4, r.width() - 8, 2.5), 1, 1);
            if (c.grade > 0)
                shadowText(p, QRect(r.left() + 4, r.top() + 3, 20, 12), Qt::AlignLeft | Qt::AlignVCenter,
                           gradeText(c.grade), hex("b01818"), Qt::white);
        }
    }
    return image;
}

QString calendarMonthLine(const QString &monthName, int year) { return monthName + u' ' + QString::number(year); }

} // namespace verbo
