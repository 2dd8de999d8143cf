/*
 * Implements the update, backup and support tabs of the preferences window. Each reads the shared
 * PreferencesEnvironment and calls its optional callbacks, leaving a control disabled or hidden
 * when its callback is missing. UpdatePage shows the stored news page and the update state; a
 * refresh first stores a changed services address and then asks the environment to fetch.
 * BackupPage runs the backup and restore jobs, and SupportPage hands the subject, address and
 * message to sendSupport once all three are filled. The asynchronous callbacks hold QPointer
 * guards, so a page may be destroyed before they answer.
 */
#include "desktop/ui/updatepage.h"

#include "core/localisation.h"
#include "core/updatedocument.h"
#include "desktop/ui/serveraddressedit.h"
#include "desktop/ui/settingspage.h"
#include "widgets/popupkind.h"
#include "widgets/ui/framededit.h"
#include "widgets/ui/popupdialog.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace verbo {

namespace {

// Creates a wrapped explanatory label in a muted colour.
QLabel *note(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(170, 186, 206);"));
    return label;
}

// The stored news page: UTF-16 with a byte order mark (or UTF-8), at most a few megabytes.
QString readNewsPage(const QString &path)
{
    QFile file(path);
    // An empty path, a file that cannot be opened, or one larger than 4 MiB (4,194,304 bytes)
    // yields an empty string, which reload turns into a cleared browser.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024)
        return QString();
    const QByteArray bytes = file.readAll();
    // encodingForData recognises a byte order mark; without one, the bytes are decoded as UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    return decode(bytes);
}

void tint(QWidget *field, bool missing)
{
    QPalette pal = field->palette();
    // The Base role is the background of an edit field. Missing fields take the support page's
    // colour, and filled ones go back to white.
    pal.setColor(QPalette::Base, missing ? SupportPage::missingColour() : QColor(Qt::white));
    field->setPalette(pal);
    if (field->parentWidget())
        field->parentWidget()->update();
}

} // namespace

// --- update and news

UpdatePage::UpdatePage(PreferencesEnvironment &env, QWidget *parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("tabUpdate"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    auto *top = new QHBoxLayout;
    m_heading = preferencesHeading(this, QStringLiteral("labelUpdate"));
    top->addWidget(m_heading);
    top->addStretch(1);
    dateUpdate = new QLabel(this);
    dateUpdate->setObjectName(QStringLiteral("dateUpdate"));
    top->addWidget(dateUpdate);
    update_refresh = new QToolButton(this);
    update_refresh->setObjectName(QStringLiteral("update_refresh"));
    update_refresh->setIcon(QIcon(QStringLiteral(":/images/icons/tp_news.png")));
    update_refresh->setIconSize(QSize(24, 24));
    update_refresh->setAutoRaise(true);
    // Without a refresh callback the button stays disabled, and refresh also checks for the
    // callback.
    update_refresh->setEnabled(bool(m_env.refreshUpdate));
    connect(update_refresh, &QToolButton::clicked, this, &UpdatePage::refresh);
    top->addWidget(update_refresh);
    layout->addLayout(top);

    browserNews = new QTextBrowser(this);
    browserNews->setObjectName(QStringLiteral("browserNews"));
    // The page comes from the server: its web and mail links open in the desktop's programs,
    // any other link (a local file, a program) is ignored.
    browserNews->setOpenExternalLinks(false);
    browserNews->setOpenLinks(false);
    // With setOpenLinks(false), no link navigates the browser. This handler alone decides: it
    // compares the scheme in lower case and silently drops every other scheme.
    connect(browserNews, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    });
    layout->addWidget(browserNews, 1);

    auto *bottom = new QHBoxLayout;
    labelNoUpdate = new QLabel(this);
    labelNoUpdate->setObjectName(QStringLiteral("labelNoUpdate"));
    bottom->addWidget(labelNoUpdate, 1);
    buttonDownload = new QPushButton(this);
    buttonDownload->setObjectName(QStringLiteral("buttonDownload"));
    buttonDownload->setIcon(QIcon(QStringLiteral(":/images/icons/tp_news.png")));
    // The download job receives the top-level window as its owner.
    connect(buttonDownload, &QPushButton::clicked, this, [this] {
        if (m_env.downloadUpdate)
            m_env.downloadUpdate(window());
    });
    bottom->addWidget(buttonDownload);
    layout->addLayout(bottom);
    editServer = new ServerAddressEdit(QStringLiteral("editServer"), QLatin1String(kDefaultServerUrl), this);
    // The field is empty when the environment has no addresses, which leaves the built-in
    // placeholder showing.
    editServer->setAddress(m_env.serverAddresses ? m_env.serverAddresses().services : QString());
    layout->addWidget(editServer);
    // reload runs after retranslate, because both set labelNoUpdate and reload also fills the
    // date, the download button and the news.
    retranslate();
    reload();
}

