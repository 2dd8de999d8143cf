// The RTF writer: a font and a colour table from what the document uses, Word's list
// tables for its lists (with the older \pn and \listtext forms beside them for readers
// that know no list tables), then one \pard paragraph per block with each run in a group
// of its own, so that no formatting leaks from one run to the next.
#include "core/rtf.h"
#include "core/rtfcodepages.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace verbo {

namespace {

constexpr int kListHangTwips = 360;

// Rounds to the nearest whole twip through kTwipsPerPixel, so a margin that converts to 0.4 twips
// is written as 0 and then left out by paragraph().
int twips(double pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }

// The two named styles get their own marks and every other style, ListDisc and numbered styles
// included, falls back to the default mark; callers only ask when isBullet() is true.
QChar bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QChar(0x25E6);
    case QTextListFormat::ListSquare:
        return QChar(0x25AA);
    default:
        return QChar(0x2022);
    }
}

bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Gives the number written after \levelnfc and \levelnfcn in the list table; bullet styles and any
// unlisted style fall through to the default.
int nfcOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// The numbering keyword for the older \pn form; it is only used for non-bullet lists, so the
// default also covers decimal.
const char *pnStyleWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return "\\pnucrm";
    case QTextListFormat::ListLowerRoman:
        return "\\pnlcrm";
    case QTextListFormat::ListUpperAlpha:
        return "\\pnucltr";
    case QTextListFormat::ListLowerAlpha:
        return "\\pnlcltr";
    default:
        return "\\pndec";
    }
}

class Writer {
public:
    // Falls back to a fixed family and 12 points when the document's default font gives an empty
    // family or a size of zero or less, so \f0 and the \fs fallback always have a value.
    explicit Writer(const QTextDocument *doc) : m_doc(doc)
    {
        const QFont font = doc->defaultFont();
        m_defaultFamily = font.family().isEmpty() ? QStringLiteral("Arial") : font.family();
        m_defaultPoints = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    }

    QByteArray write()
    {
        // Must run before any output, because the font and colour tables are written first and
        // need every index the paragraphs will later ask for; it visits the same formats
        // paragraph() uses, so later fontIndex and colorIndex calls find existing entries.
        collect();
        m_out.reserve(m_doc->characterCount() * 2 + 1024);
        m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\uc1\r\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            QString name = m_fonts[i];
            // A semicolon ends a font table entry, so it is stripped from the name rather than
            // escaped.
            name.remove(QLatin1Char(';'));
            text(name);
            m_out += ";}";
        }
        m_out += "}\r\n{\\colortbl ;";
        // The table opens with an empty entry before this loop, which keeps index 0 free for the
        // automatic colour so the first stored colour is \cf1.
        for (QRgb rgb : std::as_const(m_colors))
            m_out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                     QByteArray::number(qBlue(rgb)) + ';';
        m_out += "}\r\n";
        listTables();
        m_out += "{\\*\\generator Verbosaurian;}\\viewkind4\r\n";
        for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next())
            paragraph(block);
        m_out += "}\r\n";
        return m_out;
    }

