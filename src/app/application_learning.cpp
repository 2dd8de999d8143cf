// The application's learning state: one copy in memory for every window that reads or
// scores expressions.
#include "app/application.h"

#include "core/backgroundsaver.h"
#include "core/folders.h"
#include "core/localisation.h"
#include "speech/voicecatalog.h"

namespace verbo {

bool Application::loadLearningState()
{
    flushSaves();
    return m_learn.loadLearn(m_values.getValue(QLatin1String(names::MyLearn)));
}

bool Application::saveLearningState(QString *error)
{
    flushSaves();
    return m_learn.saveLearn(m_values.getValue(QLatin1String(names::MyLearn)), error);
}

void Application::queueLearningStateSave()
{
    if (!m_saver) {
        m_saver = new BackgroundSaver(this);
        m_saver->setErrorHandler([this](const QString &, const QString &error) {
            showPopupMessage(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QLatin1Char('\n') + error,
                             0, PopupKind::Error);
        });
    }
    m_saver->save(m_values.getValue(QLatin1String(names::MyLearn)), m_learn.learnStream());
}

bool Application::flushSaves()
{
    // the glossary workspace writes the glossary with a saver of its own
    BackgroundSaver::flushAll();
    bool ok = m_saver ? m_saver->flush() : true;
    if (m_voiceCatalog)
        ok = m_voiceCatalog->flush() && ok;
    return ok;
}

} // namespace verbo
