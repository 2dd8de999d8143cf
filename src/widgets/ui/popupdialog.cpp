/*
 * Shows a modal, stay-on-top popup whose controls are switched on and placed by the layout that
 * layoutForKind gives its PopupKind. showPopup creates the window, calls setup, attaches a job,
 * runs showModal, records the answer and deletes the window. After a show, the single-shot
 * workStarter waits until the window is active, then ticks the auto-close countdown or runs the
 * job through a Context that reaches the window by QPointer. For a job, Cancel and closing only
 * ask it to stop; runJob answers Cancel once the job returns. Voice test values and the test hook
 * live in function-local statics shared by every window.
 */
#include "widgets/ui/popupdialog.h"

#include "core/localisation.h"
#include "core/namedvalues.h"
#include "widgets/skin.h"
#include "widgets/ui/framededit.h"
#include "widgets/ui/skinbutton.h"
#include "widgets/ui/windowopacity.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <exception>

namespace verbo {

// --- values shared with the voice options -------------------------------------------

namespace {

// Empty until setVoiceTestSpeaker runs; buttonVoiceTestClick checks it before calling.
std::function<void(const QString &, const QString &)> &voiceTestSpeaker()
{
    static std::function<void(const QString &, const QString &)> speak;
    return speak;
}

// Returns a reference to the pointer so setPopupNamedValues can assign through it; null until
// then.
NamedValues *&sharedValues()
{
    static NamedValues *values = nullptr;
    return values;
}

NamedValues &valuesForVoiceTest()
{
    static NamedValues local;
    // Without shared values the voice test reads and writes a store private to this file, so its
    // values work but are seen nowhere else.
    return sharedValues() ? *sharedValues() : local;
}

QString voiceTestValue(const QString &name) { return valuesForVoiceTest().getValue(name, QString(), false); }

void setVoiceTestValue(const QString &name, const QString &value) { valuesForVoiceTest().setValue(name, value); }

// Content starts at (52, 32), right of the 32-pixel icons placed at (12, 34); the button row takes
// the bottom 48 pixels and buttons step 36 pixels leftwards.
constexpr int kContentLeft = 52;
constexpr int kContentTop = 32;
constexpr int kMargin = 12;
constexpr int kButtonsArea = 48;
constexpr int kButtonStep = 36;
// Milliseconds before an unanswered popup on the offscreen platform is closed with Cancel.
constexpr int kUnansweredTimeout = 5000;

// Jobs may never let an exception reach the event loop.
template <typename F>
void guarded(F &&f)
{
    // Any exception is logged and swallowed, so the caller goes on as if the call had returned
    // normally.
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("popup job failed: %s", e.what());
    } catch (...) {
        qWarning("popup job failed");
    }
}

} // namespace

// Only the pointer is kept; the caller keeps ownership and the values must stay alive while popups
// use them.
void setPopupNamedValues(NamedValues *values) { sharedValues() = values; }

void setVoiceTestSpeaker(std::function<void(const QString &voice, const QString &text)> speak)
{
    voiceTestSpeaker() = std::move(speak);
}

// --- the test hook -----------------------------------------------------------------

namespace {
// Queued answers are taken first in, first out; history gets one record per showPopup call.
struct HookState {
    QList<PopupAnswer> answers;
    std::function<void(PopupDialog &)> onShown;
    QList<PopupTestHook::Record> history;
};
HookState &hook()
{
    static HookState state;
    return state;
}
} // namespace

// Each queued answer is taken by the next showPopup call, whatever its kind.
void PopupTestHook::queueAnswer(PopupAnswer result) { hook().answers.append(result); }

int PopupTestHook::pendingAnswers() { return int(hook().answers.size()); }

void PopupTestHook::setOnShown(std::function<void(PopupDialog &)> handler) { hook().onShown = std::move(handler); }

QList<PopupTestHook::Record> PopupTestHook::history() { return hook().history; }

