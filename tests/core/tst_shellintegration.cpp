#include "core/shellintegration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pugixml.hpp>

using namespace verbo;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of key in a desktop entry, as written.
QString lineWith(const QByteArray &entry, const char *key)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(QByteArray(QByteArray(key) + '=')))
            return QString::fromUtf8(line.mid(qstrlen(key) + 1));
    return QString();
}

} // namespace

class TestShellIntegration : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    ShellOptions options(const QTemporaryDir &dir) const
    {
        ShellOptions o;
        o.programPath = QStringLiteral("/opt/verbosaurian/bin/verbosaurian");
        o.dataHome = dir.path() + QStringLiteral("/share");
        o.configHome = dir.path() + QStringLiteral("/config");
        o.runDatabaseTools = false;
        return o;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("HOME", m_home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
    }

    void writesTypesMenuEntryAndLoginEntry()
    {
        QTemporaryDir dir;
        const ShellOptions o = options(dir);
        QString error;
        QVERIFY2(registerShell(true, o, &error), qPrintable(error));

        pugi::xml_document mime;
        const QByteArray xml = readAll(mimePackagePath(o.dataHome));
        QVERIFY(mime.load_buffer(xml.constData(), std::size_t(xml.size())));
        QStringList globs, types;
        for (const pugi::xml_node &type : mime.child("mime-info").children("mime-type")) {
            types << QString::fromUtf8(type.attribute("type").value());
            globs << QString::fromUtf8(type.child("glob").attribute("pattern").value());
            QVERIFY(QString::fromUtf8(type.child_value("comment")).startsWith(QLatin1String("Verbosaurian ")));
        }
        QCOMPARE(globs, (QStringList{"*.vrx", "*.vrb", "*.vrn", "*.vrw"}));

        const QString menu = desktopEntryPath(o.dataHome);
        QCOMPARE(lineWith(readAll(menu), "Type"), QStringLiteral("Application"));
        QCOMPARE(lineWith(readAll(menu), "Exec"), QStringLiteral("\"/opt/verbosaurian/bin/verbosaurian\" %f"));
        QCOMPARE(lineWith(readAll(menu), "MimeType"), types.join(QLatin1Char(';')) + QLatin1Char(';'));

        const QString login = autostartEntryPath(o.configHome);
        QCOMPARE(login, dir.path() + QStringLiteral("/config/autostart/verbosaurian.desktop"));
        QCOMPARE(lineWith(readAll(login), "Exec"), QStringLiteral("\"/opt/verbosaurian/bin/verbosaurian\" -minimize"));
    }

    void loginEntryFollowsTheSetting()
    {
        QTemporaryDir dir;
        const ShellOptions o = options(dir);
        const QString login = autostartEntryPath(o.configHome);
        QVERIFY(registerShell(false, o));
        QVERIFY(!QFileInfo::exists(login));
        QVERIFY(QFileInfo::exists(desktopEntryPath(o.dataHome)));
        QVERIFY(registerShell(true, o));
        QVERIFY(QFileInfo::exists(login));
        QVERIFY(registerShell(true, o)); // unchanged: still there
        QVERIFY(lineWith(readAll(login), "Exec").endsWith(QLatin1String(" -minimize")));
        QVERIFY(registerShell(false, o));
        QVERIFY(!QFileInfo::exists(login));
    }

    void programPathIsOneArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("inFile");
        QTest::newRow("plain") << "/usr/bin/verbosaurian"
                               << "\"/usr/bin/verbosaurian\"";
        QTest::newRow("space") << "/home/a b/verbosaurian"
                               << "\"/home/a b/verbosaurian\"";
        QTest::newRow("quote and dollar") << "/x/\"$HOME`/v"
                                          << "\"/x/\\\\\"\\\\$HOME\\\\`/v\"";
        QTest::newRow("backslash") << "/x\\y/v"
                                   << "\"/x\\\\\\\\y/v\"";
        QTest::newRow("percent") << "/x/100%/v"
                                 << "\"/x/100%%/v\"";
        QTest::newRow("line break") << "/x\ny/v"
                                    << "\"/x\\ny/v\"";
    }
    void programPathIsOneArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, inFile);
        QCOMPARE(desktopExecProgram(path), inFile);
        QCOMPARE(lineWith(desktopEntry(path), "Exec"), inFile + QStringLiteral(" %f"));
    }

    void iconsAreInstalledWhenGiven()
    {
        QTemporaryDir dir;
        ShellOptions o = options(dir);
        QImage picture(48, 48, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        QBuffer png(&o.appIconPng);
        QVERIFY(png.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&png, "PNG"));
        QVERIFY(registerShell(false, o));
        const QString icons = o.dataHome + QStringLiteral("/icons/hicolor/48x48/");
        QCOMPARE(readAll(icons + QStringLiteral("apps/verbosaurian.png")), o.appIconPng);
        QCOMPARE(readAll(icons + QStringLiteral("mimetypes/application-x-verbosaurian-backup.png")), o.appIconPng);
    }

    void unwritablePlacesAreReportedAndTheRestIsDone()
    {
        QTemporaryDir dir;
        const ShellOptions o = options(dir);
        QFile blocker(o.dataHome); // a file where the data folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!registerShell(true, o, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo::exists(autostartEntryPath(o.configHome)));
    }

    void defaultsFollowTheXdgFolders()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(data.startsWith(m_home.path()));
        ShellOptions o;
        o.programPath = QStringLiteral("/usr/bin/verbosaurian");
        o.runDatabaseTools = false;
        QVERIFY(registerShell(true, o));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/mime/packages/verbosaurian.xml")));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/applications/verbosaurian.desktop")));
        QVERIFY(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                  QStringLiteral("/autostart/verbosaurian.desktop")));
    }

    void packagedTypesMatchTheRegisteredOnes()
    {
        QCOMPARE(readAll(QStringLiteral(VERBO_SOURCE_DIR "/packaging/verbosaurian.xml")), mimeInfoXml());
    }
};

QTEST_GUILESS_MAIN(TestShellIntegration)
#include "tst_shellintegration.moc"
