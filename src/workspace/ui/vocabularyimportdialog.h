// The window between choosing a vocabulary file and picking its expressions: the first rows
// of the file, how it is read (delimiter, encoding, a header line) and which column holds
// the expression, translation, comment, derived forms and sentences.
#pragma once

#include "widgets/ui/toolwindow.h"
#include "workspace/vocabularyformats.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

namespace verbo {

class VocabularyImportDialog : public ToolWindow {
    Q_OBJECT
public:
    // bytes: the whole file as read; options: the learner's languages (and a first guess).
    VocabularyImportDialog(VocabularyFormat format, const QByteArray &bytes, const VocabularyReadOptions &options,
                           const QString &fileName, QWidget *owner = nullptr);

    // Shows the window modally: Yes when the learner goes on with a readable file. With a
    // test driver set, the driver works the window instead and nothing is shown.
    PopupAnswer run();
    static void setTestDriver(std::function<void(VocabularyImportDialog &)> driver);

    const VocabularyTable &table() const { return m_table; }
    ColumnMapping mapping() const;
    bool headerRow() const;
    // The items with the current choices (valid after Yes).
    const ImportResult &result() const { return m_result; }

    void buttonYesClick();
    void retranslateUi() override;

    QComboBox *comboDelimiter = nullptr;
    QComboBox *comboEncoding = nullptr;
    QCheckBox *checkHeader = nullptr;
    QTableWidget *tablePreview = nullptr;
    std::array<QComboBox *, kImportFieldCount> comboField{};
    QLabel *labelMessage = nullptr;
    QToolButton *buttonYes = nullptr;
    QToolButton *buttonCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reread();
    void fillMappingChoices(const ColumnMapping &mapping);
    void fillPreview();
    QStringList columnNames() const;

    VocabularyFormat m_format;
    QByteArray m_bytes;
    VocabularyReadOptions m_options;
    QString m_fileName;
    VocabularyTable m_table;
    ImportResult m_result;
    QLabel *m_labelDelimiter = nullptr;
    QLabel *m_labelEncoding = nullptr;
    QLabel *m_labelPreview = nullptr;
    QLabel *m_labelMapping = nullptr;
    std::array<QLabel *, kImportFieldCount> m_fieldLabels{};
    bool m_filling = false;
};

} // namespace verbo
