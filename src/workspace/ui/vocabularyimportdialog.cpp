/*
 * Lets the learner settle how a vocabulary file is read before its items are taken. The
 * constructor builds the reading controls, a preview table and one column choice per import field,
 * then calls reread. reread parses the stored bytes with the chosen delimiter and encoding, then
 * refills the choices and the preview from that reading. Toggling the header line does not
 * reparse: it only renames the columns and shifts the preview by one row. The m_filling flag stops
 * signals raised while controls are being filled from starting reread again or clearing the
 * message. Yes converts the table with the chosen mapping and closes only when that gives items
 * without error.
 */
#include "workspace/ui/vocabularyimportdialog.h"

#include "core/localisation.h"
#include "widgets/popupkind.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/workspaceicons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Turns a Latin-1 key into the localised text stored under it.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// How many rows of the file the preview shows.
constexpr int kPreviewRows = 12;
// The longest cell text shown in the preview.
constexpr int kPreviewCellLength = 80;

// Makes the flat 34-pixel square buttons with a 24-pixel icon, used for Yes and Cancel.
QToolButton *makeButton(QWidget *parent, const char *name, const QString &picture)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(workspaceIcon(picture, 24));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(34, 34);
    b->setAutoRaise(true);
    return b;
}

// Both arrays are indexed by field number. mapping() stores comboField[f] as m[f], so their order
// must match the order of ColumnMapping entries, kFieldExpression included.
const char *const kFieldCaptions[kImportFieldCount] = {
    "[Glossary Detailed View]labelExpression_Caption", "[Glossary Detailed View]labelTranslation_Caption",
    "[Glossary Detailed View]labelComment_Caption", "[Glossary Detailed View]labelDerived_Caption",
    "[Glossary Detailed View]labelSentences_Caption"};
const char *const kFieldNames[kImportFieldCount] = {"comboExpression", "comboTranslation", "comboComment",
                                                    "comboDerived", "comboSentences"};

// A function-local static, so every dialog shares one driver. setTestDriver sets it and run
// consults it.
std::function<void(VocabularyImportDialog &)> &testDriver()
{
    static std::function<void(VocabularyImportDialog &)> driver;
    return driver;
}

} // namespace

