// Feeds arbitrary bytes to the workbook page file reader (.vrw, the stream inside the data
// file container), as the import, the transfer folder's probe and the editors take it.
// Nothing may crash, hang or grow beyond the input's bounds; the probe must agree with the
// full read, the texts must load within the editors' limits, and a page that was read must
// be written and read back the same.
// fuzz-sources: core/rtfreader.cpp core/rtfwriter.cpp
#include "core/recordstream.h"
#include "core/rtf.h"
#include "workspace/pageexchange.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace verbo;

namespace {

constexpr int kEditorLimit = 48000;

void loadLikeTheEditor(const QByteArray &rtf)
{
    RtfReadLimits limits;
    limits.maxCharacters = kEditorLimit;
    limits.maxParagraphs = kEditorLimit + 1;
    QTextDocument doc;
    readRtf(rtf, &doc, limits);
    if (doc.characterCount() - 1 > kEditorLimit)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    RecordStream stream(input);
    PageFile page;
    const PageFileStatus status = readPageFileStream(stream, &page, true);
    RecordStream probeStream(input);
    PageFile head;
    const PageFileStatus probed = readPageFileStream(probeStream, &head, false);
    if (status == PageFileStatus::Ok && probed != PageFileStatus::Ok)
        std::abort();
    if (status != PageFileStatus::Ok)
        return 0;
    if (head.fingerprint != page.fingerprint || head.entry.title != page.entry.title)
        std::abort();
    if (page.page.size() + page.translation.size() > input.size() || page.fingerprint.size() > kMaxTextBytes)
        std::abort();
    loadLikeTheEditor(page.page);
    loadLikeTheEditor(page.translation);

    RecordStream written = pageFileStream(page);
    written.seek(0);
    PageFile back;
    if (readPageFileStream(written, &back) != PageFileStatus::Ok || back.entry.title != page.entry.title ||
        back.entry.podcast != page.entry.podcast || back.entry.podcastCaption != page.entry.podcastCaption ||
        back.preview != page.preview || back.fingerprint != page.fingerprint || back.page != page.page ||
        back.translation != page.translation)
        std::abort();
    return 0;
}
