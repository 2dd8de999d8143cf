/*
 * Builds the workspace window, a tab widget holding the Glossary, Dictionary, Memorize, Workbook
 * and Notes pages, and wires the pages together through the window. The Workbook and Memorize
 * pages share the Glossary page's document. The Dictionary page can add entries through the
 * Glossary page's own actions, and page signals drive the status line and the transfer flags. A
 * 100 ms timer, started on the first show, checks the transfer folder, blinks the transfer
 * pictures, mirrors the focused glossary cell into the status line and gives each page its
 * periodic work. On close, pending glossary writes are flushed before the other pages close.
 */
#include "workspace/ui/glossarywindow.h"

#include "core/localisation.h"
#include "core/namedvalues.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/transfer.h"
#include "workspace/ui/dictionarypage.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/memorizepage.h"
#include "workspace/ui/notespage.h"
#include "workspace/ui/workbookpage.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace verbo {

namespace {

// These three tables are indexed by tab number in Tab order and each has five entries;
// retranslateUi, blinkTransfer and helpAnchor rely on that.
const char *const kTabCaptions[] = {"[Main Window]tabGlossary_Caption", "[Main Window]tabDictionary_Caption",
                                    "[Main Window]tabMemorize_Caption", "[Main Window]tabWorkbook_Caption",
                                    "[Main Window]tabNotes_Caption"};
const char *const kTabPictures[] = {"tab_glossary", "tab_dictionary", "tab_memorize", "tab_workbook", "tab_notes"};
const char *const kHelpAnchors[] = {"glossary", "onlinedictionaries", "memorize", "workbook", "notes"};
// The tab whose transfer button shows each transfer flag: glossaries, pages, notes.
const int kFlagTabs[] = {0, 3, 4};
// Indexed by transfer kind 0..2, in step with kFlagTabs and m_transferFlags.
const char *const kFlagExtensions[] = {"vrx", "vrw", "vrn"};

} // namespace

GlossaryWindow::GlossaryWindow(WorkspaceEnvironment env, int start, QWidget *owner)
    : ToolWindow(owner), m_env(std::move(env)), m_start(start)
{
    setObjectName(QStringLiteral("wndZefGlossary"));
    CaptionButtons buttons;
    buttons.close = true;
    buttons.maximise = true;
    buttons.minimise = true;
    buttons.help = true;
    setCaptionButtons(buttons);
    setMinimumSize(640, 480);

    QWidget *client = clientArea();
    ZefTab = new QTabWidget(client);
    ZefTab->setObjectName(QStringLiteral("ZefTab"));
    ZefTab->setDocumentMode(true);
    ZefTab->setIconSize(QSize(18, 18));
    // light tabs with dark captions, whatever the desktop's colours
    QPalette tabs(QColor(0xe8, 0xec, 0xf2), QColor(0xf4, 0xf6, 0xfa));
    tabs.setColor(QPalette::WindowText, QColor(0x20, 0x24, 0x2c));
    tabs.setColor(QPalette::ButtonText, QColor(0x20, 0x24, 0x2c));
    ZefTab->tabBar()->setPalette(tabs);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ZefTab);

    // The Glossary page is created first because the Workbook and Memorize pages take its
    // document. It is added at once so that it gets index 0.
    m_glossaryTab = new GlossaryPage(m_env, this, ZefTab);
    ZefTab->addTab(m_glossaryTab, QString());
    m_notesTab = new NotesPage(m_env, ZefTab);
    m_workbookTab = new WorkbookPage(m_env, &m_glossaryTab->document(), ZefTab);
    m_dictionaryTab = new DictionaryPage(m_env, ZefTab);
    m_memorizeTab = new MemorizePage(m_env, m_glossaryTab->document(), ZefTab);
    // in the order of Tab
    ZefTab->addTab(m_dictionaryTab, QString());
    ZefTab->addTab(m_memorizeTab, QString());
    ZefTab->addTab(m_workbookTab, QString());
    ZefTab->addTab(m_notesTab, QString());
    retranslateUi();

    connect(ZefTab, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
    connect(this, &ToolWindow::commandClick, this, [this] {
        if (m_env.showHelp)
            m_env.showHelp(helpAnchor());
    });
    // After a transfer, each page's signal rechecks the folder, so the flags change without
    // waiting for the periodic check.
    connect(m_glossaryTab, &GlossaryPage::transferDone, this, [this] { refreshTransferFlags(); });
    connect(m_notesTab, &NotesPage::transferDone, this, [this] { refreshTransferFlags(); });
    connect(m_workbookTab, &WorkbookPage::transferDone, this, [this] { refreshTransferFlags(); });
    // A page's status text reaches the window only while that page is the current tab.
    connect(m_workbookTab, &WorkbookPage::statusTextChanged, this, [this](const QString &text) {
        if (ZefTab->currentWidget() == m_workbookTab)
            setStatusText(text);
    });
    connect(m_dictionaryTab, &DictionaryPage::statusTextChanged, this, [this](const QString &text) {
        if (ZefTab->currentWidget() != m_dictionaryTab)
            return;
        // An empty dictionary status restores the window's default status text.
        if (text.isEmpty())
            setStatusText(m_env.defaultStatusText ? m_env.defaultStatusText() : QString());
        else
            setStatusText(text);
    });
    // A search asked from the glossary switches to the Dictionary tab before searching, so the
    // result is shown.
    connect(m_glossaryTab, &GlossaryPage::searchOnline, this, [this](const QString &expression) {
        ZefTab->setCurrentIndex(TabDictionary);
        m_dictionaryTab->searchExpression(expression);
    });
    m_dictionaryTab->setAddToGlossary([this](const QString &expression, const QString &translation) {
        return addFromDictionary(expression, translation);
    });

    // At 100 ms per tick, kTransferCheckTicks of 50 means the transfer folder is checked every 5
    // seconds. The timer starts in showEvent, not here.
    generalTimer.setInterval(100);
    connect(&generalTimer, &QTimer::timeout, this, [this] { generalTimerTick(); });

    const QMargins frame = clientMargins();
    // Sizes the window so that its client area is 900 by 620 pixels plus the frame margins.
    resize(900 + frame.left() + frame.right(), 620 + frame.top() + frame.bottom());
    centreOn(nullptr);

    // 10 opens a new expression, 11 adds a new note, and 0..4 selects that tab. Any other value
    // leaves the first tab current.
    if (m_start == kStartNewExpression) {
        ZefTab->setCurrentIndex(TabGlossary);
        m_glossaryTab->gl_new->trigger();
    } else if (m_start == kStartNewNote) {
        ZefTab->setCurrentIndex(TabNotes);
        m_notesTab->note_add->trigger();
    } else if (m_start >= 0 && m_start < 5) {
        ZefTab->setCurrentIndex(validTab(m_start) ? m_start : int(TabGlossary));
    }
}

