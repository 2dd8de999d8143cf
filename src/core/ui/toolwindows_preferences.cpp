// Registers the preferences window family with the window hub.
#include "core/ui/datamodule.h"

namespace verbo {

void TdmZefData::registerPreferencesWindow()
{
}

} // namespace verbo
