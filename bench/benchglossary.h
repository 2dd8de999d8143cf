// The glossary the window benchmarks share: count expressions of two made-up words and a
// number (unique, with English-like letter frequencies so a search letter matches often),
// a translation, and example sentences on every third record.
#pragma once

#include "core/records.h"

#include <QRandomGenerator>
#include <QString>

#include <vector>

namespace verbo::bench {

inline QString word(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
    const int n = minLength + int(rng.bounded(maxLength - minLength + 1));
    QString w;
    for (int i = 0; i < n; ++i)
        w += QLatin1Char(letters[rng.bounded(i == 0 ? 26 : 12)]);
    return w;
}

inline std::vector<GlossaryEntry> benchGlossary(int count)
{
    QRandomGenerator rng(7);
    std::vector<GlossaryEntry> records;
    records.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        GlossaryEntry r;
        r.id = i + 1;
        r.expression = word(rng, 3, 9) + QLatin1Char(' ') + word(rng, 2, 8) + QString::number(i);
        r.translation = word(rng, 3, 12);
        if (i % 3 == 0)
            r.sentences = word(rng, 3, 8) + QLatin1Char(' ') + r.expression + QLatin1String(".\r\n");
        r.author = QStringLiteral("Bench");
        r.created = 45000 + i / 1000.0;
        r.modified = r.created;
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace verbo::bench
