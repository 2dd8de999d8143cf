// The sample glossaries the program carries, and placing one into the transfer folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace verbo {

// What a sample gives beside each expression: a translation into the learner's native
// language, or an explanation in the language learned (the "*" samples).
enum class SampleKind { None, Translations, Explanations };

// One built-in sample: its language pair key ("EN|DE", "EN|*") and resource number.
struct SampleGlossary {
    QString key;
    int resource = 0;
    SampleKind kind = SampleKind::Translations;
};

// A contributed glossary, offered by name in the Transfer menu for one language pair.
struct ContributedGlossary {
    int resource = 0;
    QString target;
    QString native;
    QString actionName; // e.g. "spImportGlossary_ENES_1"
    QString caption; // names the contributor
};

// The languages of the translated everyday samples: every ordered pair of two of them has one.
const QStringList &sampleLanguages();
// The resource of the translated everyday sample for target|native; 0 outside those pairs.
int translatedSampleResource(const QString &target, const QString &native);

// The samples, in the order they are searched.
const std::vector<SampleGlossary> &sampleGlossaries();
const std::vector<ContributedGlossary> &contributedGlossaries();

// The resource of the sample for target + "|" + native, else target + "|*"; 0 when none.
int sampleResourceFor(const QString &target, const QString &native);
// The kind of sample sampleResourceFor finds for the pair.
SampleKind sampleKindFor(const QString &target, const QString &native);
// Resource path of a sample or contributed glossary (":/samples/<resource>.vrx.z").
QString sampleResourcePath(int resource);
// The decompressed glossary file of a resource; empty when it is missing or damaged.
QByteArray sampleGlossaryData(int resource);

// Writes the sample (resource 0: the one sampleResourceFor finds) into transferDir as
// "sample_glossary_<target>_<tick % 10000>.vrx" and returns the path written. Returns an
// empty path when there is no sample for the pair (nothing to show) or when writing fails
// (*error then says why).
QString importSampleGlossary(const QString &target, const QString &native, int resource, const QString &transferDir,
                             QString *error = nullptr);
QString importSampleGlossary(const QString &target, const QString &native, int resource, const QString &transferDir,
                             qint64 tickMs, QString *error);

} // namespace verbo
