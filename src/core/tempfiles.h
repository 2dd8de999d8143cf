// The temporary files of our atomic writes: ".<name>.tmp-XXXXXX" beside the file they
// replace. A write that is cut short (a crash, a kill, a power cut) leaves the old file
// whole and such a file behind; the next start removes them.
#pragma once

#include <QByteArray>
#include <QString>

namespace verbo {

class NamedValues;

// The mkstemp template of a temporary file for path: ".<name>.tmp-XXXXXX" in its folder.
QByteArray atomicTempTemplate(const QString &path);
// Whether fileName (without folder) is such a temporary file's name.
bool isAtomicTempName(const QString &fileName);

// Removes the temporary files of our naming directly inside folder (no subfolders, no
// links, nothing else) that were last changed at least minAgeSeconds ago. Returns how many
// were removed.
int removeTempFiles(const QString &folder, qint64 minAgeSeconds = 0);

// Run at start-up by the process that holds the data folder, so no write of ours can be
// under way there: removes the leftovers from the data folder, the voice, note, page and
// help folders, and those older than ten minutes from the transfer folder (a later start
// copies a received file into it without holding the data folder).
int removeStaleTempFiles(const NamedValues &values);

} // namespace verbo
