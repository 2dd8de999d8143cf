// The Memorize tab's drill: starting and stopping it, dealing questions onto the cards, the
// question clock, the score display and the mouse on the cards and the level images.
#include "workspace/ui/memorizepage.h"

#include "core/config.h"
#include "core/glossarydocument.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "widgets/popupkind.h"
#include "widgets/ui/gridpictures.h"
#include "widgets/ui/gridview.h"
#include "widgets/ui/popupdialog.h"
#include "workspace/ui/memorizepictures.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace verbo {

namespace {

// Looks up the localised text for a Latin-1 key such as "[Memorize
// Messages]msgMinimumExpressions".
QString text(const char *key) { return localText(QString::fromLatin1(key)); }

// The language list is loaded once, on the first call; a code that has no flag index yields an
// empty pixmap, which leaves the flag label blank.
QPixmap flagOf(const QString &code)
{
    static const std::vector<LanguageList> list = loadLanguageList();
    const int index = flagIndex(list, code);
    return index < 0 ? QPixmap() : KtGridPictures::flag(index);
}

// The card picture's name and the colour of its text, chosen by state.
struct CardLook {
    const char *picture;
    QRgb text;
};

// Normal and Hidden share the normal look; setCardState returns before reaching this for Hidden,
// so that case only completes the switch.
CardLook lookOf(CardState state)
{
    switch (state) {
    case CardState::Right:
        return {"card_right", qRgb(0x20, 0x60, 0x20)};
    case CardState::Wrong:
        return {"card_wrong", qRgb(0x60, 0x20, 0x20)};
    case CardState::Hover:
        return {"card_hover", qRgb(0x40, 0x40, 0x40)};
    case CardState::Normal:
    case CardState::Hidden:
        break;
    }
    return {"card_normal", qRgb(0x40, 0x40, 0x40)};
}

} // namespace

// ---- start and stop

void MemorizePage::startMemorizing(bool askExpression)
{
    // A second start while the drill runs does nothing; a list below kMemorizeMinimumWords rows
    // shows an error popup and starts nothing.
    if (m_drill.running())
        return;
    if (gridWord->rowCount() < kMemorizeMinimumWords) {
        showPopup(window(), text("[Memorize Messages]msgMinimumExpressions"), 0, 0, PopupKind::Error);
        return;
    }
    // The ids go to the drill in the model's row order, that is, in the order the list shows them.
    std::vector<qint32> ids;
    ids.reserve(size_t(gridWord->rowCount()));
    const GlossaryGridModel *model = gridWord->glossaryModel();
    for (int p = 0; p < model->rowCount(); ++p)
        ids.push_back(model->idAt(p));
    m_drill.start(std::move(ids), askExpression);

    // the level images rest while the drill runs
    m_levelHover.fill(false);
    // Drawing the images at m_level drops any hovered preview level.
    showLevelImages(m_level);
    showFlags(true, true);
    gridWord->hide();
    // The cards are hidden before dealQuestion places and shows them again, so cards left over
    // from an earlier drill never show.
    for (int c = 0; c < kMemorizeCards; ++c)
        setCardState(CardState::Hidden, c);
    buttonWordLearn->setEnabled(false);
    buttonWordMy->setEnabled(false);
    wl_giveup->setEnabled(true);
    showScore();
    dealQuestion();
}

// It returns only when the drill has stopped and the grid is already shown; after a completed
// drill the drill has stopped but the grid is still hidden, so the tab is restored.
void MemorizePage::stopMemorizing()
{
    if (!m_drill.running() && !gridWord->isHidden())
        return;
    m_drill.stop();
    m_pressDealt = -1;
    // The question's flag keeps its visibility; the answer flag is hidden.
    showFlags(!flagAsk->isHidden(), false);
    for (int c = 0; c < kMemorizeCards; ++c)
        setCardState(CardState::Hidden, c);
    buttonWordLearn->setEnabled(true);
    buttonWordMy->setEnabled(true);
    wl_giveup->setEnabled(false);
    gridWord->show();
    // Glossary changes made during the drill rebuild the list; otherwise a repaint and a fresh
    // counter are enough.
    if (m_listStale) {
        listMemorizeWords(m_level);
    } else {
        gridWord->viewport()->update();
        updateCounter();
    }
}

