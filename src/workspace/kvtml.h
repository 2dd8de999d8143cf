// KVTML 2, the XML vocabulary files of the KDE vocabulary trainers: every entry holds one
// translation per language ("identifier"), each with its text, comment and example.
#pragma once

#include "workspace/importtext.h"

#include <QSet>

namespace verbo {

// The largest KVTML file read (its tree is held in memory at once).
constexpr qint64 kMaxKvtmlFileSize = 64ll * 1024 * 1024;

// The entries as rows with three columns per language: "<name>", "<name>: comment",
// "<name>: example". The suggested mapping takes the expression, its comment and example
// from the language whose locale is targetCode (else the first one) and the translation
// from the one whose locale is nativeCode (else the next one). Lessons are noted as left
// out. Malformed XML, a DOCTYPE declaring entities, a foreign root and control characters
// refuse the file with the line concerned.
VocabularyTable readKvtml(const QByteArray &bytes, const QString &targetCode, const QString &nativeCode);

struct KvtmlLanguage {
    QString code; // "EN"
    QString name; // "English"
};

// The records (those in ids, or all) as a KVTML 2 document: the expression with its
// comment and sentences (one example) under the target language, the translation under the
// native one. Derived forms have no place in the format and are not written.
QByteArray writeKvtml(const std::vector<GlossaryEntry> &records, const QSet<qint32> *ids, const KvtmlLanguage &target,
                      const KvtmlLanguage &native, const QString &title);

} // namespace verbo
