// The hidden application object: never shown, it owns the on-screen menu and the alerts,
// takes the requests of later starts and ends the program when the desktop session ends.
#pragma once

#include <QWidget>

namespace verbo {

class Application;
class TerminationSignals;

class SessionWindow : public QWidget {
    Q_OBJECT
public:
    explicit SessionWindow(QWidget *parent = nullptr);

    // Connects the desktop's end-of-session request, SIGTERM, SIGINT and SIGHUP and the
    // application: each ends the program through exitNow.
    void attach(Application *data);

    // Ends the process at once with exit code 0 after removing the tray icon (nothing is
    // saved at that moment: every window writes its data as it changes). Tests replace it.
    static void setExitHandler(std::function<void(int code)> handler);
    static void exitNow(int code);

private:
    Application *m_data = nullptr;
    TerminationSignals *m_termination = nullptr;
};

} // namespace verbo
