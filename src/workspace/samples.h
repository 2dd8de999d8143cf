// The sample glossaries the program carries, and placing one into the transfer folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace verbo {

// One built-in sample: its language pair key ("EN|DE", "EN|*") and resource number.
struct SampleGlossary {
    QString key;
    int resource = 0;
};

// A contributed glossary, offered by name in the Transfer menu for one language pair.
struct ContributedGlossary {
    int resource = 0;
    QString target;
    QString native;
    QString actionName; // e.g. "spImportGlossary_ENES_1"
    QString caption; // names the contributor
};

// The eight samples, in the order they are searched.
const std::vector<SampleGlossary> &sampleGlossaries();
const std::vector<ContributedGlossary> &contributedGlossaries();

// True when some sample's key has target before the "|".
bool sampleExistsFor(const QString &target);
// The resource of the sample for target + "|" + native, else target + "|*"; 0 when none.
int sampleResourceFor(const QString &target, const QString &native);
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
