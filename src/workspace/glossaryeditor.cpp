/*
 * Keeps one record in a buffer while the Glossary tab moves between browse, edit and new modes,
 * and writes it to the glossary document only through post. loadBuffer and fillFields fill the
 * buffer and the detail view in browse mode; beginNew or beginEdit switch mode, takeFields copies
 * typed text in, and post or cancel return to browse. savedStatus is shared by these steps:
 * fillFields, beginEdit and beginNew set it, takeFields puts it back into the buffer, and post
 * replaces it with the recomputed status.
 */
#include "workspace/glossaryeditor.h"

#include "core/glossarydocument.h"
#include "core/recordops.h"
#include "workspace/glossarytext.h"

namespace verbo {

namespace {

// Cuts text to at most kMaxFieldLength code units; shorter text is returned unchanged.
QString capped(QString text)
{
    if (text.size() > kMaxFieldLength)
        text.truncate(kMaxFieldLength);
    return text;
}

} // namespace

void GlossaryEditor::loadBuffer(const GlossaryEntry *record) { buffer = record ? *record : GlossaryEntry(); }

DetailFields GlossaryEditor::fillFields()
{
    savedStatus = buffer.status;
    return {buffer.expression, buffer.translation, buffer.derived, buffer.comment, buffer.sentences};
}

void GlossaryEditor::beginNew(DateTime now)
{
    buffer = GlossaryEntry();
    buffer.created = now;
    buffer.modified = now;
    buffer.id = newId(m_glossary.edit().header);
    savedStatus = 0;
    mode = kModeNew;
}

void GlossaryEditor::beginEdit()
{
    savedStatus = buffer.status;
    // The copy that cancel restores when an edit is abandoned.
    backup = buffer;
    mode = kModeEdit;
}

void GlossaryEditor::takeFields(const DetailFields &fields, DateTime now)
{
    // The buffer's status is reset to the remembered one, so typing never changes the status word.
    buffer.status = savedStatus;
    buffer.expression = capped(fields.expression.trimmed());
    buffer.translation = capped(fields.translation.trimmed());
    buffer.derived = capped(normaliseLines(fields.derived));
    buffer.comment = capped(normaliseLines(fields.comment));
    buffer.sentences = capped(normaliseLines(fields.sentences));
    // A new record's created time follows the last field change; post sets it again on saving.
    if (mode == kModeNew)
        buffer.created = now;
    buffer.modified = now;
}

bool GlossaryEditor::bufferIsDuplicate() const
{
    return m_glossary.glossary().isDuplicate(buffer.expression, buffer.id);
}

PostResult GlossaryEditor::post(const QString &userName, DateTime now, const RequestVoicesFn &requestVoices,
                                const VoiceStateFn &voiceState, QObject *origin)
{
    // Both checks return before the voice callbacks run or anything in the buffer, the mode or the
    // document changes.
    if (bufferIsDuplicate())
        return PostResult::Duplicate;
    if (buffer.expression.isEmpty())
        return PostResult::Empty;
    // requestVoices receives a copy taken before voiceState recomputes the status.
    if (requestVoices)
        requestVoices(GlossaryEntry(buffer));
    if (voiceState)
        buffer.status = voiceState(buffer.status, buffer);
    // Remembered so that a later takeFields keeps the recomputed voice bits.
    savedStatus = buffer.status;
    buffer.modified = now;
    buffer.modifier = userName.trimmed();
    if (mode == kModeNew) {
        buffer.created = now;
        buffer.author = userName.trimmed();
        // The mode is browse before the document is changed, so code reached from addEntry or
        // replaceEntry sees the editor out of editing.
        mode = kModeBrowse;
        m_glossary.addEntry(buffer, origin);
    } else {
        mode = kModeBrowse;
        m_glossary.replaceEntry(buffer, origin);
    }
    return PostResult::Saved;
}

const GlossaryEntry *GlossaryEditor::cancel()
{
    // The earlier mode decides the result: only edit mode restores the backup; new and browse
    // return null.
    const int was = mode;
    mode = kModeBrowse;
    if (was == kModeEdit) {
        buffer = backup;
        return &buffer;
    }
    return nullptr;
}

} // namespace verbo
