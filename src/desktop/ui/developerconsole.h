// The developer console: a small always-on-top window with an output memo and an input
// line that runs the commands of the developer definitions file (test switches of the
// online dictionaries, date arithmetic, unscrambling, the picture viewer).
#pragma once

#include "desktop/developercommands.h"
#include "desktop/ui/pictureviewer.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;

namespace verbo {

class NamedValues;

class DeveloperConsole : public QWidget {
    Q_OBJECT
public:
    // network: the program's HTTP client for the picture viewer; pictureFile: where the
    // viewer keeps the picture it downloaded.
    DeveloperConsole(const ConsoleDefinitions &definitions, NamedValues *values, QNetworkAccessManager *network,
                     const QString &pictureFile, QWidget *parent = nullptr);
    ~DeveloperConsole() override;

    QPlainTextEdit *TntMemo1 = nullptr;
    QLineEdit *TntEdit1 = nullptr;
    // The picture viewer opened last (null when none is open).
    PictureViewer *pictureViewer() const { return m_viewer; }

    // Runs one input line as Enter does.
    void runInput(const QString &input);

private:
    void openPictureViewer(const QString &address);

    DeveloperCommands m_commands;
    QNetworkAccessManager *m_network;
    QString m_pictureFile;
    QPointer<PictureViewer> m_viewer;
};

} // namespace verbo
