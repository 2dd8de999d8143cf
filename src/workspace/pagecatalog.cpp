/*
 * Keeps the book's page catalog and writes it, and each page's two RTF files (the page and its
 * translation), through one background saver. Loading and deleting wait for the saver, and reading
 * waits while it is busy. Beyond this, each entry holds a podcast path and caption, and the
 * catalog keeps a zoom value that moves by fixed steps between set bounds.
 */
#include "workspace/pagecatalog.h"

#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/recordops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace verbo {

QString pageFileName(qint64 number)
{
    // The number is written as 16 upper-case hex digits: 10 gives "000000000000000A".
    return QStringLiteral("%1").arg(quint64(number), 16, 16, QLatin1Char('0')).toUpper();
}

PageCatalog::PageCatalog(QString catalogPath, QString bookDir, QObject *parent)
    : QObject(parent), m_catalogPath(std::move(catalogPath)), m_bookDir(std::move(bookDir)),
      m_header(newHeader(kKindBookCatalog)), m_saver(std::make_unique<BackgroundSaver>())
{
    connect(m_saver.get(), &BackgroundSaver::saveFailed, this, &PageCatalog::saveFailed);
}

PageCatalog::~PageCatalog() { m_saver->flush(); }

bool PageCatalog::load(bool quiet)
{
    // Queued writes finish before the catalog is reread, and the current page is reset because the
    // entries are replaced.
    m_saver->flush();
    m_currentId = -1;
    return loadBookCatalogFile(m_catalogPath, m_header, m_entries, quiet);
}

void PageCatalog::save()
{
    if (m_catalogPath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_catalogPath).absolutePath());
    // The header's version, kind and count are refreshed on each save; a product name that is
    // already set is kept.
    m_header.version = kindVersion(kKindBookCatalog);
    m_header.kind = kKindBookCatalog;
    m_header.count = qint32(m_entries.size());
    if (m_header.product.isEmpty())
        m_header.product = QString::fromLatin1(kProductName);
    RecordStream stream;
    writeHeader(stream, m_header);
    for (const PageCatalogEntry &entry : m_entries)
        writeBookCat(stream, entry);
    // The write happens later in the background; a failure arrives through saveFailed.
    m_saver->save(m_catalogPath, stream);
}

bool PageCatalog::flush() { return m_saver->flush(); }

int PageCatalog::indexOfId(qint32 id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return int(i);
    return -1;
}

const PageCatalogEntry *PageCatalog::entry(qint32 id) const
{
    const int index = indexOfId(id);
    // The pointer goes into m_entries and is valid only until an entry is added or deleted.
    return index < 0 ? nullptr : &m_entries[size_t(index)];
}

bool PageCatalog::zoomIn()
{
    // At either bound the zoom stays as it is and false is returned, so callers can disable the
    // button.
    if (m_zoom >= kZoomMax)
        return false;
    m_zoom += kZoomStep;
    return true;
}

bool PageCatalog::zoomOut()
{
    if (m_zoom <= kZoomMin)
        return false;
    m_zoom -= kZoomStep;
    return true;
}

PageCatalogEntry PageCatalog::addPage(const QString &title)
{
    PageCatalogEntry entry;
    entry.id = newId(m_header);
    entry.created = nowDateTime();
    entry.title = title;
    // New pages go to the front, so the list stays newest first.
    m_entries.insert(m_entries.begin(), entry);
    m_currentId = entry.id;
    save();
    return entry;
}

bool PageCatalog::deletePage(qint32 id)
{
    const int index = indexOfId(id);
    if (index < 0)
        return false;
    m_saver->flush(); // nothing of the page may be written after its files are gone
    // Both of the page's files are removed without checking the result, so missing files do not
    // stop the entry from being removed.
    QFile::remove(pageFilePath(id, Text::Translation));
    QFile::remove(pageFilePath(id, Text::Page));
    m_entries.erase(m_entries.begin() + index);
    if (m_currentId == id)
        m_currentId = -1;
    save();
    return true;
}

void PageCatalog::setTitle(qint32 id, const QString &title)
{
    const int index = indexOfId(id);
    if (index >= 0)
        m_entries[size_t(index)].title = title;
}

void PageCatalog::setPodcast(qint32 id, const QString &path, const QString &caption)
{
    const int index = indexOfId(id);
    // An unknown id is ignored. Neither this nor setTitle saves; the next save writes the change.
    if (index < 0)
        return;
    m_entries[size_t(index)].podcast = path;
    m_entries[size_t(index)].podcastCaption = caption;
}

QString PageCatalog::podcastPath(qint32 id) const
{
    const PageCatalogEntry *e = entry(id);
    // There is no podcast path for an unknown page, and this gives an empty string then.
    return e ? e->podcast : QString();
}

QString PageCatalog::pageFilePath(qint32 id, Text which) const
{
    // The file number is computed in 64 bits, so doubling a large id cannot overflow. For example,
    // id 5 with a Text value of 1 gives number 11, file "000000000000000B".
    return QDir(m_bookDir).filePath(pageFileName(qint64(id) * 2 + int(which)));
}

QByteArray PageCatalog::readPageText(qint32 id, Text which)
{
    if (m_saver->busy())
        m_saver->flush();
    RecordStream stream;
    // A page file that is missing or cannot be loaded gives an empty array.
    if (!loadDataFile(pageFilePath(id, which), stream, QByteArray(), true))
        return QByteArray();
    return stream.data();
}

void PageCatalog::writePageText(qint32 id, Text which, const QByteArray &rtf)
{
    // The book folder is created on demand, before the first page file is queued.
    QDir().mkpath(m_bookDir);
    m_saver->save(pageFilePath(id, which), rtf);
}

} // namespace verbo
