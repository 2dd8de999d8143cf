// The voice downloads that run inside the popup dialog: the whole glossary (VoiceDownload,
// the glossary's "Download voice files") and the one expression just saved
// (SingleVoiceDownload).
#pragma once

#include "core/popupjob.h"
#include "core/records.h"

#include <functional>
#include <vector>

namespace verbo {

class VoiceService;

// Walks the records in order with requestVoicesForExpression, showing "total / done" on the
// progress bar; checked(true/false) marks the glossary's action while it runs.
PopupJob makeBatchVoiceJob(VoiceService &service, std::vector<GlossaryEntry> records,
                           std::function<void(bool)> checked = {});

// Requests the voices of one record (download: automatic download is on). The popup stays
// almost transparent and becomes visible only when a request is really sent.
PopupJob makeSingleVoiceJob(VoiceService &service, GlossaryEntry record, bool download);

} // namespace verbo
