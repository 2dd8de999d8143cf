// The editing rules of the Glossary tab without its widgets: the record being edited, the
// browse / edit / new modes, taking the typed fields in, saving and cancelling.
#pragma once

#include "core/records.h"
#include "workspace/exchange.h"

#include <functional>

class QObject;

namespace verbo {

class GlossaryDocument;

enum EditMode : int { kModeBrowse = 0, kModeEdit = 1, kModeNew = 2 };

// The five fields of the detail view as plain text.
struct DetailFields {
    QString expression;
    QString translation;
    QString derived;
    QString comment;
    QString sentences;
};

enum class PostResult { Saved, Duplicate, Empty };

// Recomputes the voice bits of a status word for the record's texts.
using VoiceStateFn = std::function<qint32(qint32 status, const GlossaryEntry &record)>;

class GlossaryEditor {
public:
    explicit GlossaryEditor(GlossaryDocument &glossary) : m_glossary(glossary) {}

    int mode = kModeBrowse;
    GlossaryEntry buffer;
    GlossaryEntry backup;
    qint32 savedStatus = 0;

    bool editing() const { return mode == kModeEdit || mode == kModeNew; }

    // Browse mode: the buffer becomes a copy of record (cleared when there is none).
    void loadBuffer(const GlossaryEntry *record);
    // What the detail view shows for the buffer; remembers the saved status.
    DetailFields fillFields();

    // Starts a new record: empty texts, created and modified now, the next id of the file.
    void beginNew(DateTime now);
    void beginEdit();
    // Takes the typed fields into the buffer: expression and translation trimmed; derived
    // forms, comment and sentences one trimmed non-empty line each, each ending with CR LF.
    void takeFields(const DetailFields &fields, DateTime now);
    // True when the buffer's expression would be a duplicate of another record.
    bool bufferIsDuplicate() const;

    // Saves the buffer into the glossary document (which announces and writes it), on
    // behalf of origin. Duplicate and Empty leave the mode and the document unchanged.
    PostResult post(const QString &userName, DateTime now, const RequestVoicesFn &requestVoices = {},
                    const VoiceStateFn &voiceState = {}, QObject *origin = nullptr);
    // Leaves edit or new mode; the array is never touched. Returns the record the row shows
    // again (the backup in edit mode), or null for an abandoned new record.
    const GlossaryEntry *cancel();

private:
    GlossaryDocument &m_glossary;
};

} // namespace verbo
