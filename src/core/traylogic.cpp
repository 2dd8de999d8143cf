/*
 * Tray decision rules that hold no widgets. A WindowSet bit mask records which tool windows exist,
 * and the enabling, left-click and timer functions read only that mask, an action name, a tick
 * number or setting texts. Each menu action name from trayMenuLayout maps to a caption key, a bold
 * flag, an enabling rule and the window it opens. TrayAnimation is the only stateful type here.
 * Its queue of "delay,code" texts is filled by queue and drained by tick, which also steps the
 * icon frame, so the caller runs tick once per timer step.
 */
#include "core/traylogic.h"

#include <QHash>

namespace verbo {

// Each listed window is marked present. A duplicate just sets the same bit again, and an empty
// list leaves the set empty.
WindowSet::WindowSet(std::initializer_list<ToolWindowKind> windows)
{
    for (ToolWindowKind w : windows)
        set(w, true);
}

// Each kind owns one bit, 1 shifted by its enum position, so Osd, the eighth kind, is bit 7.
// Setting or clearing a bit twice changes nothing more.
void WindowSet::set(ToolWindowKind w, bool present)
{
    if (present)
        m_bits |= bit(w);
    else
        m_bits &= ~bit(w);
}

bool isIdle(WindowSet open)
{
    // Help and Osd are not checked, so a set that holds only those still counts as idle.
    for (ToolWindowKind w : {ToolWindowKind::About, ToolWindowKind::Main, ToolWindowKind::Glossary,
                             ToolWindowKind::Preferences, ToolWindowKind::Flashcards, ToolWindowKind::LearningCentre})
        if (open.has(w))
            return false;
    return true;
}

const QStringList &trayMenuLayout()
{
    // Built once on first use. The six empty QString entries are separators. tp_main and tp_osd
    // are not menu entries, although trayActionWindow and decideLeftClick handle them.
    static const QStringList layout = {
        QStringLiteral("tp_about"),
        QString(),
        QStringLiteral("tp_newexpression"),
        QStringLiteral("tp_newnote"),
        QString(),
        QStringLiteral("tp_glossary"),
        QStringLiteral("tp_dict"),
        QStringLiteral("tp_learning"),
        QStringLiteral("tp_workbook"),
        QStringLiteral("tp_notes"),
        QString(),
        QStringLiteral("tp_flashcards"),
        QStringLiteral("tp_centre"),
        QStringLiteral("tp_achievements"),
        QString(),
        QStringLiteral("tp_options"),
        QStringLiteral("tp_news"),
        QStringLiteral("tp_backup"),
        QStringLiteral("tp_support"),
        QString(),
        QStringLiteral("tp_web"),
        QStringLiteral("tp_help"),
        QString(),
        QStringLiteral("tp_exit"),
    };
    return layout;
}

QString trayCaptionKey(const QString &action)
{
    // tp_web, tp_main and tp_osd have no entry here.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("tp_about"), QStringLiteral("menuTray_About_Caption")},
        {QStringLiteral("tp_newexpression"), QStringLiteral("menuTray_NewExpression_Caption")},
        {QStringLiteral("tp_newnote"), QStringLiteral("menuTray_NewNote_Caption")},
        {QStringLiteral("tp_glossary"), QStringLiteral("menuTray_Glossary_Caption")},
        {QStringLiteral("tp_dict"), QStringLiteral("menuTray_OnlineDictionaries_Caption")},
        {QStringLiteral("tp_learning"), QStringLiteral("menuTray_Memorize_Caption")},
        {QStringLiteral("tp_workbook"), QStringLiteral("menuTray_Workbook_Caption")},
        {QStringLiteral("tp_notes"), QStringLiteral("menuTray_Notes_Caption")},
        {QStringLiteral("tp_flashcards"), QStringLiteral("menuTray_Flashcards_Caption")},
        {QStringLiteral("tp_centre"), QStringLiteral("menuTray_LearningCentre_Caption")},
        {QStringLiteral("tp_achievements"), QStringLiteral("menuTray_Achievements_Caption")},
        {QStringLiteral("tp_options"), QStringLiteral("menuTray_Options_Caption")},
        {QStringLiteral("tp_news"), QStringLiteral("menuTray_Update_Caption")},
        {QStringLiteral("tp_backup"), QStringLiteral("menuTray_Backup_Caption")},
        {QStringLiteral("tp_support"), QStringLiteral("menuTray_Support_Caption")},
        {QStringLiteral("tp_help"), QStringLiteral("menuTray_Help_Caption")},
        {QStringLiteral("tp_exit"), QStringLiteral("menuTray_Exit_Caption")},
    };
    // An unknown action gives an empty entry. The result is then an empty key rather than the
    // section name alone.
    const QString entry = keys.value(action);
    // The entry is prefixed with its section, e.g. tp_news gives "[Tray Popup
    // Menu]menuTray_Update_Caption".
    return entry.isEmpty() ? QString() : QStringLiteral("[Tray Popup Menu]") + entry;
}