// Resets answers, handler and history together.
void PopupTestHook::clear() { hook() = HookState(); }

bool PopupTestHook::takeAnswer(PopupAnswer *result)
{
    if (hook().answers.isEmpty())
        return false;
    *result = hook().answers.takeFirst();
    return true;
}

bool PopupTestHook::hasOnShown() { return bool(hook().onShown); }

void PopupTestHook::notifyShown(PopupDialog &popup)
{
    if (hook().onShown) {
        // The copy keeps the running handler alive if it calls setOnShown and replaces the stored
        // one.
        auto handler = hook().onShown; // the handler may replace itself
        handler(popup);
    }
}

void PopupTestHook::record(const Record &r) { hook().history.append(r); }

// --- the job's view of the window ---------------------------------------------------

class PopupDialog::Context : public PopupJobContext {
public:
    // The QPointer turns every call into a no-op once the window is destroyed, and stopRequested
    // then answers true so a polling job ends.
    explicit Context(PopupDialog *w) : m_w(w) {}
    bool stopRequested() const override { return !m_w || m_w->m_stopRequested; }
    void clearStopRequest() override
    {
        if (m_w)
            m_w->m_stopRequested = false;
    }
    void setMessage(const QString &text) override
    {
        if (m_w)
            m_w->msgText->setText(popupDisplayText(text));
    }
    void setProgressMaximum(int maximum) override
    {
        // A negative maximum becomes 0.
        if (m_w)
            m_w->workProgress->setRange(0, std::max(0, maximum));
    }
    void setProgress(int position) override
    {
        // Positions outside the current range are pinned to its ends.
        if (m_w)
            m_w->workProgress->setValue(
                std::clamp(position, m_w->workProgress->minimum(), m_w->workProgress->maximum()));
    }
    void setProgressCaption(const QString &caption) override
    {
        if (!m_w)
            return;
        QString format = caption;
        // Each percent sign is doubled so caption text is kept apart from the bar's %p, %v and %m
        // placeholders.
        m_w->workProgress->setFormat(format.replace(QLatin1Char('%'), QStringLiteral("%%")));
    }
    void setAlpha(int alpha) override
    {
        if (m_w)
            setWindowAlpha(m_w, std::clamp(alpha, 0, 255) / 255.0);
    }
    void hideWindow() override
    {
        if (m_w)
            m_w->hide();
    }
    void processEvents() override { QCoreApplication::processEvents(); }
    void wait(int ms) override
    {
        if (!m_w || ms <= 0)
            return;
        // A local event loop keeps the window responsive during the pause, so a Cancel click can
        // set the stop flag; it quits on the timer or when the window is destroyed.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        QObject::connect(m_w.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Null once the window is gone.
    void *ownerWindow() override { return static_cast<QWidget *>(m_w.data()); }

private:
    QPointer<PopupDialog> m_w;
};

// --- the window ---------------------------------------------------------------------

PopupDialog::PopupDialog(QWidget *owner) : ToolWindow(owner)
{
    setObjectName(QStringLiteral("wndZefPopup"));
    setTaskbarButton(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setCaption(QStringLiteral("Verbosaurian"));
    setClientMargins(QMargins(2, skin::kTitleHeight + 1, 3, 4));
    const SkinImages &s = skinImages();

    msgText = new QLabel(this);
    msgText->setObjectName(QStringLiteral("msgText"));
    msgText->setTextFormat(Qt::PlainText);
    msgText->setWordWrap(true);
    msgText->setAlignment(Qt::AlignCenter);
    {
        QPalette pal = msgText->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        msgText->setPalette(pal);
    }
    // One hidden label per skin popup icon; setup shows the one whose index equals the layout's
    // icon.
    for (int i = 0; i < int(icons.size()); ++i) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon%1").arg(i));
        icon->setPixmap(QPixmap::fromImage(s.popupIcons[size_t(i)]));
        icon->setFixedSize(32, 32);
        icon->hide();
        icons[size_t(i)] = icon;
    }

    textRich = new QTextEdit(this);
    textRich->setObjectName(QStringLiteral("textRich"));
    textRich->setReadOnly(true);
    textRich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textRich->setAcceptRichText(false);
    // The frame, not textRich itself, is shown, hidden and positioned from here on; the same holds
    // for editFrame.
    textRichFrame = FramedEdit::wrap(textRich, QStringLiteral("textRichFrame"));
    textRichFrame->hide();

    workProgress = new QProgressBar(this);
    workProgress->setObjectName(QStringLiteral("workProgress"));
    workProgress->setRange(0, 100);
    workProgress->setValue(0);
    workProgress->setAlignment(Qt::AlignCenter);
    workProgress->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #989898; border-radius: 3px; background: #1c232d; color: white; }"
        "QProgressBar::chunk { border-radius: 2px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #4cc7b4, stop:1 #16828a); }"));
    workProgress->hide();

    labelVoiceTestTitle = new QLabel(this);
    labelVoiceTestTitle->setObjectName(QStringLiteral("labelVoiceTestTitle"));
    labelVoiceTestTitle->setTextFormat(Qt::PlainText);
    QFont bold = labelVoiceTestTitle->font();
    bold.setBold(true);
    labelVoiceTestTitle->setFont(bold);
    labelVoiceTestEngine = new QLabel(this);
    labelVoiceTestEngine->setObjectName(QStringLiteral("labelVoiceTestEngine"));
    labelVoiceTestEngine->setTextFormat(Qt::PlainText);
    editVoiceTest = new QLineEdit(this);
    editVoiceTest->setObjectName(QStringLiteral("editVoiceTest"));
    editVoiceTest->setMaxLength(1000);
    editFrame = FramedEdit::wrap(editVoiceTest, QStringLiteral("editFrame"));
    buttonVoiceTest = new SkinButton(s.buttonSpeaker, this);
    buttonVoiceTest->setObjectName(QStringLiteral("buttonVoiceTest"));
    for (QWidget *w : {static_cast<QWidget *>(labelVoiceTestTitle), static_cast<QWidget *>(labelVoiceTestEngine),
                       static_cast<QWidget *>(editFrame), static_cast<QWidget *>(buttonVoiceTest)})
        w->hide();

    labelAutoClose = new QLabel(this);
    labelAutoClose->setObjectName(QStringLiteral("labelAutoClose"));
    labelAutoClose->setTextFormat(Qt::PlainText);
    labelAutoClose->setFont(bold);
    labelAutoClose->hide();

    buttonCancel = new SkinButton(s.buttonCancel, this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonYes = new SkinButton(s.buttonYes, this);
    buttonYes->setObjectName(QStringLiteral("buttonYes"));
    buttonCopy = new SkinButton(s.buttonCopy, this);
    buttonCopy->setObjectName(QStringLiteral("buttonCopy"));
    buttonPaste = new SkinButton(s.buttonPaste, this);
    buttonPaste->setObjectName(QStringLiteral("buttonPaste"));

    // One timer serves both the countdown and the job start; it is restarted for every further
    // step.
    workStarter = new QTimer(this);
    workStarter->setObjectName(QStringLiteral("workStarter"));
    workStarter->setSingleShot(true);
    workStarter->setInterval(popup::kStarterInterval);

    connect(buttonYes, &QAbstractButton::clicked, this, &PopupDialog::buttonYesClick);
    connect(buttonCancel, &QAbstractButton::clicked, this, &PopupDialog::buttonCancelClick);
    connect(buttonCopy, &QAbstractButton::clicked, this, &PopupDialog::buttonCopyClick);
    connect(buttonPaste, &QAbstractButton::clicked, this, &PopupDialog::buttonPasteClick);
    connect(buttonVoiceTest, &QAbstractButton::clicked, this, &PopupDialog::buttonVoiceTestClick);
    // The filter catches Enter in the edit before the window's own key handling.
    editVoiceTest->installEventFilter(this);
    connect(workStarter, &QTimer::timeout, this, &PopupDialog::workStarterTick);

    retranslateUi();
    // Gives m_layout and every control a defined state before the first layout or show.
    setup(QString(), PopupKind::Question, 0, 0);
}

