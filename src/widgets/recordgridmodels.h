// Grids whose rows are plain records kept by value: two texts, web searches and basic rows.
#pragma once

#include "widgets/gridmodel.h"

namespace verbo {

// A row of a two-text grid.
struct TwoTextRow {
    QString text1;
    QString text2;
    qint32 rowNumber = 0;
};

// Rows held as records of type R in display order; R has a rowNumber field that the grid
// sets.
template <class R>
class RecordGridModel : public GridModel {
public:
    // Adding returns the new row number; inserting places the row after the top-level row
    // at afterPosition (-1 or beyond the rows: at the end).
    int add(const R &record) { return insert(rowTotal() - 1, record); }
    int insert(int afterPosition, R record)
    {
        const int position = insertionPosition(afterPosition);
        record.rowNumber = openRows(position, 1);
        m_rows.insert(m_rows.begin() + position, std::move(record));
        endInsertRows();
        return m_rows[size_t(position)].rowNumber;
    }
    // A record by position (an empty record when out of range).
    R record(int position) const { return (position >= 0 && position < rowTotal()) ? m_rows[size_t(position)] : R(); }
    const R &recordRef(int position) const { return m_rows[size_t(position)]; }
    // Replacing by row number; the row keeps its number. False when no row has it.
    bool replace(int rowNumber, R record)
    {
        const int position = positionOfRowNumber(rowNumber);
        if (position < 0)
            return false;
        record.rowNumber = rowNumber;
        m_rows[size_t(position)] = std::move(record);
        rowChanged(position);
        return true;
    }

protected:
    RecordGridModel(qint32 kind, QObject *parent) : GridModel(kind, parent) {}
    void eraseRow(int position) override { m_rows.erase(m_rows.begin() + position); }
    void permuteRows(const std::vector<int> &order) override { permuteByOrder(m_rows, order); }
    void clearRows() override { m_rows.clear(); }

    std::vector<R> m_rows;
};

class TwoTextGridModel : public RecordGridModel<TwoTextRow> {
public:
    explicit TwoTextGridModel(QObject *parent = nullptr);
    QString rawCellText(int position, int column) const override;
};

class WebSearchGridModel : public RecordGridModel<DictionaryRow> {
public:
    explicit WebSearchGridModel(QObject *parent = nullptr);
    QString rawCellText(int position, int column) const override;

protected:
    SortKind sortKind(int column) const override;
    double sortNumber(int position, int column) const override;
};

class BasicGridModel : public RecordGridModel<BasicRow> {
public:
    explicit BasicGridModel(QObject *parent = nullptr);
    QString rawCellText(int position, int column) const override;
};

} // namespace verbo