bool trayActionBold(const QString &action)
{
    static const QStringList bold = {QStringLiteral("tp_about"),      QStringLiteral("tp_glossary"),
                                     QStringLiteral("tp_flashcards"), QStringLiteral("tp_centre"),
                                     QStringLiteral("tp_options"),    QStringLiteral("tp_exit")};
    return bold.contains(action);
}

namespace {

using W = ToolWindowKind;

// Returns true at the first blocker that exists. An empty blocker list gives false, which leaves
// the action enabled.
bool anyOf(WindowSet open, std::initializer_list<ToolWindowKind> blockers)
{
    for (ToolWindowKind w : blockers)
        if (open.has(w))
            return true;
    return false;
}

} // namespace

bool trayActionEnabled(const QString &a, WindowSet open)
{
    // These entries are blocked by every tool window except Osd, the glossary included.
    if (a == QLatin1String("tp_newexpression") || a == QLatin1String("tp_newnote") ||
        a == QLatin1String("tp_flashcards") || a == QLatin1String("tp_centre") || a == QLatin1String("tp_achievements"))
        return !anyOf(open,
                      {W::About, W::Glossary, W::Preferences, W::Flashcards, W::LearningCentre, W::Main, W::Help});
    // These entries map to the glossary window in trayActionWindow and are the only group not
    // blocked by an existing glossary.
    if (a == QLatin1String("tp_glossary") || a == QLatin1String("tp_dict") || a == QLatin1String("tp_learning") ||
        a == QLatin1String("tp_workbook") || a == QLatin1String("tp_notes"))
        return !anyOf(open, {W::About, W::Preferences, W::Flashcards, W::LearningCentre, W::Main, W::Help});
    // These entries map to the preferences window and are not blocked by it, though every other
    // tool window except Osd blocks them.
    if (a == QLatin1String("tp_options") || a == QLatin1String("tp_news") || a == QLatin1String("tp_backup") ||
        a == QLatin1String("tp_support"))
        return !anyOf(open, {W::About, W::Glossary, W::Flashcards, W::LearningCentre, W::Main, W::Help});
    // Help is blocked only by About and Main, so it stays available while the glossary,
    // preferences or learning windows are open.
    if (a == QLatin1String("tp_help"))
        return !anyOf(open, {W::About, W::Main});
    // Any unrecognised name also ends here and counts as enabled.
    return true; // tp_about, tp_web, tp_exit, tp_osd, tp_main
}

bool trayActionWindow(const QString &a, ToolWindowKind *window)
{
    // Several actions share one window, e.g. all seven glossary-family entries give Glossary.
    // tp_web and tp_exit are absent, so they report no window.
    static const QHash<QString, ToolWindowKind> map = {
        {QStringLiteral("tp_about"), W::About},
        {QStringLiteral("tp_main"), W::Main},
        {QStringLiteral("tp_newexpression"), W::Glossary},
        {QStringLiteral("tp_newnote"), W::Glossary},
        {QStringLiteral("tp_glossary"), W::Glossary},
        {QStringLiteral("tp_dict"), W::Glossary},
        {QStringLiteral("tp_learning"), W::Glossary},
        {QStringLiteral("tp_workbook"), W::Glossary},
        {QStringLiteral("tp_notes"), W::Glossary},
        {QStringLiteral("tp_flashcards"), W::Flashcards},
        {QStringLiteral("tp_centre"), W::LearningCentre},
        {QStringLiteral("tp_achievements"), W::LearningCentre},
        {QStringLiteral("tp_options"), W::Preferences},
        {QStringLiteral("tp_news"), W::Preferences},
        {QStringLiteral("tp_backup"), W::Preferences},
        {QStringLiteral("tp_support"), W::Preferences},
        {QStringLiteral("tp_help"), W::Help},
        {QStringLiteral("tp_osd"), W::Osd},
    };
    auto it = map.constFind(a);
    if (it == map.constEnd())
        return false;
    // A null pointer is allowed, which lets a caller only ask whether the action opens a window.
    if (window)
        *window = *it;
    return true;
}

const QList<ToolWindowKind> &leftClickRaiseOrder()
{
    // The first existing window in this order wins, e.g. with About and Glossary both open, About
    // is raised.
    static const QList<ToolWindowKind> order = {W::About,          W::Preferences, W::Glossary, W::Flashcards,
                                                W::LearningCentre, W::Main,        W::Help};
    return order;
}

