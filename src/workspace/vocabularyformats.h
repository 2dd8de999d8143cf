// The vocabulary file formats of other programs side by side, as the import and export
// windows and the command line offer them.
#pragma once

#include "workspace/importtext.h"

#include <QSet>

namespace verbo {

enum class VocabularyFormat { Delimited, Kvtml, Anki };

// How a file of the format is read with the learner's choices (delimiter and encoding are
// used where the format has them; a null delimiter is detected).
struct VocabularyReadOptions {
    QChar delimiter;
    TextEncoding encoding = TextEncoding::Auto;
    QString targetCode; // the learner's languages pick KVTML's columns
    QString nativeCode;
};
VocabularyTable readVocabulary(VocabularyFormat format, const QByteArray &bytes, const VocabularyReadOptions &options);

// The file dialog's filter and default suffix of a format.
QString vocabularyFileFilter(VocabularyFormat format);
QString vocabularyFileSuffix(VocabularyFormat format);

// The records (those in ids, or all) written in the format; delimited text is comma
// separated unless the path ends in ".tsv", ".tab" or ".txt" (tab).
QByteArray writeVocabulary(VocabularyFormat format, const QString &path, const std::vector<GlossaryEntry> &records,
                           const QSet<qint32> *ids, const QString &targetCode, const QString &nativeCode);

} // namespace verbo
