// Registers the glossary window family with the window hub.
#include "core/ui/datamodule.h"

namespace verbo {

void TdmZefData::registerGlossaryWindows()
{
}

} // namespace verbo
