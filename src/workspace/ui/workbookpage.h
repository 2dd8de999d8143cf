// The Workbook tab of the workspace: reading pages with a translation editor beside them,
// the glossary lookup that marks the expressions of the glossary found in the page, the
// highlight marker, an attached MP3 podcast with its lyrics, and the exchange of pages
// (.vrw files, the transfer folder and documents saved as RTF).
#pragma once

#include "workspace/glossarylookup.h"
#include "workspace/pagecatalog.h"
#include "workspace/ui/workspaceenvironment.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QSplitter;
class QTextDocument;
class QToolBar;
class QToolButton;

namespace verbo {

class GlossaryDocument;
class GridView;
class PageTranslation;
class WebPageDriver;
class Mp3Player;
class PlainPasteEdit;

class WorkbookPage : public QWidget {
    Q_OBJECT
public:
    // Each editor keeps at most this many characters.
    static constexpr int kMaxPageCharacters = 48000;
    static constexpr int kMaxTitleLength = 256;
    // The player's slider: 0..201, a position p standing for length * clamp(p - 1, 0, 200) / 200.
    static constexpr int kSliderMax = 201;
    // Waiting after the last page load before the translation page is read, and how often.
    static constexpr int kTranslateWaitMs = 600;

    WorkbookPage(WorkspaceEnvironment env, GlossaryDocument *glossary, QWidget *parent = nullptr);
    // Saves the page and the catalog, and waits until they are written.
    ~WorkbookPage() override;

    PageCatalog &catalog() { return m_catalog; }
    LookupIndexKeeper &lookupIndex() { return m_lookup; }
    Mp3Player *player() const { return m_player; }

    // --- the operations of the tab
    void addPage();
    // Asks, then deletes the current page; the page now selected becomes current.
    void deletePage();
    // Writes both editors of the current page (when the catalog is idle), without the
    // lookup's marks and cut to kMaxPageCharacters.
    void savePage();
    void loadPage();
    // The page selection: saves the page that was current, takes the selected row's page.
    void selectPage(int row);
    bool importPageFile(const QString &path);
    void exportPage();
    void saveAsRtf();
    void runTransfer();
    // The window closes: the page and the catalog are saved and written, the player stops.
    void closeWorkbook();

    // The zoom of both editors, in steps.
    void zoomIn();
    void zoomOut();
    // The highlight marker on the focused editor's selection (marks or unmarks).
    void highlight();
    // Opens or collapses the translation editor.
    void toggleTranslationEditor();
    bool translationEditorOpen() const;

    // The glossary lookup over the page, inside the popup (kind 3).
    void glossaryLookup();
    // Runs the lookup on the page now (the popup's job; public for the benchmarks).
    LookupResult lookupPage(const std::function<bool(qsizetype done)> &shouldStop = {});
    void clearLookup();
    void speakWord();

    // Podcasts.
    void choosePodcast();
    void setPodcast(const QString &path);
    void removePodcast();
    void loadPodcast(const QString &path);
    // The text of Show Lyrics: caption, lyrics and path.
    QString lyricsText() const;
    void showLyrics();
    void playButtonClicked();
    // The time of a slider position, and the slider position of a time.
    qint64 sliderTime(int position) const;
    int sliderPosition(qint64 ms) const;
    static QString playerTimeText(qint64 ms);

    // Translation through a web page.
    static bool serviceSupports(const QString &languages, const QString &code);
    static const char *googleLanguages();
    static const char *bingLanguages();
    // The named values of the translation services' addresses, and their defaults.
    static constexpr char kGoogleSiteName[] = "TranslateGoogleSite";
    static constexpr char kBingSiteName[] = "TranslateBingSite";
    static constexpr char kGoogleSiteDefault[] = "https://translate.google.com";
    static constexpr char kBingSiteDefault[] = "https://www.microsofttranslator.com";
    void translate();
    // One step of the translation (every tick of the workspace's timer).
    void translationTick();
    PageTranslation *translation() const { return m_translation; }

    // Enables or disables the page controls by whether there are pages.
    void updatePageControls();
    void updateHighlightButton();
    void retranslateUi();
    void setTransferPicture(bool waiting);
    // One tick of the workspace's timer while the tab is active: flags and blinking.
    void timerTick();

