/*
 * Maps each vocabulary format to its reader, its writer, and its file dialog filter and suffix.
 * Each switch returns directly for Kvtml and Anki. Delimited, and any value outside the enum,
 * breaks out to the delimited-text path after the switch, so each function returns a value without
 * a default label.
 */
#include "workspace/vocabularyformats.h"

#include "core/languages.h"
#include "workspace/ankitext.h"
#include "workspace/delimitedtext.h"
#include "workspace/kvtml.h"

namespace verbo {

VocabularyTable readVocabulary(VocabularyFormat format, const QByteArray &bytes, const VocabularyReadOptions &options)
{
    switch (format) {
    case VocabularyFormat::Kvtml:
        // KVTML uses only the two language codes to pick its columns. Anki uses only the encoding,
        // and the delimiter is left to delimited text.
        return readKvtml(bytes, options.targetCode, options.nativeCode);
    case VocabularyFormat::Anki:
        return readAnkiText(bytes, options.encoding);
    case VocabularyFormat::Delimited:
        break;
    }
    return readDelimitedText(bytes, options.delimiter, options.encoding);
}

QString vocabularyFileFilter(VocabularyFormat format)
{
    switch (format) {
    case VocabularyFormat::Kvtml:
        return QStringLiteral("KVTML (*.kvtml *.xml)");
    case VocabularyFormat::Anki:
        return QStringLiteral("Anki (*.txt)");
    case VocabularyFormat::Delimited:
        break;
    }
    return QStringLiteral("CSV (*.csv *.tsv *.tab *.txt)");
}

QString vocabularyFileSuffix(VocabularyFormat format)
{
    switch (format) {
    case VocabularyFormat::Kvtml:
        return QStringLiteral("kvtml");
    case VocabularyFormat::Anki:
        return QStringLiteral("txt");
    case VocabularyFormat::Delimited:
        break;
    }
    return QStringLiteral("csv");
}

QByteArray writeVocabulary(VocabularyFormat format, const QString &path, const std::vector<GlossaryEntry> &records,
                           const QSet<qint32> *ids, const QString &targetCode, const QString &nativeCode)
{
    switch (format) {
    case VocabularyFormat::Kvtml: {
        // The language list is loaded on the first KVTML export and kept for later calls. Both
        // codes are turned into display names from it.
        static const std::vector<LanguageList> languages = loadLanguageList();
        return writeKvtml(records, ids, {targetCode, languageName(languages, targetCode)},
                          {nativeCode, languageName(languages, nativeCode)}, QStringLiteral("Verbosaurian"));
    }
    case VocabularyFormat::Anki:
        return writeAnkiText(records, ids);
    case VocabularyFormat::Delimited:
        break;
    }
    // The suffix check ignores case: "Words.TSV" gives tabs, while "words.csv" or a path with no
    // suffix gives commas.
    const QString lower = path.toLower();
    const bool tab = lower.endsWith(QLatin1String(".tsv")) || lower.endsWith(QLatin1String(".tab")) ||
                     lower.endsWith(QLatin1String(".txt"));
    return writeDelimitedText(records, tab ? QLatin1Char('\t') : QLatin1Char(','), ids);
}

} // namespace verbo
