/*
 * Keeps the note catalog in memory as a vector of entries and sends both the catalog and each
 * note's RTF to one background saver, so writes queue up instead of blocking. load and deleteNote
 * wait for that saver before touching files, so no queued write lands on a reloaded or removed
 * file. readNoteText waits while the saver is busy, so it reads what was last queued. addNote and
 * deleteNote save the catalog at once; setTitle only changes memory and waits for a later save.
 */
#include "workspace/notecatalog.h"

#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/recordops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace verbo {

QString noteFileName(qint32 id)
{
    // The id is widened with its sign before it is made unsigned, so every id gives exactly 16
    // digits: id 26 gives "000000000000001A", id -1 gives "FFFFFFFFFFFFFFFF".
    return QStringLiteral("%1").arg(quint64(qint64(id)), 16, 16, QLatin1Char('0')).toUpper();
}

NoteCatalog::NoteCatalog(QString catalogPath, QString noteDir, QObject *parent)
    : QObject(parent), m_catalogPath(std::move(catalogPath)), m_noteDir(std::move(noteDir)),
      m_header(newHeader(kKindNoteCatalog)), m_saver(std::make_unique<BackgroundSaver>())
{
    connect(m_saver.get(), &BackgroundSaver::saveFailed, this, &NoteCatalog::saveFailed);
}

// Flushing here lets the saver finish every queued file before it is destroyed with this object.
NoteCatalog::~NoteCatalog() { m_saver->flush(); }

bool NoteCatalog::load(bool quiet)
{
    // Waiting first makes the read below see the last catalog that was queued; the current note is
    // reset because the entries are replaced.
    m_saver->flush();
    m_currentId = -1;
    return loadNoteCatalogFile(m_catalogPath, m_header, m_entries, quiet);
}

void NoteCatalog::save()
{
    // With no catalog path nothing is written, and the entries live only in memory.
    if (m_catalogPath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_catalogPath).absolutePath());
    // The header is refreshed on each save and its count is taken from the vector. A product name
    // that is already set is kept.
    m_header.version = kindVersion(kKindNoteCatalog);
    m_header.kind = kKindNoteCatalog;
    m_header.count = qint32(m_entries.size());
    if (m_header.product.isEmpty())
        m_header.product = QString::fromLatin1(kProductName);
    RecordStream stream;
    writeHeader(stream, m_header);
    for (const NoteCatalogEntry &entry : m_entries)
        writeNoteCat(stream, entry);
    // The write happens later in the background; a failure arrives through saveFailed, not as a
    // return value.
    m_saver->save(m_catalogPath, stream);
}

bool NoteCatalog::flush() { return m_saver->flush(); }

int NoteCatalog::indexOfId(qint32 id) const
{
    // This is a linear search for the first entry with this id; it returns -1 when none matches.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return int(i);
    return -1;
}

NoteCatalogEntry NoteCatalog::addNote(const QString &title)
{
    NoteCatalogEntry entry;
    entry.id = newId(m_header);
    entry.created = nowDateTime();
    entry.title = title;
    // New entries go to the front, which keeps the list newest first.
    m_entries.insert(m_entries.begin(), entry);
    m_currentId = entry.id;
    save();
    return entry;
}

bool NoteCatalog::deleteNote(qint32 id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return false;
    m_saver->flush(); // nothing of the note may be written after its file is gone
    // The result is not checked, so a note file that is already missing does not stop its entry
    // from being removed.
    QFile::remove(noteFilePath(id));
    m_entries.erase(m_entries.begin() + index);
    if (m_currentId == id)
        m_currentId = -1;
    save();
    return true;
}

void NoteCatalog::setTitle(qint32 id, const QString &title)
{
    // An unknown id is ignored, and nothing is saved here.
    const int index = indexOfId(id);
    if (index >= 0)
        m_entries[size_t(index)].title = title;
}

QString NoteCatalog::noteFilePath(qint32 id) const { return QDir(m_noteDir).filePath(noteFileName(id)); }

QByteArray NoteCatalog::readNoteText(qint32 id)
{
    if (m_saver->busy())
        m_saver->flush();
    RecordStream stream;
    // A note file that cannot be loaded gives an empty array, just like an empty note.
    if (!loadDataFile(noteFilePath(id), stream, QByteArray(), true))
        return QByteArray();
    return stream.data();
}

void NoteCatalog::writeNoteText(qint32 id, const QByteArray &rtf)
{
    // The notes folder is created on demand, because the first note may be written before it
    // exists.
    QDir().mkpath(m_noteDir);
    m_saver->save(noteFilePath(id), rtf);
}

BasicRow NoteCatalog::toRow(const NoteCatalogEntry &entry)
{
    BasicRow row;
    row.id = entry.id;
    row.image = -1;
    row.text1 = dateTimeToText(entry.created);
    row.text2 = entry.title;
    return row;
}

NoteCatalogEntry NoteCatalog::fromRow(const BasicRow &row)
{
    NoteCatalogEntry entry;
    entry.id = row.id;
    entry.title = row.text2;
    // The id and title are copied back; the creation time is parsed from the text that toRow
    // wrote.
    dateTimeFromText(row.text1, &entry.created);
    return entry;
}

} // namespace verbo