VocabularyImportDialog::VocabularyImportDialog(VocabularyFormat format, const QByteArray &bytes,
                                               const VocabularyReadOptions &options, const QString &fileName,
                                               QWidget *owner)
    : ToolWindow(owner), m_format(format), m_bytes(bytes), m_options(options), m_fileName(fileName)
{
    setObjectName(QStringLiteral("wndVocabularyImport"));
    QWidget *client = clientArea();

    m_labelDelimiter = new QLabel(client);
    comboDelimiter = new QComboBox(client);
    comboDelimiter->setObjectName(QStringLiteral("comboDelimiter"));
    m_labelEncoding = new QLabel(client);
    comboEncoding = new QComboBox(client);
    comboEncoding->setObjectName(QStringLiteral("comboEncoding"));
    checkHeader = new QCheckBox(client);
    checkHeader->setObjectName(QStringLiteral("checkHeader"));
    // The four items are added without text (retranslateUi names them). Their order must match the
    // delimiters array here and in reread, where index 0 holds a null QChar.
    for (int i = 0; i < 4; ++i)
        comboDelimiter->addItem(QString());
    comboEncoding->addItem(QString());
    comboEncoding->addItem(QString());
    // These indexes are set before the signals are connected below, so choosing them does not yet
    // start a reread. If no delimiter matches, the combo stays on item 0, which it got when its
    // first item was added.
    const QChar delimiters[] = {QChar(), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char(';')};
    for (int i = 0; i < 4; ++i)
        if (delimiters[i] == options.delimiter)
            comboDelimiter->setCurrentIndex(i);
    // Any encoding other than Latin1 shows as item 0.
    comboEncoding->setCurrentIndex(options.encoding == TextEncoding::Latin1 ? 1 : 0);

    m_labelPreview = new QLabel(client);
    tablePreview = new QTableWidget(client);
    tablePreview->setObjectName(QStringLiteral("tablePreview"));
    tablePreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablePreview->setSelectionMode(QAbstractItemView::NoSelection);
    tablePreview->setWordWrap(false);
    tablePreview->verticalHeader()->setDefaultSectionSize(22);
    tablePreview->horizontalHeader()->setDefaultSectionSize(140);
    tablePreview->horizontalHeader()->setStretchLastSection(true);

    m_labelMapping = new QLabel(client);
    auto *mappingGrid = new QGridLayout;
    mappingGrid->setHorizontalSpacing(8);
    mappingGrid->setVerticalSpacing(2);
    // Each field gets a label above its combo in a two-row grid, one column per field. setBuddy
    // lets the label's mnemonic move focus to that combo.
    for (int f = 0; f < kImportFieldCount; ++f) {
        m_fieldLabels[size_t(f)] = new QLabel(client);
        comboField[size_t(f)] = new QComboBox(client);
        comboField[size_t(f)]->setObjectName(QString::fromLatin1(kFieldNames[f]));
        comboField[size_t(f)]->setMinimumContentsLength(8);
        comboField[size_t(f)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        mappingGrid->addWidget(m_fieldLabels[size_t(f)], 0, f);
        mappingGrid->addWidget(comboField[size_t(f)], 1, f);
        m_fieldLabels[size_t(f)]->setBuddy(comboField[size_t(f)]);
    }

    labelMessage = new QLabel(client);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    labelMessage->setWordWrap(true);
    buttonYes = makeButton(client, "buttonYes", QStringLiteral("yes"));
    buttonCancel = makeButton(client, "buttonCancel", QStringLiteral("cancel"));

    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    auto *reading = new QHBoxLayout;
    reading->setSpacing(6);
    reading->addWidget(m_labelDelimiter);
    reading->addWidget(comboDelimiter);
    reading->addSpacing(12);
    reading->addWidget(m_labelEncoding);
    reading->addWidget(comboEncoding);
    reading->addSpacing(12);
    reading->addWidget(checkHeader);
    reading->addStretch(1);
    layout->addLayout(reading);
    layout->addWidget(m_labelPreview);
    layout->addWidget(tablePreview, 1);
    layout->addWidget(m_labelMapping);
    layout->addLayout(mappingGrid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(labelMessage, 1);
    buttons->addWidget(buttonYes);
    buttons->addWidget(buttonCancel);
    layout->addLayout(buttons);

    // Delimiter and header controls only mean something for delimited text. The encoding choice is
    // hidden for Kvtml files.
    const bool delimited = format == VocabularyFormat::Delimited;
    m_labelDelimiter->setVisible(delimited);
    comboDelimiter->setVisible(delimited);
    checkHeader->setVisible(delimited);
    m_labelEncoding->setVisible(format != VocabularyFormat::Kvtml);
    comboEncoding->setVisible(format != VocabularyFormat::Kvtml);

    // A new delimiter or encoding means the whole file is parsed again. reread itself returns at
    // once while m_filling is set.
    connect(comboDelimiter, &QComboBox::currentIndexChanged, this, [this] { reread(); });
    connect(comboEncoding, &QComboBox::currentIndexChanged, this, [this] { reread(); });
    // Toggling the header reinterprets the table already read. The names come from the first row
    // when it is a header, suggestMapping guesses the fields from them, and the preview skips or
    // shows that row. The handler is ignored while reread sets the box from the reader's own
    // guess.
    connect(checkHeader, &QCheckBox::toggled, this, [this] {
        if (m_filling)
            return;
        fillMappingChoices(suggestMapping(
            headerRow() && !m_table.rows.empty() ? m_table.rows.front() : m_table.columnNames, m_table.columnCount()));
        fillPreview();
    });
    // A new field choice clears an old message, such as the missing expression column, but not
    // while fillMappingChoices refills the combos.
    for (QComboBox *combo : comboField)
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                labelMessage->clear();
        });
    connect(buttonYes, &QToolButton::clicked, this, &VocabularyImportDialog::buttonYesClick);
    connect(buttonCancel, &QToolButton::clicked, this, [this] { setModalResult(PopupAnswer::Cancel); });

    // Texts come first, so the combos have captions before reread fills them. The client area of
    // 760×480 is then grown by the frame margins.
    retranslateUi();
    const QMargins frame = clientMargins();
    resize(760 + frame.left() + frame.right(), 480 + frame.top() + frame.bottom());
    reread();
    centreOn(owner);
}

