/*
 * Builds the user command options page as a grid of numbered rows, each with a title field, a path
 * field, a run button and a file button, and moves the rows between the config and the fields.
 * loadFrame sets the captions and hints and, unless only captions are wanted, fills the fields
 * from readUserCommands. saveFrame reads the fields back, replaces incomplete rows with their
 * defaults, shows the result and writes it. Running a row goes through the environment's openPath
 * hook when one is set, otherwise through openUserCommand.
 */
#include "desktop/ui/usercommandsettingspage.h"

#include "core/localisation.h"
#include "widgets/popupkind.h"
#include "widgets/ui/filedialogs.h"
#include "widgets/ui/popupdialog.h"
#include "widgets/ui/skinbutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace verbo {

namespace {

// The two small glyphs of the rows: a "run" triangle and an open folder.
QImage rowGlyph(bool run)
{
    // The glyph is drawn into a transparent 20×20 image, and half-pixel coordinates put the
    // 1-pixel outlines on pixel centres under antialiasing.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 30), 1));
    if (run) {
        p.setBrush(QColor(92, 196, 92));
        p.drawPolygon(QPolygonF({QPointF(6, 3.5), QPointF(16.5, 10), QPointF(6, 16.5)}));
    } else {
        // The folder is a rounded back with a lighter slanted front flap drawn over its lower
        // part.
        p.setPen(QPen(QColor(120, 84, 20), 1));
        p.setBrush(QColor(242, 196, 86));
        p.drawRoundedRect(QRectF(2.5, 5.5, 15, 11), 1.5, 1.5);
        p.setBrush(QColor(252, 222, 130));
        p.drawPolygon(QPolygonF({QPointF(2.5, 16.5), QPointF(5.5, 9.5), QPointF(18.5, 9.5), QPointF(15.5, 16.5)}));
    }
    return image;
}

} // namespace

UserCommandSettingsPage::UserCommandSettingsPage(PreferencesEnvironment &env, QWidget *parent)
    : SettingsPage(env, QStringLiteral("frmZefConfig_usercmd"), "[Options User Commands]", parent)
{
    m_labelTitleAndPath = addLabel(QStringLiteral("labelTitleAndPath"), true);
    body()->addWidget(m_labelTitleAndPath);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    // Only the path column stretches, so extra width goes to the paths while each title frame
    // stays at 130 pixels.
    grid->setColumnStretch(2, 1);
    for (int row = 0; row < kUserCommandCount; ++row) {
        const size_t r = size_t(row);
        auto *number = new QLabel(QStringLiteral("%1.").arg(row + 1), this);
        QWidget *titleFrame = nullptr;
        QWidget *pathFrame = nullptr;
        // framedEdit returns the edit and hands back its surrounding frame through the last
        // argument; the frames, not the edits, are what go into the grid.
        inputuc[r] = framedEdit(QStringLiteral("inputuc%1").arg(row), 24, &titleFrame);
        inputup[r] = framedEdit(QStringLiteral("inputup%1").arg(row), 200, &pathFrame);
        titleFrame->setFixedWidth(130);
        butExec[r] = new SkinButton(rowGlyph(true), this);
        butExec[r]->setObjectName(QStringLiteral("butExec%1").arg(row));
        butOpen[r] = new SkinButton(rowGlyph(false), this);
        butOpen[r]->setObjectName(QStringLiteral("butOpen%1").arg(row));
        for (SkinButton *b : {butExec[r], butOpen[r]})
            b->setFixedSize(26, 26);
        grid->addWidget(number, row, 0);
        grid->addWidget(titleFrame, row, 1);
        grid->addWidget(pathFrame, row, 2);
        grid->addWidget(butExec[r], row, 3);
        grid->addWidget(butOpen[r], row, 4);
        // The loop index is captured by value, so each button acts on its own row after the loop
        // has ended.
        connect(butExec[r], &QAbstractButton::clicked, this, [this, row] { execute(row); });
        connect(butOpen[r], &QAbstractButton::clicked, this, [this, row] { chooseFile(row); });
    }
    body()->addLayout(grid);
}

void UserCommandSettingsPage::loadFrame(bool captionsOnly)
{
    heading()->setText(text("labelUserCommands_Caption"));
    m_labelTitleAndPath->setText(text("labelTitleAndPath_Caption"));
    for (int row = 0; row < kUserCommandCount; ++row) {
        butExec[size_t(row)]->setToolTip(text("buttonExecute_Hint"));
        butOpen[size_t(row)]->setToolTip(text("buttonOpenFile_Hint"));
    }
    if (!captionsOnly)
        show(readUserCommands(config()));
}

void UserCommandSettingsPage::saveFrame()
{
    // Defaults are applied before show, so the fields end up showing exactly what is written; a
    // row with an empty title or path gets both of its default values back.
    UserCommands commands = rows();
    applyUserCommandDefaults(commands);
    show(commands);
    writeUserCommands(config(), commands);
}

UserCommands UserCommandSettingsPage::rows() const
{
    UserCommands commands;
    // The loop runs over commands.size(), which must match the rows built in the constructor,
    // because it indexes the edit arrays directly.
    for (size_t r = 0; r < commands.size(); ++r)
        commands[r] = {inputuc[r]->text(), inputup[r]->text()};
    return commands;
}

void UserCommandSettingsPage::show(const UserCommands &commands)
{
    for (size_t r = 0; r < commands.size(); ++r) {
        inputuc[r]->setText(commands[r].title);
        inputup[r]->setText(commands[r].path);
    }
}

void UserCommandSettingsPage::execute(int row)
{
    // When openPath is set it replaces openUserCommand entirely, and either one returning false
    // brings up the error popup.
    const QString path = inputup[size_t(row)]->text().trimmed();
    const bool opened = m_env.openPath ? m_env.openPath(path) : openUserCommand(path);
    if (!opened)
        showPopup(window(), text("msgPathNotCorrect"), 0, 0, PopupKind::Error);
}

void UserCommandSettingsPage::chooseFile(int row)
{
    // The filter accepts any file; cancelling returns an empty string, which leaves the row's path
    // unchanged.
    const QString file = chooseOpenFile(window(), localText(QStringLiteral("[Common Dialog]dialogOpen_Caption")),
                                        QStringLiteral("(*)"), QString());
    if (!file.isEmpty())
        inputup[size_t(row)]->setText(file);
}

} // namespace verbo