PopupDialog::~PopupDialog() = default;

void PopupDialog::retranslateUi()
{
    buttonCopy->setToolTip(localText(QStringLiteral("[Translation Window]buttonCopy_Hint")));
    buttonPaste->setToolTip(localText(QStringLiteral("[Translation Window]buttonPaste_Hint")));
    buttonVoiceTest->setToolTip(localText(QStringLiteral("[Voice Test Window]buttonVoiceTest_Hint")));
}

void PopupDialog::setJob(PopupJob job) { m_job = std::move(job); }

void PopupDialog::setup(const QString &text, PopupKind kind, int height, int width)
{
    m_text = text;
    m_kind = kind;
    m_layout = layoutForKind(kind);
    // A fresh countdown and stop flag for each setup; the job flags and retry count are not reset
    // here.
    m_countdown = PopupCountdown(m_layout.countdownMs);
    m_stopRequested = false;

    CaptionButtons buttons;
    buttons.close = m_layout.closeBox;
    setCaptionButtons(buttons);

    msgText->setText(popupDisplayText(text));
    msgText->setVisible(m_layout.message);
    msgText->setAlignment(m_layout.messageTopLeft ? (Qt::AlignLeft | Qt::AlignTop) : Qt::AlignCenter);
    // An icon index outside the range hides every icon.
    for (int i = 0; i < int(icons.size()); ++i)
        icons[size_t(i)]->setVisible(i == m_layout.icon);

    textRichFrame->setVisible(m_layout.richText);
    if (m_layout.richText)
        textRich->setPlainText(popupDisplayText(text));

    workProgress->setVisible(m_layout.progress);
    workProgress->setRange(0, 100);
    workProgress->setValue(0);
    workProgress->setTextVisible(true);
    // With a progress caption the bar shows nothing until the job sets one; otherwise it shows the
    // percentage.
    workProgress->setFormat(m_layout.progressCaption ? QString() : QStringLiteral("%p%"));

    for (QWidget *w : {static_cast<QWidget *>(labelVoiceTestTitle), static_cast<QWidget *>(labelVoiceTestEngine),
                       static_cast<QWidget *>(editFrame), static_cast<QWidget *>(buttonVoiceTest)})
        w->setVisible(m_layout.voiceTest);
    if (m_layout.voiceTest) {
        labelVoiceTestTitle->setText(popupDisplayText(text));
        labelVoiceTestEngine->setText(voiceTestValue(QStringLiteral("config_test_engine")));
        editVoiceTest->setText(voiceTestValue(QStringLiteral("config_test_engine_text")));
    }

    // The auto-close label stays hidden and empty until countdownTick or a stopped countdown shows
    // it.
    labelAutoClose->hide();
    labelAutoClose->setText(QString());
    buttonYes->setVisible(m_layout.yes);
    buttonYes->setDefault(m_layout.yes);
    buttonCancel->setVisible(m_layout.cancel);
    buttonCopy->setVisible(m_layout.copyPaste);
    buttonPaste->setVisible(m_layout.copyPaste);
    // the picture buttons' names for screen readers: a question is answered Yes or No
    const bool question = kind == PopupKind::Question;
    buttonYes->setAccessibleName(
        localText(QStringLiteral("[Skinned Window]") +
                  (question ? QStringLiteral("buttonYes_Caption") : QStringLiteral("buttonOK_Caption"))));
    buttonCancel->setAccessibleName(
        localText(QStringLiteral("[Skinned Window]") +
                  (question ? QStringLiteral("buttonNo_Caption") : QStringLiteral("buttonCancel_Caption"))));

    // Zero or negative sizes take the defaults.
    resize(width > 0 ? width : popup::kDefaultWidth, height > 0 ? height : popup::kDefaultHeight);
    if (m_layout.growToFit) {
        // the message sizes itself at (49, 32); the window grows around it
        const int labelWidth = std::max(40, this->width() - 57);
        const int labelHeight = msgText->heightForWidth(labelWidth);
        int wanted = labelHeight + 84;
        if (QScreen *screen = this->screen())
            wanted = std::min(wanted, screen->availableGeometry().height() * 9 / 10);
        resize(std::max(this->width(), labelWidth + 57), std::max(this->height(), wanted));
    }
    layoutControls();
}

