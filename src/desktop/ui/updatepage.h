// The three further tabs of the preferences: news and updates, backup and restore, and the
// message to the support.
#pragma once

#include "desktop/ui/preferencesenvironment.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class QToolButton;

namespace verbo {

class ServerAddressEdit;

class UpdatePage : public QWidget {
    Q_OBJECT
public:
    explicit UpdatePage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void retranslate();
    // Shows the stored update information and news page again.
    void reload();
    // The tab was turned to: information older than a day is fetched afresh.
    void activate();
    // Fetches news and update information (the refresh button).
    void refresh();
    bool refreshing() const { return m_refreshing; }

    QToolButton *update_refresh = nullptr;
    QLabel *dateUpdate = nullptr;
    QLabel *labelNoUpdate = nullptr;
    QTextBrowser *browserNews = nullptr;
    QPushButton *buttonDownload = nullptr;
    // The server of updates, news and support messages (empty: the built-in one); Done
    // stores it, and so does a refresh, which asks the address in the field.
    ServerAddressEdit *editServer = nullptr;

private:
    PreferencesEnvironment &m_env;
    QLabel *m_heading = nullptr;
    bool m_refreshing = false;
};

class BackupPage : public QWidget {
    Q_OBJECT
public:
    explicit BackupPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void retranslate();

    QPushButton *buttonBackup = nullptr;
    QPushButton *buttonRestore = nullptr;

private:
    PreferencesEnvironment &m_env;
    QLabel *m_labelBackup = nullptr;
    QLabel *m_labelBackupNote = nullptr;
    QLabel *m_labelRestore = nullptr;
};

class SupportPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxEmail = 320;
    static constexpr int kMaxMessage = 20000;
    // The tint of a field that must be filled in (the skin's 14540287).
    static QColor missingColour() { return QColor(0xFF, 0xDD, 0xDD); }

    explicit SupportPage(PreferencesEnvironment &env, QWidget *parent = nullptr);
    void retranslate();
    // Send: tints the empty fields, or sends the message; once it is sent the fields are cleared.
    void sendClick();
    bool sending() const { return m_sending; }

    QComboBox *comboSubject = nullptr;
    QLineEdit *editUserEmail = nullptr;
    QTextEdit *editUserMsg = nullptr;
    QPushButton *SpTBXButton1 = nullptr;
    QLabel *labelSupportAddress = nullptr;

private:
    PreferencesEnvironment &m_env;
    QLabel *m_heading = nullptr;
    QLabel *m_labelSubject = nullptr;
    QLabel *m_labelEmail = nullptr;
    QLabel *m_labelMessage = nullptr;
    bool m_sending = false;
};

} // namespace verbo
