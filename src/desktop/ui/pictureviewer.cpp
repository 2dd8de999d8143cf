/*
 * Shows a picture fetched over HTTP or HTTPS in a small frameless tool window. Two icon labels,
 * refresh and close, light up under the mouse, and dragging the picture moves the window. refresh
 * starts one GET through the given network manager and keeps the reply in a guarded pointer.
 * finished takes the reply, checks its size and whether it decodes, writes the bytes to the
 * picture file when one is set, shows the scaled picture and emits refreshed. A timer started on
 * every show refreshes periodically, and the destructor aborts a pending reply.
 */
#include "desktop/ui/pictureviewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>

namespace verbo {

PictureViewer::PictureViewer(const QString &address, QNetworkAccessManager *network, const QString &pictureFile,
                             QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_address(address),
      m_network(network), m_pictureFile(pictureFile)
{
    setObjectName(QStringLiteral("wndZefDev007"));
    setFixedSize(320, 240);
    setAttribute(Qt::WA_TranslucentBackground);
    TntImage1 = new QLabel(this);
    TntImage1->setObjectName(QStringLiteral("TntImage1"));
    TntImage1->setGeometry(rect());
    TntImage1->setAlignment(Qt::AlignCenter);
    TntImage1->installEventFilter(this);
    labelRefresh = new QLabel(QStringLiteral("refresh"), this);
    labelRefresh->setObjectName(QStringLiteral("labelRefresh"));
    labelRefresh->setStyleSheet(QStringLiteral("color: grey;"));
    labelRefresh->adjustSize();
    labelRefresh->move(width() - labelRefresh->width() - 4, height() - labelRefresh->height() - 2);
    labelRefresh->hide();
    auto makeButton = [this](const char *name, int x) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, 2, 16, 16);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        return l;
    };
    // Both 16 px buttons sit at the top right: in the 320 px window they start at x 282 and x 301,
    // 3 px apart.
    update_refresh = makeButton("update_refresh", width() - 38);
    book_del = makeButton("book_del", width() - 19);
    setHot(update_refresh, false);
    setHot(book_del, false);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    timer.setInterval(kRefreshInterval);
    connect(&timer, &QTimer::timeout, this, &PictureViewer::timerTick);
}

PictureViewer::~PictureViewer()
{
    if (m_reply) {
        // Disconnected before abort, so the reply's finished signal cannot reach this viewer while
        // it is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void PictureViewer::setHot(QLabel *label, bool hot)
{
    // Any label other than update_refresh gets the close icon.
    const QStyle::StandardPixmap picture =
        label == update_refresh ? QStyle::SP_BrowserReload : QStyle::SP_TitleBarCloseButton;
    const QIcon icon = style()->standardIcon(picture);
    label->setPixmap(icon.pixmap(QSize(16, 16), hot ? QIcon::Active : QIcon::Normal));
    label->setProperty("hot", hot);
}

void PictureViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The count restarts on each show, because this show has already refreshed.
    m_ticks = 0;
    timer.start();
    refresh();
}

void PictureViewer::closeEvent(QCloseEvent *event)
{
    timer.stop();
    QWidget::closeEvent(event);
}

void PictureViewer::timerTick()
{
    // The first tick is skipped, since showEvent has just refreshed: tick 1 at 55 s does nothing,
    // and ticks 2, 3 and later at 110 s, 165 s and so on refresh.
    if (++m_ticks > 1)
        refresh();
}

void PictureViewer::refresh()
{
    // Only one request runs at a time; without a network manager, nothing happens and no signal is
    // sent.
    if (m_reply || !m_network)
        return;
    const QUrl url(m_address);
    const QString scheme = url.scheme().toLower();
    // Any scheme other than http or https ends the refresh at once with refreshed(false), without
    // a request.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Q_EMIT refreshed(false);
        return;
    }
    labelRefresh->show();
    QNetworkRequest request(url);
    request.setTransferTimeout(30000);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Aborts when the received bytes or the announced total pass 16 MiB; an unknown total,
        // reported as -1, does not trigger this.
        if ((received > kMaxPictureBytes || total > kMaxPictureBytes) && m_reply)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &PictureViewer::finished);
}

void PictureViewer::finished()
{
    QNetworkReply *reply = m_reply;
    // Cleared first, so refreshing() is false and a new refresh may start even on the paths that
    // return early.
    m_reply = nullptr;
    labelRefresh->hide();
    if (!reply)
        return;
    reply->deleteLater();
    const QByteArray bytes =
        reply->error() == QNetworkReply::NoError ? reply->read(kMaxPictureBytes + 1) : QByteArray();
    QImage picture;
    const bool ok = !bytes.isEmpty() && bytes.size() <= kMaxPictureBytes && picture.loadFromData(bytes);
    if (ok) {
        if (!m_pictureFile.isEmpty()) {
            QSaveFile file(m_pictureFile);
            // Commits only when every byte was written; otherwise the file already on disk is left
            // as it was.
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                file.commit();
        }
        // Scaled to the 320×240 window while keeping its aspect ratio.
        TntImage1->setPixmap(QPixmap::fromImage(picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    Q_EMIT refreshed(ok);
}

bool PictureViewer::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    const bool button = watched == update_refresh || watched == book_del;
    switch (event->type()) {
    case QEvent::Enter:
        if (button)
            setHot(label, true);
        break;
    case QEvent::Leave:
        if (button)
            setHot(label, false);
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (button) {
            setHot(label, false);
            // A click on refresh while a download is running is swallowed.
            if (watched == update_refresh && !refreshing())
                refresh();
            else if (watched == book_del)
                close();
            return true;
        }
        if (watched == TntImage1 && mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // The cursor's offset from the window corner is kept, so the window follows the cursor
            // without jumping.
            m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (watched == TntImage1 && m_dragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == TntImage1)
            m_dragging = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace verbo
