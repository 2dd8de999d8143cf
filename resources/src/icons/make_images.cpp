// Draws the program's pictures: the program icon, the twelve tray animation frames, the
// tray menu icons and the pictures of the welcome window. Run resources/src/make-images.sh.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

namespace {

QString out;
// The pictures are drawn in logical pixels; at a ratio of 2 they are saved again as "@2x"
// files, which the program picks on screens with a scale factor of 2.
double ratio = 1.0;

// Sizes are given in logical pixels, and the image is allocated at size times ratio. For example,
// canvas(32, 32) at ratio 2 gives a 64 x 64 image. Setting the device pixel ratio lets every
// drawing routine keep its logical coordinates unchanged. The fill is needed because a new
// QImage's pixels are uninitialised.
QImage canvas(int w, int h)
{
    QImage img(qRound(w * ratio), qRound(h * ratio), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    return img;
}

void save(const QImage &img, QString rel)
{
    if (ratio > 1.0)
        rel.insert(rel.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(qRound(ratio)));
    const QString path = out + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, "PNG", 9))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The badge: a green disc with a white "V" and the dinosaur's orange back plates around
// it, turned by `turn` degrees (the tray animation turns them in 30 degree steps).
void drawBadge(QPainter &p, double size, double turn)
{
    // c is the badge centre. Every radius below is a fraction of size, so one routine serves the
    // 16 px icon and the 200 px welcome badge alike.
    const double c = size / 2;
    p.setRenderHint(QPainter::Antialiasing);
    // back plates
    p.save();
    // Translating to the centre before rotating makes the turn and each plate's angle pivot on the
    // disc centre. Each plate is built pointing along negative y, then rotated into place.
    p.translate(c, c);
    p.rotate(turn);
    // Five plates at -150, -120, -90, -60 and -30 degrees span 120 degrees, all offset by turn.
    // Plate i == 2 is longer (0.50 instead of 0.46) and brighter.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.rotate(-150 + i * 30);
        QPainterPath plate;
        // The plate bases sit at 0.36 of size, just inside the disc's 0.37 radius. The disc is
        // drawn after the plates, so it hides their inner ends.
        const double r0 = size * 0.36, r1 = size * (i == 2 ? 0.50 : 0.46), hw = size * 0.085;
        plate.moveTo(-hw, -r0);
        plate.lineTo(0, -r1);
        plate.lineTo(hw, -r0);
        plate.closeSubpath();
        p.setPen(QPen(QColor(120, 50, 0), size * 0.02));
        p.setBrush(QColor(i == 2 ? 0xff : 0xf2, i == 2 ? 0x9c : 0x80, 0x1a));
        p.drawPath(plate);
        p.restore();
    }
    // Restoring undoes the translate and rotate, so the disc, the V and the eye are drawn
    // unrotated. Only the plates turn between tray frames.
    p.restore();
    // disc
    const QRectF disc(c - size * 0.37, c - size * 0.37, size * 0.74, size * 0.74);
    // The gradient centre is shifted up and to the left of the disc centre, which places the light
    // spot there.
    QRadialGradient g(disc.center() - QPointF(size * 0.1, size * 0.12), size * 0.45);
    g.setColorAt(0, QColor(0x7c, 0xd9, 0x6a));
    g.setColorAt(1, QColor(0x1e, 0x7a, 0x3c));
    p.setPen(QPen(QColor(0x0e, 0x4a, 0x22), size * 0.03));
    p.setBrush(g);
    p.drawEllipse(disc);
    // the V
    QPainterPath v;
    const double t = size * 0.09;
    v.moveTo(c - size * 0.2, c - size * 0.17);
    v.lineTo(c, c + size * 0.2);
    v.lineTo(c + size * 0.2, c - size * 0.17);
    p.setPen(QPen(Qt::white, t, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    // eye
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0e, 0x4a, 0x22));
    p.drawEllipse(QPointF(c + size * 0.17, c - size * 0.2), size * 0.035, size * 0.035);
}

// Used for the program icon and tray frames, which main draws before the ratio loop. These are
// therefore saved only at ratio 1 and never get @2x files.
QImage badge(int size, double turn)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    drawBadge(p, size, turn);
    return img;
}

// A menu icon: a rounded tile in the group's colour with a white symbol.
QImage tile(int size, QColor colour, const QString &symbol, double symbolScale = 0.62)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The 6% inset leaves room for the outline pen (size / 32) so the stroke is not clipped at the
    // image edge.
    const QRectF r(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(160), size / 32.0));
    p.setBrush(g);
    p.drawRoundedRect(r, size * 0.2, size * 0.2);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The pixel size is truncated: 32 * 0.62 = 19.84 gives 19. At ratio 2 the painter's scale
    // doubles it, so the symbol keeps its logical size.
    f.setPixelSize(int(size * symbolScale));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, symbol);
    return img;
}

