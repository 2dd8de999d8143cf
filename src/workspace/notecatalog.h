// The learner's notes: the note catalog MyNoteCatalog (one entry per note, in the list's
// order, newest first) and one data file per note in the notes folder, named by the note's
// id as 16 upper-case hexadecimal digits, holding its RTF. Files are written in the
// background; a note is read only after everything queued for it is on disk.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace verbo {

class BackgroundSaver;

class NoteCatalog : public QObject {
    Q_OBJECT
public:
    enum class State { Idle = 0, Adding = 2, Deleting = 3 };

    NoteCatalog(QString catalogPath, QString noteDir, QObject *parent = nullptr);
    // Waits until every file handed to the saver is written.
    ~NoteCatalog() override;

    // Reads MyNoteCatalog. A missing file gives no notes; a damaged one is reported
    // (unless quiet), gives no notes and is kept aside at the next save. False then.
    bool load(bool quiet = false);
    // Writes MyNoteCatalog in the list's order (in the background).
    void save();
    // Waits for the background writes; false when one of them failed.
    bool flush();

    const std::vector<NoteCatalogEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    int indexOfId(qint32 id) const;
    const FileHeader &header() const { return m_header; }

    // The note shown in the editor: -1 when none.
    qint32 currentId() const { return m_currentId; }
    void setCurrentId(qint32 id) { m_currentId = id; }
    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    // True while a note is being read into the editor.
    bool loading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }

    // A new note at the top of the list: the next id, created now, titled title. It
    // becomes the current note and the catalog is saved.
    NoteCatalogEntry addNote(const QString &title);
    // Deletes the note's file and its entry and saves the catalog; the current note is
    // then none. False when there is no such note.
    bool deleteNote(qint32 id);
    // Stores a title (written with the next save).
    void setTitle(qint32 id, const QString &title);

    QString noteFilePath(qint32 id) const;
    // The note's RTF; empty for a missing note file and, without a message, for one that
    // cannot be read (which is then kept aside when the note is written again).
    QByteArray readNoteText(qint32 id);
    // Writes the note's RTF (in the background).
    void writeNoteText(qint32 id, const QByteArray &rtf);

    // A note as a row of the note list, and back: text1 the creation time as decimal
    // text, text2 the title.
    static BasicRow toRow(const NoteCatalogEntry &entry);
    static NoteCatalogEntry fromRow(const BasicRow &row);

Q_SIGNALS:
    // A background write failed; the file on disk keeps its previous content.
    void saveFailed(const QString &path, const QString &error);

private:
    QString m_catalogPath;
    QString m_noteDir;
    FileHeader m_header;
    std::vector<NoteCatalogEntry> m_entries;
    qint32 m_currentId = -1;
    State m_state = State::Idle;
    bool m_loading = false;
    std::unique_ptr<BackgroundSaver> m_saver;
};

// The file name of a note: its id as 16 upper-case hexadecimal digits.
QString noteFileName(qint32 id);

} // namespace verbo