void MemorizePage::showFlags(bool askShown, bool ansShown)
{
    const QString target = configValue(kCfgTargetLanguage), native = configValue(kCfgNativeLanguage);
    const bool expression = m_drill.askExpression();
    // When the expression is asked, the question flag shows the target language and the answer
    // flag the native one; otherwise the two are swapped.
    flagAsk->setPixmap(flagOf(expression ? target : native));
    flagAns->setPixmap(flagOf(expression ? native : target));
    flagAsk->setVisible(askShown);
    flagAns->setVisible(ansShown);
}

// ---- questions

QString MemorizePage::recordText(qint32 id, bool expression) const
{
    // a record deleted during the drill shows an empty text
    const qsizetype index = m_doc.glossary().indexOfId(id);
    if (index < 0)
        return QString();
    const GlossaryEntry &record = m_doc.glossary().at(index);
    return expression ? record.expression : record.translation;
}

int MemorizePage::separatorTop() const { return imageWordSep->geometry().top(); }

void MemorizePage::dealQuestion()
{
    m_drill.deal(*m_random);
    // If the deal opens no question, the cards, question and clock stay as they were.
    if (!m_drill.questionRunning())
        return;
    m_lastPlacing = placeCards(size(), separatorTop(), *m_random);
    const bool askExpression = m_drill.askExpression();
    for (int c = 0; c < kMemorizeCards; ++c) {
        const CardPlace &place = m_lastPlacing.places[size_t(c)];
        imageWordPanel[size_t(c)]->move(place.left, place.top);
        // The shadow sits one pixel right and below the text; setCardState raises the picture, the
        // shadow and then the label, so the text lies on top.
        labelWordsh[size_t(c)]->move(place.left + kTextInset + 1, place.top + kTextInset + 1);
        labelWord[size_t(c)]->move(place.left + kTextInset, place.top + kTextInset);
        // The cards show the side that is not asked: with an expression asked, they show
        // translations.
        setCardState(CardState::Normal, c, recordText(m_drill.cardId(c), !askExpression));
    }
    labelAsk->show();
    setQuestionText(recordText(m_drill.askedId(), askExpression));
    // Every clock segment goes back to stage 0, and the start time is taken afterwards, so
    // clockTick counts from this moment.
    for (int s = 0; s < kClockSegments; ++s)
        setClockSegment(s, 0);
    m_questionStart = now();
    showScore();
    // Only an asked expression is spoken at the deal; with a translation asked, the expression is
    // spoken when the right card is clicked.
    if (askExpression) {
        m_speakText = m_questionText;
        speak(m_speakText);
    }
}

void MemorizePage::setQuestionText(const QString &question)
{
    // Activating the layout first gives labelAsk its current width before the text is fitted to
    // it.
    m_questionText = question;
    // the band's layout gives the question its width first
    if (panelWord->layout())
        panelWord->layout()->activate();
    fitQuestion();
}

// The question takes at most two lines of the top band; a longer one is cut and shows
// whole in its hint.
void MemorizePage::fitQuestion()
{
    // The box is the label's width (at least 60 px) and two lines tall.
    const QFontMetrics fm(labelAsk->font());
    const QString shown =
        fitTextToBox(m_questionText, labelAsk->font(), QSize(std::max(60, labelAsk->width()), 2 * fm.lineSpacing()));
    labelAsk->setText(shown);
    // The hint holds up to 500 characters of the question, and only when the shown text differs
    // from the simplified question.
    labelAsk->setToolTip(shown == m_questionText.simplified() ? QString() : m_questionText.left(500));
}

void MemorizePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The question is fitted again only when there is one.
    if (!m_questionText.isEmpty())
        fitQuestion();
}