void PopupDialog::layoutControls()
{
    // Resize events that come before msgText exists do nothing.
    if (!msgText)
        return;
    const int w = width();
    const int h = height();
    // Window 400 x 300 gives content (52, 32, 336, 220); each side is at least 10.
    const int contentWidth = std::max(10, w - kContentLeft - kMargin);
    const int contentHeight = std::max(10, h - kContentTop - kButtonsArea);
    const QRect content(kContentLeft, kContentTop, contentWidth, contentHeight);

    // All icons share one place, as only one is visible.
    for (QLabel *icon : icons)
        icon->move(12, 34);

    if (m_layout.growToFit) {
        const int labelWidth = std::max(40, w - 57);
        msgText->setGeometry(49, kContentTop, labelWidth, std::min(msgText->heightForWidth(labelWidth), h - 84));
    } else if (m_layout.progress && m_layout.message) {
        // With a bar below, the message gives up the bottom 28 pixels.
        msgText->setGeometry(content.adjusted(0, 0, 0, -28));
    } else {
        msgText->setGeometry(content);
    }
    // The bar sits at the content's bottom when a message is shown, otherwise centred vertically.
    if (m_layout.message && m_layout.progress)
        workProgress->setGeometry(content.left(), content.bottom() - 19, content.width(), 20);
    else
        workProgress->setGeometry(content.left(), content.top() + (content.height() - 20) / 2, content.width(), 20);

    textRichFrame->setGeometry(content);

    labelVoiceTestTitle->setGeometry(content.left(), content.top(), content.width(), 20);
    labelVoiceTestEngine->setGeometry(content.left(), content.top() + 20, content.width(), 20);
    editFrame->setGeometry(content.left(), content.top() + 46, content.width() - 40, 26);
    buttonVoiceTest->setGeometry(content.right() - 31, content.top() + 43, 32, 32);

    const int buttonTop = h - 42;
    // Slot 0 is the rightmost; with w = 400 slots 0, 1 and 2 start at x 356, 320 and 284. Yes
    // takes slot 0 when there is no Cancel.
    auto slot = [&](int i) { return QRect(w - kMargin - 32 - i * kButtonStep, buttonTop, 32, 32); };
    buttonCancel->setGeometry(slot(0));
    buttonYes->setGeometry(slot(m_layout.cancel ? 1 : 0));
    buttonPaste->setGeometry(slot(1));
    buttonCopy->setGeometry(slot(2));
    labelAutoClose->setGeometry(kContentLeft, buttonTop + 6, 80, 20);
}