void UpdatePage::retranslate()
{
    m_heading->setText(localText(QStringLiteral("[Update]labelUpdate_Caption")));
    update_refresh->setToolTip(localText(QStringLiteral("[Update]buttonCheckUpdates_Hint")));
    buttonDownload->setText(localText(QStringLiteral("[Update]buttonDownloadUpdate_Hint")));
    editServer->setCaption(localText(QStringLiteral("[Update]labelServer_Caption")));
    labelNoUpdate->setText(m_env.updateCaption ? m_env.updateCaption() : QString());
}

void UpdatePage::refresh()
{
    // m_refreshing stops a second refresh while one is running; without the callback, nothing
    // happens.
    if (!m_env.refreshUpdate || m_refreshing)
        return;
    // a new address in the field is the server asked
    if (m_env.serverAddresses && m_env.setServerAddresses) {
        ServerAddresses addresses = m_env.serverAddresses();
        QString url;
        // An invalid field stops the refresh; address() has already tinted it and given it the
        // focus.
        if (!editServer->address(&url))
            return;
        // Only a changed services address is written, so the refresh asks the server that is now
        // in the field. A write error is shown and the refresh does not start.
        if (url != addresses.services) {
            addresses.services = url;
            QString error;
            if (!m_env.setServerAddresses(addresses, &error)) {
                showPopup(window(),
                          localText(QStringLiteral("[Common Messages]msgErrorOccured")) + QStringLiteral("\n") + error,
                          0, 0, PopupKind::Error);
                return;
            }
        }
    }
    m_refreshing = true;
    update_refresh->setEnabled(false);
    QPointer<UpdatePage> self(this);
    // The first callback reloads the page. The second ends the refresh, clearing m_refreshing and
    // re-enabling the button. Both do nothing once the page is gone, because the QPointer is then
    // null.
    m_env.refreshUpdate(
        window(),
        [self] {
            if (self)
                self->reload();
        },
        [self] {
            if (!self)
                return;
            self->m_refreshing = false;
            self->update_refresh->setEnabled(true);
        });
}

// Shows the stored state at once, then refreshes only when the environment reports it as stale. A
// refresh already running is not started twice.
void UpdatePage::activate()
{
    reload();
    if (m_env.updateStale && m_env.updateStale())
        refresh();
}

void UpdatePage::reload()
{
    dateUpdate->setText(m_env.updateDate ? m_env.updateDate() : QString());
    labelNoUpdate->setText(m_env.updateCaption ? m_env.updateCaption() : QString());
    // The download button is shown only when both callbacks exist and a new version is reported.
    buttonDownload->setVisible(m_env.newVersionAvailable && m_env.newVersionAvailable() && m_env.downloadUpdate);
    const QString news = readNewsPage(m_env.newsFile);
    // Empty news clears the browser instead of leaving the old content in place.
    if (news.isEmpty())
        browserNews->clear();
    else
        browserNews->setHtml(news);
}

// --- backup and restore

