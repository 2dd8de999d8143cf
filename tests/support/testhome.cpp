#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace verbo::test {

TestHome::TestHome()
{
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(QStringLiteral("config"))));
    QStandardPaths::setTestModeEnabled(true);
}

QProcessEnvironment TestHome::programEnvironment() const
{
    // A program started by a test has been asked about starting at login already: the
    // question of a first start would stand in front of what the test looks at.
    const QString settings = filePath(QStringLiteral("config/Verbosaurian/Verbosaurian.conf"));
    if (!QFileInfo::exists(settings) && QDir().mkpath(QFileInfo(settings).absolutePath())) {
        QFile f(settings);
        if (f.open(QIODevice::WriteOnly))
            f.write("[General]\nAutostartAsked=true\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), filePath(QStringLiteral("config")));
    return env;
}

} // namespace verbo::test