void PopupDialog::resizeEvent(QResizeEvent *event)
{
    ToolWindow::resizeEvent(event);
    layoutControls();
}

void PopupDialog::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // Shows sent by the system, such as restoring a minimised window, skip the start logic below.
    if (event->spontaneous())
        return;
    // The starter runs once per window: a job that ran or is running is not started again.
    if (kindStartsWork(m_kind) && !m_jobDone && !m_jobRunning)
        workStarter->start();
    raise();
    if (m_layout.voiceTest)
        editVoiceTest->setFocus();
    else if (m_layout.yes)
        buttonYes->setFocus();
    else if (m_layout.cancel)
        buttonCancel->setFocus();
    if (PopupTestHook::hasOnShown()) {
        QPointer<PopupDialog> self(this);
        // The handler runs after the show finishes, and only if the window still exists and is
        // visible.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible())
                PopupTestHook::notifyShown(*self);
        });
    }
}

bool PopupDialog::event(QEvent *event)
{
    // Remembered so workStarterTick can start a job only after the window was activated.
    if (event->type() == QEvent::WindowActivate)
        m_activated = true;
    return ToolWindow::event(event);
}

bool PopupDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the voice test's edit pronounces instead of closing the window
    if (watched == editVoiceTest && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            buttonVoiceTestClick();
            // Returning true consumes the key so it never reaches keyPressEvent.
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

bool PopupDialog::queryClose()
{
    // a job ends only by itself; closing the window asks it to stop
    if (m_layout.job && !m_jobDone) {
        buttonCancelClick();
        return false;
    }
    return true;
}

void PopupDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // A window with a job and no Cancel button ignores Escape.
        if (m_layout.cancel)
            buttonCancelClick();
        else if (!m_layout.job)
            setModalResult(PopupAnswer::Cancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a visible Yes button, Enter goes to the base class.
        if (buttonYes->isVisible()) {
            buttonYesClick();
            return;
        }
        break;
    default:
        break;
    }
    ToolWindow::keyPressEvent(event);
}

