// The Workbook tab's podcast: attaching an MP3 to a page, the player panel with its slider
// and blinking time, and the lyrics.
#include "workspace/ui/workbookpage.h"

#include "core/localisation.h"
#include "core/recordops.h"
#include "speech/platform/mp3player.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/plainpasteedit.h"
#include "workspace/ui/workspaceicons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace verbo {

namespace {

// Builds the MP3 player panel and binds a page's podcast file to the catalog, the page list row
// and the player. createPlayer wires the play button, the player's position and finish signals,
// and the slider; while the slider is held, m_dragging stops position updates from moving it, and
// its release seeks the player. setPodcast stores the path and the tag caption, then selects the
// page again, while loadPodcast stops playback, saves the catalog, loads the file when needed and
// shows the panel only for a file that opened with a nonzero length. m_loadedPodcast remembers
// which file the player holds, so a reload can be skipped and lyricsText reads tags only from the
// matching file.
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// Files beyond this size are not read into memory as a podcast.
constexpr qint64 kMaxPodcastBytes = qint64(512) << 20;

} // namespace

// Must run before the other player methods, since they all dereference m_player and the panel
// widgets created here.
void WorkbookPage::createPlayer()
{
    m_player = new Mp3Player(this);
    panelMP3 = new QWidget(this);
    panelMP3->setObjectName(QStringLiteral("panelMP3"));
    auto *row = new QHBoxLayout(panelMP3);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    mp3PlayButton = new QToolButton(panelMP3);
    mp3PlayButton->setObjectName(QStringLiteral("mp3PlayButton"));
    mp3PlayButton->setIcon(workspaceIcon(QStringLiteral("play"), 18));
    mp3PlayButton->setIconSize(QSize(18, 18));
    mp3PlayButton->setAutoRaise(true);
    mp3Slider = new QSlider(Qt::Horizontal, panelMP3);
    mp3Slider->setObjectName(QStringLiteral("mp3Slider"));
    mp3Slider->setRange(0, kSliderMax);
    mp3Slider->setFixedWidth(160);
    mp3Time = new QLabel(playerTimeText(0), panelMP3);
    mp3Time->setObjectName(QStringLiteral("mp3Time"));
    // The label is made wide enough for "00:00:00" plus 4 pixels, so it does not resize as the
    // time changes.
    mp3Time->setMinimumWidth(mp3Time->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4);
    mp3Caption = new QLabel(panelMP3);
    mp3Caption->setObjectName(QStringLiteral("mp3Caption"));
    mp3Caption->setMaximumWidth(200);
    row->addWidget(mp3Caption);
    row->addWidget(mp3PlayButton);
    row->addWidget(mp3Slider);
    row->addWidget(mp3Time);

    connect(mp3PlayButton, &QToolButton::clicked, this,
            [this] { guarded("mp3PlayButton", [this] { playButtonClicked(); }); });
    connect(m_player, &Mp3Player::onPosChanged, this, [this](qint64 ms) { playerPositionChanged(ms); });
    // When playback ends, blinking stops and the time label is made visible again, so that a blink
    // phase cannot leave it hidden; the icon goes back to play.
    connect(m_player, &Mp3Player::onPlayFinished, this, [this] {
        m_blinking = false;
        mp3Time->setVisible(true);
        mp3PlayButton->setIcon(workspaceIcon(QStringLiteral("play"), 18));
    });
    // playerPositionChanged checks m_dragging so player ticks do not move the thumb while the
    // mouse holds it; sliderReleased clears the flag.
    connect(mp3Slider, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
    connect(mp3Slider, &QSlider::sliderMoved, this, [this](int p) { sliderMoved(p); });
    connect(mp3Slider, &QSlider::sliderReleased, this, [this] { sliderReleased(); });
}

// Negative times count as 0; hours are not padded, while minutes and seconds are padded to two
// digits, so 3725000 ms gives 3725 s and "1:02:05".
QString WorkbookPage::playerTimeText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Position minus one is clamped to 0..200 and taken as 200ths of the length: with a length of
// 600000 ms, position 101 gives 100 and 300000 ms; positions 0 and 1 both give 0.
qint64 WorkbookPage::sliderTime(int position) const
{
    return m_player->length() * std::clamp(position - 1, 0, 200) / 200;
}

// Returns 0 when the length is not positive, which avoids dividing by zero; otherwise it rounds
// ms/length times kSliderMax, so 150000 of 600000 gives a quarter of kSliderMax.
int WorkbookPage::sliderPosition(qint64 ms) const
{
    const qint64 length = m_player->length();
    if (length <= 0)
        return 0;
    return int(std::lround(double(ms) / double(length) * kSliderMax));
}

void WorkbookPage::playerPositionChanged(qint64 ms)
{
    if (m_dragging)
        return;
    mp3Time->setText(playerTimeText(ms));
    mp3Slider->setValue(sliderPosition(ms));
}

// While dragging, only the label follows the thumb; the player seeks on release.
void WorkbookPage::sliderMoved(int position) { mp3Time->setText(playerTimeText(sliderTime(position))); }

// The flag is cleared first so the position updates that follow the seek move the slider again.
void WorkbookPage::sliderReleased()
{
    m_dragging = false;
    const qint64 ms = sliderTime(mp3Slider->value());
    m_player->setPosition(ms);
    mp3Time->setText(playerTimeText(ms));
}

// Playing pauses, starts blinking from phase 0 and shows the play icon. Paused resumes, stops
// blinking and shows the pause icon. Stopped seeks to the slider's time and plays, and switches
// the icon only if the player actually reached Playing. Closed does nothing.
void WorkbookPage::playButtonClicked()
{
    switch (m_player->status()) {
    case Mp3Player::Playing:
        m_player->pauseResume();
        m_blinking = true;
        m_blink = 0;
        mp3PlayButton->setIcon(workspaceIcon(QStringLiteral("play"), 18));
        break;
    case Mp3Player::Paused:
        m_player->pauseResume();
        m_blinking = false;
        mp3Time->setVisible(true);
        mp3PlayButton->setIcon(workspaceIcon(QStringLiteral("pause"), 18));
        break;
    case Mp3Player::Stopped:
        m_player->setPosition(sliderTime(mp3Slider->value()));
        m_player->play();
        if (m_player->status() == Mp3Player::Playing)
            mp3PlayButton->setIcon(workspaceIcon(QStringLiteral("pause"), 18));
        break;
    case Mp3Player::Closed:
        break;
    }
}

// Returns -1 for no path, kPodcastImage when the path is an existing file, and kPodcastImage + 1
// for a path that is not a file.
int WorkbookPage::podcastImage(const QString &path) const
{
    if (path.isEmpty())
        return -1;
    return QFileInfo(path).isFile() ? kPodcastImage : kPodcastImage + 1;
}

// Does nothing when the id has no row or the row already shows this image, which avoids replacing
// a row needlessly.
void WorkbookPage::setRowImage(qint32 id, int image)
{
    const int position = positionOfId(id);
    if (position < 0)
        return;
    BasicRow row = gridFile->basic(position);
    if (row.image == image)
        return;
    row.image = image;
    gridFile->replaceBasic(row, row.rowNumber);
}

// A cancelled dialog returns an empty path and leaves the podcast as it was.
void WorkbookPage::choosePodcast()
{
    if (m_catalog.currentId() < 0)
        return;
    const QString path = chooseOpenFile(window(), text("[Workbook Toolbar]toolbarPodcast_Hint"),
                                        QStringLiteral("MP3 podcast (*.mp3)"), QStringLiteral("mp3"));
    if (!path.isEmpty())
        setPodcast(path);
}

// An empty or missing path leaves attached empty and so removes the podcast. A file over
// kMaxPodcastBytes is still attached but never loaded here, so its caption stays empty.
void WorkbookPage::setPodcast(const QString &path)
{
    const qint32 id = m_catalog.currentId();
    if (id < 0)
        return;
    QString caption;
    QString attached;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        attached = path;
        m_player->stop();
        m_blinking = false;
        if (QFileInfo(path).size() <= kMaxPodcastBytes) {
            m_player->loadFile(path);
            m_loadedPodcast = path;
            const QString artist = m_player->artist().trimmed(), title = m_player->title().trimmed();
            caption = artist;
            if (!artist.isEmpty() && !title.isEmpty())
                caption += QStringLiteral(" - ");
            // The caption reads "artist - title", or whichever of the two is present; an artist
            // "X" with no title gives "X".
            caption = QString(caption + title).trimmed();
        }
    }
    m_catalog.setPodcast(id, attached, caption);
    replaceCurrentRow([&](BasicRow &row) {
        // Everything from the first '*' in text4 is replaced by '*' and the path: "abc*old.mp3"
        // becomes "abc*new.mp3", and "abc" becomes "abc*new.mp3".
        const int star = row.text4.indexOf(QLatin1Char('*'));
        row.text4 = (star < 0 ? row.text4 : row.text4.left(star)) + QLatin1Char('*') + attached;
        row.text2 = caption;
        row.image = attached.isEmpty() ? -1 : kPodcastImage;
    });
    // the page is chosen again: saved, read again with its podcast
    selectPage(positionOfId(id));
    updatePageControls();
}

