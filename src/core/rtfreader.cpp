// The RTF reader: one pass over the bytes with a stack of group states. Skipped
// destinations are stepped over by a scanner that only counts braces, so pictures and
// other binary-heavy groups cost no state; everything that is kept is bounded by limits.
#include "core/rtf.h"
#include "core/rtfcodepages.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cstring>
#include <vector>

namespace verbo {

namespace {

// Indents and spacing beyond this (22 inches) are taken as this.
constexpr int kMaxTwips = 31680;
// Half-points: 1 to 1638 points.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;
// 24 half-points is 12 points: the size of a fresh CharState and of \fs without a parameter.
constexpr int kDefaultHalfPoints = 24;
// A list paragraph's text starts this far after its bullet in the lists we write.
constexpr int kListHangTwips = 360;

// Where a group's text and control words go. A nested group starts with its parent's destination,
// because pushGroup copies the parent group.
enum class Dest : quint8 {
    Text,
    FontTable,
    ColorTable,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Pn,
};

// Compared as a whole: a change ends the current text run (prepareText), and the same state reuses
// the cached character format (charFormat).
struct CharState {
    int font = -1; // font number; -1: the default font
    int halfPoints = kDefaultHalfPoints;
    int fg = 0; // colour table index; 0: automatic
    int bg = 0; // 0: none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    quint8 vertical = 0; // 0 normal, 1 superscript, 2 subscript
    bool operator==(const CharState &) const = default;
};

// Compared with m_blockPara to decide whether a paragraph's formats must be applied again at its
// end.
struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    int ls = 0; // list override number; 0: none
    int ilvl = 0;
    int pnStyle = 0; // QTextListFormat::Style of an old-style \pn paragraph; 0: none
    bool operator==(const ParaState &) const = default;
};

// Pushed as a copy of the enclosing group at '{' and popped at '}', so any formatting set inside a
// group ends with it.
struct Group {
    CharState chr;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1; // characters of fallback after \uN
};

struct Font {
    QString name;
    int codePage = 0; // 0: the document's
};

struct ListLevel {
    // A level without \levelnfc takes the default branch of styleFromNfc, which picks a bullet
    // shape from its text.
    int nfc = 23;
    QString text;
};

// A list from \listtable, keyed by id. It holds at most nine levels (see enterDestination).
struct ListDef {
    int id = 0;
    std::vector<ListLevel> levels;
};

// Maps a level's \levelnfc to a Qt list style. Example: nfc 4 gives ListLowerAlpha; a bullet level
// whose text is "\x01o" gives ListCircle.
QTextListFormat::Style styleFromNfc(int nfc, const QString &levelText)
{
    switch (nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 255: // no number
        return QTextListFormat::ListStyleUndefined;
    default: {
        // bullets: the level text's character tells the shape
        const QString t = levelText.mid(1);
        if (t.contains(QLatin1Char('o')) || t.contains(QChar(0x25E6)) || t.contains(QChar(0x25CB)))
            return QTextListFormat::ListCircle;
        if (t.contains(QChar(0x00A7)) || t.contains(QChar(0x25AA)) || t.contains(QChar(0x25A0)) ||
            t.contains(QChar(0xF0A7)))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    }
    }
}

// Reads one RTF byte array into a document, once. The object holds a pointer into the caller's
// bytes, so it must not outlive them.
class Reader {
public:
    Reader(const QByteArray &in, QTextDocument *doc, const RtfReadLimits &limits)
        : m_in(reinterpret_cast<const uchar *>(in.constData())), m_size(in.size()), m_doc(doc), m_limits(limits),
          m_cursor(doc)
    {
    }

    // Every insertion goes into one edit block. After parsing, flushRun writes any text still held
    // and finishLastParagraph gives the last paragraph the formats in force at the end. Complete
    // is reported only when nothing called stop.
    RtfReadResult run()
    {
        RtfReadResult result;
        m_cursor.beginEditBlock();
        parse();
        flushRun();
        finishLastParagraph();
        m_cursor.endEditBlock();
        if (m_problem.isEmpty()) {
            result.status = RtfReadResult::Complete;
        } else {
            result.status = RtfReadResult::Stopped;
            result.problem = m_problem;
        }
        return result;
    }

private:
    // ---- the bytes ---------------------------------------------------------------------

    void parse()
    {
        // up to the first brace: "{\rtf" was checked by the caller
        while (m_pos < m_size && m_in[m_pos] != '{')
            ++m_pos;
        // The first brace opens the document's own group. Without one the loop never runs, and the
        // document stays empty.
        if (m_pos < m_size) {
            ++m_pos;
            pushGroup();
        }
        // The loop ends when the document's group closes, so any bytes after its closing brace are
        // ignored.
        while (m_pos < m_size && !m_stopped && !m_groups.empty()) {
            const uchar c = m_in[m_pos++];
            switch (c) {
            case '{':
                // Returns false only at the depth limit, where stop has already been called.
                if (!pushGroup())
                    return;
                break;
            case '}':
                popGroup(); // the document's closing brace ends the loop
                break;
            case '\\':
                controlSequence();
                break;
            // Line ends in the data carry no meaning in RTF: only \par, \<CR> or \<LF> end a
            // paragraph.
            case '\r':
            case '\n':
                break;
            case 0:
                break;
            case '\t':
                if (!consumeFallback())
                    addChar(QLatin1Char('\t'));
                break;
            default:
                if (!consumeFallback())
                    addByte(c);
                break;
            }
        }
        // Running out of bytes with a group still open is reported, but the text read so far is
        // kept.
        if (!m_stopped && !m_groups.empty())
            stop(QStringLiteral("the data ends inside a group"));
    }

