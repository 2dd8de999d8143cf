// The Online dictionary tab: the dictionaries offered for the learner's language pair,
// an embedded browser that opens the chosen site and fills in and sends its search form,
// the favourite order, the browser lock and pop-ups, and the words collected from a page
// into a new glossary entry.
#pragma once

#include "workspace/dictionarydefinitions.h"
#include "workspace/ui/workspaceenvironment.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWebEngineView;

namespace verbo {

class GridView;
class WebEnginePageDriver;

class DictionaryPage : public QWidget {
    Q_OBJECT
public:
    // Hands a collected expression and translation to the glossary; true when saved.
    using AddToGlossary = std::function<bool(const QString &expression, const QString &translation)>;

    explicit DictionaryPage(WorkspaceEnvironment env, QWidget *parent = nullptr);
    ~DictionaryPage() override;

    void setAddToGlossary(AddToGlossary add) { m_add = std::move(add); }

    QToolBar *toolbar = nullptr;
    QAction *od_refresh = nullptr;
    QAction *od_stop = nullptr;
    QToolButton *buttonDictflag = nullptr;
    QLineEdit *inputOnlineSearch = nullptr;
    QAction *od_fill = nullptr;
    QAction *od_first = nullptr;
    QAction *od_prev = nullptr;
    QAction *od_next = nullptr;
    QAction *od_last = nullptr;
    QAction *od_lock = nullptr;
    QAction *od_up = nullptr;
    QAction *od_down = nullptr;
    QAction *od_note = nullptr;
    GridView *gridWebDict = nullptr;
    QPlainTextEdit *richODNote = nullptr;
    QToolButton *buttonPopup = nullptr;
    QToolButton *buttonAddflagExpr = nullptr;
    QLabel *labelAddflagExpr = nullptr;
    QToolButton *buttonAddflagTrans = nullptr;
    QLabel *labelAddflagTrans = nullptr;
    QToolButton *buttonAddBrowserSelection = nullptr;
    // The browser; null until the tab is first shown.
    QWebEngineView *browserDictExplorer = nullptr;

    static constexpr int kSearchMaxLength = 64;

    // 0: from the target language to the native one; 1: the other way.
    int direction() const { return m_direction; }
    void setDirection(int direction);
    // Fills the list for a direction of two language codes.
    void buildDictionaryList(const QString &from, const QString &to);
    // From the Glossary tab: look the expression up from the target language.
    void searchExpression(const QString &expression);
    // Runs the current dictionary's actions on the loaded page when a fill is pending.
    void autoFill();
    // The collected texts; empty while the placeholder shows.
    QString collectedExpression() const { return m_expression; }
    QString collectedTranslations() const { return m_translations; }
    void clearCollectedExpression();
    void clearCollectedTranslations();
    bool fillPending() const { return m_fillPending; }
    const std::vector<DictionaryRow> &rows() const { return m_rows; }
    const DictionaryDefinitions &definitions() const { return m_definitions; }
    WebEnginePageDriver *browserDriver() const { return m_driver; }

    // The tab is shown: the browser is made now, the first time.
    void tabActivated();
    // The window closes: the browser stops and goes.
    void closeDictionaries();
    void retranslateUi();

Q_SIGNALS:
    // The window's status line: the address of the page shown, or "" for the default.
    void statusTextChanged(const QString &text);
    // A page finished loading (after its fill, when one was pending, has been sent).
    void pageLoaded(const QUrl &url, bool ok);
    // Every action of a fill has reached the page; acted: elements that received one.
    void autoFillDone(int acted);
    // Text was taken from the page's selection.
    void selectionCollected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(const char *name, const QIcon &icon, bool checkable = false);
    void createToolbar();
    void createGrid();
    void createBottomBar();
    void ensureBrowser();
    QString configValue(int number) const;
    int flagOf(const QString &code) const;
    void rowChanged();
    void updateButtons();
    void navigateTo(const QUrl &url);
    void pageFinished(bool ok);
    bool acceptNavigation(const QUrl &url);
    void newWindowRequested(const QUrl &url);
    void fillExecute();
    void refreshExecute();
    void stopExecute();
    void move(int step);
    void collectSelection(bool expression);
    void showCollected();
    void addNewExecute();
    void updateFlags();
    void focusSearch();
    void guarded(const char *what, const std::function<void()> &job);

    WorkspaceEnvironment m_env;
    DictionaryDefinitions m_definitions;
    QString m_definitionsWarning;
    std::vector<DictionaryRow> m_rows;
    WebEnginePageDriver *m_driver = nullptr;
    QVBoxLayout *m_browserLayout = nullptr;
    QWidget *m_browserArea = nullptr;
    AddToGlossary m_add;
    QString m_expression;
    QString m_translations;
    int m_direction = 0;
    bool m_fillPending = false;
    bool m_suppress = false;
    int m_fillsRunning = 0;
};

} // namespace verbo
