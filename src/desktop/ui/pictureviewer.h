// The developers' picture viewer: a borderless always-on-top window showing a picture
// downloaded from an address, refreshed when shown, every 55 seconds and on demand.
#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;

namespace verbo {

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshInterval = 55000;
    // The largest picture downloaded; a longer answer is dropped.
    static constexpr qint64 kMaxPictureBytes = 16ll * 1024 * 1024;

    PictureViewer(const QString &address, QNetworkAccessManager *network, const QString &pictureFile,
                  QWidget *parent = nullptr);
    ~PictureViewer() override;

    QLabel *TntImage1 = nullptr;
    QLabel *labelRefresh = nullptr;
    QLabel *update_refresh = nullptr;
    QLabel *book_del = nullptr;
    QTimer timer;

    QString address() const { return m_address; }
    bool refreshing() const { return m_reply != nullptr; }
    // Starts a refresh unless one runs.
    void refresh();
    // One tick of the timer (public for tests): every tick but the first refreshes.
    void timerTick();

Q_SIGNALS:
    // A refresh ended; ok when a picture came and is shown.
    void refreshed(bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finished();
    void setHot(QLabel *label, bool hot);

    QString m_address;
    QNetworkAccessManager *m_network;
    QString m_pictureFile;
    QPointer<QNetworkReply> m_reply;
    int m_ticks = 0;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace verbo
