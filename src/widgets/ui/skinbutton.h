// The skin's square picture button (the popup's 32 x 32 buttons and the like): a glyph on a
// soft rounded plate that lights up under the mouse and sinks when pressed.
#pragma once

#include <QAbstractButton>
#include <QImage>

namespace verbo {

class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SkinButton(const QImage &glyph, QWidget *parent = nullptr);
    void setGlyph(const QImage &glyph);
    // The default button of a window gets a light ring.
    void setDefault(bool on);
    bool isDefault() const { return m_default; }
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QImage m_glyph;
    bool m_hot = false;
    bool m_default = false;
    QString m_nameFromToolTip; // the accessible name taken from the tool tip, if it was
};

} // namespace verbo
