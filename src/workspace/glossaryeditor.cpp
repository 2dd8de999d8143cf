#include "workspace/glossaryeditor.h"

#include "core/recordops.h"
#include "workspace/glossary.h"
#include "workspace/glossarytext.h"

namespace verbo {

namespace {

QString capped(QString text)
{
    if (text.size() > kMaxFieldLength)
        text.truncate(kMaxFieldLength);
    return text;
}

} // namespace

void TZefGlossaryEditor::loadBuffer(const TKtGlossary *record)
{
    buffer = record ? *record : TKtGlossary();
}

TZefDetailFields TZefGlossaryEditor::fillFields()
{
    savedStatus = buffer.status;
    return {buffer.expression, buffer.translation, buffer.derived, buffer.comment, buffer.sentences};
}

void TZefGlossaryEditor::beginNew(TDateTime now)
{
    buffer = TKtGlossary();
    buffer.created = now;
    buffer.modified = now;
    buffer.id = newId(m_glossary.header);
    savedStatus = 0;
    mode = kModeNew;
}

void TZefGlossaryEditor::beginEdit()
{
    savedStatus = buffer.status;
    backup = buffer;
    mode = kModeEdit;
}

void TZefGlossaryEditor::takeFields(const TZefDetailFields &fields, TDateTime now)
{
    buffer.status = savedStatus;
    buffer.expression = capped(fields.expression.trimmed());
    buffer.translation = capped(fields.translation.trimmed());
    buffer.derived = capped(normaliseLines(fields.derived));
    buffer.comment = capped(normaliseLines(fields.comment));
    buffer.sentences = capped(normaliseLines(fields.sentences));
    if (mode == kModeNew)
        buffer.created = now;
    buffer.modified = now;
}

bool TZefGlossaryEditor::bufferIsDuplicate() const
{
    return m_glossary.isDuplicate(buffer.expression, buffer.id);
}

TZefPostResult TZefGlossaryEditor::post(const QString &userName, TDateTime now, const RequestVoicesFn &requestVoices,
                                        const VoiceStateFn &voiceState)
{
    if (bufferIsDuplicate())
        return TZefPostResult::Duplicate;
    if (buffer.expression.isEmpty())
        return TZefPostResult::Empty;
    if (requestVoices)
        requestVoices(TKtGlossary(buffer));
    if (voiceState)
        buffer.status = voiceState(buffer.status, buffer);
    savedStatus = buffer.status;
    buffer.modified = now;
    buffer.modifier = userName.trimmed();
    if (mode == kModeNew) {
        buffer.created = now;
        buffer.author = userName.trimmed();
        m_glossary.appendRecord(buffer);
    } else {
        m_glossary.replaceRecord(buffer);
    }
    mode = kModeBrowse;
    return TZefPostResult::Saved;
}

const TKtGlossary *TZefGlossaryEditor::cancel()
{
    const int was = mode;
    mode = kModeBrowse;
    if (was == kModeEdit) {
        buffer = backup;
        return &buffer;
    }
    return nullptr;
}

} // namespace verbo
