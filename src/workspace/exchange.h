// The glossary exchange file (.vrx): writing a glossary or a selection of it, reading such
// files into a transfer list, and merging read items into the glossary.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace verbo {

class Glossary;

// The learner's side of an exchange: configuration values 102, 101 and 100.
struct ExchangeUser {
    QString target; // target language code, e.g. "EN"
    QString native; // native language code
    QString userName; // author of exported files
};

// Results of parseGlossaryFile besides the number of items appended.
enum : int {
    kParseCorrupted = -1,
    kParseWrongLanguagePair = -2,
    kParseEmpty = -3,
};

// Largest exchange file read (bigger files are treated as corrupted).
constexpr qint64 kMaxExchangeFileSize = 256ll * 1024 * 1024;
// Longest attribute value accepted in an exchange file.
constexpr qsizetype kMaxExchangeAttribute = 4096;
// Deepest element nesting accepted (a glossary file needs three levels).
constexpr int kMaxExchangeDepth = 32;

// The empty glossary file every export starts from.
QByteArray glossaryFileTemplate();
// "EN|HU", or "EN|*" when both codes are the same.
QString languagePairText(const QString &target, const QString &native);
// "yyyymmddhhnnss" of a DateTime, and the reverse (false for a malformed or invalid one).
QString exchangeTimeStamp(DateTime value);
bool parseExchangeTimeStamp(const QString &text, DateTime *value);

// The exchange file text holding the records of glossary whose id is in ids, in array
// order (all records when ids is null).
QByteArray glossaryFileText(const std::vector<GlossaryEntry> &glossary, const QSet<qint32> *ids,
                            const ExchangeUser &user, DateTime now);
// Writes that text to path atomically; false with *error when it cannot be written.
bool writeGlossaryFile(const QString &path, const std::vector<GlossaryEntry> &glossary, const QSet<qint32> *ids,
                       const ExchangeUser &user, DateTime now, QString *error = nullptr);

// Items read from exchange files by one transfer window, with the keys of the items
// already taken (an item read twice, from one file or several, is listed once).
class TransferList {
public:
    std::vector<GlossaryEntry> items;
    QSet<QByteArray> keys;

    // Reads one file and appends its new items: the number appended, or kParseCorrupted,
    // kParseWrongLanguagePair or kParseEmpty.
    int parseGlossaryFile(const QString &path, const ExchangeUser &user);
    int parseGlossaryData(const QByteArray &data, const ExchangeUser &user);

    void clear()
    {
        items.clear();
        keys.clear();
    }
};

// Called for every merged item so its texts enter the voice catalog (no download now).
using RequestVoicesFn = std::function<void(const GlossaryEntry &item)>;

// Merges items into the glossary: a new expression gets a new id and status 0; an
// existing one (exact, case-sensitive match) keeps its id, learning level bar, created and
// author and takes everything else from the item.
void mergeItems(Glossary &glossary, const std::vector<GlossaryEntry> &items, const RequestVoicesFn &requestVoices = {});

// The message key of a parse result (-1, -2, -3); empty for other values.
QString parseResultMessageKey(int result);

} // namespace verbo