    // --- actions and controls, named as their objectName
    QAction *wb_new = nullptr;
    QAction *wb_outdic = nullptr;
    QAction *wb_outdict_same = nullptr;
    QAction *wb_outdict_any = nullptr;
    QAction *wb_outdict_clear = nullptr;
    QAction *wb_highlight = nullptr;
    QAction *wb_note = nullptr;
    QAction *wb_fontinc = nullptr;
    QAction *wb_fontdec = nullptr;
    QAction *wb_say = nullptr;
    QAction *wb_podcast = nullptr;
    QAction *wb_showlyric = nullptr;
    QAction *wb_removepodcast = nullptr;
    QAction *wb_translate = nullptr;
    QAction *translatorGoogle = nullptr;
    QAction *translatorBing = nullptr;
    QAction *wb_transfer = nullptr;
    QAction *wb_import = nullptr;
    QAction *wb_export = nullptr;
    QAction *wb_savertf = nullptr;
    QToolBar *toolbar = nullptr;
    QToolButton *transferButton = nullptr; // wb_transfer's drop-down button (it blinks)
    QLineEdit *bookTitle = nullptr;
    QLabel *bookDate = nullptr;
    QToolButton *book_del = nullptr;
    QWidget *panelMP3 = nullptr;
    QSlider *mp3Slider = nullptr;
    QToolButton *mp3PlayButton = nullptr;
    QLabel *mp3Time = nullptr;
    QLabel *mp3Caption = nullptr;
    PlainPasteEdit *bookField = nullptr; // the translation editor
    PlainPasteEdit *mirrorbookField = nullptr; // the page
    QSplitter *splitter2 = nullptr;
    QLabel *flagOwn = nullptr;
    QLabel *flagLearn = nullptr;
    GridView *gridFile = nullptr;
    GridView *gridWordlist = nullptr;

Q_SIGNALS:
    // After every transfer: the window refreshes its transfer flags.
    void transferDone();
    // The window's status line shows text.
    void statusTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // construction (workbookpage.cpp)
    void createActions();
    void createToolbar();
    void createEditors();
    void createLists();
    void createPlayer();
    QAction *makeAction(const char *name, const QString &picture, bool checkable = false);
    QString configValue(int number) const;
    QString valueOf(const char *name) const;
    void guarded(const char *what, const std::function<void()> &job);
    void showError(const QString &text);
    void focusSoon(QWidget *w);
    void fillList(int selectPosition);
    void showRow(const BasicRow &row);
    void titleChanged();
    int positionOfId(qint32 id) const;
    void replaceCurrentRow(const std::function<void(BasicRow &)> &change);
    // Reads RTF into a new document for the editor at the current zoom; false when
    // nothing could be read (the editor is then empty).
    bool showRtf(PlainPasteEdit *editor, const QByteArray &rtf);
    void emptyEditor(PlainPasteEdit *editor);
    QByteArray editorRtf(PlainPasteEdit *editor, bool withoutMarks) const;
    void applyZoom(int previous);
    void placeFlags();
    QString transferDir() const;
    QString documentsFolder() const;

    // lookup (workbookpage_lookup.cpp)
    void showLookupResult(const LookupIndex &index, const LookupResult &result);
    void wordChanged(int row);

    // podcast (workbookpage_podcast.cpp)
    void playerPositionChanged(qint64 ms);
    void sliderMoved(int position);
    void sliderReleased();
    void setRowImage(qint32 id, int image);
    int podcastImage(const QString &path) const;

    // translation (workbookpage_translate.cpp)
    void updateTranslateActions();
    QString translationSite(bool google) const;
    void translationDone(const QString &result);

    WorkspaceEnvironment m_env;
    GlossaryDocument *m_glossary = nullptr;
    PageCatalog m_catalog;
    LookupIndexKeeper m_lookup;
    Mp3Player *m_player = nullptr;
    QActionGroup *m_lookupGroup = nullptr;
    QActionGroup *m_translatorGroup = nullptr;
    QMenu *m_transferMenu = nullptr;
    QPointer<PlainPasteEdit> m_lastEditor; // the editor that had the focus last
    QPointer<QWidget> m_pendingFocus;
    QList<int> m_openSizes; // the splitter's sizes with the translation editor open
    bool m_fillingList = false;
    bool m_dragging = false;
    bool m_blinking = false;
    int m_blink = 0;
    QString m_loadedPodcast; // the file the player holds
    std::unique_ptr<WebPageDriver> m_webPage; // made when first needed
    PageTranslation *m_translation = nullptr;
    bool m_translateFromPage = true;
};

} // namespace verbo
