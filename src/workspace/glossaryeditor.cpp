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

void TZefGlossaryEditor::LoadBuffer(const TKtGlossary *record)
{
    buffer = record ? *record : TKtGlossary();
}

TZefDetailFields TZefGlossaryEditor::FillFields()
{
    savedStatus = buffer.status;
    return {buffer.expression, buffer.translation, buffer.derived, buffer.comment, buffer.sentences};
}

void TZefGlossaryEditor::BeginNew(TDateTime now)
{
    buffer = TKtGlossary();
    buffer.created = now;
    buffer.modified = now;
    buffer.id = NewId(m_glossary.header);
    savedStatus = 0;
    mode = kModeNew;
}

void TZefGlossaryEditor::BeginEdit()
{
    savedStatus = buffer.status;
    backup = buffer;
    mode = kModeEdit;
}

void TZefGlossaryEditor::TakeFields(const TZefDetailFields &fields, TDateTime now)
{
    buffer.status = savedStatus;
    buffer.expression = capped(fields.expression.trimmed());
    buffer.translation = capped(fields.translation.trimmed());
    buffer.derived = capped(NormaliseLines(fields.derived));
    buffer.comment = capped(NormaliseLines(fields.comment));
    buffer.sentences = capped(NormaliseLines(fields.sentences));
    if (mode == kModeNew)
        buffer.created = now;
    buffer.modified = now;
}

bool TZefGlossaryEditor::BufferIsDuplicate() const
{
    return m_glossary.IsDuplicate(buffer.expression, buffer.id);
}

TZefPostResult TZefGlossaryEditor::Post(const QString &userName, TDateTime now, const RequestVoicesFn &requestVoices,
                                        const VoiceStateFn &voiceState)
{
    if (BufferIsDuplicate())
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
        m_glossary.AppendRecord(buffer);
    } else {
        m_glossary.ReplaceRecord(buffer);
    }
    mode = kModeBrowse;
    return TZefPostResult::Saved;
}

const TKtGlossary *TZefGlossaryEditor::Cancel()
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