void WorkbookPage::removePodcast()
{
    if (m_catalog.currentId() < 0)
        return;
    // Any answer other than Yes keeps the podcast.
    if (showPopup(window(), text("[Workbook Messages]msgDeletePodcast"), 0, 0, PopupKind::Question) != PopupAnswer::Yes)
        return;
    setPodcast(QString());
    panelMP3->hide();
    updatePageControls();
}

void WorkbookPage::loadPodcast(const QString &path)
{
    // Playback is stopped and the controls are reset before the catalog is saved and the new file
    // is considered.
    m_player->stop();
    m_blinking = false;
    mp3Time->setVisible(true);
    mp3PlayButton->setIcon(workspaceIcon(QStringLiteral("play"), 18));
    m_catalog.save();
    const qint32 id = m_catalog.currentId();
    bool loaded = false;
    if (!path.isEmpty() && QFileInfo(path).isFile() && QFileInfo(path).size() <= kMaxPodcastBytes) {
        // The file is reloaded only when it differs from the one the player holds or the player is
        // closed.
        if (m_loadedPodcast != path || m_player->status() == Mp3Player::Closed) {
            m_player->loadFile(path);
            m_loadedPodcast = path;
        }
        // A file counts as loaded only if the player did not stay closed and reports a positive
        // length; otherwise the player is closed and m_loadedPodcast is forgotten.
        loaded = m_player->status() != Mp3Player::Closed && m_player->length() > 0;
    }
    if (!loaded) {
        m_player->close();
        m_loadedPodcast.clear();
    }
    panelMP3->setVisible(loaded);
    mp3Time->setText(playerTimeText(0));
    mp3Slider->setValue(0);
    if (const PageCatalogEntry *entry = m_catalog.entry(id))
        mp3Caption->setText(entry->podcastCaption);
    // A set path that could not be loaded (missing, too large or unreadable) gets kPodcastImage +
    // 1.
    setRowImage(id, path.isEmpty() ? -1 : loaded ? kPodcastImage : kPodcastImage + 1);
    updatePageControls();
}

