// What the exchanged documents (notes .vrn and workbook pages .vrw) share: the preview of
// their text, their plain text, and the strict reading of their fields.
#pragma once

#include "core/recordstream.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace verbo {

// A document's plain text as the previews of exchange files show it: cut to its first
// 1000 characters, then 100 times trimmed, CR, LF and TAB made spaces and double spaces
// made single.
QString exchangePreview(const QString &plainText);
// The plain text of a document with CR LF between paragraphs and at line breaks.
QString exchangePlainText(const QTextDocument &document);

// Reads the fields of an exchange file strictly: a length outside 0..limit or past the
// end of the stream is a fault, after which ok is false and every read gives nothing.
class ExchangeReader {
public:
    explicit ExchangeReader(RecordStream &s);
    bool ok = true;

    qint32 integer();
    double dateTime();
    // A 32-bit length, then that many bytes.
    QByteArray bytes(qint64 limit);
    // A 32-bit byte length, then UTF-16LE text (at most kMaxTextBytes).
    QString wide();

private:
    bool has(qint64 n) const;
    void need(qint64 n);
    RecordStream &m_s;
};

} // namespace verbo
