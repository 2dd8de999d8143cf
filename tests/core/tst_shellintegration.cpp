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
        o.iconFolder = QStringLiteral(VERBO_SOURCE_DIR "/packaging/icons");
        QVERIFY(registerShell(false, o));
        const QString icons = o.dataHome + QStringLiteral("/icons/hicolor/scalable/");
        QCOMPARE(readAll(icons + QStringLiteral("apps/net.verbosaurian.Verbosaurian.svg")),
                 readAll(o.iconFolder + QStringLiteral("/net.verbosaurian.Verbosaurian.svg")));
        int count = 0;
        for (const ExchangeFileType *t = exchangeFileTypes(&count); count > 0; ++t, --count) {
            const QString name = QString::fromLatin1(t->mimeType).replace('/', '-') + QStringLiteral(".svg");
            QVERIFY2(readAll(icons + QStringLiteral("mimetypes/") + name).startsWith("<?xml"), qPrintable(name));
        }
        // A folder without them is reported; the rest is still done.
        o.iconFolder = dir.filePath(QStringLiteral("none"));
        QString error;
        QVERIFY(!registerShell(false, o, &error));
        QVERIFY2(error.contains(QLatin1String("net.verbosaurian.Verbosaurian.svg")), qPrintable(error));
        QVERIFY(QFileInfo::exists(desktopEntryPath(o.dataHome)));
    }

    // An installed program leaves the file types, menu entry and icons to its package; the
    // login entry is still its own.
    void installedProgramWritesOnlyTheLoginEntry()
    {
        QTemporaryDir dir;
        ShellOptions o = options(dir);
        o.desktopFiles = false;
        o.iconFolder = QStringLiteral(VERBO_SOURCE_DIR "/packaging/icons");
        QVERIFY(registerShell(true, o));
        QVERIFY(QFileInfo::exists(autostartEntryPath(o.configHome)));
        QVERIFY(!QFileInfo::exists(o.dataHome));
        QVERIFY(registerShell(false, o));
        QVERIFY(!QFileInfo::exists(autostartEntryPath(o.configHome)));
    }

    void installedWithDesktopFiles_data()
    {
        QTest::addColumn<QString>("program"); // below the temporary folder unless absolute
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("installed");
        QTest::newRow("build folder") << "build/src/verbosaurian" << QStringList{"HOME=/x"} << false;
        QTest::newRow("/usr/bin") << "/usr/bin/verbosaurian" << QStringList{} << true;
        QTest::newRow("prefix with menu entry") << "local/bin/verbosaurian" << QStringList{} << true;
        QTest::newRow("prefix without") << "other/bin/verbosaurian" << QStringList{} << false;
        QTest::newRow("flatpak") << "build/src/verbosaurian" << QStringList{"FLATPAK_ID=net.verbosaurian.Verbosaurian"}
                                 << true;
        QTest::newRow("empty flatpak id") << "build/src/verbosaurian" << QStringList{"FLATPAK_ID="} << false;
    }
    void installedWithDesktopFiles()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, env);
        QFETCH(bool, installed);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("local/share/applications"))));
        QFile entry(dir.filePath(QStringLiteral("local/share/applications/net.verbosaurian.Verbosaurian.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        const QString path = program.startsWith('/') ? program : dir.filePath(program);
        QCOMPARE(verbo::installedWithDesktopFiles(path, env, dir.filePath(QStringLiteral("no-flatpak-info"))),
                 installed);
        // Inside Flatpak the sandbox says so with a file of its own.
        QVERIFY(verbo::installedWithDesktopFiles(dir.filePath(QStringLiteral("build/src/verbosaurian")), {},
                                                 entry.fileName()));
    }

    // The menu entry took the program's id as its name: the one written under the old name
    // goes, anything else of that name stays.
    void oldMenuEntryMakesWay()
    {
        QTemporaryDir dir;
        const ShellOptions o = options(dir);
        const QString old = o.dataHome + QStringLiteral("/applications/verbosaurian.desktop");
        QVERIFY(QDir().mkpath(QFileInfo(old).absolutePath()));
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nName=Mine\n");
        f.close();
        QVERIFY(registerShell(false, o));
        QVERIFY(QFileInfo::exists(old));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nMimeType=application/x-verbosaurian-xml;application/x-verbosaurian-backup;\n");
        f.close();
        QVERIFY(registerShell(false, o));
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(desktopEntryPath(o.dataHome)));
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
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/applications/net.verbosaurian.Verbosaurian.desktop")));
        QVERIFY(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                  QStringLiteral("/autostart/verbosaurian.desktop")));
    }

    // What the package installs is what a program run from its build folder registers, but
    // for the program's path.
    void packagedFilesMatchTheRegisteredOnes()
    {
        QCOMPARE(readAll(QStringLiteral(VERBO_SOURCE_DIR "/packaging/verbosaurian.xml")), mimeInfoXml());
        QByteArray entry = desktopEntry(QStringLiteral("/opt/v/verbosaurian"));
        entry.replace("\"/opt/v/verbosaurian\"", "verbosaurian");
        QCOMPARE(readAll(QStringLiteral(VERBO_SOURCE_DIR "/packaging/net.verbosaurian.Verbosaurian.desktop")), entry);
        // The glossary is known by its root element too, whatever its file is called.
        QVERIFY(mimeInfoXml().contains("<root-XML namespaceURI=\"\" localName=\"verbosaurian_glossary\"/>"));
    }
};

QTEST_GUILESS_MAIN(TestShellIntegration)
#include "tst_shellintegration.moc"