void MemorizePage::setCardState(CardState state, int card, const QString &cardText)
{
    // Card numbers outside 0..kMemorizeCards-1 are ignored.
    if (card < 0 || card >= kMemorizeCards)
        return;
    QLabel *picture = imageWordPanel[size_t(card)];
    QLabel *label = labelWord[size_t(card)];
    QLabel *shadow = labelWordsh[size_t(card)];
    m_cardStates[size_t(card)] = state;
    // Hiding clears the stored text and the label texts but keeps the picture's pixmap; a hidden
    // card can no longer swallow a pending click.
    if (state == CardState::Hidden) {
        m_cardTexts[size_t(card)].clear();
        for (QLabel *l : {picture, shadow, label}) {
            l->hide();
            if (l != picture)
                l->clear();
        }
        if (m_pressDealt == card)
            m_pressDealt = -1;
        return;
    }
    const CardLook look = lookOf(state);
    picture->setPixmap(
        memorizePicture(QString::fromLatin1(look.picture), QSize(kCardWidth, kCardHeight), devicePixelRatioF()));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(look.text));
    label->setPalette(pal);
    // The text is fitted again only when it changes, or when the label's emptiness disagrees with
    // the new text; a look change such as hover keeps the fitted text.
    if (m_cardTexts[size_t(card)] != cardText || label->text().isEmpty() != cardText.trimmed().isEmpty()) {
        m_cardTexts[size_t(card)] = cardText;
        const QString shown = fitTextToBox(cardText, label->font(), QSize(kTextWidth, kTextHeight));
        label->setText(shown);
        shadow->setText(shown);
        // A fitted text ending in an ellipsis (U+2026) was cut, so its hint carries up to 500
        // characters of the whole text.
        label->setToolTip(shown.endsWith(QChar(0x2026)) ? cardText.left(500) : QString());
    }
    for (QLabel *l : {picture, shadow, label}) {
        l->show();
        l->raise();
    }
}

void MemorizePage::setClockSegment(int segment, int stage)
{
    if (segment < 0 || segment >= kClockSegments)
        return;
    // Stages are clamped, so a stage of -1 shows stage 0.
    stage = std::clamp(stage, 0, kClockStages - 1);
    m_clockStages[size_t(segment)] = stage;
    imageTimer[size_t(segment)]->setPixmap(
        memorizePicture(QStringLiteral("clock_%1").arg(stage), QSize(15, 15), devicePixelRatioF()));
}

void MemorizePage::showScore()
{
    // The absolute value is shown, and the sign sets the colour: an index of -3 shows "3" in dark
    // red, 0 shows grey and a positive index shows green.
    const int index = m_drill.index();
    labelIndex->setText(QString::number(std::abs(index)));
    QPalette pal = labelIndex->palette();
    pal.setColor(QPalette::WindowText, index == 0  ? QColor(0x38, 0x38, 0x38)
                                       : index < 0 ? QColor(0x6c, 0, 0)
                                                   : QColor(0, 0x6c, 0));
    labelIndex->setPalette(pal);
    // The question number changes only while the drill runs; after a stop it keeps showing the
    // last one.
    if (m_drill.running())
        counterPanel2->setText(QString::number(m_drill.questionNumber()) + QLatin1Char('.'));
    labelPoints->setText(QStringLiteral("%1/%2").arg(m_drill.total()).arg(m_drill.highestTotal()));
}

// ---- the clock

void MemorizePage::clockTick()
{
    if (!m_drill.questionRunning())
        return;
    // The due tick count is the time passed divided by kClockTickMs, capped at kLastQuestionTick;
    // if three tick lengths have passed and the drill stands at one tick, two ticks apply here, so
    // a late timer catches up. The loop ends early when a tick closes the question.
    const qint64 due = std::min<qint64>(kLastQuestionTick, (now() - m_questionStart) / kClockTickMs);
    while (m_drill.questionRunning() && m_drill.ticks() < due)
        applyClockStep(m_drill.tick());
}

void MemorizePage::applyClockStep(const ClockStep &step)
{
    // A negative segment or card means that the step leaves that part alone.
    if (step.segment >= 0)
        setClockSegment(step.segment, step.stage);
    if (step.removedCard >= 0)
        setCardState(CardState::Hidden, step.removedCard);
    if (step.pointLost)
        showScore();
}

