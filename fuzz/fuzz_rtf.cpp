// Feeds arbitrary bytes to the RTF reader, writes the document it read and reads that
// again. Nothing may crash, hang or grow past the reader's limits, and what we write must
// read back completely to the same text.
// fuzz-sources: core/rtfreader.cpp core/rtfwriter.cpp
#include "core/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace verbo;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfReadLimits limits;
    limits.maxCharacters = 20000;
    limits.maxParagraphs = 2000;
    QTextDocument doc;
    readRtf(input, &doc, limits);
    if (doc.characterCount() - 1 > limits.maxCharacters)
        std::abort();

    QTextDocument back;
    const RtfReadResult again = readRtf(writeRtf(&doc), &back);
    if (again.status != RtfReadResult::Complete || back.toPlainText() != doc.toPlainText())
        std::abort();
    return 0;
}
