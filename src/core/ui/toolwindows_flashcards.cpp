// Registers the flashcards window family with the window hub.
#include "core/ui/datamodule.h"

namespace verbo {

void TdmZefData::registerFlashcardsWindow()
{
}

} // namespace verbo
