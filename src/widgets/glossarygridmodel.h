// Glossary rows of a grid: the records with their example sentences as child rows.
#pragma once

#include "widgets/gridmodel.h"

#include <functional>
#include <unordered_map>

namespace verbo {

class GlossaryGridModel : public GridModel {
    Q_OBJECT
public:
    explicit GlossaryGridModel(QObject *parent = nullptr);
    ~GlossaryGridModel() override;

    // Where rows added by id find their records: the entry with that id, or null when there
    // is none (the row then shows nothing until it is removed). A list of a large glossary
    // shows its records in place this way instead of holding copies of them.
    using Source = std::function<const GlossaryEntry *(qint32 id)>;
    void setSource(Source source);
    // Appends rows that show the source's records with these ids, in this order; returns the
    // row number of the first, -1 when there is none or there is no source. When the caller
    // knows which records have example sentences (hasSentences, one per id), the list is
    // laid out without reading the records.
    int addIds(const std::vector<qint32> &ids, const std::vector<quint8> *hasSentences = nullptr);

    // Rows that hold their records themselves. Adding returns the new row number; inserting
    // places the row after the top-level row at afterPosition (-1 or beyond: at the end).
    int add(const GlossaryEntry &record);
    int insert(int afterPosition, const GlossaryEntry &record);
    // Appends many at once (one insertion for the view); the first row number, -1 for none.
    int addRecords(std::vector<GlossaryEntry> records);

    // The record of a row with the row's number (an empty record when out of range).
    GlossaryEntry record(int position) const;
    // The record as the row shows it; position must be valid. A row shown from the source
    // answers with the source's record: its rowNumber field is not the row's.
    const GlossaryEntry &recordRef(int position) const;
    // The id of the record a row shows (also when the source no longer has it); -1 out of range.
    qint32 idAt(int position) const;

    // Replacing by row number; the row keeps its number and from then on holds its record
    // itself. False when no row has the number.
    bool replace(int rowNumber, const GlossaryEntry &record);
    // Lets change adjust fields of every row that never change the rows' order or children
    // (the level bars); one change signal for all of them. Rows shown from the source are
    // left to it.
    void updateRows(const std::function<void(GlossaryEntry &)> &change);

    QString rawCellText(int position, int column) const override;
    int childCount(int position) const override;
    QString childText(int position, int child) const override;
    qint32 rowTint(int position) const override;

protected:
    SortKind sortKind(int column) const override;
    double sortNumber(int position, int column) const override;
    bool hasChildRows(int position) const override;
    bool mayHaveChildren() const override { return true; }
    void eraseRow(int position) override;
    void permuteRows(const std::vector<int> &order) override;
    void clearRows() override;

private:
    GlossaryEntry &ownRecord(int position);

    // Per row: the id of a record shown from the source, or kOwnRow for a row that holds its
    // record itself (in m_own by row number).
    static constexpr qint32 kOwnRow = -2147483647 - 1;
    // Child counts: -1 until counted, kSomeChildren for "some, not counted yet".
    static constexpr qint32 kSomeChildren = -2;
    std::vector<qint32> m_ids;
    std::unordered_map<qint32, GlossaryEntry> m_own;
    mutable std::vector<qint32> m_childCounts;
    Source m_source;
};

} // namespace verbo
