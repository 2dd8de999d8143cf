/*
 * Owns the one Glossary the program edits, loads it on first use, and hands each change to a
 * BackgroundSaver as a deferred snapshot. Each change follows the same order: withdraw any save
 * still waiting, change the records, emit the signal while m_changeOrigin names the window that
 * made the change, then queue a new save. A save that fails is reported with the most recent
 * origin, held in a QPointer that becomes null if that window is destroyed.
 */
#include "core/glossarydocument.h"

#include "core/backgroundsaver.h"
#include "core/localisation.h"

#include <QScopedValueRollback>

namespace verbo {

GlossaryDocument::GlossaryDocument(QObject *parent) : QObject(parent) {}

GlossaryDocument::~GlossaryDocument()
{
    // Pending writes finish before the document, and the records they share, go away.
    if (m_saver)
        m_saver->flush();
}

void GlossaryDocument::setPath(const QString &path)
{
    if (path == m_path)
        return;
    // Writes queued for the old path finish before the path changes; the new file is read on the
    // next ensureLoaded.
    if (m_saver)
        m_saver->flush();
    m_path = path;
    m_loaded = false;
}

bool GlossaryDocument::ensureLoaded()
{
    if (m_loaded)
        return m_readWhole;
    // Set before reading, so a slot reacting to loadFailed that calls ensureLoaded again does not
    // read the file again.
    m_loaded = true;
    m_readWhole = true;
    if (m_path.isEmpty())
        return true; // a glossary of memory only (tests, tools)
    QString error;
    m_readWhole = m_glossary.loadGlossary(m_path, m_levelOf, &error, true);
    if (!m_readWhole)
        Q_EMIT loadFailed(error);
    return m_readWhole;
}

bool GlossaryDocument::reload()
{
    // Queued writes finish first, so the file read back holds every change. reset is emitted even
    // when the read fails.
    if (m_saver)
        m_saver->flush();
    m_loaded = false;
    const bool ok = ensureLoaded();
    Q_EMIT reset();
    return ok;
}

void GlossaryDocument::addEntry(const GlossaryEntry &entry, QObject *origin)
{
    ensureLoaded();
    withdrawWaitingSave();
    m_glossary.appendRecord(entry);
    const QScopedValueRollback<QObject *> announcing(m_changeOrigin, origin);
    Q_EMIT entriesAdded({entry.id});
    queueSave(origin);
}

bool GlossaryDocument::replaceEntry(const GlossaryEntry &entry, QObject *origin)
{
    ensureLoaded();
    const bool withdrawn = withdrawWaitingSave();
    if (!m_glossary.replaceRecord(entry)) {
        // The withdrawn save carried earlier changes; it is queued again so they still reach the
        // disk.
        if (withdrawn)
            queueSave(m_lastOrigin.data());
        return false;
    }
    const QScopedValueRollback<QObject *> announcing(m_changeOrigin, origin);
    Q_EMIT entryChanged(entry.id);
    queueSave(origin);
    return true;
}

int GlossaryDocument::removeMarked(QObject *origin)
{
    ensureLoaded();
    // The ids are gathered before removal, because the removed records are gone afterwards.
    QList<qint32> ids;
    for (const GlossaryEntry &record : m_glossary.records())
        if (record.flags & 1)
            ids.append(record.id);
    if (ids.isEmpty())
        return 0;
    withdrawWaitingSave();
    const int removed = m_glossary.removeMarked();
    const QScopedValueRollback<QObject *> announcing(m_changeOrigin, origin);
    Q_EMIT entriesRemoved(ids);
    queueSave(origin);
    return removed;
}

void GlossaryDocument::commitBulkChange(QObject *origin)
{
    // Records edited through edit() were already changed; this only announces the change and
    // queues the write.
    const QScopedValueRollback<QObject *> announcing(m_changeOrigin, origin);
    Q_EMIT reset();
    queueSave(origin);
}

void GlossaryDocument::save(QObject *origin) { queueSave(origin); }

void GlossaryDocument::applyLevels()
{
    // Before the first load there are no records to update. Level changes are announced but not
    // written.
    if (!m_loaded)
        return;
    m_glossary.applyLearningLevels(m_levelOf);
    Q_EMIT levelsChanged();
}

// A snapshot that waits for the writer still shares the records: taken back before a change
// (the save queued after the change replaces it), the change needs no copy of them.
bool GlossaryDocument::withdrawWaitingSave() { return m_saver && m_saver->withdraw(m_path); }

void GlossaryDocument::queueSave(QObject *origin)
{
    if (m_path.isEmpty())
        return;
    // The saver is created on the first save, so a document with an empty path never starts one.
    if (!m_saver) {
        m_saver = std::make_unique<BackgroundSaver>();
        connect(m_saver.get(), &BackgroundSaver::saved, this, [this] { Q_EMIT saved(); });
        connect(m_saver.get(), &BackgroundSaver::saveFailed, this,
                [this](const QString &, const QString &error) { Q_EMIT saveFailed(error, m_lastOrigin.data()); });
    }
    m_lastOrigin = origin;
    // Only the records are shared with the writer here; it serialises them on its thread.
    m_saver->save(m_path, m_glossary.deferredSnapshot());
}

bool GlossaryDocument::flush() { return m_saver ? m_saver->flush() : true; }

bool GlossaryDocument::saving() const { return m_saver && m_saver->busy(); }

} // namespace verbo