GlossaryWindow::~GlossaryWindow() = default;

bool GlossaryWindow::validTab(int tab) { return tab >= TabGlossary && tab <= TabNotes; }

// Tab texts and icons come from the tables by index; the loop stops at the smaller of 5 and the
// tab count. Each existing page then retranslates itself.
void GlossaryWindow::retranslateUi()
{
    setCaption(localText(QStringLiteral("[Tray Popup Menu]menuTray_Glossary_Caption")) +
               QStringLiteral(" - Verbosaurian"));
    for (int i = 0; i < 5 && i < ZefTab->count(); ++i) {
        ZefTab->setTabText(i, localText(QString::fromLatin1(kTabCaptions[i])));
        ZefTab->setTabIcon(i, workspaceIcon(QString::fromLatin1(kTabPictures[i]), 18));
    }
    if (m_glossaryTab)
        m_glossaryTab->retranslateUi();
    if (m_memorizeTab)
        m_memorizeTab->retranslateUi();
    if (m_dictionaryTab)
        m_dictionaryTab->retranslateUi();
    if (m_notesTab)
        m_notesTab->retranslateUi();
    if (m_workbookTab)
        m_workbookTab->retranslateUi();
}

// Works like the start value in the constructor, except that plain pages are checked against the
// current tab count.
void GlossaryWindow::selectPage(int page)
{
    if (page == kStartNewExpression) {
        ZefTab->setCurrentIndex(TabGlossary);
        m_glossaryTab->gl_new->trigger();
    } else if (page == kStartNewNote) {
        ZefTab->setCurrentIndex(TabNotes);
        m_notesTab->note_add->trigger();
    } else if (page >= 0 && page < ZefTab->count()) {
        ZefTab->setCurrentIndex(validTab(page) ? page : int(TabGlossary));
    }
}

// With no current tab (index -1) or an index out of range, the Glossary anchor is used.
QString GlossaryWindow::helpAnchor() const
{
    const int index = ZefTab->currentIndex();
    return QString::fromLatin1(kHelpAnchors[index >= 0 && index < 5 ? index : 0]);
}

// Runs its setup only on the first show. Initial transfer flags are read, the Glossary page's
// focus request is served and the timer starts. The Dictionary page is activated here because
// tabChanged activates it only while the window is visible, which is not the case during
// construction.
void GlossaryWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    refreshTransferFlags();
    m_glossaryTab->serveFocusRequest();
    generalTimer.start();
    if (ZefTab->currentIndex() == TabDictionary)
        m_dictionaryTab->tabActivated();
}

bool GlossaryWindow::queryClose() { return m_glossaryTab->settleEditBeforeClose(); }

// When the base class leaves the close rejected, nothing is shut down. The timer stops first so
// that no tick reaches a page while the pages close.
void GlossaryWindow::closeEvent(QCloseEvent *event)
{
    ToolWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    generalTimer.stop();
    // The glossary is written in the background; it is complete on disk before the window
    // goes, and a failed write is still told while the window is there.
    m_glossaryTab->flushSaves();
    m_notesTab->closeNotes();
    m_workbookTab->closeWorkbook();
    m_dictionaryTab->closeDictionaries();
}

