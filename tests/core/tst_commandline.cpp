/*
 * Tests how the program reads its arguments and takes in a handed-over file. planHandOver picks
 * the start kind from an existing file's extension, parseProgramArguments turns argument lists
 * into run, refuse, help or version with the options and files found, transferFileName builds the
 * name a file gets in the Transfer folder, and copyIntoTransfer copies a file there under such a
 * name. It also checks filling a message with a file name and turning a version text into a build
 * number.
 */
#include "core/appinfo.h"
#include "core/commandline.h"

#include <QtTest>

#include <sys/stat.h>

using namespace verbo;

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Writes content to a file under the temporary folder, making its folders first; an empty path
    // means the file could not be opened.
    QString write(const QString &name, const QByteArray &content = "<glossary/>")
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        return path;
    }
    QString transfer() const
    {
        // One Transfer folder per test function, so copies from one test never meet another's.
        return m_dir.filePath(QLatin1String(QTest::currentTestFunction()) + QStringLiteral("/Transfer"));
    }

private Q_SLOTS:
    void plan_data()
    {
        QTest::addColumn<QString>("file"); // created in the temporary folder when not empty
        QTest::addColumn<QString>("argument"); // relative to the temporary folder
        QTest::addColumn<int>("kind");
        // Each row creates its file when one is named and plans for the argument: an existing
        // .vrx, .vrn or .vrw file, in any case, is an exchange file and an existing .vrb a backup;
        // a missing file, another extension, a folder or an option means a plain start.
        QTest::newRow("exchange") << "My.Words.vrx"
                                  << "My.Words.vrx" << int(HandOverPlan::ExchangeFile);
        QTest::newRow("upper-case extension") << "a.VRN"
                                              << "a.VRN" << int(HandOverPlan::ExchangeFile);
        QTest::newRow("page") << "p.vrw"
                              << "p.vrw" << int(HandOverPlan::ExchangeFile);
        QTest::newRow("backup") << "b.vrb"
                                << "b.vrb" << int(HandOverPlan::BackupFile);
        QTest::newRow("spaces") << "my words.vrx"
                                << "my words.vrx" << int(HandOverPlan::ExchangeFile);
        QTest::newRow("missing") << ""
                                 << "gone.vrx" << int(HandOverPlan::Start);
        QTest::newRow("missing backup") << ""
                                        << "gone.vrb" << int(HandOverPlan::Start);
        QTest::newRow("other extension") << "x.txt"
                                         << "x.txt" << int(HandOverPlan::Start);
        // Writing d.vrx/inner makes d.vrx a folder, which the argument then names.
        QTest::newRow("folder named like a file") << "d.vrx/inner"
                                                  << "d.vrx" << int(HandOverPlan::Start);
        QTest::newRow("minimize") << ""
                                  << "-minimize" << int(HandOverPlan::Start);
    }
    void plan()
    {
        QFETCH(QString, file);
        QFETCH(QString, argument);
        QFETCH(int, kind);
        if (!file.isEmpty())
            QVERIFY(!write(file).isEmpty());
        // The argument is a full path, while the expected file name is the name alone, so the plan
        // keeps no folder.
        const HandOverPlan p = planHandOver({m_dir.filePath(argument)});
        QCOMPARE(int(p.kind), kind);
        if (kind != HandOverPlan::Start)
            QCOMPARE(p.fileName, argument);
    }

    void programArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("osd");
        QTest::addColumn<QStringList>("files");
        // Options are read in any case with one or two dashes, toolkit options are passed over
        // with their values, and "--" turns everything after it, dashed or not, into files.
        const int run = ProgramRequest::Run, refuse = ProgramRequest::Refuse;
        QTest::newRow("nothing") << QStringList{} << run << false << false << QStringList{};
        QTest::newRow("-minimize") << QStringList{"-minimize"} << run << true << false << QStringList{};
        QTest::newRow("-MINIMIZE") << QStringList{"-MINIMIZE"} << run << true << false << QStringList{};
        QTest::newRow("--minimize") << QStringList{"--minimize"} << run << true << false << QStringList{};
        QTest::newRow("after a file") << QStringList{"a.vrx", "-minimize"} << run << true << false
                                      << QStringList{"a.vrx"};
        QTest::newRow("--osd") << QStringList{"--OSD"} << run << false << true << QStringList{};
        QTest::newRow("file") << QStringList{"My.Words.vrx"} << run << false << false << QStringList{"My.Words.vrx"};
        QTest::newRow("toolkit options") << QStringList{"-platform", "offscreen", "-reverse", "--style=Fusion", "x.vrx"}
                                         << run << false << false << QStringList{"x.vrx"};
        QTest::newRow("dashed file after --")
            << QStringList{"--", "-x.vrx"} << run << false << false << QStringList{"-x.vrx"};
        QTest::newRow("-minimize after -- is a file")
            << QStringList{"--", "-minimize"} << run << false << false << QStringList{"-minimize"};
        // Refused: an unknown option, a dashed word before "--", a toolkit option missing its
        // value, more than one file, and an unknown option even beside --help.
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << refuse << false << false << QStringList{};
        QTest::newRow("dashed file") << QStringList{"-x.vrx"} << refuse << false << false << QStringList{};
        QTest::newRow("value missing") << QStringList{"-platform"} << refuse << false << false << QStringList{};
        QTest::newRow("two files") << QStringList{"a.vrx", "b.vrx"} << refuse << false << false << QStringList{};
        QTest::newRow("unknown beside help")
            << QStringList{"-minimize", "--help", "--frob"} << refuse << false << false << QStringList{};
        // Help and version win over the other arguments, which are then not reported as files or
        // flags.
        QTest::newRow("help") << QStringList{"--help", "a.vrx"} << int(ProgramRequest::ShowHelp) << false << false
                              << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << int(ProgramRequest::ShowHelp) << false << false << QStringList{};
        QTest::newRow("version") << QStringList{"--osd", "--version"} << int(ProgramRequest::ShowVersion) << false
                                 << false << QStringList{};
    }
    void programArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(bool, minimized);
        QFETCH(bool, osd);
        QFETCH(QStringList, files);
        const ProgramRequest r = parseProgramArguments(args);
        QCOMPARE(int(r.action), action);
        QCOMPARE(r.minimized, minimized);
        QCOMPARE(r.osd, osd);
        QCOMPARE(r.files, files);
        switch (r.action) {
        // A refusal names the program and adds the usage text; help lists the program's own
        // options but not the toolkit's; version is the product name and version text; a run
        // carries no text.
        case ProgramRequest::Refuse:
            QVERIFY2(r.text.startsWith(QLatin1String("verbosaurian: ")), qPrintable(r.text));
            QVERIFY2(r.text.contains(QLatin1String("Usage: verbosaurian")), qPrintable(r.text));
            break;
        case ProgramRequest::ShowHelp:
            QVERIFY2(r.text.startsWith(QLatin1String("Usage: verbosaurian")), qPrintable(r.text));
            QVERIFY(r.text.contains(QLatin1String("--minimize")));
            QVERIFY(r.text.contains(QLatin1String("--osd")));
            QVERIFY(!r.text.contains(QLatin1String("platform")));
            break;
        case ProgramRequest::ShowVersion:
            QCOMPARE(r.text, QStringLiteral("Verbosaurian ") + versionText());
            break;
        default:
            QVERIFY(r.text.isEmpty());
        }
    }

    void transferNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The name is cut at its first dot, then "_", the number and the extension are added; the
        // number 51234 comes out as 1234 here, as 20001 comes out as 1 further down.
        QTest::newRow("first dot") << "My.Words.vrx"
                                   << "My_1234.vrx";
        QTest::newRow("spaces") << "my words.vrx"
                                << "my words_1234.vrx";
        // Folders are dropped whether written with forward or back slashes; only the last part is
        // kept.
        QTest::newRow("path") << "../../x.vrx"
                              << "x_1234.vrx";
        QTest::newRow("back slashes") << "..\\..\\evil.vrn"
                                      << "evil_1234.vrn";
        // An empty result is a refusal: nothing before the extension, only dots, a control
        // character, or the replacement character left by undecodable bytes.
        QTest::newRow("only extension") << ".vrx"
                                        << "";
        QTest::newRow("dots") << "...vrx"
                              << "";
        QTest::newRow("control character") << "a\nb.vrx"
                                           << "";
        QTest::newRow("undecodable") << QString(QChar::ReplacementCharacter) + ".vrx"
                                     << "";
        // Letters beyond ASCII are kept.
        QTest::newRow("unicode") << "szótár.vrx"
                                 << "szótár_1234.vrx";
    }
    void transferNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // argumentExtension supplies the extension argument from the same name.
        QCOMPARE(transferFileName(name, argumentExtension(name), 51234), expected);
    }

    void longNamesAreShortened()
    {
        const QString name = QString(300, QLatin1Char('w')) + QStringLiteral(".vrx");
        // A 300-character base is shortened to fewer than 255 UTF-8 bytes while the "_7.vrx"
        // ending stays.
        const QString t = transferFileName(name, QStringLiteral(".vrx"), 7);
        QVERIFY(!t.isEmpty());
        QVERIFY(t.toUtf8().size() < 255);
        QVERIFY(t.endsWith(QStringLiteral("_7.vrx")));
    }

    void copyStaysInsideTheTransferFolder()
    {
        // The argument climbs out of its folder; the copy still lands in Transfer.
        write(QStringLiteral("deep/x.vrx"), "payload");
        // The path goes through ".." and back, yet the copy keeps only the file's name.
        const QString arg = m_dir.filePath(QStringLiteral("deep/../deep/x.vrx"));
        const HandOverResult r = copyIntoTransfer(arg, transfer(), 20001);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The copy's folder is the Transfer folder itself, and its name is x_1.vrx for the number
        // 20001.
        QCOMPARE(QFileInfo(r.target).absolutePath(), QFileInfo(transfer()).absoluteFilePath());
        QCOMPARE(QFileInfo(r.target).fileName(), QStringLiteral("x_1.vrx"));
        QFile f(r.target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("payload"));
    }

    void takenNamesAreNeverOverwritten()
    {
        // w_5.vrx is taken by a file and w_6.vrx by a link to a file that does not exist; the copy
        // moves on to w_7.vrx, the old file keeps its content, and the link is not written
        // through.
        const QString src = write(QStringLiteral("w.vrx"), "new");
        QDir().mkpath(transfer());
        QFile old(transfer() + QStringLiteral("/w_5.vrx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("outside.txt")), transfer() + QStringLiteral("/w_6.vrx")));
        const HandOverResult r = copyIntoTransfer(src, transfer(), 5);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QFileInfo(r.target).fileName(), QStringLiteral("w_7.vrx"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("outside.txt"))));
    }

    void unreadableAndOddFilesFailWithAReason()
    {
        // A source that does not exist fails.
        QCOMPARE(copyIntoTransfer(m_dir.filePath(QStringLiteral("none.vrx")), transfer(), 1).ok, false);
        const QString src = write(QStringLiteral("locked.vrx"));
        // With only write permission the source cannot be read; when it still opens, the check is
        // skipped and the permission put back.
        QFile::setPermissions(src, QFileDevice::WriteOwner);
        if (QFile(src).open(QIODevice::ReadOnly)) {
            QFile::setPermissions(src, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            const HandOverResult r = copyIntoTransfer(src, transfer(), 1);
            QVERIFY(!r.ok);
            QVERIFY(!r.error.isEmpty());
        }
        // A file named only ".vrx" gets no transfer name, so the copy fails with a reason, and no
        // attempt leaves a file in Transfer.
        const HandOverResult odd = copyIntoTransfer(write(QStringLiteral(".vrx")), transfer(), 1);
        QVERIFY(!odd.ok);
        QVERIFY(!odd.error.isEmpty());
        QVERIFY(QDir(transfer()).entryList(QDir::Files).isEmpty());
    }

    // Only a regular file (or a link to one) comes into the transfer folder, no larger
    // than the transfer window reads, whole, and as a new file of the user's (the source's
    // mode is not carried over). Nothing else may hang the start or leave a file behind.
    void handOverTakesOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("mode"); // of a regular source file
        QTest::addColumn<bool>("ok");
        // The copy's mode is 0644 under umask 022 whatever the source's mode.
        QTest::newRow("regular file") << "regular" << 0644 << true;
        QTest::newRow("world-writable file") << "regular" << 0666 << true;
        QTest::newRow("private file") << "regular" << 0600 << true;
        QTest::newRow("link to a regular file") << "link" << 0644 << true;
        QTest::newRow("fifo") << "fifo" << 0 << false;
        QTest::newRow("link to /dev/zero") << "device" << 0 << false;
        QTest::newRow("larger than the transfer window reads") << "large" << 0644 << false;
    }
    void handOverTakesOnlyRegularFiles()
    {
        QFETCH(QString, source);
        QFETCH(int, mode);
        QFETCH(bool, ok);
        const QString dir = m_dir.filePath(QStringLiteral("sources/") + QLatin1String(QTest::currentDataTag()));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/words.vrx");
        // 5000 bytes is over the 4096-byte limit given to the copy; the other payloads are 100
        // bytes.
        const QByteArray payload(source == QLatin1String("large") ? 5000 : 100, 'x');
        if (source == QLatin1String("fifo")) {
            // A fifo with no writer: opening it to read would wait, and the copy must still return
            // within two seconds.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (source == QLatin1String("device")) {
            // A link to a character device that never runs out of data.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            const QString real = source == QLatin1String("link") ? dir + QStringLiteral("/real.bin") : path;
            // write takes a path relative to the temporary folder.
            write(QDir(m_dir.path()).relativeFilePath(real), payload);
            QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
            if (real != path)
                QVERIFY(QFile::link(real, path));
        }
        const QString target = dir + QStringLiteral("/Transfer");
        // A fixed umask makes the expected mode of the new file 0644; the old mask is put back
        // right after the copy.
        const mode_t oldMask = ::umask(022);
        QElapsedTimer clock;
        clock.start();
        // 3 is the number in the copy's name, 4096 the most bytes it may read.
        const HandOverResult r = copyIntoTransfer(path, target, 3, 4096);
        ::umask(oldMask);
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(r.ok, ok);
        // Only the copy is there: no temporary file of a write that stopped half way.
        const QStringList files = QDir(target).entryList(QDir::Files | QDir::Hidden);
        if (!ok) {
            QVERIFY(!r.error.isEmpty());
            QVERIFY(files.isEmpty());
            return;
        }
        QCOMPARE(files, QStringList{QStringLiteral("words_3.vrx")});
        QFile copy(r.target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), payload);
        struct stat st = {};
        // lstat, so a link at the target would not pass as a regular file.
        QCOMPARE(::lstat(QFile::encodeName(r.target).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(int(st.st_mode & 07777), 0644);
    }

    void messageTakesTheFileName()
    {
        // Only the upper-case %S is filled; the lower-case %s stays.
        QCOMPARE(fillFileNameMessage(QStringLiteral("Export file: %S is copied, %s stays"), QStringLiteral("a.vrx")),
                 QStringLiteral("Export file: a.vrx is copied, %s stays"));
        QCOMPARE(fillFileNameMessage(QStringLiteral("no placeholder"), QStringLiteral("a")),
                 QStringLiteral("no placeholder"));
    }

    void buildNumber()
    {
        // The dots are removed and the digits read as a number; a text that does not read that
        // way, or an empty one, gives 1001.
        QCOMPARE(verbo::buildNumber(QStringLiteral("1.0.0.1")), 1001);
        QCOMPARE(verbo::buildNumber(QStringLiteral("2.3.4.567")), 234567);
        QCOMPARE(verbo::buildNumber(QStringLiteral("1.x")), 1001);
        QCOMPARE(verbo::buildNumber(QString()), 1001);
        // The program's own version text follows the same rule.
        QCOMPARE(verbo::buildNumber(versionText()), QString(versionText()).remove(QLatin1Char('.')).toInt());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