private:
    // ---- tables --------------------------------------------------------------------------

    void collect()
    {
        // Registered first so the document default becomes \f0, matching \deff0 in the header.
        fontIndex(m_defaultFamily);
        for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
            collectFormat(block.charFormat());
            for (auto it = block.begin(); !it.atEnd(); ++it)
                collectFormat(it.fragment().charFormat());
            // Lists are numbered in order of first appearance starting at 1; the same number
            // serves as \ls, \listid and the override index.
            if (QTextList *list = block.textList(); list && !m_listIndex.contains(list)) {
                m_listIndex.insert(list, int(m_lists.size()) + 1);
                m_lists.push_back(list);
            }
        }
    }

    void collectFormat(const QTextCharFormat &f)
    {
        fontIndex(family(f));
        if (const auto c = foreground(f))
            colorIndex(*c);
        if (const auto c = background(f))
            colorIndex(*c);
    }

    QString family(const QTextCharFormat &f) const
    {
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return families.first();
        return m_defaultFamily;
    }

    static std::optional<QRgb> foreground(const QTextCharFormat &f)
    {
        // A property set to Qt::NoBrush counts as no colour, so it neither enters the colour table
        // nor emits \cf or \highlight.
        if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
            return std::nullopt;
        return f.foreground().color().rgb();
    }

    static std::optional<QRgb> background(const QTextCharFormat &f)
    {
        if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush)
            return std::nullopt;
        return f.background().color().rgb();
    }

    int fontIndex(const QString &family)
    {
        const auto found = m_fontIndex.constFind(family);
        if (found != m_fontIndex.constEnd())
            return *found;
        const int index = int(m_fonts.size());
        m_fonts << family;
        m_fontIndex.insert(family, index);
        return index;
    }

    int colorIndex(QRgb rgb)
    {
        // Alpha is forced to opaque so colours that differ only in transparency share one table
        // entry.
        rgb |= 0xFF000000u;
        const auto found = m_colorIndex.constFind(rgb);
        if (found != m_colorIndex.constEnd())
            return *found;
        m_colors << rgb;
        // The index is taken after appending, which makes it 1-based: the first colour gets 1, the
        // second 2.
        const int index = int(m_colors.size()); // entry 0 is the automatic colour
        m_colorIndex.insert(rgb, index);
        return index;
    }

    void listTables()
    {
        if (m_lists.empty())
            return;
        m_out += "{\\*\\listtable\r\n";
        for (size_t i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat::Style style = m_lists[i]->format().style();
            const QByteArray nfc = QByteArray::number(nfcOf(style));
            m_out += "{\\list\\listtemplateid" + QByteArray::number(qint64(i) + 1001) + "\\listhybrid";
            // All nine levels use the list's one style; only the indent grows, 720 twips per
            // level, so level 2 gets \li2160.
            for (int level = 0; level < 9; ++level) {
                m_out += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc +
                         "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0";
                if (isBullet(style)) {
                    m_out += "{\\leveltext\\'01";
                    text(QString(bulletOf(style)));
                    m_out += ";}{\\levelnumbers;}";
                } else {
                    // Numbered levels take the number followed by a dot; the bullet branch instead
                    // writes the escaped bullet character as the level text with no number
                    // placeholder.
                    m_out += "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}";
                }
                const QByteArray li = QByteArray::number(720 * (level + 1));
                m_out += "\\fi-" + QByteArray::number(kListHangTwips) + "\\li" + li + "\\lin" + li + "}";
            }
            m_out += "{\\listname ;}\\listid" + QByteArray::number(qint64(i) + 1) + "}\r\n";
        }
        m_out += "}\r\n{\\*\\listoverridetable";
        for (size_t i = 0; i < m_lists.size(); ++i) {
            const QByteArray n = QByteArray::number(qint64(i) + 1);
            // Each override points \ls n back at \listid n with no level overrides, so paragraph()
            // can use the list number directly as \ls.
            m_out += "{\\listoverride\\listid" + n + "\\listoverridecount0\\ls" + n + "}";
        }
        m_out += "}\r\n";
    }

    // ---- paragraphs ----------------------------------------------------------------------

    void paragraph(const QTextBlock &block)
    {
        const QTextBlockFormat bf = block.blockFormat();
        QTextList *list = block.textList();
        // Qt list indent starts at 1, so indent 1 becomes \ilvl0; anything deeper than 9 is
        // clamped to \ilvl8, and indent 0 also maps to 0.
        const int level = list ? std::clamp(list->format().indent() - 1, 0, 8) : 0;
        m_out += "\\pard";
        if (list)
            m_out += "\\ls" + QByteArray::number(m_listIndex.value(list)) + "\\ilvl" + QByteArray::number(level);
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        // Checked in this order, so a format carrying both centre and another flag writes \qc;
        // left alignment writes nothing because it is the RTF default.
        if (align & Qt::AlignHCenter)
            m_out += "\\qc";
        else if (align & Qt::AlignJustify)
            m_out += "\\qj";
        else if (align & Qt::AlignRight)
            m_out += "\\qr";
        int li = twips(bf.leftMargin());
        int fi = twips(bf.textIndent());
        if (list) {
            // Lists add their own indent, for example level 0 adds one indentWidth, and a 360-twip
            // hanging first line so the marker sits left of the text; with no textIndent, fi
            // becomes -360.
            li += twips((level + 1) * m_doc->indentWidth());
            fi -= kListHangTwips;
        }
        if (li != 0)
            m_out += "\\li" + QByteArray::number(li);
        if (fi != 0)
            m_out += "\\fi" + QByteArray::number(fi);
        if (const int ri = twips(bf.rightMargin()))
            m_out += "\\ri" + QByteArray::number(ri);
        if (const int sb = twips(bf.topMargin()))
            m_out += "\\sb" + QByteArray::number(sb);
        if (const int sa = twips(bf.bottomMargin()))
            m_out += "\\sa" + QByteArray::number(sa);
        // The space ends the last control word so the following text is not read as part of it.
        m_out += ' ';
        if (list)
            listMarks(block, list);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment sits in its own group, so its formatting ends at the closing brace and
            // the next run starts from the paragraph defaults.
            m_out += '{';
            runFormat(fragment.charFormat());
            text(fragment.text());
            m_out += '}';
        }
        // The paragraph mark gets the block's character format in a group of its own, so an empty
        // block still carries a font and size.
        m_out += '{';
        runFormat(block.charFormat());
        m_out += "\\par}\r\n";
    }

    // The bullet or number for readers that know no list tables.
    void listMarks(const QTextBlock &block, QTextList *list)
    {
        const QTextListFormat::Style style = list->format().style();
        // Numbered items use Qt's own rendered item text, so the fallback shows the same number
        // the editor shows.
        const QString mark = isBullet(style) ? QString(bulletOf(style)) : list->itemText(block);
        const QByteArray font = "\\f" + QByteArray::number(fontIndex(family(block.charFormat())));
        m_out += "{\\listtext" + font + ' ';
        text(mark);
        m_out += "\\tab}{\\*\\pn";
        if (isBullet(style)) {
            // font.mid(1) drops the backslash, so "\f3" becomes "\pnf3".
            m_out += "\\pnlvlblt" + font.mid(1).prepend("\\pn") + "\\pnindent0{\\pntxtb ";
            text(QString(bulletOf(style)));
            m_out += "}}";
        } else {
            m_out += QByteArray("\\pnlvlbody") + pnStyleWord(style) + "\\pnstart1\\pnindent0{\\pntxta .}}";
        }
    }

    void runFormat(const QTextCharFormat &f)
    {
        m_out += "\\f" + QByteArray::number(fontIndex(family(f)));
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultPoints;
        // \fs is in half-points: 10.5 pt gives 21; the clamp keeps the value within 2 to 3276.
        m_out += "\\fs" + QByteArray::number(std::clamp(int(std::lround(points * 2)), 2, 3276));
        // Any weight from DemiBold upward is written as plain \b, since RTF has no weights.
        if (f.fontWeight() >= QFont::DemiBold)
            m_out += "\\b";
        if (f.fontItalic())
            m_out += "\\i";
        if (f.fontUnderline())
            m_out += "\\ul";
        if (f.fontStrikeOut())
            m_out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            m_out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            m_out += "\\sub";
        if (const auto c = foreground(f))
            m_out += "\\cf" + QByteArray::number(colorIndex(*c));
        if (const auto c = background(f))
            m_out += "\\highlight" + QByteArray::number(colorIndex(*c));
        m_out += ' ';
    }

    void text(const QString &s)
    {
        for (const QChar ch : s) {
            const char16_t c = ch.unicode();
            // Printable ASCII goes out as is, with only backslash and braces escaped because they
            // are RTF syntax.
            if (c >= 0x20 && c < 0x7F) {
                if (c == '\\' || c == '{' || c == '}')
                    m_out += '\\';
                m_out += char(c);
                continue;
            }
            switch (c) {
            case '\t':
                m_out += "\\tab ";
                continue;
            case QChar::LineSeparator:
                m_out += "\\line ";
                continue;
            case QChar::Nbsp:
                m_out += "\\~";
                continue;
            case QChar::SoftHyphen:
                m_out += "\\-";
                continue;
            case 0x2011:
                m_out += "\\_";
                continue;
            // Embedded objects such as images have no text form here and are dropped, as are
            // remaining control characters below 0x20.
            case QChar::ObjectReplacementCharacter:
                continue;
            default:
                break;
            }
            if (c < 0x20)
                continue;
            if (const uchar b = windows1252Byte(c)) {
                static const char hex[] = "0123456789abcdef";
                m_out += "\\'";
                m_out += hex[b >> 4];
                m_out += hex[b & 15];
            } else {
                m_out += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    }

    const QTextDocument *m_doc;
    QString m_defaultFamily;
    double m_defaultPoints = 12;
    QByteArray m_out;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    std::vector<QTextList *> m_lists;
    // Maps each document list to its 1-based \ls number; value() returns 0 for a list never
    // collected.
    QHash<QTextList *, int> m_listIndex;
};

} // namespace

// A fresh Writer per call, because its tables and output buffer are filled once and never cleared.
QByteArray writeRtf(const QTextDocument *document) { return Writer(document).write(); }

void appendDocument(QTextCursor &cursor, const QTextDocument &source)
{
    // The whole append becomes one undo step.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    QHash<QTextList *, QTextList *> lists;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Clears the link to the source document's list object, which does not belong to the
        // target; list membership is rebuilt below.
        format.setObjectIndex(-1);
        // Every source block is inserted as a new block after the cursor's, so the appended text
        // starts on a new paragraph after the existing last one.
        cursor.insertBlock(format, block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            cursor.insertText(it.fragment().text(), it.fragment().charFormat());
        if (QTextList *list = block.textList()) {
            // The first block seen from a source list creates a new list in the target from that
            // block, and later blocks of the same source list join it, so list items keep
            // belonging together.
            if (QTextList *target = lists.value(list))
                target->add(cursor.block());
            else
                lists.insert(list, cursor.createList(list->format()));
        }
    }
    cursor.endEditBlock();
}

} // namespace verbo
