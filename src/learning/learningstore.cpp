/*
 * Wraps one LearningState and its file path for the whole program, and signals changed after a
 * load and after each queued change. Saves run through a BackgroundSaver created on the first
 * queued save; load, saveNow and the destructor flush it first, so pending writes finish before
 * the file is read or written directly. A failed background write is passed on as saveFailed
 * together with the object that queued the latest save.
 */
#include "learning/learningstore.h"

#include "core/backgroundsaver.h"

namespace verbo {

LearningStore::LearningStore(QObject *parent) : QObject(parent) {}

LearningStore::~LearningStore()
{
    // Without a saver there can be nothing pending.
    if (m_saver)
        m_saver->flush();
}

bool LearningStore::load(bool quiet)
{
    flush();
    const bool ok = m_state.loadLearn(m_path, quiet);
    Q_EMIT changed();
    return ok;
}

bool LearningStore::saveNow(QString *error)
{
    flush();
    return m_state.saveLearn(m_path, error);
}

void LearningStore::queueSave(QObject *origin)
{
    Q_EMIT changed();
    // Without a path the change is only announced and nothing is written.
    if (m_path.isEmpty())
        return;
    if (!m_saver) {
        m_saver = std::make_unique<BackgroundSaver>();
        connect(m_saver.get(), &BackgroundSaver::saveFailed, this,
                [this](const QString &, const QString &error) { Q_EMIT saveFailed(error, m_lastOrigin.data()); });
    }
    // Only the latest origin is kept, and QPointer turns it into null if that object is destroyed
    // before a failure is reported.
    m_lastOrigin = origin;
    // The payload is built now, so later changes to the state do not alter this write.
    m_saver->save(m_path, m_state.learnStream());
}

bool LearningStore::flush() { return m_saver ? m_saver->flush() : true; }

} // namespace verbo
