// The data module's speech: the speech component, the voice files and the two voice slots.
#include "core/ui/datamodule.h"

namespace verbo {

void TdmZefData::setupSpeech()
{
}

} // namespace verbo