BackupPage::BackupPage(PreferencesEnvironment &env, QWidget *parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("tabBackup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(10);
    m_labelBackup = preferencesHeading(this, QStringLiteral("labelBackup"));
    layout->addWidget(m_labelBackup);
    m_labelBackupNote = note(this, QStringLiteral("labelBackupNote"));
    layout->addWidget(m_labelBackupNote);
    // A job button on a row of its own; it runs the program's job, when there is one.
    using Job = std::function<void(QWidget * owner)> PreferencesEnvironment::*;
    auto jobButton = [&](const QString &name, Job job) {
        auto *button = new QPushButton(this);
        button->setObjectName(name);
        button->setIcon(QIcon(QStringLiteral(":/images/icons/tp_backup.png")));
        button->setIconSize(QSize(24, 24));
        // A missing job leaves the button disabled, and the click checks again before calling the
        // job.
        button->setEnabled(bool(m_env.*job));
        connect(button, &QPushButton::clicked, this, [this, job] {
            if (m_env.*job)
                (m_env.*job)(window());
        });
        auto *row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        layout->addLayout(row);
        return button;
    };
    buttonBackup = jobButton(QStringLiteral("buttonBackup"), &PreferencesEnvironment::backup);
    layout->addSpacing(14);

    m_labelRestore = preferencesHeading(this, QStringLiteral("labelRestore"));
    layout->addWidget(m_labelRestore);
    buttonRestore = jobButton(QStringLiteral("buttonRestore"), &PreferencesEnvironment::restore);
    layout->addStretch(1);
    retranslate();
}

void BackupPage::retranslate()
{
    m_labelBackup->setText(localText(QStringLiteral("[Backup]labelBackup_Caption")));
    m_labelBackupNote->setText(localText(QStringLiteral("[Backup]labelBackupNote_Caption")));
    buttonBackup->setText(localText(QStringLiteral("[Backup]buttonBackupData_Caption")));
    m_labelRestore->setText(localText(QStringLiteral("[Backup]labelRestore_Caption")));
    buttonRestore->setText(localText(QStringLiteral("[Backup]buttonRestoreData_Caption")));
}

// --- support

SupportPage::SupportPage(PreferencesEnvironment &env, QWidget *parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("tabSupport"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    m_heading = preferencesHeading(this, QStringLiteral("labelSupport"));
    layout->addWidget(m_heading);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    m_labelSubject = new QLabel(this);
    m_labelSubject->setObjectName(QStringLiteral("labelSubject"));
    comboSubject = new QComboBox(this);
    comboSubject->setObjectName(QStringLiteral("comboSubject"));
    // The subjects are fixed English texts, not localised, and the chosen text is what sendSupport
    // receives.
    static const char *const subjects[] = {"I have ideas and suggestions",
                                           "I'd like to recommend online dictionaries",
                                           "I'd like to participate in the Spanish localization",
                                           "I'd like to prepare the French localization",
                                           "I'd like to prepare the German localization",
                                           "I'd like to prepare the Italian localization",
                                           "I'd like to prepare the Romanian localization",
                                           "I'd like to prepare the Russian localization",
                                           "I'd like to prepare the Turkish localization",
                                           "I'd like to prepare other localization",
                                           "I'd like to report a bug",
                                           "I'd like to report a mistake in localization",
                                           "I need help",
                                           "Other"};
    for (const char *s : subjects)
        comboSubject->addItem(QLatin1String(s));
    // No subject is chosen at first, and sendClick treats index -1 as missing.
    comboSubject->setCurrentIndex(-1);
    m_labelEmail = new QLabel(this);
    m_labelEmail->setObjectName(QStringLiteral("labelEmail"));
    editUserEmail = new QLineEdit(this);
    editUserEmail->setObjectName(QStringLiteral("editUserEmail"));
    editUserEmail->setMaxLength(kMaxEmail);
    editUserEmail->setMinimumHeight(24);
    auto *emailFrame = new FramedEdit(this);
    emailFrame->setEdit(editUserEmail);
    emailFrame->setMinimumHeight(27);
    grid->addWidget(m_labelSubject, 0, 0);
    grid->addWidget(comboSubject, 0, 1);
    grid->addWidget(m_labelEmail, 1, 0);
    grid->addWidget(emailFrame, 1, 1);
    layout->addLayout(grid);

    m_labelMessage = new QLabel(this);
    m_labelMessage->setObjectName(QStringLiteral("labelMessage"));
    layout->addWidget(m_labelMessage);
    editUserMsg = new QTextEdit(this);
    editUserMsg->setObjectName(QStringLiteral("editUserMsg"));
    editUserMsg->setAcceptRichText(false);
    auto *messageFrame = new FramedEdit(this);
    messageFrame->setEdit(editUserMsg);
    layout->addWidget(messageFrame, 1);
    // The message is limited like the address: extra text is cut off as it arrives.
    connect(editUserMsg, &QTextEdit::textChanged, this, [this] {
        const QString text = editUserMsg->toPlainText();
        // Example: with kMaxMessage characters already typed, pasting more keeps only the first
        // kMaxMessage.
        if (text.size() <= kMaxMessage)
            return;
        // The blocker stops setPlainText from firing textChanged and re-entering this handler.
        QSignalBlocker block(editUserMsg);
        editUserMsg->setPlainText(text.left(kMaxMessage));
        editUserMsg->moveCursor(QTextCursor::End);
    });

    auto *bottom = new QHBoxLayout;
    labelSupportAddress = new QLabel(this);
    labelSupportAddress->setObjectName(QStringLiteral("labelSupportAddress"));
    labelSupportAddress->setTextFormat(Qt::RichText);
    // The address is HTML-escaped before it goes into both the link target and its text.
    labelSupportAddress->setText(QStringLiteral("<a style=\"color:#9fd7ff\" href=\"mailto:%1\">%1</a>")
                                     .arg(m_env.supportAddress.toHtmlEscaped()));
    connect(labelSupportAddress, &QLabel::linkActivated, this,
            [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    bottom->addWidget(labelSupportAddress);
    bottom->addStretch(1);
    SpTBXButton1 = new QPushButton(this);
    SpTBXButton1->setObjectName(QStringLiteral("SpTBXButton1"));
    SpTBXButton1->setIcon(QIcon(QStringLiteral(":/images/icons/tp_support.png")));
    SpTBXButton1->setEnabled(bool(m_env.sendSupport));
    connect(SpTBXButton1, &QPushButton::clicked, this, &SupportPage::sendClick);
    bottom->addWidget(SpTBXButton1);
    layout->addLayout(bottom);
    retranslate();
}

void SupportPage::retranslate()
{
    m_heading->setText(localText(QStringLiteral("[Support]labelSupport_Caption")));
    m_labelSubject->setText(localText(QStringLiteral("[Support]labelSubject_Caption")));
    m_labelEmail->setText(localText(QStringLiteral("[Support]labelEmail_Caption")));
    m_labelMessage->setText(localText(QStringLiteral("[Support]labelMessage_Caption")));
    SpTBXButton1->setText(localText(QStringLiteral("[Support]buttonSend_Caption")));
}

void SupportPage::sendClick()
{
    // A send already under way ignores further clicks.
    if (m_sending)
        return;
    const bool noSubject = comboSubject->currentIndex() < 0;
    const bool noEmail = editUserEmail->text().trimmed().isEmpty();
    const bool noMessage = editUserMsg->toPlainText().trimmed().isEmpty();
    // Every field is tinted again on each click, so a field filled since the last attempt loses
    // its tint.
    tint(comboSubject, noSubject);
    tint(editUserEmail, noEmail);
    tint(editUserMsg->viewport(), noMessage);
    // A missing sendSupport also stops here, after the tints; the button is disabled in that case
    // anyway.
    if (noSubject || noEmail || noMessage || !m_env.sendSupport)
        return;
    m_sending = true;
    SpTBXButton1->setEnabled(false);
    // The wait cursor stays until the send callback restores it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<SupportPage> self(this);
    m_env.sendSupport(comboSubject->currentText().trimmed(), editUserEmail->text().trimmed(),
                      editUserMsg->toPlainText().trimmed(), [self](bool sent) {
                          // The cursor is restored before the page check, so it comes back even
                          // when the page is gone.
                          QGuiApplication::restoreOverrideCursor();
                          if (!self)
                              return;
                          self->m_sending = false;
                          self->SpTBXButton1->setEnabled(true);
                          if (sent) {
                              showPopup(self->window(), localText(QStringLiteral("[Support Messages]msgThanksMessage")),
                                        0, 0, PopupKind::Information);
                              // The page is checked again after the popup, since it may have been
                              // destroyed while the popup was showing.
                              if (!self)
                                  return;
                              // After a successful send, the form is emptied, ready for another
                              // message.
                              self->comboSubject->setCurrentIndex(-1);
                              self->editUserEmail->clear();
                              self->editUserMsg->clear();
                          } else {
                              // On failure the fields keep their contents, so the learner can try
                              // again.
                              showPopup(self->window(), localText(QStringLiteral("[Support Messages]msgFailedToSend")),
                                        0, 0, PopupKind::Error);
                          }
                      });
}

} // namespace verbo
