// The question panel of an exercise tab: the question text with its language flag and the
// sign picture. While masked, hovering over the text shows the real text.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QToolButton;

namespace verbo {

class PuzzlePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 964;
    static constexpr int kHeight = 82;

    explicit PuzzlePanel(QWidget *parent = nullptr);

    // A new question: the texts, whether it starts masked, and the caption shown now.
    void setQuestion(const QString &realText, const QString &maskText, bool masked);
    void setFlag(const QPixmap &flag);
    // A null picture hides the sign.
    void setSign(const QImage &sign);
    // Shows the real text for good.
    void reveal();
    void clear();

    bool masked() const { return m_masked; }
    QString realText() const { return m_realText; }
    QString maskText() const { return m_maskText; }
    QString shownText() const;

    QToolButton *flagAsk = nullptr;
    QLabel *labelAsk = nullptr;
    QLabel *imageSignPanel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_masked = false;
    QString m_realText;
    QString m_maskText;
};

} // namespace verbo
