/*
 * Builds, writes and reads the exported note file, and produces the RTF for word processors.
 * makeNoteFile assembles the header, entry, preview and fingerprint. noteFileStream lays these out
 * in the fixed order that readNoteFileStream reads back. writeNoteFile and readNoteFile add the
 * data-file layer around that stream. probeNoteFile reads a file without its body for the transfer
 * folder, and noteRtfExport builds a separate document that puts a title and a date line before
 * the note.
 */
#include "workspace/noteexchange.h"

#include "core/cipher.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/md5.h"
#include "core/rtf.h"
#include "workspace/transfer.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace verbo {

QByteArray noteFingerprint(const QString &title, DateTime created, const QByteArray &rtf)
{
    // For title "Hi" and a 10-byte RTF the source is "1.0|22|Hi|" followed by the creation time,
    // "|10|" and the RTF's SHA-1 in hex. Changing the title, the creation time or any RTF byte
    // changes the fingerprint.
    const QString source = QStringLiteral("1.0|") + QString::number(kKindNoteExport) + QLatin1Char('|') + title +
                           QLatin1Char('|') + dateTimeToText(created) + QLatin1Char('|') + QString::number(rtf.size()) +
                           QLatin1Char('|') + QString::fromLatin1(sha1(rtf).toHex());
    return Md5::hex(source.toUtf8().toBase64());
}

NoteFile makeNoteFile(const QString &title, DateTime created, const QString &plainText, const QByteArray &rtf,
                      DateTime now)
{
    NoteFile note;
    note.header = newHeader(kKindNoteExport, now);
    note.header.count = 1;
    // An exported entry always carries id -1; the header's count says it holds one note.
    note.entry.id = -1;
    note.entry.title = title;
    note.entry.created = created;
    // The preview is built from the plain text, not from the RTF.
    note.preview = exchangePreview(plainText);
    note.fingerprint = noteFingerprint(title, created, rtf);
    note.body = rtf;
    return note;
}

RecordStream noteFileStream(const NoteFile &note)
{
    // A copy of the header is forced to the export kind with a count of 1, whatever the NoteFile
    // held. The version is filled in only when it is empty.
    FileHeader header = note.header;
    header.count = 1;
    header.kind = kKindNoteExport;
    if (header.version.isEmpty())
        header.version = kindVersion(kKindNoteExport);
    RecordStream stream;
    // This only reserves capacity to avoid regrowth; it does not limit what is written.
    stream.data().reserve(note.body.size() + 2 * note.preview.size() + 256);
    // The order of the fields here must match the order in which readNoteFileStream reads them.
    writeHeader(stream, header);
    writeNoteCat(stream, note.entry);
    stream.writeWide(note.preview);
    stream.writeAnsi(note.fingerprint);
    stream.writeBlob(note.body);
    return stream;
}

bool writeNoteFile(const QString &path, const NoteFile &note, QString *error)
{
    return saveDataFile(path, noteFileStream(note), QByteArray(), error);
}

NoteFileStatus readNoteFileStream(RecordStream &stream, NoteFile *note, bool withBody)
{
    // An empty stream is reported before any header is read.
    if (stream.size() == 0)
        return NoteFileStatus::Empty;
    note->header = readHeader(stream);
    // The kind is checked before any note field is read, so other data files end here as
    // WrongKind.
    if (note->header.kind != kKindNoteExport)
        return NoteFileStatus::WrongKind;
    // Every field is read even after one has failed; only r.ok at the end decides, so a single bad
    // field anywhere gives Corrupted.
    ExchangeReader r(stream);
    note->entry.id = r.integer();
    note->entry.title = r.wide();
    note->entry.created = r.dateTime();
    note->preview = r.wide();
    note->fingerprint = r.bytes(kMaxTextBytes);
    if (withBody)
        note->body = r.bytes(stream.size());
    return r.ok ? NoteFileStatus::Ok : NoteFileStatus::Corrupted;
}

NoteFileStatus readNoteFile(const QString &path, NoteFile *note, bool withBody)
{
    RecordStream stream;
    // A file that does not exist counts as Empty; this check comes first so that it is not
    // reported as Corrupted.
    if (!QFileInfo::exists(path))
        return NoteFileStatus::Empty;
    if (!loadDataFile(path, stream, QByteArray(), true))
        return NoteFileStatus::Corrupted;
    return readNoteFileStream(stream, note, withBody);
}

bool probeNoteFile(const QString &path, TransferDocument *document)
{
    NoteFile note;
    // Empty and WrongKind also give false, and the document is left untouched then.
    if (readNoteFile(path, &note, false) != NoteFileStatus::Ok)
        return false;
    document->title = note.entry.title;
    document->preview = note.preview;
    document->fingerprint = note.fingerprint;
    return true;
}

QByteArray noteRtfExport(const QString &title, const QString &dateText, const QTextDocument &note)
{
    QTextDocument doc;
    // The default font is copied so that appended note text without its own font keeps its look.
    doc.setDefaultFont(note.defaultFont());
    QTextCursor cursor(&doc);
    QTextCharFormat titleFormat;
    titleFormat.setFontFamilies({QStringLiteral("Arial")});
    titleFormat.setFontPointSize(12);
    titleFormat.setFontWeight(QFont::Bold);
    titleFormat.setForeground(Qt::black);
    // The title format goes on the paragraph as well as on the text, so the whole first block is
    // 12-point bold.
    cursor.setBlockCharFormat(titleFormat);
    cursor.insertText(title, titleFormat);
    QTextCharFormat dateFormat;
    dateFormat.setFontFamilies({QStringLiteral("Arial")});
    dateFormat.setFontPointSize(8);
    dateFormat.setForeground(QColor(0x80, 0x80, 0x80));
    // A default block format keeps the date paragraph from inheriting the title block's settings.
    cursor.insertBlock(QTextBlockFormat(), dateFormat);
    cursor.insertText(dateText, dateFormat);
    // The blank line carries the 8-point date format, so the gap before the note stays small.
    cursor.insertBlock(QTextBlockFormat(), dateFormat); // the empty line
    appendDocument(cursor, note);
    // Only the composed copy is written out; the note's own document is only read.
    return writeRtf(&doc);
}

} // namespace verbo
