// The speech side of the popup dialog: the two voice download popups and the voice test's
// speaker.
#pragma once

#include "core/popuptypes.h"
#include "core/records.h"

#include <functional>
#include <vector>

class QWidget;

namespace verbo {

class SpeechEngine;
class VoiceService;

// The glossary's "Download voice files": the voice download popup over all records.
PopupAnswer showBatchVoiceDownload(QWidget *owner, VoiceService &service, std::vector<GlossaryEntry> records,
                                   std::function<void(bool)> checked = {});
// After saving an expression: the nearly invisible single voice download popup.
PopupAnswer showSingleVoiceDownload(QWidget *owner, VoiceService &service, const GlossaryEntry &record, bool download);
// The voice test popup pronounces with this speech component.
void installVoiceTestSpeaker(SpeechEngine &voice);

} // namespace verbo
