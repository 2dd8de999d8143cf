// Workbook pages for other learners and other programs: the exported page file (.vrw) with
// its preview and fingerprint, and the RTF document saved for word processors.
//
// A .vrw is a data file (compressed and enciphered like every data file) whose stream is:
// a header of kind 23, one catalog entry (id -1, title, podcast path, podcast caption,
// created), the preview (a wide text), the fingerprint (32 hexadecimal digits as an 8-bit
// text), the page's RTF and the translation's RTF (each a 32-bit length and the bytes).
#pragma once

#include "core/records.h"
#include "core/recordstream.h"
#include "workspace/documentexchange.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace verbo {

struct TransferDocument;

struct PageFile {
    FileHeader header;
    PageCatalogEntry entry;
    QString preview;
    QByteArray fingerprint;
    QByteArray page; // the page's RTF
    QByteArray translation; // the translation editor's RTF
};

// MD5 (hexadecimal) of the Base64 of the UTF-8 of "1.0|23|title|podcast caption|podcast
// path|created|translation RTF length|SHA-1 of the translation RTF"; created as decimal text.
QByteArray pageFingerprint(const PageCatalogEntry &entry, const QByteArray &translationRtf);

// The export of a page: header (created now), entry (id -1), preview of the page's plain
// text, fingerprint and both texts.
PageFile makePageFile(const PageCatalogEntry &entry, const QString &pagePlainText, const QByteArray &pageRtf,
                      const QByteArray &translationRtf, DateTime now);
RecordStream pageFileStream(const PageFile &page);
// Writes a .vrw atomically; false with *error when it cannot be written.
bool writePageFile(const QString &path, const PageFile &page, QString *error = nullptr);

enum class PageFileStatus {
    Ok,
    Empty, // the file holds nothing (or does not exist)
    WrongKind, // a data file of another kind (a note, a glossary, ...)
    Corrupted, // not a data file, or the page in it cannot be read
};

// Reads a .vrw stream: the header, then the entry, the preview and the fingerprint (texts
// of at most 524288 bytes), then both texts when withTexts.
PageFileStatus readPageFileStream(RecordStream &stream, PageFile *page, bool withTexts = true);
PageFileStatus readPageFile(const QString &path, PageFile *page, bool withTexts = true);

// The transfer folder's view of a .vrw; false when the file counts as corrupted.
bool probePageFile(const QString &path, TransferDocument *document);

// The RTF saved by "Save As RTF": the title in Arial 12 points bold black, the creation
// time in Arial 8 points grey, the podcast path (when there is one) in Arial 8 points
// orange, an empty line, the page, an empty line, 65 hyphens, an empty line and the
// translation.
QByteArray pageRtfExport(const QString &title, const QString &createdText, const QString &podcastPath,
                         const QTextDocument &page, const QTextDocument &translation);

} // namespace verbo
