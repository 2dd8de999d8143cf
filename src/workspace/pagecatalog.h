// The workbook's pages: the page catalog MyBookCatalog (one entry per page, in the list's
// order, newest first) and two data files per page in the workbook folder, named by 16
// upper-case hexadecimal digits: id * 2 holds the translation editor's RTF, id * 2 + 1 the
// page's. Files are written in the background; a page is read only after everything queued
// for it is on disk.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace verbo {

class BackgroundSaver;

class PageCatalog : public QObject {
    Q_OBJECT
public:
    enum class State { Idle = 0, Adding = 2, Deleting = 3 };
    enum class Text { Translation = 0, Page = 1 };
    // The editors' zoom in percent: steps of 15 between 40 and 250, 100 at every opening.
    static constexpr int kZoomStart = 100;
    static constexpr int kZoomStep = 15;
    static constexpr int kZoomMin = 40;
    static constexpr int kZoomMax = 250;

    PageCatalog(QString catalogPath, QString bookDir, QObject *parent = nullptr);
    // Waits until every file handed to the saver is written.
    ~PageCatalog() override;

    // Reads MyBookCatalog. A missing file gives no pages; a damaged one is reported
    // (unless quiet) and gives no pages. False then.
    bool load(bool quiet = false);
    // Writes MyBookCatalog in the list's order (in the background).
    void save();
    // Waits for the background writes; false when one of them failed.
    bool flush();

    const std::vector<PageCatalogEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    int indexOfId(qint32 id) const;
    const PageCatalogEntry *entry(qint32 id) const;

    // The page shown in the editors: -1 when none.
    qint32 currentId() const { return m_currentId; }
    void setCurrentId(qint32 id) { m_currentId = id; }
    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    bool loading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }

    int zoom() const { return m_zoom; }
    // One step up (below the top) or down (above the bottom); false when it did not move.
    bool zoomIn();
    bool zoomOut();

    // A new page at the top of the list: the next id, created now, titled title, no
    // podcast. It becomes the current page and the catalog is saved.
    PageCatalogEntry addPage(const QString &title);
    // Deletes both files of the page and its entry and saves the catalog; the current page
    // is then none. False when there is no such page.
    bool deletePage(qint32 id);
    // Stores a title (written with the next save).
    void setTitle(qint32 id, const QString &title);
    // The podcast of a page: the path (empty: none) and its caption.
    void setPodcast(qint32 id, const QString &path, const QString &caption);
    QString podcastPath(qint32 id) const;

    QString pageFilePath(qint32 id, Text which) const;
    // A text of the page as RTF; empty for a missing file and, without a message, for one
    // that cannot be read.
    QByteArray readPageText(qint32 id, Text which);
    // Writes a text of the page (in the background).
    void writePageText(qint32 id, Text which, const QByteArray &rtf);

Q_SIGNALS:
    // A background write failed; the file on disk keeps its previous content.
    void saveFailed(const QString &path, const QString &error);

private:
    QString m_catalogPath;
    QString m_bookDir;
    FileHeader m_header;
    std::vector<PageCatalogEntry> m_entries;
    qint32 m_currentId = -1;
    State m_state = State::Idle;
    bool m_loading = false;
    int m_zoom = kZoomStart;
    std::unique_ptr<BackgroundSaver> m_saver;
};

// The file name of a page text: number (id * 2 or id * 2 + 1) as 16 upper-case hexadecimal digits.
QString pageFileName(qint64 number);

} // namespace verbo