void VocabularyImportDialog::retranslateUi()
{
    setCaption(QStringLiteral("Verbosaurian - ") + text("[Vocabulary Window]windowImport_Caption"));
    setStatusText(m_fileName);
    m_labelDelimiter->setText(text("[Vocabulary Window]labelDelimiter_Caption"));
    m_labelEncoding->setText(text("[Vocabulary Window]labelEncoding_Caption"));
    checkHeader->setText(text("[Vocabulary Window]checkHeader_Caption"));
    m_labelPreview->setText(text("[Vocabulary Window]labelPreview_Caption"));
    m_labelMapping->setText(text("[Vocabulary Window]labelMapping_Caption"));
    const char *const delimiters[] = {"[Vocabulary Window]itemDetect_Caption", "[Vocabulary Window]itemTab_Caption",
                                      "[Vocabulary Window]itemComma_Caption",
                                      "[Vocabulary Window]itemSemicolon_Caption"};
    for (int i = 0; i < 4; ++i)
        comboDelimiter->setItemText(i, text(delimiters[i]));
    comboEncoding->setItemText(0, text("[Vocabulary Window]itemAutomatic_Caption"));
    comboEncoding->setItemText(1, text("[Vocabulary Window]itemLatin1_Caption"));
    for (int f = 0; f < kImportFieldCount; ++f)
        m_fieldLabels[size_t(f)]->setText(text(kFieldCaptions[f]));
    buttonYes->setToolTip(text("[Vocabulary Window]buttonYes_Hint"));
    buttonCancel->setToolTip(text("[Vocabulary Window]buttonCancel_Hint"));
    // The message is retranslated only when the reading failed. A message set by buttonYesClick
    // stays in its old language.
    if (!m_table.error.isEmpty())
        labelMessage->setText(importMessageText(m_table.error, [](const QString &key) { return localText(key); }));
    // The current choices are taken before the combos are refilled with translated texts, so a
    // language change keeps the learner's mapping.
    if (!m_table.rows.empty() || !m_table.columnNames.isEmpty()) {
        const ColumnMapping current = mapping();
        fillMappingChoices(current);
        fillPreview();
    }
}

// Returns exactly columnCount names. It takes the header row or the reader's names and pads them
// with empty names. A blank name becomes the column caption filled with the one-based number c +
// 1. Other names are trimmed and cut to 40 characters, and names beyond columnCount are dropped by
// mid.
QStringList VocabularyImportDialog::columnNames() const
{
    QStringList names = headerRow() && !m_table.rows.empty() ? m_table.rows.front() : m_table.columnNames;
    const int columns = m_table.columnCount();
    for (int c = 0; c < columns; ++c) {
        if (c >= names.size())
            names << QString();
        if (names.at(c).trimmed().isEmpty())
            names[c] = replaceFirstNumber(text("[Vocabulary Window]itemColumn_Caption"), c + 1);
        else
            names[c] = names.at(c).trimmed().left(40);
    }
    return names.mid(0, columns);
}

// Only delimited text can have a header row, so a checked box left over from another format counts
// as no header.
bool VocabularyImportDialog::headerRow() const
{
    return m_format == VocabularyFormat::Delimited && checkHeader->isChecked();
}

// Item 0 gives -1, meaning no column for that field. Item k gives column k - 1.
ColumnMapping VocabularyImportDialog::mapping() const
{
    ColumnMapping m = kNoMapping;
    for (int f = 0; f < kImportFieldCount; ++f)
        m[size_t(f)] = comboField[size_t(f)]->currentIndex() - 1; // item 0 is "(none)"
    return m;
}

// Maps the combos back to read options. The index is clamped to 0–3, so an index of -1 reads as
// the first delimiter. It then parses the file, shows the reader's header guess without starting
// the header handler, and refills the mapping and the preview. Yes is enabled only when the
// reading had no error.
void VocabularyImportDialog::reread()
{
    if (m_filling)
        return;
    const QChar delimiters[] = {QChar(), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char(';')};
    m_options.delimiter = delimiters[std::clamp(comboDelimiter->currentIndex(), 0, 3)];
    m_options.encoding = comboEncoding->currentIndex() == 1 ? TextEncoding::Latin1 : TextEncoding::Auto;
    m_table = readVocabulary(m_format, m_bytes, m_options);
    m_filling = true;
    checkHeader->setChecked(m_table.firstRowIsHeader);
    m_filling = false;
    fillMappingChoices(m_table.mapping);
    fillPreview();
    labelMessage->setText(m_table.error.isEmpty()
                              ? QString()
                              : importMessageText(m_table.error, [](const QString &key) { return localText(key); }));
    buttonYes->setEnabled(m_table.error.isEmpty());
}

