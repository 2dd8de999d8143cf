// The application's learner data: one glossary document and one learning store for every
// window that reads or changes expressions and their levels.
#include "app/application.h"

#include "core/folders.h"
#include "core/glossarydocument.h"
#include "core/localisation.h"
#include "learning/learningstore.h"
#include "speech/voicecatalog.h"

namespace verbo {

void Application::setupLearnerData()
{
    m_learnStore = new LearningStore(this);
    m_learnStore->setPath(m_values.getValue(QLatin1String(names::MyLearn)));
    m_glossary = new GlossaryDocument(this);
    m_glossary->setPath(m_values.getValue(QLatin1String(names::MyGlossary)));
    m_glossary->setLevelLookup(levelLookupFor(m_learnStore->state()));

    const auto failed = [this](const QString &error) {
        showPopupMessage(localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QLatin1Char('\n') + error, 0,
                         PopupKind::Error);
    };
    // The window whose change a failed write carried tells the learner itself; the
    // application speaks for windows that have closed since.
    connect(m_glossary, &GlossaryDocument::saveFailed, this, [failed](const QString &error, QObject *origin) {
        if (!origin)
            failed(error);
    });
    connect(m_glossary, &GlossaryDocument::loadFailed, this, failed);
    connect(m_learnStore, &LearningStore::saveFailed, this, [failed](const QString &error, QObject *origin) {
        if (!origin)
            failed(error);
    });
    // Answers change the level bars of the glossary's rows.
    connect(m_learnStore, &LearningStore::changed, m_glossary, &GlossaryDocument::applyLevels);
}

GlossaryDocument &Application::glossaryDocument()
{
    m_glossary->ensureLoaded();
    return *m_glossary;
}

LearningState &Application::learnState() { return m_learnStore->state(); }

bool Application::loadLearningState() { return m_learnStore->load(); }

bool Application::saveLearningState(QString *error) { return m_learnStore->saveNow(error); }

void Application::queueLearningStateSave() { m_learnStore->queueSave(); }

void Application::reloadLearnerData()
{
    loadLearningState();
    if (m_glossary->isLoaded())
        m_glossary->reload();
}

bool Application::flushSaves()
{
    bool ok = m_glossary->flush();
    ok = m_learnStore->flush() && ok;
    if (m_voiceCatalog)
        ok = m_voiceCatalog->flush() && ok;
    return ok;
}

} // namespace verbo