// Returns the caption, a blank line, the lyrics, a blank line and the path, leaving out the empty
// parts; with no lyrics and the caption "A - B", it gives "A - B", CRLF CRLF, then the path. Empty
// when there is no entry or no podcast.
QString WorkbookPage::lyricsText() const
{
    const PageCatalogEntry *entry = m_catalog.entry(m_catalog.currentId());
    if (!entry || entry->podcast.isEmpty())
        return QString();
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    QString lyrics;
    // Tags are read from the player only when it holds this page's own file; the first non-empty
    // of the three lyric sources wins.
    if (m_loadedPodcast == entry->podcast) {
        for (const QString &candidate : {m_player->lyrics(), m_player->lyrics3Text(), m_player->syncedLyrics()})
            if (!candidate.isEmpty()) {
                lyrics = candidate;
                break;
            }
    }
    QString out = lyrics.isEmpty() ? QString() : lyrics + crlf2;
    out += entry->podcast;
    if (!entry->podcastCaption.isEmpty())
        out = entry->podcastCaption + crlf2 + out;
    return out;
}

void WorkbookPage::showLyrics()
{
    const QString lyrics = lyricsText();
    if (lyrics.isEmpty())
        return;
    // A Paste answer pastes the clipboard into the page editor at its cursor.
    if (showPopup(window(), lyrics, 500, 500, PopupKind::CopyPasteText) == PopupAnswer::Paste) {
        mirrorbookField->setFocus();
        mirrorbookField->paste();
    }
}

} // namespace verbo
