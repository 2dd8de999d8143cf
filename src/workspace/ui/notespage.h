// The Notes tab of the workspace: the note list at the right, the title bar and the
// formatted editor with its toolbar, and the exchange of notes (.vrn files, the transfer
// folder and documents saved as RTF).
#pragma once

#include "workspace/notecatalog.h"
#include "workspace/noteformat.h"
#include "workspace/ui/workspaceenvironment.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace verbo {

class ColorPalette;
class GridView;
class PlainPasteEdit;

class NotesPage : public QWidget {
    Q_OBJECT
public:
    // The editor keeps at most this many characters; more is cut when the note is saved.
    static constexpr int kMaxNoteCharacters = 48000;
    static constexpr int kMaxTitleLength = 256;
    static constexpr int kMaxFontSize = 80;

    explicit NotesPage(WorkspaceEnvironment env, QWidget *parent = nullptr);
    // Saves the note and the catalog, and waits until they are written.
    ~NotesPage() override;

    NoteCatalog &catalog() { return m_catalog; }

    // --- the operations of the tab
    // A new note at the top of the list, titled "Untitled note", empty and current.
    void addNote();
    // Asks, then deletes the current note; the note now selected becomes current.
    void deleteNote();
    // Writes the editor's note (when the catalog is idle and a note is current), cut to
    // kMaxNoteCharacters.
    void saveNote();
    // Reads the current note into the editor.
    void loadNote();
    // A .vrn file as a new note; false when it is not taken (the learner has been told).
    bool importNoteFile(const QString &path);
    // The save dialog, then the current note as a .vrn file.
    void exportNote();
    // The save dialog, then the current note as an RTF document with its title and date.
    void saveAsRtf();
    // The transfer window on the notes waiting in the transfer folder.
    void runTransfer();
    // The window closes: the note and the catalog are saved and written.
    void closeNotes();

    // Enables or disables the note controls by whether there are notes.
    void updateNoteControls();
    // The toolbar shows the format of the editor's selection.
    void updateToolbar();
    void retranslateUi();
    // The notes flag of the transfer folder has changed: the button shows picture.
    void setTransferPicture(bool waiting);
    // The colour the text colour button applies.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    // --- actions and controls, named as their objectName
    QAction *note_add = nullptr;
    QAction *note_bold = nullptr;
    QAction *note_italic = nullptr;
    QAction *note_strike = nullptr;
    QAction *note_underline = nullptr;
    QAction *note_left = nullptr;
    QAction *note_center = nullptr;
    QAction *note_right = nullptr;
    QAction *note_bullet = nullptr;
    QAction *note_indentinc = nullptr;
    QAction *note_indentdec = nullptr;
    QAction *note_clearformat = nullptr;
    QAction *nt_transfer = nullptr;
    QAction *nt_import = nullptr;
    QAction *nt_export = nullptr;
    QAction *nt_savertf = nullptr;
    QToolBar *toolbar = nullptr;
    QComboBox *note_fontlist = nullptr;
    QSpinBox *note_fontsize2 = nullptr;
    QToolButton *note_color = nullptr;
    ColorPalette *note_palette = nullptr;
    QToolButton *transferButton = nullptr; // nt_transfer's drop-down button (it blinks)
    QLineEdit *noteTitle = nullptr;
    QLabel *noteDate = nullptr;
    QToolButton *note_del = nullptr;
    PlainPasteEdit *note_rtf = nullptr;
    GridView *gridNote = nullptr;

Q_SIGNALS:
    // After every transfer: the window refreshes its transfer flags.
    void transferDone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // construction and the list (notespage.cpp)
    void createActions();
    void createToolbar();
    void createEditor();
    void createList();
    QAction *makeAction(const char *name, const QString &picture, bool checkable = false);
    void fillList(int selectPosition);
    void gridNoteRowChange(int row);
    void showRow(const BasicRow &row);
    void titleChanged();
    // Focuses w now, or when the tab is shown (a window opened with a new note).
    void focusSoon(QWidget *w);
    QString transferDir() const;
    QString chooseNoteFile();
    QString documentsFolder() const;
    void guarded(const char *what, const std::function<void()> &job);
    void showError(const QString &text);

    // formatting (notespage_format.cpp)
    void applyCharFormat(const QTextCharFormat &format);
    void styleClicked(QAction *action);
    void fontChosen(int index);
    void sizeChosen();
    void alignmentClicked(QAction *action);
    void bulletClicked();
    void indentClicked(bool increase);
    void clearFormatClicked();
    void colorClicked();
    void paletteChosen(const QColor &color);
    void resetEditor();
    // Reads RTF into a new document that replaces the editor's; false when there was
    // nothing to read (the editor is then empty).
    bool showRtf(const QByteArray &rtf);
    QString shownFontFamily() const;
    void fillFontList();

    WorkspaceEnvironment m_env;
    NoteCatalog m_catalog;
    QColor m_textColor = Qt::black;
    QActionGroup *m_alignGroup = nullptr;
    QMenu *m_colorMenu = nullptr;
    QMenu *m_transferMenu = nullptr;
    QString m_defaultFamily;
    bool m_followingUp = false; // the toolbar is being set from the selection
    bool m_fillingList = false;
    QPointer<QWidget> m_pendingFocus;
};

} // namespace verbo
