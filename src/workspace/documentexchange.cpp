/*
 * Helpers for the exchanged document files: a short one-line preview of a document's text, its
 * plain text with CR LF line ends, and ExchangeReader, which reads length-prefixed fields from a
 * RecordStream. The reader's ok flag turns false at the first read that would run past the
 * stream's end or take a length outside its limit; from then on every read returns zero or empty,
 * so a caller can read a whole record and check ok once at the end.
 */
#include "workspace/documentexchange.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtEndian>

namespace verbo {

namespace {

constexpr int kPreviewLength = 1000;
constexpr int kPreviewRounds = 100;

// Trim as the exchange files have always done it: every character up to the space goes.
QString trimControl(const QString &text)
{
    qsizetype start = 0, end = text.size();
    // Every character up to and including the space counts as blank, so control characters are
    // trimmed too.
    while (start < end && text.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString exchangePreview(const QString &plainText)
{
    QString text = plainText.left(kPreviewLength);
    // Each round halves the runs of spaces only, so up to 100 rounds are needed for long runs; the
    // trim comes first in each round so spaces from converted line breaks at the ends go in the
    // next round.
    for (int round = 0; round < kPreviewRounds; ++round) {
        text = trimControl(text);
        for (QChar &c : text)
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
        text.replace(QLatin1String("  "), QLatin1String(" "));
    }
    return text;
}

QString exchangePlainText(const QTextDocument &document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Paragraphs are joined by CR LF, with no break after the last one.
        if (block != document.begin())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    // Line breaks within a paragraph (U+2028 in a QTextBlock's text) become CR LF as well.
    text.replace(QChar(QChar::LineSeparator), QLatin1String("\r\n"));
    return text;
}

ExchangeReader::ExchangeReader(RecordStream &s) : m_s(s) {}

qint32 ExchangeReader::integer()
{
    need(4);
    // Once ok is false nothing more is read and 0 is returned.
    return ok ? m_s.readInt() : 0;
}

double ExchangeReader::dateTime()
{
    need(8);
    return ok ? m_s.readDateTime() : 0;
}

QByteArray ExchangeReader::bytes(qint64 limit)
{
    const qint32 length = integer();
    // The length was just read through integer(), so a failure there also ends here; a negative
    // length, one over the limit or one past the stream's end clears ok.
    if (!ok || length < 0 || length > limit || !has(length)) {
        ok = false;
        return QByteArray();
    }
    QByteArray out = m_s.data().mid(m_s.position(), length);
    m_s.seek(m_s.position() + length);
    return out;
}

QString ExchangeReader::wide()
{
    const QByteArray raw = bytes(kMaxTextBytes);
    // Two bytes per UTF-16 unit; an odd last byte is left out.
    QString text(raw.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(raw.constData() + 2 * i));
    return text;
}

// Compares with the bytes left after the current position.
bool ExchangeReader::has(qint64 n) const { return n <= m_s.size() - m_s.position(); }

void ExchangeReader::need(qint64 n)
{
    if (!has(n))
        ok = false;
}

} // namespace verbo
