/*
 * Writes and reads a page exported for another learner or program, builds its fingerprint, and
 * renders a page and its translation into one RTF document for word processors. makePageFile fills
 * a PageFile, pageFileStream lays it out in the stream order that readPageFileStream reads back,
 * and writePageFile and readPageFile add the data-file layer on disk. probePageFile reuses the
 * reader without the two texts to describe a file in the transfer folder. The fingerprint covers
 * the entry's fields and the translation's RTF but not the page's RTF, so editing only the page
 * text leaves it unchanged.
 */
#include "workspace/pageexchange.h"

#include "core/cipher.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/md5.h"
#include "core/rtf.h"
#include "workspace/transfer.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace verbo {

QByteArray pageFingerprint(const PageCatalogEntry &entry, const QByteArray &translationRtf)
{
    const QChar bar = QLatin1Char('|');
    // Each field is separated by "|". The translation enters only through its byte count and SHA-1
    // hex digest, so two translations of equal length still give different fingerprints.
    const QString source = QStringLiteral("1.0|") + QString::number(kKindPageExport) + bar + entry.title + bar +
                           entry.podcastCaption + bar + entry.podcast + bar + dateTimeToText(entry.created) + bar +
                           QString::number(translationRtf.size()) + bar +
                           QString::fromLatin1(sha1(translationRtf).toHex());
    return Md5::hex(source.toUtf8().toBase64());
}

PageFile makePageFile(const PageCatalogEntry &entry, const QString &pagePlainText, const QByteArray &pageRtf,
                      const QByteArray &translationRtf, DateTime now)
{
    PageFile page;
    page.header = newHeader(kKindPageExport, now);
    page.header.count = 1;
    page.entry = entry;
    // The exported entry carries no catalog id (-1). The fingerprint is computed after this, and
    // the id is not part of it anyway.
    page.entry.id = -1;
    page.preview = exchangePreview(pagePlainText);
    page.fingerprint = pageFingerprint(page.entry, translationRtf);
    page.page = pageRtf;
    page.translation = translationRtf;
    return page;
}

RecordStream pageFileStream(const PageFile &page)
{
    // Count, kind and version are forced here, so a header copied from another file still writes a
    // valid page export.
    FileHeader header = page.header;
    header.count = 1;
    header.kind = kKindPageExport;
    if (header.version.isEmpty())
        header.version = kindVersion(kKindPageExport);
    RecordStream stream;
    // The preview is counted twice because a wide text takes two bytes per character. The extra
    // 512 bytes cover the header, the entry and the length fields.
    stream.data().reserve(page.page.size() + page.translation.size() + 2 * page.preview.size() + 512);
    writeHeader(stream, header);
    // The write order here (header, entry, preview, fingerprint, page, translation) is exactly the
    // order readPageFileStream reads back; changing one side breaks the other.
    writeBookCat(stream, page.entry);
    stream.writeWide(page.preview);
    stream.writeAnsi(page.fingerprint);
    stream.writeBlob(page.page);
    stream.writeBlob(page.translation);
    return stream;
}

bool writePageFile(const QString &path, const PageFile &page, QString *error)
{
    return saveDataFile(path, pageFileStream(page), QByteArray(), error);
}

PageFileStatus readPageFileStream(RecordStream &stream, PageFile *page, bool withTexts)
{
    if (stream.size() == 0)
        return PageFileStatus::Empty;
    page->header = readHeader(stream);
    // The kind is checked before anything else is read, so a note or glossary file is reported as
    // WrongKind rather than Corrupted.
    if (page->header.kind != kKindPageExport)
        return PageFileStatus::WrongKind;
    ExchangeReader r(stream);
    page->entry.id = r.integer();
    page->entry.title = r.wide();
    page->entry.podcast = r.wide();
    page->entry.podcastCaption = r.wide();
    page->entry.created = r.dateTime();
    page->preview = r.wide();
    page->fingerprint = r.bytes(kMaxTextBytes);
    if (withTexts) {
        // Each text is capped only by the whole stream's size, so any length that fits in the file
        // is accepted.
        page->page = r.bytes(stream.size());
        page->translation = r.bytes(stream.size());
    }
    // r.ok is judged once after all the reads, so a short read anywhere gives Corrupted. Fields
    // read before the failure stay in *page. With withTexts false, page and translation are left
    // untouched.
    return r.ok ? PageFileStatus::Ok : PageFileStatus::Corrupted;
}

PageFileStatus readPageFile(const QString &path, PageFile *page, bool withTexts)
{
    RecordStream stream;
    if (!QFileInfo::exists(path))
        return PageFileStatus::Empty;
    if (!loadDataFile(path, stream, QByteArray(), true))
        return PageFileStatus::Corrupted;
    return readPageFileStream(stream, page, withTexts);
}

bool probePageFile(const QString &path, TransferDocument *document)
{
    PageFile page;
    // The texts are skipped, so large pages are probed cheaply. Empty and WrongKind also count as
    // not Ok here.
    if (readPageFile(path, &page, false) != PageFileStatus::Ok)
        return false;
    document->title = page.entry.title;
    document->preview = page.preview;
    document->fingerprint = page.fingerprint;
    return true;
}

QByteArray pageRtfExport(const QString &title, const QString &createdText, const QString &podcastPath,
                         const QTextDocument &page, const QTextDocument &translation)
{
    QTextDocument doc;
    doc.setDefaultFont(page.defaultFont());
    QTextCursor cursor(&doc);
    auto arial = [](double points, const QColor &color, bool bold = false) {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setFontPointSize(points);
        f.setForeground(color);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        return f;
    };
    const QTextCharFormat titleFormat = arial(12, Qt::black, true);
    const QTextCharFormat small = arial(8, QColor(0x80, 0x80, 0x80));
    // Setting the block's char format too gives the title paragraph's own end mark the title
    // format, not just its characters.
    cursor.setBlockCharFormat(titleFormat);
    cursor.insertText(title, titleFormat);
    cursor.insertBlock(QTextBlockFormat(), small);
    cursor.insertText(createdText, small);
    if (!podcastPath.isEmpty()) {
        const QTextCharFormat orange = arial(8, QColor(0xFF, 0x98, 0x05)); // $0598FF as BGR
        cursor.insertBlock(QTextBlockFormat(), orange);
        cursor.insertText(podcastPath, orange);
    }
    const QTextCharFormat plain = arial(10, Qt::black);
    cursor.insertBlock(QTextBlockFormat(), plain); // the empty line
    appendDocument(cursor, page);
    // The first new block ends the page's last paragraph; the second is the empty line before the
    // hyphen rule.
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(QString(65, QLatin1Char('-')), plain);
    cursor.insertBlock(QTextBlockFormat(), plain); // the empty line before the translation
    appendDocument(cursor, translation);
    return writeRtf(&doc);
}

} // namespace verbo