// Item 0 is the none entry and item k is column k - 1. For example, with four names, mapping 2
// selects item 3. A mapped column outside the names, such as after a reread with fewer columns,
// falls back to none.
void VocabularyImportDialog::fillMappingChoices(const ColumnMapping &mapping)
{
    m_filling = true;
    const QStringList names = columnNames();
    for (int f = 0; f < kImportFieldCount; ++f) {
        QComboBox *combo = comboField[size_t(f)];
        combo->clear();
        combo->addItem(text("[Vocabulary Window]itemNone_Caption"));
        combo->addItems(names);
        const int column = mapping[size_t(f)];
        combo->setCurrentIndex(column >= 0 && column < names.size() ? column + 1 : 0);
    }
    m_filling = false;
}

// Shows at most kPreviewRows data rows, starting after the header row when there is one. With 20
// rows and a header, rows 1 to 12 are shown; with only a header row, none are. The vertical header
// takes each row's number from m_table.lines, which this code indexes in step with rows.
void VocabularyImportDialog::fillPreview()
{
    const QStringList names = columnNames();
    tablePreview->clear();
    tablePreview->setColumnCount(int(names.size()));
    tablePreview->setHorizontalHeaderLabels(names);
    const size_t first = headerRow() ? 1 : 0;
    const int rows = int(std::min<size_t>(kPreviewRows, m_table.rows.size() > first ? m_table.rows.size() - first : 0));
    tablePreview->setRowCount(rows);
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        const QStringList &row = m_table.rows[first + size_t(r)];
        lines << QString::number(m_table.lines[first + size_t(r)]);
        // Cells beyond the named columns are not shown. Line breaks show as a return sign, the
        // cell is cut to kPreviewCellLength, and the tooltip keeps up to 1000 characters of the
        // raw text.
        for (int c = 0; c < row.size() && c < names.size(); ++c) {
            QString cell = row.at(c);
            cell.replace(QLatin1String("\r\n"), QStringLiteral(" ⏎ "))
                .replace(QLatin1Char('\n'), QStringLiteral(" ⏎ "));
            auto *item = new QTableWidgetItem(cell.left(kPreviewCellLength));
            item->setToolTip(row.at(c).left(1000));
            tablePreview->setItem(r, c, item);
        }
    }
    tablePreview->setVerticalHeaderLabels(lines);
}

// A mapping without an expression column is refused with a message. Otherwise the table is
// converted with the current mapping and header setting. Zero items without an error get the
// empty-file message, so only a non-empty result without error closes with Yes and makes result()
// usable.
void VocabularyImportDialog::buttonYesClick()
{
    if (!m_table.error.isEmpty())
        return;
    const ColumnMapping m = mapping();
    if (m[kFieldExpression] < 0) {
        labelMessage->setText(text("[Vocabulary Messages]msgNoExpressionColumn"));
        return;
    }
    m_result = tableToItems(m_table, m, headerRow());
    if (m_result.error.isEmpty() && m_result.items.empty())
        m_result.error = {QStringLiteral("[Glossary Messages]msgEmptyImportFile"), 0, QString()};
    if (!m_result.error.isEmpty()) {
        labelMessage->setText(importMessageText(m_result.error, [](const QString &key) { return localText(key); }));
        return;
    }
    setModalResult(PopupAnswer::Yes);
}

void VocabularyImportDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window with Cancel instead of going to the base handling.
    if (event->key() == Qt::Key_Escape) {
        setModalResult(PopupAnswer::Cancel);
        return;
    }
    ToolWindow::keyPressEvent(event);
}

void VocabularyImportDialog::setTestDriver(std::function<void(VocabularyImportDialog &)> driver)
{
    testDriver() = std::move(driver);
}

// The driver may press buttons. If it leaves no result, Cancel is returned, so a test never waits
// in a modal loop.
PopupAnswer VocabularyImportDialog::run()
{
    if (testDriver()) {
        testDriver()(*this);
        return modalResult() != PopupAnswer::None ? modalResult() : PopupAnswer::Cancel;
    }
    return showModal();
}

} // namespace verbo
