// Registers the osd window family with the window hub.
#include "core/ui/datamodule.h"

namespace verbo {

void TdmZefData::registerOsdWindow()
{
}

} // namespace verbo
