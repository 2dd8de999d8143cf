// The Glossary tab of the workspace: the list of expressions with its search box and
// counter, the detail view, and creating, editing, saving, cancelling and deleting
// expressions, with the transfer jobs (import, export, multi delete, samples).
#pragma once

#include "core/glossary.h"
#include "core/glossarydocument.h"
#include "core/glossarysearch.h"
#include "workspace/glossaryeditor.h"
#include "workspace/glossarytext.h"
#include "workspace/ui/workspaceenvironment.h"
#include "workspace/vocabularyformats.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCollator;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace verbo {

struct TransferHost;

class GridView;
class ToolWindow;
class PlainPasteEdit;

class GlossaryPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelClosed = 23;
    static constexpr int kPanelOpen = 280;
    static constexpr int kSearchWidth = 160;
    static constexpr int kSearchMaxLength = 32;

    GlossaryPage(WorkspaceEnvironment env, ToolWindow *owner, QWidget *parent = nullptr);
    ~GlossaryPage() override;

    // --- data
    const Glossary &glossary() const { return m_doc->glossary(); }
    GlossaryDocument &document() { return *m_doc; }
    const GlossaryEditor &editor() const { return m_editor; }
    int mode() const { return m_editor.mode; }
    // Lists the glossary document (read on first use; a damaged file leaves it empty and
    // is reported once).
    void loadGlossary();
    // Writes the glossary again in the background (its voice bits changed). A write that
    // fails is reported by the window whose change it carried; the glossary stays in
    // memory and the next change writes all of it again.
    void saveGlossary();
    // Waits until every change is on disk (the window closes). False when a write
    // failed; the learner has been told.
    bool flushSaves();
    // Before the window closes: an expression being added or edited is saved when the
    // learner says so; false keeps the window open (the learner went back, or the save was
    // refused and says why).
    bool settleEditBeforeClose();
    // Rebuilds the list when filter differs from the last one ("*" forces the next one).
    void rebuildList(const QString &filter);
    void forceRebuild();
    QString counterText() const;

    // --- actions, named as their objectName
    QAction *gl_new = nullptr;
    QAction *gl_edit = nullptr;
    QAction *gl_del = nullptr;
    QAction *general_massdelete = nullptr;
    QAction *gl_post = nullptr;
    QAction *gl_cancel = nullptr;
    QAction *gl_say = nullptr;
    QAction *gl_search = nullptr;
    QAction *gl_refresh = nullptr;
    QAction *gl_import = nullptr;
    QAction *gl_importfile = nullptr;
    QAction *gl_export = nullptr;
    QAction *gl_importsample = nullptr;
    QAction *gl_twitter = nullptr;
    // Vocabulary files of other programs, in and out.
    QAction *gl_importcsv = nullptr;
    QAction *gl_importkvtml = nullptr;
    QAction *gl_importanki = nullptr;
    QAction *gl_exportcsv = nullptr;
    QAction *gl_exportkvtml = nullptr;
    QAction *gl_exportanki = nullptr;
    QList<QAction *> contributedActions;

    // --- controls
    QToolBar *toolbar = nullptr;
    QToolButton *importButton = nullptr; // gl_import's drop-down button (it blinks)
    QLineEdit *inputSearch = nullptr;
    GridView *gridGloss = nullptr;
    QLabel *counterPanel = nullptr;
    QWidget *EditPanel = nullptr;
    QLabel *detailLabel = nullptr;
    QToolButton *detailButton = nullptr;
    QLineEdit *inputExpr = nullptr;
    QLineEdit *inputTrans = nullptr;
    QPlainTextEdit *inputAlt = nullptr;
    QPlainTextEdit *inputMemo = nullptr;
    PlainPasteEdit *inputSentences = nullptr;
    QToolButton *charCapExpr = nullptr;
    QToolButton *charCapTrans = nullptr;
    QToolButton *buttonExprDict = nullptr;
    QLabel *lockImage = nullptr;
    QLabel *imgNew = nullptr;
    QLabel *imgEdit = nullptr;
    QTimer searchTimer;
    QTimer AniTimer;

    // The search box is shown (its width is above 0).
    bool searchBoxShown() const;
    bool panelOpen() const;
    int panelTarget() const { return m_panelTarget; }
    // Opens or closes the detail panel, animated or at once.
    void setPanel(bool open, bool animated);
    // The text of the list's focused cell (pronounced by gl_say, shown in the status line).
    QString cellText() const { return m_cellText; }

    // Sample offer: raised once per installation when no glossary exists yet.
    bool sampleOfferRaised() const { return m_sampleOffer; }
    // Shows the offer and imports the sample when it is raised and the window is placed.
    void serveSampleOffer();
    // The glossary flag of the transfer folder has changed: the button shows picture.
    void setTransferPicture(bool waiting);
    // The transfer window for the glossary jobs: 0 import file, 1 export, 2 transfer
    // folder, 3 multi delete. adjust may add to what the window is handed.
    void runTransfer(int job, const QString &importPath = QString(),
                     const std::function<void(TransferHost &)> &adjust = {});
    // Serves a pending focus request for the expression field (after gl_new).
    void serveFocusRequest();
    // Voice mode, configuration and language changes: the actions and texts follow.
    void retranslateUi();
    void updateVoiceActions();

