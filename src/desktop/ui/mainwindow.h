// The welcome window: greets the learner and leads to the main functions.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace verbo {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // What the window needs to know about the rest of the program.
    struct Environment {
        std::function<bool()> generalOptionsSet;
        std::function<bool()> glossaryHasExpressions;
        // Whether the window behind a menu entry is part of the program (0..4).
        std::function<bool(int entry)> entryAvailable;
        std::function<QString()> interfaceLanguage;
        // Switches the interface language; the window renews its texts afterwards.
        std::function<void(const QString &code)> switchLanguage;
        QString webAddress;
    };

    static constexpr int kRowHeight = 40;
    static constexpr int kEntries = 6;

    explicit MainWindow(Environment env, QWidget *parent = nullptr);

    // The entry chosen (0 Glossary, 1 Learning Centre, 2 Flashcards, 3 Preferences, 4 Help,
    // 5 Exit), -1 while none.
    int choice() const { return m_choice; }
    // The menu row under a point of the cover (limited to 0..5).
    static int rowAt(int y);
    int hoverRow() const { return m_hoverRow; }
    void retranslate();

Q_SIGNALS:
    // Sent once, just before the window closes with a choice.
    void chosen(int entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(int row);
    void setHover(int row);
    void blink();
    void buildHighlight();
    QString entryCaption(int row) const;

    Environment m_env;
    int m_choice = -1;
    int m_hoverRow = -1;
    bool m_blinkOn = false;
    QLabel *m_welcome = nullptr;
    QLabel *m_product = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_labels[kEntries] = {};
    QLabel *m_icons[kEntries] = {};
    QLabel *m_highlight = nullptr;
    QWidget *m_cover = nullptr;
    QLabel *m_warningGlossary = nullptr;
    QLabel *m_warningOptions = nullptr;
    QLabel *m_languageLabel = nullptr;
    QLabel *m_flags[3] = {};
    QLabel *m_link = nullptr;
    QWidget *m_entryStandIns[kEntries] = {};
    QTimer m_timerWarning;
};

} // namespace verbo