// --- buttons --------------------------------------------------------------------------

void PopupDialog::buttonYesClick()
{
    // Both are stopped so no later tick sets another answer.
    if (m_layout.countdown) {
        m_countdown.stop();
        workStarter->stop();
    }
    setModalResult(PopupAnswer::Yes);
}

void PopupDialog::buttonCancelClick()
{
    if (m_layout.countdown) {
        if (m_countdown.running()) {
            // the first Cancel only stops the countdown
            m_countdown.stop();
            workStarter->stop();
            labelAutoClose->show();
            return;
        }
        setModalResult(PopupAnswer::Cancel);
        return;
    }
    if (m_layout.job) {
        // The stop flag is what Context::stopRequested reports; GlossaryLookup gets only the flag
        // and SingleVoiceDownload only the abort.
        if (m_kind == PopupKind::VoiceDownload || m_kind == PopupKind::GlossaryLookup ||
            m_kind == PopupKind::UpdateDownload)
            m_stopRequested = true;
        if ((m_kind == PopupKind::VoiceDownload || m_kind == PopupKind::UpdateDownload ||
             m_kind == PopupKind::SingleVoiceDownload) &&
            m_job.abort)
            guarded([&] { m_job.abort(); });
        return; // the job closes the window when it has stopped
    }
    setModalResult(PopupAnswer::Cancel);
}

void PopupDialog::buttonCopyClick()
{
    // Copies the read-only text's plain text and answers Yes.
    QGuiApplication::clipboard()->setText(textRich->toPlainText());
    setModalResult(PopupAnswer::Yes);
}

void PopupDialog::buttonPasteClick()
{
    // Puts the same text on the clipboard but answers Paste instead of Yes.
    QGuiApplication::clipboard()->setText(textRich->toPlainText());
    setModalResult(PopupAnswer::Paste);
}

void PopupDialog::buttonVoiceTestClick()
{
    if (!m_layout.voiceTest)
        return;
    const QString voice = voiceTestValue(QStringLiteral("config_test_engine"));
    const QString text = editVoiceTest->text().trimmed();
    // The trimmed text is stored even when empty, but only non-empty text is spoken.
    setVoiceTestValue(QStringLiteral("config_test_engine_text"), text);
    if (voiceTestSpeaker() && !text.isEmpty())
        guarded([&] { voiceTestSpeaker()(voice, text); });
}

// --- the starter: countdown and jobs ---------------------------------------------------

