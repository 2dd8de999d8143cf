// The program for learners who use a screen reader or only the keyboard: every control of
// the main windows that can be acted on is found in the accessibility tree with a name and
// a role, painted controls can be pressed from there, and the common keys work.
#include "app/application.h"
#include "app/sessionwindow.h"
#include "core/config.h"
#include "support/applicationfixture.h"
#include "support/smallglossary.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/toolwindow.h"
#include "workspace/ui/glossarypage.h"
#include "workspace/ui/glossarywindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace verbo;

namespace {

bool actionable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

struct Control {
    QAccessibleInterface *iface;
    QString name;
    QAccessible::Role role;
    QRect rect;
};

// Every actionable, visible control in the tree below root.
void collect(QAccessibleInterface *iface, QList<Control> &out, int depth = 0)
{
    if (!iface || depth > 40)
        return;
    if (actionable(iface->role()) && !iface->state().invisible)
        out.append({iface, iface->text(QAccessible::Name), iface->role(), iface->rect()});
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), out, depth + 1);
}

QList<Control> controlsOf(QWidget *window)
{
    QList<Control> controls;
    collect(QAccessible::queryAccessibleInterface(window), controls);
    return controls;
}

// The controls without a name, and the widgets that show a hand cursor (they take clicks)
// without a named control on them.
QStringList unnamed(QWidget *window)
{
    const QList<Control> controls = controlsOf(window);
    QStringList missing;
    for (const Control &c : controls) {
        if (c.name.trimmed().isEmpty()) {
            QObject *o = c.iface->object();
            missing.append(QStringLiteral("%1 (%2, role %3)")
                               .arg(o ? o->objectName() : QString(), o ? o->metaObject()->className() : "")
                               .arg(int(c.role)));
        }
    }
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) || !w->testAttribute(Qt::WA_SetCursor) ||
            w->cursor().shape() != Qt::PointingHandCursor)
            continue;
        const QRect area(w->mapToGlobal(QPoint(0, 0)), w->size());
        bool covered = false;
        for (const Control &c : controls)
            covered = covered || (!c.name.trimmed().isEmpty() && c.rect.intersects(area));
        if (!covered)
            missing.append(QStringLiteral("clickable %1 (%2)").arg(w->objectName(), w->metaObject()->className()));
    }
    return missing;
}

