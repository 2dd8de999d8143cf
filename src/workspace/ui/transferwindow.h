// The transfer window: a check list for choosing which items of an exchange file to
// import, which expressions to export or to delete at once, and which glossaries, workbook
// pages or notes waiting in the transfer folder to take in.
#pragma once

#include "widgets/ui/toolwindow.h"
#include "workspace/exchange.h"
#include "workspace/transfer.h"
#include "workspace/vocabularyformats.h"

#include <optional>

#include <functional>

class QToolButton;

namespace verbo {

class GridView;
class GlossaryDocument;

// The jobs, as the ExportFunc value names them.
enum TransferJob : int {
    kJobImportFile = 0,
    kJobExport = 1,
    kJobTransferFolder = 2,
    kJobMultiDelete = 3,
    kJobTransferPages = 4,
    kJobTransferNotes = 5,
};

// Row pictures of the check list.
enum : int { kCheckOff = 134, kCheckOn = 135, kCheckOffExisting = 136, kCheckOnExisting = 137 };

// What the window works on; the workspace hands it in.
struct TransferHost {
    // The glossary merged into, exported or deleted from; its windows follow its signals.
    GlossaryDocument *glossary = nullptr;
    // The window on whose behalf the glossary is changed (told when a write fails).
    QObject *origin = nullptr;
    ExchangeUser user;
    QString transferDir;
    // Enters the texts of a merged item into the voice catalog (may be empty).
    RequestVoicesFn requestVoices;
    // After an import, when automatic voice download is on (may be empty).
    std::function<void()> downloadVoices;
    // Where the export's save dialog starts.
    QString exportFolder;
    // The page and note transfers: reads a file of the transfer folder up to its
    // fingerprint, and imports one (false when it was not taken; the learner was told).
    DocumentProbe probeDocument;
    std::function<bool(const QString &path)> importDocument;
    // The import job with items read beforehand (a vocabulary file of another program)
    // instead of an exchange file, and what the reading reported for the error log.
    std::optional<TransferList> preparedItems;
    QString preparedLog;
    // The export job writes this format instead of an exchange file (none: exchange file).
    std::optional<VocabularyFormat> exportFormat;
};

class TransferWindow : public ToolWindow {
    Q_OBJECT
public:
    // Reads what the job needs (the file, the transfer folder, the glossary) and reports
    // rejected files. Callers of the import jobs show the window only when isEmpty() is false.
    TransferWindow(int job, const QString &importPath, bool autoSelect, TransferHost host, QWidget *owner = nullptr);
    ~TransferWindow() override;

    int job() const { return m_job; }
    bool isEmpty() const;
    int rowCount() const;
    int selectedCount() const;
    const TransferList &transferList() const { return m_list; }
    QString errorLog() const { return m_errorLog; }
    // Image of the row at a list position.
    int rowImage(int position) const;

    // Shows the window modally and returns its result (6 after Yes, 2 otherwise). With a
    // test driver set, the driver works the window instead and nothing is shown.
    PopupAnswer run();
    static void setTestDriver(std::function<void(TransferWindow &)> driver);

    void toggleRow(int position);
    void selectAll();
    void selectNone();
    void selectInverse();
    void buttonYesClick();
    void buttonCancelClick();
    void retranslateUi() override;

    GridView *grid = nullptr;
    QToolButton *buttonSelectAll = nullptr;
    QToolButton *buttonSelectNone = nullptr;
    QToolButton *buttonSelectInv = nullptr;
    QToolButton *buttonYes = nullptr;
    QToolButton *buttonCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareShow();
    void setupColumns();
    void fillFromGlossary();
    void fillFromTransferList();
    void readImportFile(const QString &path);
    void takePreparedItems();
    void readTransferFolder();
    void readDocumentFolder();
    bool documentJob() const { return m_job == kJobTransferPages || m_job == kJobTransferNotes; }
    QString documentExtension() const;
    void finishDocumentImport();
    void setRowImage(int position, int image);
    void updateCounterText();
    std::vector<int> selectedIds() const;
    void finishImport();
    void finishExport();
    void finishMultiDelete();

    int m_job;
    bool m_autoSelect;
    bool m_shownOnce = false;
    TransferHost m_host;
    TransferList m_list;
    QString m_errorLog;
};

} // namespace verbo