void PopupDialog::workStarterTick()
{
    // Stopped first so a later branch restarts it only when needed.
    workStarter->stop();
    // Covers a window that became active before any activation event was seen.
    if (!m_activated && isActiveWindow())
        m_activated = true;
    // Jobs wait for the window to be active; a desktop that never activates it (focus
    // stealing prevention) gets three seconds before the job starts anyway.
    if (!m_activated && ++m_starterRetries < 10) {
        workStarter->start();
        return;
    }
    // A countdown layout takes precedence over a job.
    if (m_layout.countdown)
        countdownTick();
    else if (m_layout.job)
        runJob();
}

void PopupDialog::countdownTick()
{
    // tick takes one starter interval off the time left.
    const bool goesOn = m_countdown.tick(popup::kStarterInterval);
    labelAutoClose->setText(m_countdown.text());
    labelAutoClose->setVisible(m_countdown.labelVisible());
    // When the countdown ends with time left, no answer is set and the window stays open.
    if (goesOn)
        workStarter->start();
    else if (m_countdown.remaining() == 0)
        setModalResult(PopupAnswer::Cancel);
}

void PopupDialog::runJob()
{
    if (m_jobRunning || m_jobDone)
        return;
    // Set before the job runs, as events processed inside it may show the window again or fire the
    // starter.
    m_jobRunning = true;
    QPointer<PopupDialog> self(this);
    // Set only through showPopup's queued Cancel answer: the job starts already asked to stop.
    if (m_cancelOnStart)
        buttonCancelClick();
    if (m_job) {
        Context context(this);
        // The Context lives on the stack only for this call.
        guarded([&] { m_job.run(context); });
    }
    // If the job let the window be destroyed, no member may be touched.
    if (!self)
        return;
    m_jobRunning = false;
    m_jobDone = true;
    // Every finished job answers Cancel, whatever it did.
    setModalResult(PopupAnswer::Cancel);
}

// --- the entry point ----------------------------------------------------------------

PopupAnswer showPopup(QWidget *owner, const QString &text, int height, int width, PopupKind kind,
                      const PopupOptions &options)
{
    auto *window = new PopupDialog(owner);
    // The window may be deleted during the modal run; guard tells whether it still exists.
    QPointer<PopupDialog> guard(window);
    window->setup(text, kind, height, width);
    window->setJob(options.job ? options.job : registeredPopupJob(kind));
    // Only alpha below 255 changes opacity.
    if (options.alpha < 255)
        setWindowAlpha(window, std::clamp(options.alpha, 0, 255) / 255.0);

    const PopupKindLayout layout = layoutForKind(kind);
    PopupAnswer result = PopupAnswer::Cancel;
    PopupAnswer answer = PopupAnswer::None;
    if (PopupTestHook::takeAnswer(&answer)) {
        // A job kind is still shown so its job runs; a queued Cancel starts it as cancelled. Other
        // kinds return the queued answer without showing, None becoming Cancel.
        if (layout.job) {
            window->setCancelOnStart(answer == PopupAnswer::Cancel);
            result = window->showModal();
        } else {
            result = answer == PopupAnswer::None ? PopupAnswer::Cancel : answer;
        }
    } else {
        if (!kindStartsWork(kind) && !PopupTestHook::hasOnShown() &&
            QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Nobody can answer on the offscreen platform: a test that forgot to queue an
            // answer gets Cancel after a while instead of hanging.
            const QString shown = text;
            QTimer::singleShot(kUnansweredTimeout, window, [guard, kind, shown] {
                // Does nothing if the window is gone or no longer running modally.
                if (!guard || !guard->isModalRunning())
                    return;
                qWarning("popup of kind %d was not answered, closing it with Cancel: %s", int(kind), qPrintable(shown));
                guard->setModalResult(PopupAnswer::Cancel);
            });
        }
        result = window->showModal();
    }
    // Every call is recorded, whether answered by a queued answer or in the window.
    PopupTestHook::record({text, kind, height, width, result});
    // Deleted only if still alive, so a window destroyed earlier is not deleted twice.
    if (guard)
        delete window;
    return result;
}

} // namespace verbo
