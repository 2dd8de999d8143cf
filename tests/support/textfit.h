// Finds texts that a window cuts off: single-line labels narrower than their text, and tree
// items whose caption runs past the view. Header-only, so that it needs only Qt Widgets.
#pragma once

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTreeView>

#include <functional>

namespace verbo::test {

// Hidden, word-wrapped, empty and rich-text labels are skipped. A label needs its text's advance
// plus its margin and frame on both sides and its indent. With an 80 px text, margin 2, frame 1
// and indent 0 it needs 86, so a label 84 wide is reported as "name \"text\" (84 < 86)".
inline QStringList cutOffTexts(const QWidget *root)
{
    QStringList cut;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() +
                           2 * label->frameWidth() + label->indent();
        if (label->width() < needed)
            cut << QStringLiteral("%1 \"%2\" (%3 < %4)")
                       .arg(label->objectName(), label->text())
                       .arg(label->width())
                       .arg(needed);
    }
    for (const QTreeView *tree : root->findChildren<QTreeView *>()) {
        if (!tree->isVisible() || !tree->model())
            continue;
        const QAbstractItemModel *model = tree->model();
        // Goes depth-first over column 0 of every row. A caption's right edge is one indentation
        // per level, the top level included, plus its text width; icons are not counted. For
        // example, at depth 1 with indentation 20 and text width 150 the edge is 190, which is
        // past a viewport 180 wide.
        const std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                const QString text = index.data(Qt::DisplayRole).toString();
                const int right = (depth + 1) * tree->indentation() + tree->fontMetrics().horizontalAdvance(text);
                if (right > tree->viewport()->width())
                    cut << QStringLiteral("%1: \"%2\" (%3 > %4)")
                               .arg(tree->objectName(), text)
                               .arg(right)
                               .arg(tree->viewport()->width());
                walk(index, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
    }
    return cut;
}

} // namespace verbo::test
