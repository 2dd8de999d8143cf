// The popup dialog: the one small modal window for messages, questions, answer feedback,
// the voice test and the short jobs (voice downloads, the glossary lookup, the update
// download), chosen by kind. showPopup is the entry point.
#pragma once

#include "widgets/popupkind.h"
#include "widgets/ui/toolwindow.h"

#include <QList>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTextEdit;
class QTimer;

namespace verbo {

class NamedValues;
class FramedEdit;
class SkinButton;
class PopupDialog;

struct PopupOptions {
    // The job of the download and lookup kinds; without one the kind's registered job runs.
    PopupJob job;
    // 0..255: the single voice download starts at 1 so that it stays unseen unless the
    // job makes it opaque.
    int alpha = 255;
};

// Shows the popup modally, centred on owner (on the screen when owner is null), and
// returns Yes for Yes, OK and Copy, Paste for Paste, Cancel for Cancel, Escape and the end
// of a job. A positive height or width replaces the kind's size.
PopupAnswer showPopup(QWidget *owner, const QString &text, int height, int width, PopupKind kind,
                      const PopupOptions &options = {});

// The program's named values, where the voice test reads the voice (config_test_engine)
// and keeps the last tested text (config_test_engine_text).
void setPopupNamedValues(NamedValues *values);
// How the voice test pronounces a text with a voice (set by the speech component).
void setVoiceTestSpeaker(std::function<void(const QString &voice, const QString &text)> speak);

// Lets tests drive popups without a person.
class PopupTestHook {
public:
    // The next showPopup answers with result at once (the window is set up but not
    // shown). For the job kinds the job still runs to its end and the result is Cancel; a
    // queued Cancel presses Cancel as soon as the job starts.
    static void queueAnswer(PopupAnswer result);
    static int pendingAnswers();
    // Called with every popup once it is shown (not for queued answers): the test can
    // press its buttons or read its controls.
    static void setOnShown(std::function<void(PopupDialog &)> handler);
    struct Record {
        QString text;
        PopupKind kind = PopupKind::Question;
        int height = 0;
        int width = 0;
        PopupAnswer result = PopupAnswer::None;
    };
    // Every popup shown since the last clear, oldest first.
    static QList<Record> history();
    // Forgets queued answers, the handler and the history.
    static void clear();

private:
    friend PopupAnswer showPopup(QWidget *, const QString &, int, int, PopupKind, const PopupOptions &);
    friend class PopupDialog;
    static bool takeAnswer(PopupAnswer *result);
    static bool hasOnShown();
    static void notifyShown(PopupDialog &popup);
    static void record(const Record &r);
};

class PopupDialog : public ToolWindow {
    Q_OBJECT
public:
    explicit PopupDialog(QWidget *owner = nullptr);
    ~PopupDialog() override;

    // Applies the kind's layout to text; a positive height or width replaces the size.
    void setup(const QString &text, PopupKind kind, int height, int width);
    void setJob(PopupJob job);
    // Presses Cancel as soon as the job starts (test hook).
    void setCancelOnStart(bool on) { m_cancelOnStart = on; }

    PopupKind kind() const { return m_kind; }
    QString text() const { return m_text; }
    const PopupKindLayout &layout() const { return m_layout; }
    bool stopRequested() const { return m_stopRequested; }
    bool activated() const { return m_activated; }
    bool jobRunning() const { return m_jobRunning; }
    const PopupCountdown &countdown() const { return m_countdown; }

    void buttonYesClick();
    void buttonCancelClick();
    void buttonCopyClick();
    void buttonPasteClick();
    void buttonVoiceTestClick();

    void retranslateUi() override;

    // The controls, named as their objectName.
    QLabel *msgText = nullptr;
    std::array<QLabel *, 7> icons{};
    QTextEdit *textRich = nullptr;
    FramedEdit *textRichFrame = nullptr;
    QProgressBar *workProgress = nullptr;
    QLabel *labelVoiceTestTitle = nullptr;
    QLabel *labelVoiceTestEngine = nullptr;
    QLineEdit *editVoiceTest = nullptr;
    FramedEdit *editFrame = nullptr;
    SkinButton *buttonVoiceTest = nullptr;
    QLabel *labelAutoClose = nullptr;
    SkinButton *buttonCancel = nullptr;
    SkinButton *buttonYes = nullptr;
    SkinButton *buttonCopy = nullptr;
    SkinButton *buttonPaste = nullptr;
    QTimer *workStarter = nullptr;

protected:
    bool queryClose() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Context;
    void layoutControls();
    void workStarterTick();
    void countdownTick();
    void runJob();

    PopupKind m_kind = PopupKind::Question;
    QString m_text;
    PopupKindLayout m_layout;
    PopupJob m_job;
    PopupCountdown m_countdown;
    bool m_stopRequested = false;
    bool m_activated = false;
    bool m_jobRunning = false;
    bool m_jobDone = false;
    bool m_cancelOnStart = false;
    int m_starterRetries = 0;
};

} // namespace verbo
