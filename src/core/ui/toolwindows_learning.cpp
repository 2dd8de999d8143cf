// Registers the learning window family with the window hub.
#include "core/ui/datamodule.h"

namespace verbo {

void TdmZefData::registerLearningCentreWindow()
{
}

} // namespace verbo
