// A home of its own for one test program: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point
// into a temporary folder, and QStandardPaths runs in test mode (which keeps its folders
// under $HOME/.qttest). Make it a member of the test object, so that it is in place before
// anything asks QStandardPaths for a folder; the folder goes when the test ends.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace verbo::test {

class TestHome {
public:
    TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The environment for a program started by the test: this process's own, with the data
    // and configuration folders inside this home, where the program has been asked whether
    // it shall start at login.
    QProcessEnvironment programEnvironment() const;

private:
    QTemporaryDir m_dir;
};

} // namespace verbo::test
