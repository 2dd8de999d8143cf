// The glossary workspace: the learner's main working place, a skinned tool window with
// the tabs Glossary, Online dictionary, Memorize, Workbook and Notes, its shared 100 ms
// timer, the transfer-folder watch and the help of each tab.
#pragma once

#include "widgets/toolwindowhooks.h"
#include "widgets/ui/toolwindow.h"
#include "workspace/ui/workspaceenvironment.h"

#include <QTimer>

#include <array>

class QTabWidget;

namespace verbo {

class DictionaryPage;
class GlossaryPage;
class MemorizePage;
class NotesPage;
class WorkbookPage;

class GlossaryWindow : public ToolWindow, public ToolWindowHooks {
    Q_OBJECT
public:
    enum Tab { TabGlossary = 0, TabDictionary = 1, TabMemorize = 2, TabWorkbook = 3, TabNotes = 4 };
    // Whether tab names one of the tabs.
    static bool validTab(int tab);
    // Start values: 0..4 the tab; 10 the Glossary tab with a new expression; 11 the Notes
    // tab with a new note.
    static constexpr int kStartNewExpression = 10;
    static constexpr int kStartNewNote = 11;
    static constexpr int kTransferCheckTicks = 50;

    GlossaryWindow(WorkspaceEnvironment env, int start, QWidget *owner = nullptr);
    ~GlossaryWindow() override;

    GlossaryPage *glossaryTab() const { return m_glossaryTab; }
    DictionaryPage *dictionaryTab() const { return m_dictionaryTab; }
    MemorizePage *memorizeTab() const { return m_memorizeTab; }
    NotesPage *notesTab() const { return m_notesTab; }
    WorkbookPage *workbookTab() const { return m_workbookTab; }
    QTabWidget *ZefTab = nullptr;
    QTimer generalTimer;

    // ToolWindowHooks: brings a tab forward when the window is opened again.
    void selectPage(int page) override;
    void retranslateUi() override;

    // Transfer flags: files waiting in the transfer folder (glossaries, pages, notes).
    void refreshTransferFlags();
    bool transferFlag(int kind) const { return m_transferFlags[size_t(kind)]; }
    // One tick of the general timer (public for tests).
    void generalTimerTick();
    // The manual's anchor of the active tab.
    QString helpAnchor() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool queryClose() override;

private:
    void blinkTransfer(int kind);
    void tabChanged(int index);
    // Add new of the Online dictionary tab: a new glossary entry saved from collected text.
    bool addFromDictionary(const QString &expression, const QString &translation);

    WorkspaceEnvironment m_env;
    int m_start;
    bool m_shownOnce = false;
    GlossaryPage *m_glossaryTab = nullptr;
    DictionaryPage *m_dictionaryTab = nullptr;
    MemorizePage *m_memorizeTab = nullptr;
    NotesPage *m_notesTab = nullptr;
    WorkbookPage *m_workbookTab = nullptr;
    int m_ticks = 0;
    std::array<bool, 3> m_transferFlags{};
    std::array<int, 3> m_blink{};
    QString m_lastStatus;
};

} // namespace verbo