// Each flag is 36 x 24 and is written as main/flag_<name>.png. Stripes that are not Spain's are
// equal bands. The +1 on each band's width overlaps the next band so fractional edges leave no
// transparent seam.
void flag(const QString &name, const QList<QColor> &stripes, bool vertical, bool usCanton = false)
{
    const int w = 36, h = 24;
    QImage img = canvas(w, h);
    QPainter p(&img);
    for (int i = 0; i < stripes.size(); ++i) {
        const QColor c = stripes[i];
        if (vertical)
            p.fillRect(QRectF(double(w) * i / stripes.size(), 0, double(w) / stripes.size() + 1, h), c);
        else if (name == QLatin1String("es")) // Spain: red, double yellow, red
            p.fillRect(QRectF(0, i == 0 ? 0 : i == 1 ? h / 4.0 : h * 3 / 4.0, w, i == 1 ? h / 2.0 : h / 4.0), c);
        else
            p.fillRect(QRectF(0, double(h) * i / stripes.size(), w, double(h) / stripes.size() + 1), c);
    }
    if (usCanton) {
        // For the "us" flag, the canton is 0.45 of the width (16.2 px) and seven of thirteen
        // stripe heights (24 * 7 / 13, about 12.9 px).
        p.fillRect(QRectF(0, 0, w * 0.45, h * 7 / 13.0), QColor(0x3c, 0x3b, 0x6e));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The stars are a 4 x 5 grid of small dots, and every odd row is shifted right by half a
        // step (1.6).
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                p.drawEllipse(QPointF(2 + x * 3.2 + (y % 2) * 1.6, 1.8 + y * 3.1), 0.7, 0.7);
    }
    // The outline sits at half-pixel offsets so the 1 px pen covers whole pixels. Its translucent
    // black darkens whatever stripe lies beneath it.
    p.setPen(QColor(0, 0, 0, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    save(img, QStringLiteral("main/flag_%1.png").arg(name));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The first argument, when given, replaces the default output root that every saved path is
    // joined to.
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");

    // Program icon.
    for (int s : {16, 32, 48, 256})
        save(badge(s, 0), QStringLiteral("icons/verbosaurian-%1.png").arg(s));
    // Tray frames 3500..3511: the back plates turn a full circle in twelve steps.
    for (int i = 0; i < 12; ++i)
        save(badge(48, i * 30.0), QStringLiteral("tray/%1.png").arg(3500 + i));

    // Everything inside this loop is drawn and saved twice: once at ratio 1, then again as @2x
    // files. ratio keeps the value 2 after the loop ends.
    for (double r : {1.0, 2.0}) {
    ratio = r;
    // Tray menu icons, by group colour.
    const QColor info(0x3a, 0x7b, 0xd5), words(0x2e, 0x9d, 0x4f), practice(0xe0, 0x8a, 0x1e),
        settings(0x6b, 0x6f, 0x7a), exitc(0xc0, 0x39, 0x2b);
    struct Icon { const char *name; QColor colour; QString symbol; double scale; };
    const Icon icons[] = {
        {"tp_about", info, QStringLiteral("i"), 0.7},
        {"tp_newexpression", words, QStringLiteral("+"), 0.8},
        {"tp_newnote", words, QString(QChar(0x270E)), 0.62},
        {"tp_glossary", words, QStringLiteral("Aa"), 0.48},
        {"tp_dict", words, QString(QChar(0x2315)), 0.7},
        {"tp_learning", practice, QString(QChar(0x21BB)), 0.66},
        {"tp_workbook", words, QString(QChar(0x00B6)), 0.66},
        {"tp_notes", words, QString(QChar(0x2261)), 0.72},
        {"tp_flashcards", practice, QString(QChar(0x2750)), 0.62},
        {"tp_centre", practice, QString(QChar(0x2691)), 0.62},
        {"tp_achievements", practice, QString(QChar(0x2605)), 0.66},
        {"tp_options", settings, QString(QChar(0x2699)), 0.7},
        {"tp_news", info, QString(QChar(0x2193)), 0.7},
        {"tp_backup", settings, QString(QChar(0x21C4)), 0.66},
        {"tp_support", info, QString(QChar(0x2709)), 0.6},
        {"tp_web", info, QString(QChar(0x2302)), 0.7},
        {"tp_help", info, QStringLiteral("?"), 0.7},
        {"tp_exit", exitc, QString(QChar(0x2715)), 0.62},
    };
    // Each tile is 32 logical pixels and is saved as icons/<name>.png. The name is given as
    // Latin-1 text.
    for (const Icon &ic : icons)
        save(tile(32, ic.colour, ic.symbol, ic.scale), QStringLiteral("icons/%1.png").arg(QLatin1String(ic.name)));

    // Welcome window: the opening picture.
    {
        QImage img = canvas(340, 400);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 400);
        sky.setColorAt(0, QColor(0xdf, 0xf3, 0xff));
        sky.setColorAt(1, QColor(0xf7, 0xfb, 0xe9));
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        // The sky is a rounded panel with an 18 px corner radius. The hill's closing quadTo
        // segments use the same 18 px, so the hill's lower edge follows the panel's rounded
        // corners.
        p.drawRoundedRect(QRectF(0, 0, 340, 400), 18, 18);
        // hills
        QPainterPath hill;
        hill.moveTo(0, 330);
        hill.cubicTo(90, 280, 200, 360, 340, 300);
        hill.lineTo(340, 382);
        hill.quadTo(340, 400, 322, 400);
        hill.lineTo(18, 400);
        hill.quadTo(0, 400, 0, 382);
        hill.closeSubpath();
        p.setBrush(QColor(0x9f, 0xd8, 0x7a));
        p.drawPath(hill);
        // floating word cards
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        const struct { const char *text; QPointF at; double angle; QColor colour; } cards[] = {
            {"hello", {40, 60}, -8, QColor(0x3a, 0x7b, 0xd5)},
            {"hola", {200, 48}, 6, QColor(0xe0, 0x8a, 0x1e)},
            {"szia", {220, 250}, -5, QColor(0x2e, 0x9d, 0x4f)},
            {"ciao", {24, 250}, 7, QColor(0xc0, 0x39, 0x2b)},
        };
        for (const auto &card : cards) {
            // Each card is translated to its position and then rotated about its own top-left
            // corner. The card rectangle and its centred word therefore tilt together.
            p.save();
            p.translate(card.at);
            p.rotate(card.angle);
            p.setPen(QPen(card.colour.darker(130), 2));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(0, 0, 92, 40), 8, 8);
            p.setPen(card.colour.darker(120));
            p.drawText(QRectF(0, 0, 92, 40), Qt::AlignCenter, QString::fromLatin1(card.text));
            p.restore();
        }
        p.save();
        // The 200 px badge at x = 70 spans 70 to 270, which centres it in the 340 px width.
        p.translate(70, 110);
        drawBadge(p, 200, 0);
        p.restore();
        save(img, QStringLiteral("main/welcome.png"));
    }
    // Hover strip: left edge (12), middle (8, stretched), right edge (12); 36 high.
    {
        // The three parts are a 12 px left edge, an 8 px middle and a 12 px right edge, 32 in
        // total. The 10 px corner radius fits inside each 12 px edge, so the middle columns are
        // straight and can be stretched.
        QImage img = canvas(32, 36);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 36);
        g.setColorAt(0, QColor(0xff, 0xe9, 0xb8));
        g.setColorAt(1, QColor(0xff, 0xc9, 0x66));
        p.setPen(QPen(QColor(0xd9, 0x94, 0x1e), 1.2));
        p.setBrush(g);
        // The rectangle is inset by 0.6, half the 1.2 pen width, so the stroke stays inside the 32
        // x 36 image.
        p.drawRoundedRect(QRectF(0.6, 0.6, 30.8, 34.8), 10, 10);
        save(img, QStringLiteral("main/highlight.png"));
    }
    // Warning sign that blinks beside an entry that needs attention.
    {
        QImage img = canvas(24, 24);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tri;
        tri.moveTo(12, 1.5);
        tri.lineTo(23, 22);
        tri.lineTo(1, 22);
        tri.closeSubpath();
        p.setPen(QPen(QColor(0x9a, 0x5b, 0x00), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xff, 0xc1, 0x07));
        p.drawPath(tri);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(Qt::black);
        // The text box starts 5 px down so the "!" centres in the wider lower part of the triangle
        // rather than in the whole image.
        p.drawText(QRectF(0, 5, 24, 18), Qt::AlignCenter, QStringLiteral("!"));
        save(img, QStringLiteral("main/warning.png"));
    }
    flag(QStringLiteral("us"), {QColor(0xb2, 0x22, 0x34), Qt::white, QColor(0xb2, 0x22, 0x34), Qt::white,
                                QColor(0xb2, 0x22, 0x34), Qt::white, QColor(0xb2, 0x22, 0x34)}, false, true);
    flag(QStringLiteral("es"), {QColor(0xaa, 0x15, 0x1b), QColor(0xf1, 0xbf, 0x00), QColor(0xaa, 0x15, 0x1b)}, false);
    flag(QStringLiteral("hu"), {QColor(0xce, 0x29, 0x39), Qt::white, QColor(0x47, 0x70, 0x50)}, false);
    }
    return 0;
}