    // Only the first reason is kept. m_stopped ends the parse loop, and it stops endParagraph from
    // starting another paragraph.
    void stop(const QString &why)
    {
        if (m_problem.isEmpty())
            m_problem = why;
        m_stopped = true;
    }

    // Pending multi-byte text is decoded before the group changes, while its code page and target
    // still hold. At maxDepth 200 the 201st nested group fails.
    bool pushGroup()
    {
        m_skip = 0; // a group ends the fallback of \uN
        flushBytes();
        if (int(m_groups.size()) >= m_limits.maxDepth) {
            stop(QStringLiteral("groups nested deeper than %1").arg(m_limits.maxDepth));
            return false;
        }
        // The outermost group starts from defaults; every other group inherits its parent's state.
        m_groups.push_back(m_groups.empty() ? Group() : m_groups.back());
        m_ignorable = false;
        // The next control word may name the new group's destination (see controlWord).
        m_groupStart = true;
        return true;
    }

    // Restores the enclosing group's state, and completes a table entry when the group that held
    // it closes.
    void popGroup()
    {
        m_skip = 0;
        flushBytes();
        if (m_groups.empty())
            return;
        if (m_groups.size() == 1)
            flushRun(); // the document's own group closes: its text goes first
        const Group closing = m_groups.back();
        m_groups.pop_back();
        if (m_groups.empty())
            m_lastPara = closing.para;
        m_groupStart = false;
        const Dest outer = m_groups.empty() ? Dest::Text : m_groups.back().dest;
        // Nested groups inherit their parent's destination, so an entry is completed only when the
        // outermost group of that kind closes. Example: in {\fonttbl{\f0 A;}} the inner group
        // closes inside the table, and finishFont runs when the table itself closes. That call
        // picks up a last font without ';'.
        switch (closing.dest) {
        case Dest::FontTable:
            if (outer != Dest::FontTable)
                finishFont();
            break;
        case Dest::List:
            if (outer != Dest::List)
                finishList();
            break;
        case Dest::ListOverride:
            if (outer != Dest::ListOverride)
                finishOverride();
            break;
        case Dest::Pn:
            // A \pn group hands its numbering style to the paragraph state of the group that
            // contains it.
            if (outer != Dest::Pn && !m_groups.empty() && m_pnStyle != 0)
                m_groups.back().para.pnStyle = m_pnStyle;
            break;
        default:
            break;
        }
    }

    // Steps over the rest of the current group (its closing brace included) without
    // looking inside: braces are counted, escapes and \bin data stepped over.
    void skipGroup()
    {
        // Depth 1 is the group already entered. At its closing brace popGroup pops the state that
        // pushGroup created for it.
        int depth = 1;
        while (m_pos < m_size) {
            const uchar c = m_in[m_pos++];
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (--depth == 0) {
                    popGroup();
                    return;
                }
            } else if (c == '\\' && m_pos < m_size) {
                if (isLetter(m_in[m_pos])) {
                    const qsizetype start = m_pos;
                    while (m_pos < m_size && isLetter(m_in[m_pos]))
                        ++m_pos;
                    const bool bin = m_pos - start == 3 && std::memcmp(m_in + start, "bin", 3) == 0;
                    bool has = false;
                    const qint64 n = readParameter(&has);
                    // \bin data is stepped over by its length, so braces inside binary bytes are
                    // not counted.
                    if (bin && has && !skipBinary(n))
                        return;
                } else {
                    // Skipping the character after a backslash keeps \{ and \} from being counted
                    // as braces.
                    ++m_pos; // \{ \} \\ and the other symbols
                }
            }
        }
        stop(QStringLiteral("the data ends inside a skipped group"));
    }

    // Returns false after stopping when the length runs past the data. readParameter has already
    // clamped n to the int range.
    bool skipBinary(qint64 n)
    {
        if (n <= 0)
            return true;
        if (n > m_size - m_pos) {
            stop(QStringLiteral("\\bin data runs past the end"));
            m_pos = m_size;
            return false;
        }
        m_pos += qsizetype(n);
        return true;
    }

    static bool isLetter(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // The numeric parameter after a control word, and its delimiting space.
    qint64 readParameter(bool *has)
    {
        bool negative = false;
        // A '-' counts as a sign only when a digit follows it; otherwise the word has no
        // parameter.
        if (m_pos < m_size && m_in[m_pos] == '-' && m_pos + 1 < m_size && m_in[m_pos + 1] >= '0' &&
            m_in[m_pos + 1] <= '9') {
            negative = true;
            ++m_pos;
        }
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_size && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
            // Digits past the twelfth are consumed but ignored, so the value cannot overflow
            // before the clamp. Example: \fs99999999999999 keeps 999999999999 and clamps it to
            // INT_MAX, and the \fs handler then clamps that to 3276.
            if (digits < 12)
                value = value * 10 + (m_in[m_pos] - '0');
            ++digits;
            ++m_pos;
        }
        *has = digits > 0;
        // One space after the word belongs to the word, not to the text.
        if (m_pos < m_size && m_in[m_pos] == ' ')
            ++m_pos;
        value = negative ? -value : value;
        return std::clamp<qint64>(value, INT_MIN, INT_MAX);
    }

    // After \uN: true while the fallback characters are being dropped.
    bool consumeFallback()
    {
        if (m_skip <= 0)
            return false;
        --m_skip;
        return true;
    }

