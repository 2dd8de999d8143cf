// The data module's learning state: one copy in memory for every window that reads or
// scores expressions.
#include "app/application.h"

#include "core/backgroundsaver.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "speech/voicecatalog.h"

namespace verbo {

bool TdmZefData::LoadLearningState()
{
    FlushSaves();
    return m_learn.LoadLearn(m_values.GetValue(QLatin1String(names::MyLearn)));
}

bool TdmZefData::SaveLearningState(QString *error)
{
    FlushSaves();
    return m_learn.SaveLearn(m_values.GetValue(QLatin1String(names::MyLearn)), error);
}

void TdmZefData::QueueLearningStateSave()
{
    if (!m_saver) {
        m_saver = new TZefBackgroundSaver(this);
        m_saver->setErrorHandler([this](const QString &, const QString &error) {
            ShowPopupMessage(LocalText(QStringLiteral("[Common Messages]msgErrorOccured")) + QLatin1Char('\n') + error,
                             0, 1);
        });
    }
    m_saver->save(m_values.GetValue(QLatin1String(names::MyLearn)), m_learn.LearnStream());
}

bool TdmZefData::FlushSaves()
{
    // the glossary workspace writes the glossary with a saver of its own
    TZefBackgroundSaver::FlushAll();
    bool ok = m_saver ? m_saver->flush() : true;
    if (m_voiceCatalog)
        ok = m_voiceCatalog->Flush() && ok;
    return ok;
}

} // namespace verbo