const Control *find(const QList<Control> &controls, const QString &name)
{
    for (const Control &c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The control of an object by its object name.
const Control *findObject(const QList<Control> &controls, const QString &objectName)
{
    for (const Control &c : controls)
        if (c.iface->object() && c.iface->object()->objectName() == objectName)
            return &c;
    return nullptr;
}

void press(const Control *c)
{
    QVERIFY(c);
    QAccessibleActionInterface *actions = c->iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;
    QList<int> m_exits;

    QWidget *open(ToolWindowKind kind, int page = 0)
    {
        m_app->windows().open(kind, page);
        QWidget *w = m_app->windows().window(kind);
        if (w)
            (void)QTest::qWaitForWindowExposed(w);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SessionWindow::setExitHandler([this](int code) { m_exits.append(code); });
    }
    void init()
    {
        m_exits.clear();
        test::writeSmallGlossary();
        m_app.start();
        m_app.setGeneralOptions();
    }
    void cleanup()
    {
        m_app.stop();
        PopupTestHook::clear();
    }

    // Every actionable control of each main window, on every page, has a name.
    void everyControlIsNamed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("main") << int(ToolWindowKind::Main);
        QTest::newRow("glossary") << int(ToolWindowKind::Glossary);
        QTest::newRow("learning centre") << int(ToolWindowKind::LearningCentre);
        QTest::newRow("flashcards") << int(ToolWindowKind::Flashcards);
        QTest::newRow("preferences") << int(ToolWindowKind::Preferences);
        QTest::newRow("about") << int(ToolWindowKind::About);
    }
    void everyControlIsNamed()
    {
        QFETCH(int, kind);
        QWidget *window = open(ToolWindowKind(kind));
        QVERIFY(window);
        QStringList missing = unnamed(window);
        if (auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("ZefTab"))) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                for (const QString &m : unnamed(window))
                    missing.append(QStringLiteral("page %1: %2").arg(i).arg(m));
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        // the skinned frame's caption buttons are there as buttons
        if (qobject_cast<ToolWindow *>(window))
            QVERIFY(find(controlsOf(window), QStringLiteral("Close")));
    }

    // The welcome window's painted menu and flags are buttons a screen reader can press.
    void welcomeMenuAndFlagsArePressable()
    {
        m_app->runAction(QStringLiteral("tp_main")); // with what follows a choice
        QWidget *main = m_app->windows().window(ToolWindowKind::Main);
        QVERIFY(main);
        const QList<Control> controls = controlsOf(main);
        for (const char *entry : {"Glossary", "Learning Centre", "Flashcards", "Options...", "Help", "Close"})
            QVERIFY2(find(controls, QLatin1String(entry)), entry);
        const Control *english = find(controls, QStringLiteral("English"));
        QVERIFY(english);
        QVERIFY(english->iface->state().checked);
        QVERIFY(!find(controls, QStringLiteral("Magyar"))->iface->state().checked);
        // pressing "Flashcards" chooses it, as a click on the menu does
        press(find(controls, QStringLiteral("Flashcards")));
        QTRY_VERIFY(m_app->windows().exists(ToolWindowKind::Flashcards));
    }

    // The flashcard's painted star is a check box: named, checked when starred, and pressing
    // it stars the card as a click does.
    void flashcardStarIsACheckBox()
    {
        QWidget *cards = open(ToolWindowKind::Flashcards);
        QVERIFY(cards);
        const Control *star = findObject(controlsOf(cards), QStringLiteral("flashcardStar"));
        QVERIFY(star);
        QCOMPARE(star->name, QStringLiteral("Starred"));
        QCOMPARE(star->role, QAccessible::CheckBox);
        const bool before = star->iface->state().checked;
        press(star);
        QTRY_COMPARE(bool(findObject(controlsOf(cards), QStringLiteral("flashcardStar"))->iface->state().checked),
                     !before);
    }

    // A painted caption button pressed from the tree does what a click does.
    void captionButtonsArePressable()
    {
        QWidget *glossary = open(ToolWindowKind::Glossary);
        QVERIFY(glossary);
        const QList<Control> controls = controlsOf(glossary);
        QCOMPARE(findObject(controls, QStringLiteral("captionMaximise"))->name, QStringLiteral("Maximize"));
        QCOMPARE(findObject(controls, QStringLiteral("captionMinimise"))->name, QStringLiteral("Minimize"));
        QCOMPARE(findObject(controls, QStringLiteral("captionHelp"))->name, QStringLiteral("Help"));
        press(findObject(controls, QStringLiteral("captionMaximise")));
        QVERIFY(static_cast<ToolWindow *>(glossary)->isMaximised());
        QCOMPARE(findObject(controlsOf(glossary), QStringLiteral("captionMaximise"))->name, QStringLiteral("Restore"));
        press(findObject(controls, QStringLiteral("captionClose")));
        QTRY_VERIFY(!m_app->windows().exists(ToolWindowKind::Glossary));
    }

    // The popup's picture buttons say what they answer.
    void popupButtonsAreNamed()
    {
        QStringList names;
        PopupTestHook::setOnShown([&names](PopupDialog &p) {
            for (const Control &c : controlsOf(&p))
                names.append(c.name);
            p.setModalResult(PopupAnswer::Cancel);
        });
        showPopup(nullptr, QStringLiteral("Delete it?"), 0, 0, PopupKind::Question);
        QVERIFY2(names.contains(QStringLiteral("Yes")) && names.contains(QStringLiteral("No")),
                 qPrintable(names.join(QLatin1Char(','))));
    }

    // Keys: F1 asks for help, Escape closes, Ctrl+Q closes the windows and quits.
    void keys()
    {
        auto *about = static_cast<ToolWindow *>(open(ToolWindowKind::About));
        QVERIFY(about);
        QSignalSpy help(about, &ToolWindow::commandClick);
        QTest::keyClick(about, Qt::Key_F1);
        QCOMPARE(help.size(), 1);
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(!m_app->windows().exists(ToolWindowKind::About));
        auto *glossary = static_cast<ToolWindow *>(open(ToolWindowKind::Glossary));
        QVERIFY(glossary);
        QTest::keyClick(glossary->focusWidget() ? glossary->focusWidget() : glossary, Qt::Key_Escape);
        QTRY_VERIFY(!m_app->windows().exists(ToolWindowKind::Glossary));

        QWidget *prefs = open(ToolWindowKind::Preferences);
        QVERIFY(prefs);
        QTest::keyClick(prefs, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(m_exits, QList<int>{0});
        QVERIFY(!m_app->windows().exists(ToolWindowKind::Preferences));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