    void controlSequence()
    {
        // A backslash as the last byte of the data is ignored.
        if (m_pos >= m_size)
            return;
        const uchar c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size && isLetter(m_in[m_pos]))
            ++m_pos;
        // Words longer than 32 letters are compared by their first 32 letters; the position still
        // moves past every letter.
        const qsizetype length = std::min<qsizetype>(m_pos - start, 32);
        char word[33];
        std::memcpy(word, m_in + start, size_t(length));
        word[length] = 0;
        bool has = false;
        const qint64 param = readParameter(&has);
        // Taken before m_groupStart is cleared: only the first control word of a group can name a
        // destination.
        const bool first = m_groupStart;
        m_groupStart = false;
        // \bin is handled before the fallback count, so its binary bytes are never taken as
        // fallback characters.
        if (std::strcmp(word, "bin") == 0) {
            // binary data belongs to no destination we show
            if (has)
                skipBinary(param);
            return;
        }
        if (consumeFallback())
            return;
        controlWord(word, int(param), has, first);
    }

    void controlSymbol(uchar c)
    {
        m_groupStart = false;
        switch (c) {
        case '\'': {
            int value = -1;
            // Both characters must be hex digits. Each one is checked on its own because the sum
            // alone can pass: 'f' followed by a non-digit gives 15*16-1 = 239. On bad digits the
            // \' is dropped and the characters read as text.
            if (m_pos + 1 < m_size)
                value = hexValue(m_in[m_pos]) * 16 + hexValue(m_in[m_pos + 1]);
            if (value >= 0 && hexValue(m_in[m_pos]) >= 0 && hexValue(m_in[m_pos + 1]) >= 0) {
                m_pos += 2;
                if (!consumeFallback())
                    addByte(uchar(value));
            }
            return;
        }
        case '*':
            // \* marks the next control word as a destination that may be skipped when it is
            // unknown; it is not a fallback character.
            m_ignorable = true;
            return;
        default:
            break;
        }
        if (consumeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes go in as literal text bytes.
            addByte(c);
            break;
        case '~':
            addChar(QChar(0x00A0));
            break;
        case '-':
            addChar(QChar(0x00AD));
            break;
        case '_':
            addChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            if (dest() == Dest::Text)
                endParagraph();
            break;
        case '\t':
            addChar(QLatin1Char('\t'));
            break;
        default:
            break; // \: \| and the rest
        }
    }

    static int hexValue(uchar c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // ---- control words -------------------------------------------------------------------

    Group &group() { return m_groups.back(); }
    Dest dest() const { return m_groups.empty() ? Dest::Text : m_groups.back().dest; }

    // Pending bytes are decoded into the old destination's target before the destination changes.
    void setDest(Dest d)
    {
        flushBytes();
        group().dest = d;
    }

    // Sends a control word to the handler of the current destination, after checking whether it
    // opens a new destination.
    void controlWord(const char *w, int n, bool has, bool first)
    {
        if (m_groups.empty())
            return;
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        if (!(w[0] == 'u' && w[1] == 0))
            flushBytes();
        // destinations: a word at the start of a group (or after \*) names what the
        // group holds; the document's own group is never skipped
        if ((first || ignorable) && m_groups.size() > 1) {
            // The first word of a group can only switch the destination or skip the group. When it
            // does neither, it falls through to the handlers below as an ordinary word.
            if (enterDestination(w, ignorable))
                return;
            if (skippedDestination(w)) {
                skipGroup();
                return;
            }
        }
        switch (dest()) {
        case Dest::Text:
            textWord(w, n, has);
            break;
        case Dest::FontTable:
            fontWord(w, n);
            break;
        case Dest::ColorTable:
            colorWord(w, n);
            break;
        case Dest::ListTable:
        case Dest::List:
        case Dest::ListLevel:
        case Dest::LevelText:
            listWord(w, n);
            break;
        case Dest::ListOverrideTable:
        case Dest::ListOverride:
            overrideWord(w, n);
            break;
        case Dest::Pn:
            pnWord(w);
            break;
        }
    }

    // A destination word at the start of a group (or after \*): true when handled.
    bool enterDestination(const char *w, bool ignorable)
    {
        // The table words switch destination wherever they appear at a group start. The list words
        // switch only inside their parent destination, and otherwise fall through as ordinary
        // words.
        auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
        if (is("fonttbl")) {
            setDest(Dest::FontTable);
            // INT_MIN means no font entry is open, so text before the first \f is dropped
            // (textTarget).
            m_fontNumber = INT_MIN;
            return true;
        }
        if (is("colortbl")) {
            setDest(Dest::ColorTable);
            m_colorPending = {};
            return true;
        }
        if (is("listtable")) {
            setDest(Dest::ListTable);
            return true;
        }
        if (is("listoverridetable")) {
            setDest(Dest::ListOverrideTable);
            return true;
        }
        if (is("list") && dest() == Dest::ListTable) {
            setDest(Dest::List);
            m_list = ListDef();
            return true;
        }
        if (is("listlevel") && dest() == Dest::List) {
            setDest(Dest::ListLevel);
            // Levels past the ninth add nothing, so their words change the ninth level.
            if (m_list.levels.size() < 9)
                m_list.levels.push_back(ListLevel());
            return true;
        }
        if (is("leveltext") && dest() == Dest::ListLevel) {
            setDest(Dest::LevelText);
            if (!m_list.levels.empty())
                m_list.levels.back().text.clear();
            return true;
        }
        if (is("listoverride") && dest() == Dest::ListOverrideTable) {
            setDest(Dest::ListOverride);
            m_overrideList = 0;
            m_overrideNumber = 0;
            return true;
        }
        if (is("pn") && dest() == Dest::Text) {
            setDest(Dest::Pn);
            m_pnStyle = 0;
            return true;
        }
        // The destination stays as it is, so a field's result reads as ordinary text while its
        // instruction (fldinst) is skipped.
        if (is("fldrslt"))
            return true; // the visible text of a field
        if (ignorable) {
            skipGroup(); // a destination we do not know
            return true;
        }
        return false;
    }

    static bool skippedDestination(const char *w)
    {
        // These groups are skipped with or without \*, but only when the word starts the group.
        static const char *const kSkipped[] = {
            "annotation",   "atnauthor",  "atnid",         "author",    "bkmkend",     "bkmkstart",
            "buptim",       "comment",    "creatim",       "datafield", "do",          "doccomm",
            "docvar",       "falt",       "fldinst",       "footer",    "footerf",     "footerl",
            "footerr",      "footnote",   "ftncn",         "ftnsep",    "ftnsepc",     "header",
            "headerf",      "headerl",    "headerr",       "info",      "keywords",    "levelnumbers",
            "listname",     "listtext",   "nonshppict",    "object",    "operator",    "panose",
            "pict",         "pntext",     "pntxta",        "pntxtb",    "printim",     "private",
            "result",       "revtbl",     "revtim",        "rxe",       "shp",         "shpinst",
            "shppict",      "stylesheet", "subject",       "tc",        "template",    "title",
            "txe",          "xe",         "xmlnstbl",      "rsidtbl",   "themedata",   "colorschememapping",
            "latentstyles", "datastore",  "generator",     "filetbl",   "listpicture", "userprops",
            "mmathPr",      "pgdsctbl",   "wgrffmtfilter", "fchars",    "lchars"};
        for (const char *s : kSkipped)
            if (std::strcmp(w, s) == 0)
                return true;
        return false;
    }

    void textWord(const char *w, int n, bool has)
    {
        CharState &c = group().chr;
        ParaState &p = group().para;
        // A toggle is on without a parameter and off only with 0: \b and \b2 turn bold on, \b0
        // turns it off.
        const bool on = !has || n != 0;
        switch (w[0]) {
        case 'a':
            if (!std::strcmp(w, "ansicpg"))
                m_codePage = n;
            else if (!std::strcmp(w, "ansi"))
                m_codePage = 1252;
            return;
        case 'b':
            if (!std::strcmp(w, "b"))
                c.bold = on;
            else if (!std::strcmp(w, "bullet"))
                addChar(QChar(0x2022));
            return;
        case 'c':
            if (!std::strcmp(w, "cf"))
                c.fg = std::max(0, n);
            else if (!std::strcmp(w, "cb") || !std::strcmp(w, "chcbpat"))
                c.bg = std::max(0, n);
            else if (!std::strcmp(w, "cell"))
                addChar(QLatin1Char('\t'));
            return;
        case 'd':
            if (!std::strcmp(w, "deff"))
                m_defaultFont = n;
            return;
        case 'e':
            if (!std::strcmp(w, "emdash"))
                addChar(QChar(0x2014));
            else if (!std::strcmp(w, "endash"))
                addChar(QChar(0x2013));
            else if (!std::strcmp(w, "emspace"))
                addChar(QChar(0x2003));
            else if (!std::strcmp(w, "enspace"))
                addChar(QChar(0x2002));
            return;
        case 'f':
            if (!std::strcmp(w, "f"))
                c.font = n;
            else if (!std::strcmp(w, "fs"))
                c.halfPoints = std::clamp(has ? n : kDefaultHalfPoints, kMinHalfPoints, kMaxHalfPoints);
            else if (!std::strcmp(w, "fi"))
                p.fi = std::clamp(n, -kMaxTwips, kMaxTwips);
            return;
        case 'h':
            if (!std::strcmp(w, "highlight"))
                c.bg = std::max(0, n);
            return;
        case 'i':
            if (!std::strcmp(w, "i"))
                c.italic = on;
            else if (!std::strcmp(w, "ilvl"))
                p.ilvl = std::clamp(n, 0, 8);
            return;
        case 'l':
            if (!std::strcmp(w, "line"))
                addChar(QChar(QChar::LineSeparator));
            else if (!std::strcmp(w, "li"))
                p.li = std::clamp(n, -kMaxTwips, kMaxTwips);
            else if (!std::strcmp(w, "ls"))
                p.ls = std::max(0, n);
            else if (!std::strcmp(w, "lquote"))
                addChar(QChar(0x2018));
            else if (!std::strcmp(w, "ldblquote"))
                addChar(QChar(0x201C));
            else if (!std::strcmp(w, "ltrmark"))
                addChar(QChar(0x200E));
            return;
        case 'm':
            if (!std::strcmp(w, "mac"))
                m_codePage = 10000;
            return;
        case 'n':
            if (!std::strcmp(w, "nosupersub"))
                c.vertical = 0;
            return;
        case 'p':
            if (!std::strcmp(w, "par"))
                endParagraph();
            else if (!std::strcmp(w, "pard"))
                p = ParaState();
            else if (!std::strcmp(w, "plain"))
                c = CharState();
            else if (!std::strcmp(w, "page"))
                endParagraph();
            else if (!std::strcmp(w, "pc"))
                m_codePage = 437;
            else if (!std::strcmp(w, "pca"))
                m_codePage = 850;
            return;
        case 'q':
            if (!std::strcmp(w, "ql"))
                p.align = 0;
            else if (!std::strcmp(w, "qc"))
                p.align = 1;
            else if (!std::strcmp(w, "qr"))
                p.align = 2;
            else if (!std::strcmp(w, "qj"))
                p.align = 3;
            return;
        case 'r':
            if (!std::strcmp(w, "ri"))
                p.ri = std::clamp(n, -kMaxTwips, kMaxTwips);
            else if (!std::strcmp(w, "rquote"))
                addChar(QChar(0x2019));
            else if (!std::strcmp(w, "rdblquote"))
                addChar(QChar(0x201D));
            else if (!std::strcmp(w, "row"))
                endParagraph();
            else if (!std::strcmp(w, "rtlmark"))
                addChar(QChar(0x200F));
            return;
        case 's':
            if (!std::strcmp(w, "strike"))
                c.strike = on;
            else if (!std::strcmp(w, "striked"))
                c.strike = on;
            else if (!std::strcmp(w, "super"))
                c.vertical = 1;
            else if (!std::strcmp(w, "sub"))
                c.vertical = 2;
            else if (!std::strcmp(w, "sb"))
                p.sb = std::clamp(n, 0, kMaxTwips);
            else if (!std::strcmp(w, "sa"))
                p.sa = std::clamp(n, 0, kMaxTwips);
            else if (!std::strcmp(w, "sect"))
                endParagraph();
            return;
        case 't':
            if (!std::strcmp(w, "tab"))
                addChar(QLatin1Char('\t'));
            return;
        case 'u':
            if (!std::strcmp(w, "u")) {
                addChar(QChar(char16_t(n & 0xFFFF)));
                m_skip = group().uc;
            } else if (!std::strcmp(w, "uc")) {
                group().uc = std::clamp(n, 0, 16);
            } else if (!std::strcmp(w, "ul") || !std::strcmp(w, "uld") || !std::strcmp(w, "uldb") ||
                       !std::strcmp(w, "uldash") || !std::strcmp(w, "uldashd") || !std::strcmp(w, "uldashdd") ||
                       !std::strcmp(w, "ulth") || !std::strcmp(w, "ulw") || !std::strcmp(w, "ulwave")) {
                c.underline = on;
            } else if (!std::strcmp(w, "ulnone")) {
                c.underline = false;
            }
            return;
        case 'v':
            if (!std::strcmp(w, "v"))
                c.hidden = on;
            return;
        default:
            return;
        }
    }

    void fontWord(const char *w, int n)
    {
        // \f starts a new font entry and completes the previous one, in case it had no ';'.
        if (!std::strcmp(w, "f")) {
            finishFont();
            m_fontNumber = n;
            m_fontName.clear();
            m_fontCodePage = 0;
        } else if (!std::strcmp(w, "fcharset")) {
            m_fontCodePage = codePageOfCharset(n);
        } else if (!std::strcmp(w, "cpg")) {
            // \cpg sets the page directly and overrides \fcharset when it comes later.
            m_fontCodePage = n;
        } else if (!std::strcmp(w, "u")) {
            addChar(QChar(char16_t(n & 0xFFFF)));
            m_skip = group().uc;
        }
    }

    void finishFont()
    {
        flushBytes();
        // Nothing happens when no entry is open, for example after a ';' has already completed it.
        if (m_fontNumber == INT_MIN)
            return;
        QString name = m_fontName.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        // New font numbers are taken only while the table is under the limit, but a known number
        // can still be redefined.
        if (m_fonts.size() < m_limits.maxTableEntries || m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, Font{name.trimmed(), m_fontCodePage});
        // The cached character format may name the font as it was before this entry.
        m_formatValid = false;
        m_fontNumber = INT_MIN;
        m_fontName.clear();
    }

    void colorWord(const char *w, int n)
    {
        // Components are clamped to 0..255. Example: \red300 gives 255.
        const int v = std::clamp(n, 0, 255);
        if (!std::strcmp(w, "red")) {
            m_colorPending.r = v;
            m_colorPending.set = true;
        } else if (!std::strcmp(w, "green")) {
            m_colorPending.g = v;
            m_colorPending.set = true;
        } else if (!std::strcmp(w, "blue")) {
            m_colorPending.b = v;
            m_colorPending.set = true;
        }
    }

    void listWord(const char *w, int n)
    {
        if (!std::strcmp(w, "listid")) {
            if (dest() == Dest::List)
                m_list.id = n;
        } else if (!std::strcmp(w, "levelnfc") || !std::strcmp(w, "levelnfcn")) {
            if (dest() == Dest::ListLevel && !m_list.levels.empty())
                m_list.levels.back().nfc = n;
        } else if (!std::strcmp(w, "u") && dest() == Dest::LevelText) {
            addChar(QChar(char16_t(n & 0xFFFF)));
            m_skip = group().uc;
        }
    }

    void finishList()
    {
        // Entries are keyed by \listid, and a later list with the same id replaces the earlier
        // one.
        if (m_lists.size() < m_limits.maxTableEntries || m_lists.contains(m_list.id))
            m_lists.insert(m_list.id, m_list);
        m_list = ListDef();
    }

    void overrideWord(const char *w, int n)
    {
        if (dest() != Dest::ListOverride)
            return;
        if (!std::strcmp(w, "listid"))
            m_overrideList = n;
        else if (!std::strcmp(w, "ls"))
            m_overrideNumber = n;
    }

    void finishOverride()
    {
        // Maps an \ls number to the \listid it uses. listStyle resolves paragraphs through this
        // map.
        if (m_overrides.size() < m_limits.maxTableEntries || m_overrides.contains(m_overrideNumber))
            m_overrides.insert(m_overrideNumber, m_overrideList);
    }

    void pnWord(const char *w)
    {
        if (!std::strcmp(w, "pnlvlblt"))
            m_pnStyle = QTextListFormat::ListDisc;
        else if (!std::strcmp(w, "pnlvlbody") && m_pnStyle == 0)
            m_pnStyle = QTextListFormat::ListDecimal;
        else if (!std::strcmp(w, "pndec"))
            m_pnStyle = QTextListFormat::ListDecimal;
        else if (!std::strcmp(w, "pnucltr"))
            m_pnStyle = QTextListFormat::ListUpperAlpha;
        else if (!std::strcmp(w, "pnlcltr"))
            m_pnStyle = QTextListFormat::ListLowerAlpha;
        else if (!std::strcmp(w, "pnucrm"))
            m_pnStyle = QTextListFormat::ListUpperRoman;
        else if (!std::strcmp(w, "pnlcrm"))
            m_pnStyle = QTextListFormat::ListLowerRoman;
    }

    // ---- text ----------------------------------------------------------------------------

    // The code page of the text's bytes: the current font's, else the document's.
    int currentCodePage()
    {
        // While a font's name is being read, that font's own page decodes it.
        if (dest() == Dest::FontTable && m_fontCodePage > 0)
            return m_fontCodePage;
        if (dest() == Dest::Text) {
            // Text in the default font (-1) uses the font named by \deff. A font with page 0 falls
            // through to the document's page.
            const int number = group().chr.font >= 0 ? group().chr.font : m_defaultFont;
            const auto found = m_fonts.constFind(number);
            if (found != m_fonts.constEnd() && found->codePage > 0)
                return found->codePage;
        }
        return m_codePage;
    }

    // Where the text of the current destination goes; null when it is dropped.
    QString *textTarget()
    {
        if (m_groups.empty())
            return nullptr;
        switch (dest()) {
        case Dest::Text:
            // Hidden text (\v) is dropped.
            return group().chr.hidden ? nullptr : &m_run;
        case Dest::FontTable:
            return m_fontNumber == INT_MIN ? nullptr : &m_fontName;
        case Dest::LevelText:
            return m_list.levels.empty() ? nullptr : &m_list.levels.back().text;
        default:
            return nullptr;
        }
    }

    void addByte(uchar b)
    {
        // In the colour table only ';' matters: it completes an entry. Any other text there is
        // dropped.
        if (dest() == Dest::ColorTable) {
            if (b == ';')
                finishColor();
            return;
        }
        if (dest() == Dest::FontTable && b == ';') {
            finishFont();
            return;
        }
        if (dest() == Dest::Text) {
            // Control bytes are dropped, except while a multi-byte character is being collected,
            // since its trailing bytes can fall in that range.
            if ((b < 0x20 || b == 0x7F) && m_bytes.isEmpty())
                return; // control characters
            prepareText();
        }
        QString *target = textTarget();
        if (!target)
            return;
        // ASCII with nothing pending goes straight in. Any other byte goes through the table of
        // the current page, which is cached until the page changes.
        if (m_bytes.isEmpty() && b < 0x80) {
            target->append(QLatin1Char(char(b)));
        } else {
            const int cp = currentCodePage();
            if (cp != m_tableCodePage || !m_table) {
                m_table = &codePageTable(cp);
                m_tableCodePage = cp;
            }
            if (m_table->singleByte && m_bytes.isEmpty()) {
                target->append(QChar(m_table->chars[b]));
            } else {
                // Bytes of a double-byte page are collected and decoded together by flushBytes
                // when the text changes state or destination.
                m_bytesCodePage = cp;
                m_bytes.append(char(b));
            }
        }
        if (dest() == Dest::Text)
            checkLength();
    }

    void addChar(QChar ch)
    {
        if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
            return; // control characters
        if (ch.unicode() == 0xFFFC)
            return; // an object's place: objects are not taken
        // U+2029 (paragraph separator) ends a paragraph in text and is dropped elsewhere.
        if (ch.unicode() == 0x2029) {
            if (dest() == Dest::Text)
                endParagraph();
            return;
        }
        if (dest() == Dest::Text)
            prepareText();
        // Multi-byte text collected before this character is decoded first, so the order of the
        // text is kept.
        flushBytes();
        if (QString *target = textTarget())
            target->append(ch);
        if (dest() == Dest::Text)
            checkLength();
    }

    // Multi-byte text collected for a double-byte code page, decoded at its end.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        QString *target = textTarget();
        if (target) {
            QString text = decodeMultiByte(m_bytesCodePage, m_bytes);
            // Decoded text gets the same filter as single bytes. If the destination has no target,
            // the bytes are simply discarded.
            text.removeIf(
                [](QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F; });
            target->append(text);
        }
        m_bytes.clear();
    }

    void finishColor()
    {
        // Colours past the limit are not added, so later indexes fall outside the table and
        // charFormat ignores them.
        if (m_colors.size() < size_t(m_limits.maxTableEntries))
            m_colors.push_back(m_colorPending.set ? QColor(m_colorPending.r, m_colorPending.g, m_colorPending.b)
                                                  : QColor());
        m_colorPending = {};
        m_formatValid = false;
    }

    // Text is about to be added in the current state: a run of another state goes first.
    void prepareText()
    {
        // m_run holds the text of one character state. Any change of state first inserts what the
        // run already holds.
        const CharState &now = group().chr;
        if (!(now == m_runState)) {
            flushRun();
            m_runState = now;
        }
    }

    void checkLength()
    {
        // Counts text already inserted, the run and the pending bytes. Going over the limit writes
        // the run, cut to what still fits, and stops reading.
        if (m_chars + m_run.size() + m_bytes.size() > m_limits.maxCharacters) {
            flushRun();
            stop(QStringLiteral("more than %1 characters").arg(m_limits.maxCharacters));
        }
    }

    void flushRun()
    {
        if (dest() == Dest::Text)
            flushBytes();
        if (m_run.isEmpty())
            return;
        // A pending paragraph break takes one character of the budget. Example: maxCharacters 10,
        // 8 inserted and a break pending leaves room for 1, so a run "abc" goes in as "a".
        const qsizetype room = m_limits.maxCharacters - m_chars - (m_pendingBreak ? 1 : 0);
        if (room <= 0) {
            m_run.clear();
            return;
        }
        if (m_run.size() > room)
            m_run.truncate(room);
        // When the paragraph limit is reached, no paragraph is opened and the run is dropped.
        if (!ensureBlock(m_runState)) {
            m_run.clear();
            return;
        }
        m_cursor.insertText(m_run, charFormat(m_runState));
        m_chars += m_run.size();
        m_run.clear();
    }

    // ---- formats -------------------------------------------------------------------------

    QTextCharFormat charFormat(const CharState &s)
    {
        // The cache holds only while the font and colour tables are unchanged; finishFont and
        // finishColor clear m_formatValid.
        if (m_formatValid && s == m_formatState)
            return m_format;
        QTextCharFormat f;
        const int number = s.font >= 0 ? s.font : m_defaultFont;
        const auto found = m_fonts.constFind(number);
        if (found != m_fonts.constEnd() && !found->name.isEmpty())
            f.setFontFamilies(QStringList{found->name});
        // \fs counts half-points: 24 gives 12 points.
        f.setFontPointSize(s.halfPoints / 2.0);
        if (s.bold)
            f.setFontWeight(QFont::Bold);
        if (s.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setFontUnderline(true);
        if (s.strike)
            f.setFontStrikeOut(true);
        if (s.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (s.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // Index 0 means automatic, and an index outside the table is ignored.
        if (s.fg > 0 && size_t(s.fg) < m_colors.size() && m_colors[size_t(s.fg)].isValid())
            f.setForeground(m_colors[size_t(s.fg)]);
        if (s.bg > 0 && size_t(s.bg) < m_colors.size() && m_colors[size_t(s.bg)].isValid())
            f.setBackground(m_colors[size_t(s.bg)]);
        m_format = f;
        m_formatState = s;
        m_formatValid = true;
        return f;
    }

    QTextListFormat::Style listStyle(const ParaState &p) const
    {
        // \ls is resolved through the override table to a \listid and then to that list. Example:
        // ilvl 5 in a list with three levels uses the third level. An \ls that cannot be resolved
        // still makes a bullet list.
        if (p.ls > 0) {
            const auto over = m_overrides.constFind(p.ls);
            if (over != m_overrides.constEnd()) {
                const auto list = m_lists.constFind(*over);
                if (list != m_lists.constEnd() && !list->levels.empty()) {
                    const ListLevel &level = list->levels[size_t(std::min<int>(p.ilvl, int(list->levels.size()) - 1))];
                    return styleFromNfc(level.nfc, level.text);
                }
            }
            return QTextListFormat::ListDisc;
        }
        // Without \ls the paragraph's \pn style decides; 0 gives ListStyleUndefined, meaning no
        // list.
        return QTextListFormat::Style(p.pnStyle);
    }

    QTextBlockFormat blockFormat(const ParaState &p) const
    {
        QTextBlockFormat f;
        switch (p.align) {
        case 1:
            f.setAlignment(Qt::AlignHCenter);
            break;
        case 2:
            f.setAlignment(Qt::AlignRight);
            break;
        case 3:
            f.setAlignment(Qt::AlignJustify);
            break;
        default:
            break;
        }
        // Twips become pixels at 15 per pixel.
        double left = p.li / kTwipsPerPixel;
        double first = p.fi / kTwipsPerPixel;
        if (listStyle(p) != QTextListFormat::ListStyleUndefined) {
            // our lists put the text one indent step after the bullet
            left -= (p.ilvl + 1) * m_doc->indentWidth();
            first = (p.fi + kListHangTwips) / kTwipsPerPixel;
        }
        left = std::max(0.0, left);
        // The first line never starts left of the page edge.
        first = std::max(-left, first);
        // Zero values are left unset, so blocks without indents carry no margin properties.
        if (left != 0)
            f.setLeftMargin(left);
        if (first != 0)
            f.setTextIndent(first);
        if (p.ri > 0)
            f.setRightMargin(p.ri / kTwipsPerPixel);
        if (p.sb > 0)
            f.setTopMargin(p.sb / kTwipsPerPixel);
        if (p.sa > 0)
            f.setBottomMargin(p.sa / kTwipsPerPixel);
        return f;
    }

    // Puts the cursor's block, which is in no list yet, into the list its paragraph asks for.
    void applyList(const ParaState &p)
    {
        const QTextListFormat::Style style = listStyle(p);
        if (style == QTextListFormat::ListStyleUndefined)
            return;
        // Paragraphs with the same \ls and level join one QTextList, so numbering continues across
        // the paragraphs between them. Old-style \pn paragraphs are keyed by their style instead.
        // The level fits in the low 4 bits because ilvl is at most 8.
        const qint64 key = (qint64(p.ls > 0 ? p.ls : -100 + int(style)) << 4) | p.ilvl;
        QTextList *list = m_textLists.value(key);
        if (list) {
            list->add(m_cursor.block());
        } else {
            QTextListFormat f;
            f.setStyle(style);
            f.setIndent(p.ilvl + 1);
            m_textLists.insert(key, m_cursor.createList(f));
        }
    }

    // The current paragraph gets its formats before its first text; false when there is no
    // room for another paragraph.
    bool ensureBlock(const CharState &chr)
    {
        // After the document's group has closed, the paragraph state saved at that moment is used.
        const ParaState &p = m_groups.empty() ? m_lastPara : group().para;
        // Paragraphs are inserted only when their first text or their \par arrives, so a \par at
        // the very end opens no empty paragraph. The break itself counts as a character.
        if (m_pendingBreak) {
            if (m_chars + 1 > m_limits.maxCharacters) {
                stop(QStringLiteral("more than %1 characters").arg(m_limits.maxCharacters));
                return false;
            }
            if (m_paragraphs + 1 > m_limits.maxParagraphs) {
                stop(QStringLiteral("more than %1 paragraphs").arg(m_limits.maxParagraphs));
                return false;
            }
            m_cursor.insertBlock(blockFormat(p), charFormat(chr));
            ++m_chars;
            ++m_paragraphs;
            m_blockChar = chr;
            applyList(p);
            m_pendingBreak = false;
            m_blockStarted = true;
            m_blockPara = p;
        } else if (!m_blockStarted) {
            m_cursor.setBlockFormat(blockFormat(p));
            m_cursor.setBlockCharFormat(charFormat(chr));
            applyList(p);
            m_blockStarted = true;
            m_blockPara = p;
            m_blockChar = chr;
        }
        return true;
    }

    // Paragraph properties that changed after the paragraph's first text (they hold for
    // the whole paragraph). A list taken away is left alone: it could delete the list.
    void reapplyParagraph(const ParaState &p)
    {
        if (p == m_blockPara)
            return;
        QTextBlockFormat f = blockFormat(p);
        // mergeBlockFormat keeps any property that f does not set, so alignment and margins get
        // explicit defaults. That resets properties that were taken away after the first text.
        if (!f.hasProperty(QTextFormat::BlockAlignment))
            f.setAlignment(Qt::AlignLeft);
        for (int property :
             {int(QTextFormat::BlockLeftMargin), int(QTextFormat::TextIndent), int(QTextFormat::BlockRightMargin),
              int(QTextFormat::BlockTopMargin), int(QTextFormat::BlockBottomMargin)})
            if (!f.hasProperty(property))
                f.setProperty(property, 0.0);
        const bool listed = m_cursor.currentList() != nullptr;
        m_cursor.mergeBlockFormat(f);
        if (!listed)
            applyList(p);
        m_blockPara = p;
    }

    // \par: the paragraph takes the formats in force at its end.
    void endParagraph()
    {
        // The text goes in before the paragraph's formats are settled.
        flushRun();
        if (m_stopped)
            return;
        const CharState chr = group().chr;
        const ParaState para = group().para;
        // True when the paragraph got its formats from its first text. Those formats are replaced
        // now by the state at \par, since RTF paragraph properties apply to the whole paragraph.
        const bool wasStarted = m_blockStarted && !m_pendingBreak;
        // An empty paragraph is created here too, so \par\par gives an empty line.
        if (!ensureBlock(chr))
            return;
        if (wasStarted)
            reapplyParagraph(para);
        // The paragraph mark takes the character state in force at \par.
        if (!(chr == m_blockChar))
            m_cursor.setBlockCharFormat(charFormat(chr));
        m_pendingBreak = true;
        m_blockStarted = false;
    }

    // A last paragraph without \par keeps the formats in force at the end; a \par at the
    // very end closes the last paragraph and opens none.
    void finishLastParagraph()
    {
        if (m_blockStarted && !m_pendingBreak)
            reapplyParagraph(m_groups.empty() ? m_lastPara : m_groups.back().para);
    }

    const uchar *m_in;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextDocument *m_doc;
    RtfReadLimits m_limits;
    QTextCursor m_cursor;
    std::vector<Group> m_groups;
    bool m_stopped = false;
    QString m_problem;
    bool m_ignorable = false;
    bool m_groupStart = false;
    int m_skip = 0;
    // The document's page until \ansicpg, \mac, \pc or \pca changes it.
    int m_codePage = 1252;
    int m_defaultFont = 0;

    QHash<int, Font> m_fonts;
    // The font entry being read, or INT_MIN when none is open.
    int m_fontNumber = INT_MIN;
    QString m_fontName;
    int m_fontCodePage = 0;

    std::vector<QColor> m_colors;
    struct {
        int r = 0, g = 0, b = 0;
        bool set = false;
    } m_colorPending;

    QHash<int, ListDef> m_lists;
    ListDef m_list;
    QHash<int, int> m_overrides;
    int m_overrideList = 0;
    int m_overrideNumber = 0;
    int m_pnStyle = 0;
    // Lists created so far, under applyList's key. The pointers belong to the document.
    QHash<qint64, QTextList *> m_textLists;

    QString m_run;
    CharState m_runState;
    QByteArray m_bytes;
    int m_bytesCodePage = 1252;
    const CodePageTable *m_table = nullptr;
    int m_tableCodePage = 0;
    qsizetype m_chars = 0;
    // The document's initial block counts as a paragraph.
    qsizetype m_paragraphs = 1;
    CharState m_blockChar; // the state of the current paragraph's mark
    bool m_pendingBreak = false;
    bool m_blockStarted = false;
    ParaState m_blockPara; // the state the current paragraph was formatted with
    ParaState m_lastPara; // the outermost group's, once it has closed

    QTextCharFormat m_format;
    CharState m_formatState;
    bool m_formatValid = false;
};

} // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    // Only spaces, tabs and line ends may come before the signature, and its case must match.
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

RtfReadResult readRtf(const QByteArray &bytes, QTextDocument *document, const RtfReadLimits &limits)
{
    // The undo setting is restored on every path, and the document is marked unmodified after
    // loading.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    RtfReadResult result;
    if (bytes.isEmpty()) {
        result.status = RtfReadResult::Empty;
    } else if (!looksLikeRtf(bytes)) {
        // Bytes that are not RTF are taken as strict UTF-8 first. Any decoding error makes the
        // whole text Windows-1252 instead.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = decodeMultiByte(1252, bytes);
        // Windows and old Mac line ends both become '\n', which insertText turns into paragraph
        // breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // the same characters as in RTF text: no control characters, no objects
        text.removeIf([](QChar c) {
            return (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) || c.unicode() == 0xFFFC ||
                   c.unicode() == 0x7F;
        });
        // Only the character limit applies to plain text.
        if (text.size() > limits.maxCharacters)
            text.truncate(limits.maxCharacters);
        QTextCursor(document).insertText(text);
        result.status = RtfReadResult::PlainText;
    } else {
        result = Reader(bytes, document, limits).run();
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return result;
}

} // namespace verbo
