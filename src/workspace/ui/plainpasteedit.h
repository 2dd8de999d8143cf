// A rich text editor that pastes plain text only: whatever the clipboard holds, Ctrl+V,
// Shift+Insert, the context menu and drops insert its text without formatting. With a
// character limit, a paste inserts only as much as still fits.
#pragma once

#include <QTextEdit>

namespace verbo {

class PlainPasteEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit PlainPasteEdit(QWidget *parent = nullptr);

    // 0: no limit.
    void setMaxCharacters(int limit) { m_maxCharacters = limit; }
    int maxCharacters() const { return m_maxCharacters; }

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int m_maxCharacters = 0;
};

} // namespace verbo