// The Memorize and Dictionary pages are activated on entry. Clearing m_lastStatus makes the next
// tick on the Glossary tab show the focused cell again, even when it has not changed.
void GlossaryWindow::tabChanged(int index)
{
    if (index == TabMemorize)
        m_memorizeTab->tabActivated();
    else if (index == TabDictionary && isVisible())
        m_dictionaryTab->tabActivated();
    else if (index == TabWorkbook)
        m_workbookTab->lookupIndex().prepare(); // ready by the time the learner asks for it
    // the status line returns to its default on every tab change
    setStatusText(m_env.defaultStatusText ? m_env.defaultStatusText() : QString());
    m_lastStatus.clear();
    if (m_env.trayCommand)
        m_env.trayCommand(1, 3);
}

// Drives the Glossary page's own actions: gl_new, then filling in the inputs, then gl_post. The
// enabled state of gl_post is the signal. If it is disabled after gl_new, no entry was started. If
// it is still enabled after posting, the save was refused. On success the learner is told and
// taken back to the Dictionary tab.
bool GlossaryWindow::addFromDictionary(const QString &expression, const QString &translation)
{
    ZefTab->setCurrentIndex(TabGlossary);
    m_glossaryTab->gl_new->trigger();
    if (!m_glossaryTab->gl_post->isEnabled())
        return false; // the glossary could not start a new entry
    m_glossaryTab->inputExpr->setText(expression);
    m_glossaryTab->inputTrans->setText(translation);
    m_glossaryTab->gl_post->trigger();
    // a refused save (empty or existing expression) keeps the Glossary tab open in new
    // mode with its message shown
    if (m_glossaryTab->gl_post->isEnabled())
        return false;
    showPopup(this, localText(QStringLiteral("[Glossary Messages]msgExpressionSaved")), 0, 0, PopupKind::Information);
    ZefTab->setCurrentIndex(TabDictionary);
    return true;
}

void GlossaryWindow::refreshTransferFlags()
{
    // With no transfer folder configured, all three flags are cleared.
    const QString dir = m_env.values ? m_env.values->getValue(QStringLiteral("TransferDir")) : QString();
    for (int kind = 0; kind < 3; ++kind) {
        const bool waiting = !dir.isEmpty() && transferFilesWaiting(dir, QString::fromLatin1(kFlagExtensions[kind]));
        m_transferFlags[size_t(kind)] = waiting;
        // A cleared flag gets its normal pictures back at once; set flags are animated by the
        // timer ticks.
        if (!waiting)
            blinkTransfer(kind);
    }
}

// Flag set: the transfer button and the tab show the files-waiting picture for four ticks,
// then the normal one for four. Flag clear: the normal pictures.
void GlossaryWindow::blinkTransfer(int kind)
{
    // The counter runs from 0 to 7, and a picture changes only at 0 (waiting picture) and at 4
    // (normal picture). With the flag set from counter 0: tick 1 shows waiting and sets 1; ticks 2
    // to 4 count up to 4; tick 5 shows normal and sets 5; ticks 6 to 8 wrap back to 0; tick 9
    // shows waiting again. A cleared flag resets the counter, so the next blink starts with the
    // waiting picture.
    int &counter = m_blink[size_t(kind)];
    bool waitingPicture = false;
    if (!m_transferFlags[size_t(kind)]) {
        counter = 0;
    } else {
        if (counter != 0 && counter != 4) {
            counter = (counter + 1) % 8;
            return;
        }
        waitingPicture = counter == 0;
        counter = (counter + 1) % 8;
    }
    // The normal picture for the kind is the own picture of the tab that owns it.
    const int tab = kFlagTabs[kind];
    ZefTab->setTabIcon(
        tab, workspaceIcon(waitingPicture ? QStringLiteral("transfer_waiting") : QString::fromLatin1(kTabPictures[tab]),
                           18));
    if (kind == 0)
        m_glossaryTab->setTransferPicture(waitingPicture);
    else if (kind == 1)
        m_workbookTab->setTransferPicture(waitingPicture);
    else if (kind == 2)
        m_notesTab->setTransferPicture(waitingPicture);
}

// The transfer folder is checked only on every kTransferCheckTicks-th tick and only while the
// window is visible. The status line is set only when the focused cell text changes. The Workbook
// page gets translationTick on every tick, but timerTick only while it is the current tab.
void GlossaryWindow::generalTimerTick()
{
    ++m_ticks;
    if (m_ticks % kTransferCheckTicks == 0 && isVisible())
        refreshTransferFlags();
    for (int kind = 0; kind < 3; ++kind)
        if (m_transferFlags[size_t(kind)])
            blinkTransfer(kind);
    if (ZefTab->currentIndex() == TabGlossary) {
        const QString cell = m_glossaryTab->gridGloss->focusedCellText();
        if (cell != m_lastStatus) {
            m_lastStatus = cell;
            setStatusText(cell);
        }
    }
    m_glossaryTab->serveSampleOffer();
    m_memorizeTab->clockTick();
    m_workbookTab->translationTick();
    if (ZefTab->currentIndex() == TabWorkbook)
        m_workbookTab->timerTick();
}

} // namespace verbo
