// Notes for other learners and other programs: the exported note file (.vrn) with its
// preview and fingerprint, and the RTF document saved for word processors.
//
// A .vrn is a data file (compressed and enciphered like every data file) whose stream is:
// a header of kind 22, one catalog entry (id -1, title, created), the preview (a wide
// text), the fingerprint (32 hexadecimal digits as an 8-bit text) and the note's RTF
// (a 32-bit length and the bytes).
#pragma once

#include "core/records.h"
#include "core/recordstream.h"
#include "workspace/documentexchange.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace verbo {

struct NoteFile {
    FileHeader header;
    NoteCatalogEntry entry;
    QString preview;
    QByteArray fingerprint;
    QByteArray body; // the note's RTF
};

// MD5 (hexadecimal) of the Base64 of the UTF-8 of "1.0|22|title|created|rtf length|SHA-1 of
// the RTF"; created as decimal text. Identical exports have identical fingerprints.
QByteArray noteFingerprint(const QString &title, DateTime created, const QByteArray &rtf);

// The export of a note: header (created now), entry, preview, fingerprint and body.
NoteFile makeNoteFile(const QString &title, DateTime created, const QString &plainText, const QByteArray &rtf,
                      DateTime now);
// The record stream of a .vrn (the header's count is written as 1).
RecordStream noteFileStream(const NoteFile &note);
// Writes a .vrn atomically; false with *error when it cannot be written.
bool writeNoteFile(const QString &path, const NoteFile &note, QString *error = nullptr);

enum class NoteFileStatus {
    Ok,
    Empty, // the file holds nothing (or does not exist)
    WrongKind, // a data file of another kind (a page, a glossary, ...)
    Corrupted, // not a data file, or the note in it cannot be read
};

// Reads a .vrn stream: the header, then the entry, the preview and the fingerprint (texts
// of at most 524288 bytes), then the body when withBody. Any field that does not fit
// makes the note Corrupted.
NoteFileStatus readNoteFileStream(RecordStream &stream, NoteFile *note, bool withBody = true);
// The same from a file.
NoteFileStatus readNoteFile(const QString &path, NoteFile *note, bool withBody = true);

// The transfer folder's view of a .vrn: its title, preview and fingerprint; false when the
// file counts as corrupted.
struct TransferDocument;
bool probeNoteFile(const QString &path, TransferDocument *document);

// The RTF saved by "Save As RTF": the title in Arial 12 points bold black, the date in
// Arial 8 points grey, an empty line, then the note.
QByteArray noteRtfExport(const QString &title, const QString &dateText, const QTextDocument &note);

} // namespace verbo
