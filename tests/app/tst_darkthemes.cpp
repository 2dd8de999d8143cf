// Under a dark desktop theme every text of the program's windows stays readable: the
// windows bring their own complete palettes, at start and when the desktop's palette
// changes while they are open. Texts are measured on the rendered window.
#include "app/application.h"
#include "core/config.h"
#include "learning/ui/learningcentrewindow.h"
#include "support/applicationfixture.h"
#include "support/smallglossary.h"
#include "widgets/skin.h"
#include "workspace/ui/glossarywindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace verbo;

namespace {

// A dark theme as desktops give it to Qt programs.
QPalette darkDesktopPalette()
{
    // The default QPalette is only a base. setColor(role, colour) without a group sets every
    // colour group, so the active, inactive and disabled colours all start out equal, for example
    // Window 0x2b2b2b behind Text 0xe6e6e6.
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6);
    for (const auto &[role, colour] :
         std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{{QPalette::Window, window},
                                                                       {QPalette::WindowText, text},
                                                                       {QPalette::Base, base},
                                                                       {QPalette::AlternateBase, window},
                                                                       {QPalette::Text, text},
                                                                       {QPalette::Button, window},
                                                                       {QPalette::ButtonText, text},
                                                                       {QPalette::ToolTipBase, base},
                                                                       {QPalette::ToolTipText, text},
                                                                       {QPalette::Light, QColor(0x45, 0x45, 0x45)},
                                                                       {QPalette::Midlight, QColor(0x3a, 0x3a, 0x3a)},
                                                                       {QPalette::Mid, QColor(0x30, 0x30, 0x30)},
                                                                       {QPalette::Dark, QColor(0x18, 0x18, 0x18)},
                                                                       {QPalette::Shadow, Qt::black}})
        p.setColor(role, colour);
    // This runs after the loop, so only the disabled WindowText differs from the others. It is a
    // mid grey, 0x808080.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

// The contrast of the strongest ink in a piece of a picture against its most common colour
// (the ground); colours that cover only a few pixels are noise of the edges.
double inkContrast(const QImage &piece)
{
    // The alpha byte is forced to opaque so that pixels of one colour with different alpha count
    // as one colour.
    QHash<QRgb, int> counts;
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            ++counts[piece.pixel(x, y) | 0xff000000u];
    // If the piece is empty, ground stays 0 and the function returns 1.0. When counts tie, the
    // colour that QHash iterates first wins, and that order is unspecified.
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    // The start value 1.0 is the ratio of the ground with itself. A piece that holds only the
    // ground, or only colours with fewer than 3 pixels, therefore returns 1.0 and is reported as
    // faint.
    double best = 1.0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() >= 3)
            best = std::max(best, contrastRatio(QColor::fromRgb(ground), QColor::fromRgb(it.key())));
    return best;
}

// Every visible, enabled text of a window whose contrast is below 3:1 (the least the
// accessibility guidelines allow for large text), as "what: ratio".
QStringList faintTexts(QWidget *window)
{
    // One grab renders the whole window, so every area below must be in window coordinates;
    // inWindow converts them.
    const QImage shot = window->grab().toImage();
    QStringList faint;
    // The lambda measures one text area and appends a line when its contrast is below 3.0. Areas
    // are clipped to the shot, and anything under 4 pixels on a side is skipped. For example, the
    // label in theMeasureFindsFaintTexts gives a line like faint "Glossary": 1.05.
    const auto check = [&](const QString &name, const QString &text, const QRect &area) {
        // a lone dash or dot has too few pixels to measure
        if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            return;
        const QString what = name + QStringLiteral(" \"") + text.left(30) + QLatin1Char('"');
        const QRect r = area.intersected(shot.rect());
        if (r.width() < 4 || r.height() < 4)
            return;
        const double ratio = inkContrast(shot.copy(r));
        if (ratio < 3.0)
            faint.append(QStringLiteral("%1: %2").arg(what).arg(ratio, 0, 'f', 2));
    };
    // The lambda moves only the top-left corner into window coordinates and keeps the size, which
    // is enough for the unrotated rectangles measured here.
    const auto inWindow = [window](QWidget *w, const QRect &r) {
        return QRect(w->mapTo(window, r.topLeft()), r.size());
    };
    // findChildren searches recursively, so widgets nested in pages and layouts are checked too.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Hidden, disabled and tiny widgets are skipped. isVisibleTo is relative to the window, so
        // a page behind another tab counts as hidden.
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->width() < 4 || w->height() < 4)
            continue;
        // Without an object name the report uses the class name, for example QLabel.
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Labels that show a pixmap are skipped. contentsRect leaves out the label's frame and
            // margins.
            if (!label->text().trimmed().isEmpty() && label->pixmap().isNull())
                check(name, label->text(), inWindow(w, label->contentsRect()));
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i).trimmed().isEmpty() || !tabs->isTabVisible(i))
                    continue;
                // The tab's icon plus 8 pixels is cut off the left so that icon pixels are not
                // taken as ink. With a 16-pixel icon the measured area starts 28 pixels in: 16 +
                // 8, then 4 more.
                const int icon = tabs->tabIcon(i).isNull() ? 0 : tabs->iconSize().width() + 8;
                check(name + QStringLiteral(" tab"), tabs->tabText(i),
                      inWindow(w, tabs->tabRect(i).adjusted(icon + 4, 3, -4, -3)));
            }
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            // This case comes before the general button case. The static_cast holds because both
            // classes derive from QAbstractButton.
            auto *button = static_cast<QAbstractButton *>(w);
            if (button->text().trimmed().isEmpty())
                continue;
            // The style reports where the text goes beside the check or radio indicator, so the
            // indicator itself is not measured.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect text = button->style()->subElementRect(
                qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
                button);
            check(name, button->text(), inWindow(w, text));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Buttons with an icon are skipped, and so are icon-only tool buttons; the remaining
            // buttons are measured over their rectangle less 4 pixels on each side.
            if (button->text().trimmed().isEmpty() || !button->icon().isNull())
                continue;
            if (auto *tool = qobject_cast<QToolButton *>(w); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            check(name, button->text(), inWindow(w, w->rect().adjusted(4, 4, -4, -4)));
        }
    }
    return faint;
}

} // namespace

