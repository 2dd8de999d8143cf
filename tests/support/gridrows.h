// Rows for the grid tests: a glossary row with the fields the grid sorts and shows, and the
// ids of the rows of a grid or grid model in display order.
#pragma once

#include "core/records.h"
#include "widgets/glossarygridmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/recordgridmodels.h"

#include <QList>
#include <QString>

namespace verbo::test {

inline GlossaryEntry gridWord(qint32 id, const QString &expression, DateTime created = 0, const QString &sentences = {})
{
    GlossaryEntry g;
    g.id = id;
    g.expression = expression;
    g.created = created;
    g.sentences = sentences;
    return g;
}

// Ids of the rows of a grid in display order (two-text rows have none: their row numbers).
template <class Grid>
requires requires(const Grid &g) { g.glossary(0); }
QList<int> rowIds(const Grid &grid)
{
    QList<int> out;
    for (int i = 0; i < grid.rowCount(); ++i) {
        switch (grid.kind()) {
        case KtGridGlossary:
            out << grid.glossary(i).id;
            break;
        case KtGridWebSearch:
            out << grid.webSearch(i).id;
            break;
        case KtGridBasic:
            out << grid.basic(i).id;
            break;
        default:
            out << grid.twoText(i).rowNumber;
            break;
        }
    }
    return out;
}

// The same for a grid model of any kind.
inline QList<int> rowIds(const GridModel &model)
{
    QList<int> out;
    for (int i = 0; i < model.rowTotal(); ++i) {
        switch (model.kind()) {
        case KtGridGlossary:
            out << static_cast<const GlossaryGridModel &>(model).idAt(i);
            break;
        case KtGridWebSearch:
            out << static_cast<const WebSearchGridModel &>(model).record(i).id;
            break;
        case KtGridBasic:
            out << static_cast<const BasicGridModel &>(model).record(i).id;
            break;
        default:
            out << model.rowNumberAt(i);
            break;
        }
    }
    return out;
}

} // namespace verbo::test
