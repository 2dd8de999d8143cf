/*
 * Maps each record type's fields to grid columns, on top of RecordGridModel's storage. rawCellText
 * checks the position itself because recordRef does no range check, so an out-of-range position
 * gives an empty text. WebSearchGridModel also gives each column a sort kind and a number to sort
 * by.
 */
#include "widgets/recordgridmodels.h"

namespace verbo {

TwoTextGridModel::TwoTextGridModel(QObject *parent) : RecordGridModel(KtGridTwoText, parent) {}

QString TwoTextGridModel::rawCellText(int position, int column) const
{
    if (position < 0 || position >= rowTotal())
        return QString();
    const TwoTextRow &t = recordRef(position);
    // Only columns 0 and 1 carry text; any other column is empty.
    return column == 0 ? t.text1 : column == 1 ? t.text2 : QString();
}

WebSearchGridModel::WebSearchGridModel(QObject *parent) : RecordGridModel(KtGridWebSearch, parent) {}

QString WebSearchGridModel::rawCellText(int position, int column) const
{
    if (position < 0 || position >= rowTotal())
        return QString();
    const DictionaryRow &w = recordRef(position);
    // Column 0 has no text but still sorts by number, through sortNumber.
    switch (column) {
    case 1:
        return QString::number(w.id);
    case 2:
        return w.name;
    case 3:
        return w.url;
    case 4:
        return QString::number(w.nodeIndex);
    case 5:
        return QString::number(w.sortKey);
    default:
        return QString();
    }
}

GridModel::SortKind WebSearchGridModel::sortKind(int column) const
{
    // Only the name and address columns sort as text; every other column, including the textless
    // column 0, sorts by the value sortNumber gives.
    return (column == 2 || column == 3) ? SortKind::Text : SortKind::Number;
}

double WebSearchGridModel::sortNumber(int position, int column) const
{
    // Unlike rawCellText there is no range check here, so position must be a valid row.
    const DictionaryRow &w = recordRef(position);
    switch (column) {
    case 0:
        // Packs both flags into one key so rows order by flagFrom, then flagTo, as long as flagTo
        // stays below 65536: flagFrom 2 and flagTo 3 give 131075.
        return double(w.flagFrom) * 65536.0 + double(w.flagTo);
    case 1:
        return w.id;
    case 4:
        return w.nodeIndex;
    default:
        // Column 5 and any other column sort by sortKey.
        return w.sortKey;
    }
}

BasicGridModel::BasicGridModel(QObject *parent) : RecordGridModel(KtGridBasic, parent) {}

QString BasicGridModel::rawCellText(int position, int column) const
{
    if (position < 0 || position >= rowTotal())
        return QString();
    const BasicRow &b = recordRef(position);
    switch (column) {
    case 0:
        return b.text1;
    case 1:
        return b.text2;
    case 2:
        return b.text3;
    case 3:
        return b.text4;
    default:
        return QString();
    }
}

} // namespace verbo