// For each listed window, a dark palette is applied either before the window is made or while it
// is open, and then every text on every page is measured.
class TestDarkThemes : public QObject {
    Q_OBJECT

    test::ApplicationFixture m_app;
    // The palette is taken in initTestCase, before any test row changes it, and cleanup puts it
    // back so that each row starts from the light palette.
    QPalette m_light;

    // The window opens on page 0. Waiting until it is exposed lets the grab show painted content.
    // The result of the wait is ignored, and a null pointer is returned when no window was made.
    QWidget *open(ToolWindowKind kind)
    {
        m_app->windows().open(kind, 0);
        QWidget *w = m_app->windows().window(kind);
        if (w)
            (void)QTest::qWaitForWindowExposed(w);
        return w;
    }

    // The texts of every page of a window with tabs (or of the window itself).
    static QStringList faintOnEveryPage(QWidget *window)
    {
        // Only GlossaryWindow and LearningCentreWindow are searched for their ZefTab tab widget;
        // every other window is measured once as it stands.
        QStringList faint;
        QTabWidget *tabs = nullptr;
        if (auto *glossary = qobject_cast<GlossaryWindow *>(window))
            tabs = glossary->ZefTab;
        else if (auto *centre = qobject_cast<LearningCentreWindow *>(window))
            tabs = centre->ZefTab;
        if (!tabs)
            return faintTexts(window);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            // Each visible page in turn is made current, and pending events are processed before
            // the grab so that it shows that page. Every report is prefixed with the page index.
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &f : faintTexts(window))
                faint.append(QStringLiteral("page %1, %2").arg(i).arg(f));
        }
        return faint;
    }

private Q_SLOTS:
    // QApplication::palette() here is still the palette the test program started with.
    void initTestCase() { m_light = QApplication::palette(); }
    void cleanup()
    {
        m_app.stop();
        // The fixture is stopped before the palette is restored, so the restored palette reaches
        // no window from this row.
        QApplication::setPalette(m_light);
    }

    // The measure itself: white on a light ground is faint, dark on it is not.
    void theMeasureFindsFaintTexts()
    {
        // The ground is a light colour, 0xf4f9ee. The "faint" label draws 0xf0f0f0 on it, which
        // falls well below 3:1. The "clear" label keeps the default text colour of its palette.
        QWidget page;
        page.resize(300, 80);
        QPalette ground;
        ground.setColor(QPalette::Window, QColor(0xf4, 0xf9, 0xee));
        page.setPalette(ground);
        page.setAutoFillBackground(true);
        auto *faint = new QLabel(QStringLiteral("Glossary"), &page);
        faint->setObjectName(QStringLiteral("faint"));
        QPalette white = faint->palette();
        white.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        faint->setPalette(white);
        faint->setGeometry(10, 10, 200, 24);
        auto *clear = new QLabel(QStringLiteral("Flashcards"), &page);
        clear->setObjectName(QStringLiteral("clear"));
        clear->setGeometry(10, 40, 200, 24);
        const QStringList found = faintTexts(&page);
        // Exactly one report is expected, and object names make it start with "faint".
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.at(0).startsWith(QStringLiteral("faint")), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Each main window under a dark desktop palette, set before the windows are made
    // ("start") or while they are open ("switch").
    void textsStayReadable_data()
    {
        // The window kind travels as an int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("switchWhileOpen");
        const QList<std::pair<const char *, ToolWindowKind>> windows{
            {"main", ToolWindowKind::Main},
            {"glossary", ToolWindowKind::Glossary},
            {"learning centre", ToolWindowKind::LearningCentre},
            {"flashcards", ToolWindowKind::Flashcards},
            {"preferences", ToolWindowKind::Preferences},
            {"about", ToolWindowKind::About}};
        // Each of the 6 windows gives two rows, 12 rows in all.
        for (const auto &[name, kind] : windows) {
            QTest::addRow("%s, dark at start", name) << int(kind) << false;
            QTest::addRow("%s, switched to dark", name) << int(kind) << true;
        }
    }
    void textsStayReadable()
    {
        QFETCH(int, kind);
        QFETCH(bool, switchWhileOpen);
        // In the "start" row the dark palette is already in place when the application and its
        // windows are created.
        if (!switchWhileOpen)
            QApplication::setPalette(darkDesktopPalette());
        test::writeSmallGlossary();
        m_app.start();
        m_app.setGeneralOptions();
        QWidget *window = open(ToolWindowKind(kind));
        QVERIFY(window);
        if (switchWhileOpen) {
            // In the "switch" row the palette changes after the window is shown, and processEvents
            // delivers the resulting palette-change events before measuring.
            QApplication::setPalette(darkDesktopPalette());
            QCoreApplication::processEvents();
        }
        const QStringList faint = faintOnEveryPage(window);
        // The failure message lists each faint text on its own line.
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDarkThemes)
#include "tst_darkthemes.moc"