// ---- the cards

void MemorizePage::cardPressed(int card)
{
    // A pending press is forgotten first; a new question is dealt only while the drill runs and no
    // question is open.
    m_pressDealt = -1;
    if (!m_drill.running() || m_drill.questionRunning())
        return;
    dealQuestion();
    // the press that brought the question never answers it
    m_pressDealt = card;
}

void MemorizePage::cardClicked(int card)
{
    // The release that ends the press which dealt this question is swallowed here, so the freshly
    // shown card cannot answer it.
    if (m_pressDealt == card) {
        m_pressDealt = -1;
        return;
    }
    if (!m_drill.questionRunning())
        return;
    // Ticks due before the click apply first, so a card removed or a point lost in that time
    // counts.
    clockTick(); // the time up to the click counts
    // The text is taken before the click, because a completed drill stops and hides every card.
    const QString clicked = m_cardTexts[size_t(card)];
    const CardClick result = m_drill.click(card);
    if (result == CardClick::Ignored)
        return;
    showScore();
    // Every result but Wrong counts as right, Completed included.
    const bool right = result != CardClick::Wrong;
    if (result == CardClick::Completed) {
        stopMemorizing();
        showPopup(window(), text("[Memorize Messages]msgMemorizingCompleted"), 0, 0, PopupKind::Information);
    }
    if (right && !m_drill.askExpression()) {
        m_speakText = clicked;
        speak(m_speakText);
    }
    // The card takes its right or wrong look only if the drill still runs and the card is still
    // shown.
    if (m_drill.running() && !labelWord[size_t(card)]->isHidden())
        setCardState(right ? CardState::Right : CardState::Wrong, card, clicked);
}

void MemorizePage::cardEntered(int card)
{
    // Only the active cards of an open question take the hover look.
    if (m_drill.questionRunning() && m_drill.cardActive(card))
        setCardState(CardState::Hover, card, m_cardTexts[size_t(card)]);
}

void MemorizePage::cardLeft(int card)
{
    // a card still in the hover look when its question ended takes the normal look again too
    const bool active = m_drill.questionRunning() && m_drill.cardActive(card);
    if ((active || m_cardStates[size_t(card)] == CardState::Hover) && !labelWord[size_t(card)]->isHidden())
        setCardState(CardState::Normal, card, m_cardTexts[size_t(card)]);
}

bool MemorizePage::eventFilter(QObject *watched, QEvent *event)
{
    // Only objects with a "tag" property are handled, and the tag must name the very card label or
    // level image watched; every other object goes to the base filter.
    const QVariant tag = watched->property("tag");
    if (!tag.isValid())
        return QWidget::eventFilter(watched, event);
    const int index = tag.toInt();
    const bool card = index < kMemorizeCards && watched == labelWord[size_t(index)];
    const bool level = index < kMemorizeLevels && watched == imageLevel[size_t(index)];
    if (!card && !level)
        return QWidget::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        guarded(card ? "labelWordMouseEnter" : "imageLevelMouseEnter",
                [&] { card ? cardEntered(index) : levelEntered(index); });
        break;
    case QEvent::Leave:
        guarded(card ? "labelWordMouseLeave" : "imageLevelMouseLeave",
                [&] { card ? cardLeft(index) : levelLeft(index); });
        break;
    // Presses are consumed, so the label never handles them itself.
    case QEvent::MouseButtonPress:
        if (card)
            guarded("labelWordMouseDown", [&] { cardPressed(index); });
        return true;
    case QEvent::MouseButtonDblClick:
        // a second press on the same card: a press like the first one
        if (card)
            guarded("labelWordMouseDown", [&] { cardPressed(index); });
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click counts only for a left-button release inside the widget; a release elsewhere on
        // the card that dealt the question drops that card's pending swallow.
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
            if (card)
                guarded("labelWordClick", [&] { cardClicked(index); });
            else
                guarded("imageLevelClick", [&] { levelClicked(index); });
        } else if (card && m_pressDealt == index) {
            m_pressDealt = -1;
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace verbo
