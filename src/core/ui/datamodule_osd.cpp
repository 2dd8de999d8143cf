// The data module's OSD hotkey.
#include "core/ui/datamodule.h"

namespace verbo {

bool TdmZefData::RegisterOsdHotkey(QString *error)
{
    Q_UNUSED(error)
    return true;
}

} // namespace verbo
