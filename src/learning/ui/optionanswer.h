// The answer controls of exercises 3, 4, 8 and 9: up to seven option panels, each a text
// with its language flag, with a normal, hover, correct and wrong look.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;

namespace verbo {

enum class OptionLook { Normal, Hover, Correct, Wrong };

class OptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit OptionPanel(int index, QWidget *parent = nullptr);
    void setOption(const QString &text, const QPixmap &flag);
    void setLook(OptionLook look);
    OptionLook look() const { return m_look; }
    QString text() const;
    // While locked the mouse no longer changes the look and clicks are ignored.
    void setLocked(bool on) { m_locked = on; }
    bool locked() const { return m_locked; }

Q_SIGNALS:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    QLabel *m_flag;
    QLabel *m_text;
    QLabel *m_key; // the number key that chooses the panel
    OptionLook m_look = OptionLook::Normal;
    bool m_locked = false;
};

class OptionAnswer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxOptions = 7;
    struct Option {
        QString text;
        QPixmap flag;
    };

    explicit OptionAnswer(QWidget *parent = nullptr);
    // Shows the options on the first panels in the normal look and hides the others.
    void setOptions(const std::vector<Option> &options);
    void setLook(int index, OptionLook look);
    // Locks every panel (an answer was chosen) or unlocks them.
    void setLocked(bool on);
    void hideOptions();
    int count() const { return m_count; }
    // The number keys 1 to 7 choose the shown options as a click does; false when the key
    // chooses nothing.
    bool chooseByKey(int key);
    OptionPanel *panel(int index) const { return m_panels[size_t(index)]; }

Q_SIGNALS:
    void optionClicked(int index);

private:
    std::array<OptionPanel *, kMaxOptions> m_panels{};
    int m_count = 0;
};

} // namespace verbo
