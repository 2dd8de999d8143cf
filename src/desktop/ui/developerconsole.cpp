/*
 * Builds the developer console and ties it to DeveloperCommands. Enter hands the typed line to the
 * command runner, and each line the runner returns is appended to the read-only memo. A picture
 * command comes back through a callback given to the runner, which opens a PictureViewer. The
 * console keeps a guarded pointer to the last viewer and closes it when it is replaced or when the
 * console is destroyed.
 */
#include "desktop/ui/developerconsole.h"

#include "desktop/ui/pictureviewer.h"
#include "widgets/ui/windowopacity.h"

#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace verbo {

// The runner gets the values store and a picture-viewer callback that captures this; that callback
// lives only as long as the member runner.
DeveloperConsole::DeveloperConsole(const ConsoleDefinitions &definitions, NamedValues *values,
                                   QNetworkAccessManager *network, const QString &pictureFile, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_commands(definitions, {values, [this](const QString &address) { openPictureViewer(address); }, {}, {}}),
      m_network(network), m_pictureFile(pictureFile)
{
    setObjectName(QStringLiteral("wndZefConsole"));
    setWindowTitle(QStringLiteral("Console"));
    // 200/255 is about 0.78, so the console is drawn partly see-through.
    setWindowAlpha(this, 200.0 / 255.0);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    TntMemo1 = new QPlainTextEdit(this);
    TntMemo1->setObjectName(QStringLiteral("TntMemo1"));
    TntMemo1->setReadOnly(true);
    TntMemo1->setFont(mono);
    TntMemo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #00ff00; }"));
    TntEdit1 = new QLineEdit(this);
    TntEdit1->setObjectName(QStringLiteral("TntEdit1"));
    TntEdit1->setFont(mono);
    TntEdit1->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TntMemo1, 1);
    layout->addWidget(TntEdit1);
    resize(322, 242);
    // Centres the window on the primary screen's free area; with no screen it stays where the
    // system puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    if (!definitions.greeting.isEmpty())
        TntMemo1->appendPlainText(definitions.greeting);
    // The text is read and the line cleared before the run, so every Enter starts from an empty
    // input.
    connect(TntEdit1, &QLineEdit::returnPressed, this, [this] {
        const QString input = TntEdit1->text();
        TntEdit1->clear();
        runInput(input);
    });
}

DeveloperConsole::~DeveloperConsole()
{
    // The viewer is created without a parent here, so it would stay open after the console goes.
    if (m_viewer)
        m_viewer->close();
}

void DeveloperConsole::runInput(const QString &input)
{
    const QStringList lines = m_commands.run(input);
    for (const QString &line : lines)
        TntMemo1->appendPlainText(line);
}

void DeveloperConsole::openPictureViewer(const QString &address)
{
    // Only one viewer exists at a time. WA_DeleteOnClose makes the closed one delete itself, and
    // that also turns the QPointer to null.
    if (m_viewer)
        m_viewer->close();
    m_viewer = new PictureViewer(address, m_network, m_pictureFile);
    m_viewer->setAttribute(Qt::WA_DeleteOnClose);
    m_viewer->show();
}

} // namespace verbo