LeftClick decideLeftClick(WindowSet open, const QString &leftClickValue)
{
    LeftClick click;
    for (ToolWindowKind w : leftClickRaiseOrder()) {
        if (open.has(w)) {
            click.kind = LeftClick::Raise;
            click.window = w;
            return click;
        }
    }
    if (!isIdle(open))
        return click;
    bool ok = false;
    // The setting is trimmed first, so " 3 " reads as 3. Text that is not a number leaves the
    // result as Nothing.
    const int value = leftClickValue.trimmed().toInt(&ok);
    if (!ok)
        return click;
    switch (value) {
    case 0:
        click.kind = LeftClick::RunAction;
        click.action = QStringLiteral("tp_main");
        break;
    case 1:
        click.kind = LeftClick::RunAction;
        click.action = QStringLiteral("tp_osd");
        break;
    case 2:
        // Values 2 and 3 both defer the glossary and differ only in the tag, 0 or 1. Values
        // outside 0..5 fall to default and give Nothing.
        click.kind = LeftClick::DeferredGlossary;
        click.tag = 0;
        break;
    case 3:
        click.kind = LeftClick::DeferredGlossary;
        click.tag = 1;
        break;
    case 4:
        click.kind = LeftClick::RunAction;
        click.action = QStringLiteral("tp_flashcards");
        break;
    case 5:
        click.kind = LeftClick::RunAction;
        click.action = QStringLiteral("tp_centre");
        break;
    default:
        break;
    }
    return click;
}

// At the 50 ms tick, 600 is 30 seconds after start, then every 50000 ticks follows. Tick 0 never
// counts, and the tick > 0 guard keeps 0 % 50000 from matching.
bool releaseDueAt(int tick) { return tick == 600 || (tick > 0 && tick % 50000 == 0); }

bool voiceTimerDueAt(int tick, bool autoDownload, const QString &targetLanguage)
{
    static const QStringList voiced = {QStringLiteral("EN"), QStringLiteral("ES"), QStringLiteral("FR"),
                                       QStringLiteral("DE")};
    // Due every 6000 ticks, five minutes, and only when auto download is on and the trimmed target
    // code is one of the four listed, so " FR" matches.
    return tick > 0 && tick % 6000 == 0 && autoDownload && voiced.contains(targetLanguage.trimmed());
}

bool updateCheckDueAt(int tick, bool receiveNews, WindowSet open)
{
    // Due at tick 2400, two minutes in, and then every 216000 ticks, three hours, only while news
    // are wanted.
    if (!(tick == 2400 || (tick > 0 && tick % 216000 == 0)) || !receiveNews)
        return false;
    // Only the glossary, preferences, flashcards and learning centre windows hold the check back.
    // About, Main and Help do not.
    return !anyOf(open, {W::Glossary, W::Preferences, W::Flashcards, W::LearningCentre});
}

void TrayAnimation::queue(int delay, int code)
{
    // Stored as text, e.g. queue(2, 7) appends "2,7".
    m_queue.append(QString::number(delay) + QLatin1Char(',') + QString::number(code));
}

TrayAnimation::Tick TrayAnimation::tick()
{
    Tick result;
    // Icons run 3500..3511. m_iconShown starts at 0, so the first tick always reports 3500, and
    // later ticks report an icon only when the frame changed.
    const int icon = kFirstIcon + m_frame;
    if (icon != m_iconShown) {
        m_iconShown = icon;
        result.iconToLoad = icon;
    }
    // Adding kFrames keeps the result non-negative: frame 0 turning backwards gives (0 - 1 + 12) %
    // 12 = 11. Direction 0 holds the frame still.
    m_frame = (m_frame + m_direction + kFrames) % kFrames;

    struct Entry {
        int delay;
        int code;
    };
    QList<Entry> entries;
    entries.reserve(m_queue.size());
    for (const QString &text : std::as_const(m_queue)) {
        const int comma = text.indexOf(QLatin1Char(','));
        Entry e{text.left(comma).toInt(), text.mid(comma + 1).toInt()};
        // The countdown works like this: "2,7" becomes 1 and is kept on this tick, then reaches 0
        // and runs on the next. "0,x" and "1,x" both run on the first tick.
        if (e.delay > 0)
            --e.delay;
        entries.append(e);
    }
    // The queue is rebuilt from the parsed entries, so entries that are still waiting keep their
    // relative order.
    m_queue.clear();
    for (const Entry &e : std::as_const(entries)) {
        if (e.delay > 0) {
            m_queue.append(QString::number(e.delay) + QLatin1Char(',') + QString::number(e.code));
            continue;
        }
        // A direction change affects only the next tick's frame step, because this tick's frame
        // has already advanced. Codes not listed are dropped without effect.
        switch (e.code) {
        case TrayTurnBackwards:
            m_direction = -1;
            break;
        case TrayTurnForwards:
            m_direction = 1;
            break;
        case TrayStop:
            m_direction = 0;
            break;
        case TrayRefreshGlossary:
        case TrayRefreshPreferences:
        case TrayRefreshLearningCentre:
            result.windowCommands.append(e.code);
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace verbo