Q_SIGNALS:
    // After every transfer: the window refreshes its transfer flags.
    void transferDone();
    // The search-online-dictionaries button: switch to the dictionary tab with this text.
    void searchOnline(const QString &expression);

private:
    // construction (glossarypage.cpp)
    void createActions();
    void createToolbar();
    void createGrid();
    void createDetailView();
    void setupColumns();
    QAction *makeAction(const char *name, const QString &picture);
    QString configValue(int number) const;
    QString glossaryPath() const;
    QString transferDir() const;
    int voiceMode() const;
    void guarded(const char *what, const std::function<void()> &job);
    void showError(const QString &text);

    // list (glossarypage_list.cpp)
    void updateCounter();
    void gridGlossRowChange(int row, int subRow);
    void gridGlossDblClick(int row, int subRow, int col);
    void loadBufferFromCurrentRow();
    void searchTick();
    void searchTextChanged();
    void gl_searchExecute();
    qint32 voiceBits(const GlossaryEntry &record) const;
    GlossaryEntry listedRecord(qsizetype index);
    void refreshVoiceBits(qsizetype index);
    void keepOrderForChanged(qint32 id);
    void keepOrderForRemoved(const QList<qint32> &ids);
    void buildSortedOrder();
    void forgetListOrder();
    // Follows the document: changes made elsewhere show here at once.
    void followDocument();
    void refreshAfterChange();
    void showChangedEntry(qint32 id);
    void showAddedEntries(const QList<qint32> &ids);
    void showRemovedEntries(const QList<qint32> &ids);
    void showLevels();
    void showDocumentReset();

    // editing (glossarypage_edit.cpp)
    void fillDetailView();
    DetailFields viewFields() const;
    void takeViewIntoBuffer();
    void fieldChanged(QWidget *field);
    void colourField(QWidget *field, bool focused);
    void highlightSentences();
    void updateEditState();
    void syncDeleteButton();
    void aniTick();
    void changeCase(QLineEdit *field, CaseCycle &cycle);
    void gl_newExecute();
    void gl_editExecute();
    void gl_postExecute();
    void gl_cancelExecute();
    void gl_delExecute();
    void markInDocument(qint32 id, bool marked);

    // transfer jobs and sharing (glossarypage_transfer.cpp)
    void gl_refreshExecute();
    void gl_importfileExecute();
    // Reads a vocabulary file of another program through the preview and column mapping
    // into the transfer window.
    void importVocabularyFile(VocabularyFormat format);
    void gl_importsampleExecute(int resource);
    // Names the kind of sample offered for the learner's languages: a few words for the menu
    // item, or a sentence for the offer.
    QString sampleKindText(bool sentence) const;
    void gl_twitterExecute();
    void gl_sayExecute();

    bool eventFilter(QObject *watched, QEvent *event) override;

    WorkspaceEnvironment m_env;
    ToolWindow *m_owner;
    std::unique_ptr<GlossaryDocument> m_ownDocument; // only when the program hands in none
    GlossaryDocument *m_doc;
    std::unique_ptr<QCollator> m_collator; // the list's order, kept while the glossary changes
    GlossaryEditor m_editor{*m_doc};
    bool m_changing = false; // this page is changing the document and shows the change itself
    QString m_filter = QStringLiteral("*");
    QString m_cellText;
    CaseCycle m_caseExpr;
    CaseCycle m_caseTrans;
    bool m_filling = false;
    // The list's order (expression, ascending) with the lower-case expressions, taken
    // from the grid after a full sort and kept until the glossary changes: a search
    // keystroke then only picks the matching positions in that order instead of sorting.
    GlossarySearch m_search;
    bool m_sampleOffer = false;
    int m_searchStep = 1;
    int m_panelTarget = kPanelClosed;
    QLabel *m_labels[6] = {};
    QLabel *m_flags[5] = {};
    QMenu *m_deleteMenu = nullptr;
    QMenu *m_transferMenu = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QAction *m_searchBox = nullptr; // the toolbar's place of inputSearch
    QWidget *m_badgeColumn = nullptr;
    QWidget *m_detailBody = nullptr; // hidden while the panel is shut, so nothing shows under its title
};

} // namespace verbo
