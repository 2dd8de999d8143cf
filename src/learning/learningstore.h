// The learner's learning state for the whole program: one copy in memory (levels, history,
// scores), read from MyLearn at start and after a restore, and written in the background
// after every answer. Windows hold the store and follow its signals; the glossary follows
// `changed` to redraw its level bars.
#pragma once

#include "learning/learningstate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace verbo {

class BackgroundSaver;

class LearningStore : public QObject {
    Q_OBJECT
public:
    explicit LearningStore(QObject *parent = nullptr);
    // Waits for the writes still under way.
    ~LearningStore() override;

    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }
    LearningState &state() { return m_state; }

    // Reads MyLearn (after pending writes); false when the file is damaged (the state
    // starts empty). Announced as changed.
    bool load(bool quiet = false);
    // Writes at once; on failure the old file stays and error says why.
    bool saveNow(QString *error = nullptr);
    // The state changed (an answer): announced, then written in the background on behalf
    // of origin, which is told through saveFailed when the write fails.
    void queueSave(QObject *origin = nullptr);
    // Waits until every change is on disk; false when a write failed.
    bool flush();

Q_SIGNALS:
    void changed();
    void saveFailed(const QString &error, QObject *origin);

private:
    LearningState m_state;
    QString m_path;
    std::unique_ptr<BackgroundSaver> m_saver;
    QPointer<QObject> m_lastOrigin;
};

} // namespace verbo
