// The data module's learning state: one copy in memory for every window that reads or
// scores expressions.
#include "core/ui/datamodule.h"

#include "core/folders.h"

namespace verbo {

bool TdmZefData::LoadLearningState()
{
    return m_learn.LoadLearn(m_values.GetValue(QLatin1String(names::MyLearn)));
}

bool TdmZefData::SaveLearningState(QString *error)
{
    return m_learn.SaveLearn(m_values.GetValue(QLatin1String(names::MyLearn)), error);
}

} // namespace verbo
