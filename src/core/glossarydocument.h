// The learner's glossary for the whole program: one copy of the expressions in memory,
// read from MyGlossary the first time a window asks for it and written back in the
// background after every change. Windows never read the file; they hold the document,
// read its records and follow its signals, so an edit made in one window shows in every
// other one at once.
//
//     GlossaryDocument &doc = app.glossaryDocument();    // loaded on first use
//     connect(&doc, &GlossaryDocument::entryChanged, this, &MyList::refreshRow);
//     doc.replaceEntry(edited, this);                     // announced, then saved
//
// Every change names its origin (the window that made it); a save that fails later is
// announced with that origin, so that window can tell the learner. The records stay in
// memory either way, and the next change writes all of them again.
#pragma once

#include "core/glossary.h"
#include "core/recordops.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace verbo {

class BackgroundSaver;

class GlossaryDocument : public QObject {
    Q_OBJECT
public:
    explicit GlossaryDocument(QObject *parent = nullptr);
    // Waits for the writes still under way.
    ~GlossaryDocument() override;

    // Where the glossary lives (an empty path: nowhere; nothing is read or written).
    void setPath(const QString &path);
    QString path() const { return m_path; }
    // The level bars of the expressions (empty: no levels); used at loading and by applyLevels.
    void setLevelLookup(LevelLookup levelOf) { m_levelOf = std::move(levelOf); }

    // Reads the file the first time it is called; later calls only answer whether the
    // last reading was whole. A damaged file leaves the glossary empty and is announced
    // once through loadFailed.
    bool ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    // Reads the file again (a restore replaced it); announced as a reset.
    bool reload();

    const Glossary &glossary() const { return m_glossary; }
    const std::vector<GlossaryEntry> &records() const { return m_glossary.records(); }
    qsizetype size() const { return m_glossary.size(); }

    // --- changes: each is announced, then written in the background
    void addEntry(const GlossaryEntry &entry, QObject *origin = nullptr);
    // Overwrites the record with the entry's id; false when there is none.
    bool replaceEntry(const GlossaryEntry &entry, QObject *origin = nullptr);
    // Removes the records with flags bit 0 set; returns how many went.
    int removeMarked(QObject *origin = nullptr);
    // For changes of many records at once (imports, merges): edit() gives the records,
    // commitBulkChange() announces a reset and writes them.
    Glossary &edit()
    {
        ensureLoaded();
        return m_glossary;
    }
    void commitBulkChange(QObject *origin = nullptr);
    // Writes the records again (their voice bits changed, say); nothing is announced.
    void save(QObject *origin = nullptr);

    // --- changes that are not written: the level bars and the deletion marks
    void applyLevels();
    void setMark(qsizetype index, bool marked, qint32 rowColor) { m_glossary.setMark(index, marked, rowColor); }

    // While a change is announced: the window that made it (null when none was named).
    QObject *changeOrigin() const { return m_changeOrigin; }

    // Waits until every change is on disk; false when a write failed (saveFailed has been emitted).
    bool flush();
    bool saving() const;

Q_SIGNALS:
    void entriesAdded(const QList<qint32> &ids);
    void entryChanged(qint32 id);
    void entriesRemoved(const QList<qint32> &ids);
    // Anything may have changed: the records were read again or changed in bulk.
    void reset();
    // Only the level bars changed.
    void levelsChanged();
    void saved();
    // A write failed; origin is the window of the change it carried (may be null).
    void saveFailed(const QString &error, QObject *origin);
    // The file could not be read; the glossary is empty.
    void loadFailed(const QString &error);

private:
    void queueSave(QObject *origin);
    bool withdrawWaitingSave();

    Glossary m_glossary;
    QString m_path;
    LevelLookup m_levelOf;
    std::unique_ptr<BackgroundSaver> m_saver;
    QPointer<QObject> m_lastOrigin;
    QObject *m_changeOrigin = nullptr;
    bool m_loaded = false;
    bool m_readWhole = true;
};

} // namespace verbo
