// A rich text editor that pastes plain text only: whatever the clipboard holds, Ctrl+V,
// Shift+Insert, the context menu and drops insert its text without formatting.
#pragma once

#include <QTextEdit>

namespace verbo {

class PlainPasteEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit PlainPasteEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace verbo
