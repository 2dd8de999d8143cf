// Text rules of glossary fields: trimming, the one-item-per-line fields, change case and
// the percent-encoding of shared messages.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace verbo {

// The longest text a data file reads back (262,144 UTF-16 code units); longer texts must
// never reach the glossary, or the record stream behind them could not be read.
constexpr qsizetype kMaxFieldLength = 262144;

// Splits text into lines (CR LF, LF or CR), trims every line, drops the empty ones and
// joins the rest, each followed by CR LF: "a\n\n b " gives "a\r\nb\r\n".
QString normaliseLines(const QString &text);
// The lines of a one-per-line field (derived forms, sentences), trimmed and non-empty.
QStringList fieldLines(const QString &text);

// Where the sentences show the expression and its derived forms: (start, length) of every
// occurrence of each term, found without regard to case as a plain substring; a match
// starts the next search one character after its own start, so overlaps all count.
// Terms: the trimmed expression, then every trimmed non-empty line of derived.
std::vector<std::pair<qsizetype, qsizetype>> highlightRanges(const QString &sentences, const QString &expression,
                                                             const QString &derived);

// text with the characters that change how a word looks without showing themselves
// (bidirectional overrides and marks, zero-width spaces and joiners, the soft hyphen, the
// byte order mark, ...) written out as "[U+200B]", so that "al\u200Bpha" does not pass for
// "alpha" where a learner picks what to import.
QString showInvisibleCharacters(const QString &text);
// Whether c is such a character.
bool isInvisibleFormatCharacter(char32_t c);

// Title case: a character is upper-cased when it is the first one or follows a space
// (U+0020); every other character is lower-cased.
QString titleCase(const QString &text);

// The change-case button of one field: it remembers the base text and a step 0..3.
struct CaseCycle {
    QString base;
    int step = 0;

    void reset() { step = 0; }
    // The next text of the field for one click: original, lower, upper, title, skipping
    // forms that look the same as the trimmed text before the click.
    QString next(const QString &fieldText);
};

// The UTF-8 bytes of text percent-encoded as a URL query value: unreserved characters
// (A-Z a-z 0-9 - . _ ~) stay, every other byte becomes %XX.
QByteArray urlEncode(const QString &text);

// "@Verbosaurian (EN) house = (HU) ház <link>"
QString twitterMessage(const QString &target, const QString &expression, const QString &native,
                       const QString &translation, const QString &productLink);
// The address that shares message on the Twitter web site.
QByteArray twitterShareUrl(const QString &site, const QString &message);

// Default addresses of the share message (settings may change them).
inline constexpr const char *kProductShortLink = "https://verbosaurian.example/s";
inline constexpr const char *kTwitterSite = "https://twitter.com";

} // namespace verbo
