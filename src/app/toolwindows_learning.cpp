// Registers the learning window family with the window registry.
#include "app/application.h"

#include "core/glossarydocument.h"
#include "learning/learningstore.h"
#include "learning/ui/learningcentrewindow.h"
#include "speech/platform/voiceslots.h"
#include "speech/voicecatalog.h"

namespace verbo {

void Application::registerLearningCentreWindow()
{
    // Voice settings are reloaded before the window is built, so voiceMode reflects the latest
    // saved choice.
    m_hub.registerWindow(ToolWindowKind::LearningCentre, [this](int page) -> QWidget * {
        if (m_voiceSlots)
            m_voiceSlots->loadVoiceSettings();
        LearningCentreWindow::Environment env;
        // Answers are written in the background through the store, so an answer never
        // waits for the file; a failed write is shown in the window.
        env.store = m_learnStore;
        env.glossaryDocument = &glossaryDocument();
        env.configText = [this](int no) { return configText(no); };
        env.voiceMode = [this] { return m_voiceSlots ? m_voiceSlots->voiceMode() : 0; };
        env.speak = [this](const QString &text) {
            if (m_voiceSlots)
                m_voiceSlots->speakExpression(text);
        };
        // Mode 2 counts every text as voiced. Mode 1 counts a text only when the catalog lists
        // files for it, so an empty lookup gives false. Any other mode, or a missing catalog,
        // gives false.
        env.hasVoice = [this](const QString &text) {
            const int mode = m_voiceSlots ? m_voiceSlots->voiceMode() : 0;
            if (mode == 2)
                return true;
            if (mode != 1 || !m_voiceCatalog)
                return false;
            return !m_voiceCatalog->lookup(text).files.isEmpty();
        };
        // Passes the row's status, expression and sentences, with the current mode, to
        // getVoiceState; without both a catalog and slots the row is left as it is.
        env.voiceState = [this](GlossaryEntry &row) {
            if (m_voiceCatalog && m_voiceSlots)
                getVoiceState(row.status, row.expression, row.sentences, m_voiceSlots->voiceMode(), *m_voiceCatalog);
        };
        // Without voice slots, voice0 and voice1 keep their default values.
        if (m_voiceSlots) {
            env.voice0 = m_voiceSlots->voice0();
            env.voice1 = m_voiceSlots->voice1();
        }
        env.trayCommand = [this](int delay, int code) { queueTrayCommand(delay, code); };
        env.resetStatusText = [this](QWidget *window) { resetStatusText(window); };
        return new LearningCentreWindow(std::move(env), page);
    });
}

} // namespace verbo
