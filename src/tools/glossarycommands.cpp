#include "tools/glossarycommands.h"

#include "core/config.h"
#include "core/datafolderlock.h"
#include "core/datetime.h"
#include "core/folders.h"
#include "core/glossary.h"
#include "core/localisation.h"
#include "tools/commands.h"
#include "workspace/exchange.h"
#include "workspace/glossarytsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <memory>

namespace verbo::tool {

namespace {

// What the commands need of the learner's set-up.
struct Setup {
    NamedValues values;
    ExchangeUser user;
    QString glossaryPath;
    std::unique_ptr<DataFolderLock> lock; // held until the command ends
};

// Reads the learner's name and languages from the configuration.
bool loadUser(Setup &setup)
{
    const QString configPath = setup.values.getValue(QLatin1String(names::MyConfig));
    if (QFileInfo::exists(configPath)) {
        Config config(setup.values);
        if (!config.loadConfig()) {
            printError(QStringLiteral("%1: the configuration file is damaged").arg(configPath));
            return false;
        }
        setup.user.userName = config.configText(kCfgUserName);
        setup.user.native = config.configText(kCfgNativeLanguage);
        setup.user.target = config.configText(kCfgTargetLanguage);
    }
    if (setup.user.target.isEmpty() || setup.user.native.isEmpty()) {
        printError(QStringLiteral("the languages are not chosen yet: start Verbosaurian once and set your native "
                                  "and target language"));
        return false;
    }
    return true;
}

enum class Languages { Needed, NotNeeded };

// The start every glossary command shares: checks the argument count, refuses while the
// program runs and reads the set-up (with the learner's languages when the command needs
// them). 0 to go on, else the exit status.
int beginCommand(const QStringList &args, const QString &usage, Languages languages, Setup &setup)
{
    if (args.size() != 1) {
        printError(QStringLiteral("usage: ") + usage);
        return 2;
    }
    resolvePaths(setup.values);
    setup.lock = lockDataFolder(setup.values.getValue(QLatin1String(names::AppDir)));
    if (!setup.lock)
        return 1;
    setup.glossaryPath = setup.values.getValue(QLatin1String(names::MyGlossary));
    if (languages == Languages::Needed && !loadUser(setup))
        return 1;
    return 0;
}

bool loadGlossary(const Setup &setup, Glossary &glossary)
{
    QString error;
    if (!glossary.loadGlossary(setup.glossaryPath, nullptr, &error, true)) {
        printError(QStringLiteral("%1: the glossary file is damaged; nothing was changed").arg(setup.glossaryPath));
        return false;
    }
    return true;
}

bool saveGlossary(const Setup &setup, Glossary &glossary)
{
    QDir().mkpath(QFileInfo(setup.glossaryPath).absolutePath());
    QString error;
    if (!glossary.saveGlossary(setup.glossaryPath, &error)) {
        printError(QStringLiteral("%1: cannot write the glossary: %2").arg(setup.glossaryPath, error));
        return false;
    }
    return true;
}

// Counts how many items are new expressions before merging them.
int countNew(const Glossary &glossary, const std::vector<GlossaryEntry> &items)
{
    QSet<QString> seen;
    int added = 0;
    for (const GlossaryEntry &item : items) {
        const QString key = item.expression.trimmed();
        if (glossary.indexOfExpression(key) < 0 && !seen.contains(key)) {
            seen.insert(key);
            ++added;
        }
    }
    return added;
}

// Merges items into the glossary, saves it and reports what changed.
bool mergeAndSave(const Setup &setup, Glossary &glossary, const std::vector<GlossaryEntry> &items)
{
    const int added = countNew(glossary, items);
    mergeItems(glossary, items);
    if (!saveGlossary(setup, glossary))
        return false;
    std::printf("%d expression(s) imported: %d new, %d updated.\n", int(items.size()), added,
                int(items.size()) - added);
    return true;
}

bool writeOut(const QString &path, const QByteArray &bytes)
{
    if (path == QLatin1String("-"))
        return writeStdout(bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        printError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool readIn(const QString &path, QByteArray *bytes, qint64 limit)
{
    QFile file;
    if (path == QLatin1String("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            printError(QStringLiteral("cannot read the standard input"));
            return false;
        }
    } else {
        file.setFileName(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("%1: cannot read the file").arg(path));
            return false;
        }
    }
    *bytes = file.read(limit + 1);
    if (bytes->size() > limit) {
        printError(QStringLiteral("%1: the file is too large").arg(path));
        return false;
    }
    return true;
}

// The export commands: loads the glossary and writes what render makes of it to the path
// argument (- for the standard output), saying how many expressions went out.
int exportCommand(const QStringList &args, const QString &usage, Languages languages,
                  const std::function<QByteArray(const Setup &, const Glossary &)> &render)
{
    Setup setup;
    if (const int status = beginCommand(args, usage, languages, setup))
        return status;
    Glossary glossary;
    if (!loadGlossary(setup, glossary) || !writeOut(args[0], render(setup, glossary)))
        return 1;
    if (args[0] != QLatin1String("-"))
        std::printf("%lld expression(s) exported.\n", static_cast<long long>(glossary.size()));
    return 0;
}

} // namespace

int runImport(const QStringList &args)
{
    Setup setup;
    if (const int status = beginCommand(args, QStringLiteral("import FILE.vrx"), Languages::Needed, setup))
        return status;
    loadLanguage(QStringLiteral("EN"));
    TransferList list;
    const int result = list.parseGlossaryFile(args[0], setup.user);
    if (result < 0) {
        printError(QStringLiteral("%1: %2").arg(args[0], localText(parseResultMessageKey(result))));
        return 1;
    }
    Glossary glossary;
    if (!loadGlossary(setup, glossary) || !mergeAndSave(setup, glossary, list.items))
        return 1;
    return 0;
}

int runExport(const QStringList &args)
{
    return exportCommand(args, QStringLiteral("export FILE.vrx"), Languages::Needed,
                         [](const Setup &setup, const Glossary &glossary) {
                             return glossaryFileText(glossary.records(), nullptr, setup.user, nowDateTime());
                         });
}

int runImportTsv(const QStringList &args)
{
    Setup setup;
    if (const int status = beginCommand(args, QStringLiteral("import-tsv FILE.tsv (or - for the standard input)"),
                                        Languages::Needed, setup))
        return status;
    QByteArray bytes;
    if (!readIn(args[0], &bytes, kMaxExchangeFileSize))
        return 1;
    TsvResult tsv = parseGlossaryTsv(bytes);
    if (!tsv.error.isEmpty()) {
        printError(QStringLiteral("%1: %2; nothing was imported").arg(args[0], tsv.error));
        return 1;
    }
    Glossary glossary;
    if (!loadGlossary(setup, glossary))
        return 1;
    const DateTime now = nowDateTime();
    for (GlossaryEntry &item : tsv.items) {
        item.author = setup.user.userName;
        item.modifier = setup.user.userName;
        item.created = now;
        item.modified = now;
    }
    if (!mergeAndSave(setup, glossary, tsv.items))
        return 1;
    if (tsv.skipped > 0)
        std::printf("%d line(s) without an expression were left out.\n", tsv.skipped);
    return 0;
}

int runExportTsv(const QStringList &args)
{
    return exportCommand(args, QStringLiteral("export-tsv FILE.tsv (or - for the standard output)"),
                         Languages::NotNeeded,
                         [](const Setup &, const Glossary &glossary) { return glossaryToTsv(glossary.records()); });
}

} // namespace verbo::tool
