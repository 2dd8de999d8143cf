// A few expressions written into the glossary file of the test's home before the program
// starts, so that the workspace opens on a list (and not on the offer of a sample glossary).
#pragma once

#include "core/datafile.h"
#include "core/folders.h"
#include "core/namedvalues.h"

#include <QStringList>

#include <vector>

namespace verbo::test {

inline void writeSmallGlossary()
{
    NamedValues values;
    resolvePaths(values);
    ensureFolders(values);
    const QStringList words{QStringLiteral("house"), QStringLiteral("bread"), QStringLiteral("window"),
                            QStringLiteral("meadow")};
    const QStringList meanings{QStringLiteral("h\u00e1z"), QStringLiteral("keny\u00e9r"), QStringLiteral("ablak"),
                               QStringLiteral("r\u00e9t")};
    std::vector<GlossaryEntry> records;
    for (int i = 0; i < words.size(); ++i) {
        GlossaryEntry r;
        r.id = i + 1;
        r.expression = words[i];
        r.translation = meanings[i];
        r.author = r.modifier = QStringLiteral("Ann");
        r.created = r.modified = 46000 + i;
        records.push_back(r);
    }
    FileHeader header = newHeader(kKindGlossary);
    saveGlossaryFile(values.getValue(QLatin1String(names::MyGlossary)), header, records);
}

} // namespace verbo::test
