#include "tools/glossarycommands.h"

#include "core/config.h"
#include "core/datafolderlock.h"
#include "core/datetime.h"
#include "core/folders.h"
#include "core/glossary.h"
#include "core/languages.h"
#include "core/localisation.h"
#include "tools/commands.h"
#include "workspace/ankitext.h"
#include "workspace/delimitedtext.h"
#include "workspace/exchange.h"
#include "workspace/importtext.h"
#include "workspace/kvtml.h"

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

namespace {

// The options of the vocabulary file commands, taken out of the arguments.
struct TextOptions {
    QChar delimiter; // null: detected
    TextEncoding encoding = TextEncoding::Auto;
    int header = -1; // -1: guessed, 0: none, 1: the first row names the columns
    ColumnMapping mapping = kNoMapping;
    bool mapped = false;
};

QString messageText(const ImportMessage &message)
{
    return importMessageText(message, [](const QString &key) { return localText(key); });
}

// "--columns expression,translation,-,comment": the field of every column in order ("-"
// for a column to leave out).
bool parseColumns(const QString &list, ColumnMapping *mapping)
{
    *mapping = kNoMapping;
    const QStringList names = list.split(QLatin1Char(','));
    for (int c = 0; c < names.size(); ++c) {
        const QString name = names.at(c).trimmed();
        if (name == QLatin1String("-"))
            continue;
        const int field = fieldForColumnName(name);
        if (field < 0 || (*mapping)[size_t(field)] >= 0)
            return false;
        (*mapping)[size_t(field)] = c;
    }
    return (*mapping)[kFieldExpression] >= 0;
}

// Takes the options this command allows out of args; false (the reason printed) on a
// wrong one.
bool takeOptions(QStringList &args, TextOptions &options, bool delimiterAllowed, bool importing)
{
    for (qsizetype i = 0; i < args.size();) {
        const QString arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            ++i;
            continue;
        }
        QString name = arg, value;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const bool takesValue = arg.startsWith(QLatin1String("--delimiter")) ||
                                arg.startsWith(QLatin1String("--encoding")) ||
                                arg.startsWith(QLatin1String("--columns"));
        args.removeAt(i);
        if (eq >= 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        } else if (takesValue) {
            if (i >= args.size()) {
                printError(QStringLiteral("%1 needs a value").arg(arg));
                return false;
            }
            value = args.takeAt(i);
        }
        bool ok = false;
        if (name == QLatin1String("--delimiter") && delimiterAllowed)
            ok = parseDelimiterName(value, &options.delimiter);
        else if (name == QLatin1String("--encoding") && importing)
            ok = parseTextEncoding(value, &options.encoding);
        else if (name == QLatin1String("--header") && importing && delimiterAllowed && eq < 0)
            ok = (options.header = 1, true);
        else if (name == QLatin1String("--no-header") && importing && delimiterAllowed && eq < 0)
            ok = (options.header = 0, true);
        else if (name == QLatin1String("--columns") && importing && delimiterAllowed)
            ok = options.mapped = parseColumns(value, &options.mapping);
        if (!ok) {
            printError(QStringLiteral("%1: unknown option or value%2")
                           .arg(arg, value.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(value)));
            return false;
        }
    }
    return true;
}

// The import commands: reads the file with read, maps its rows and merges them.
int importCommand(QStringList args, const QString &usage, bool delimited,
                  const std::function<VocabularyTable(const QByteArray &, const Setup &, const TextOptions &)> &read)
{
    TextOptions options;
    if (!takeOptions(args, options, delimited, true))
        return 2;
    Setup setup;
    if (const int status = beginCommand(args, usage, Languages::Needed, setup))
        return status;
    loadLanguage(QStringLiteral("EN"));
    QByteArray bytes;
    ImportMessage error;
    if (!readImportFile(args[0], &bytes, &error)) {
        printError(QStringLiteral("%1: %2").arg(args[0], messageText(error)));
        return 1;
    }
    const VocabularyTable table = read(bytes, setup, options);
    const bool header = options.header < 0 ? table.firstRowIsHeader : options.header == 1;
    ColumnMapping mapping = table.mapping;
    if (options.mapped)
        mapping = options.mapping;
    else if (options.header >= 0 && options.header != int(table.firstRowIsHeader))
        mapping =
            suggestMapping(header && !table.rows.empty() ? table.rows.front() : table.columnNames, table.columnCount());
    ImportResult result = tableToItems(table, mapping, header);
    if (result.error.isEmpty() && result.items.empty())
        result.error = {QStringLiteral("[Glossary Messages]msgEmptyImportFile"), 0, QString()};
    if (!result.error.isEmpty()) {
        printError(QStringLiteral("%1: %2 Nothing was imported.").arg(args[0], messageText(result.error)));
        return 1;
    }
    TransferList list;
    list.items = std::move(result.items);
    stampImported(list.items, setup.user.userName, nowDateTime());
    Glossary glossary;
    if (!loadGlossary(setup, glossary) || !mergeAndSave(setup, glossary, list.items))
        return 1;
    for (const ImportMessage &note : std::as_const(result.notes))
        std::printf("%s\n", messageText(note).toLocal8Bit().constData());
    return 0;
}

int exportText(QStringList args, const QString &usage, bool delimited, Languages languages,
               const std::function<QByteArray(const Setup &, const Glossary &, QChar)> &render)
{
    TextOptions options;
    if (!takeOptions(args, options, delimited, false))
        return 2;
    return exportCommand(args, usage, languages, [&](const Setup &setup, const Glossary &glossary) {
        return render(setup, glossary, options.delimiter);
    });
}

KvtmlLanguage kvtmlLanguage(const QString &code)
{
    static const std::vector<LanguageList> list = loadLanguageList();
    return {code, languageName(list, code)};
}

const char kCsvOptions[] = " [--delimiter tab|comma|semicolon] [--encoding auto|utf-8|latin-1] [--header|--no-header] "
                           "[--columns expression,translation,comment,derived,sentences]";

} // namespace

int runImportCsv(const QStringList &args)
{
    return importCommand(args, QStringLiteral("import-csv FILE") + QLatin1String(kCsvOptions), true,
                         [](const QByteArray &bytes, const Setup &, const TextOptions &o) {
                             return readDelimitedText(bytes, o.delimiter, o.encoding);
                         });
}

int runImportTsv(const QStringList &args)
{
    QStringList withTab = args;
    withTab << QStringLiteral("--delimiter=tab");
    return runImportCsv(withTab);
}

int runImportKvtml(const QStringList &args)
{
    return importCommand(args, QStringLiteral("import-kvtml FILE.kvtml"), false,
                         [](const QByteArray &bytes, const Setup &setup, const TextOptions &) {
                             return readKvtml(bytes, setup.user.target, setup.user.native);
                         });
}

int runImportAnki(const QStringList &args)
{
    return importCommand(
        args, QStringLiteral("import-anki FILE.txt [--encoding auto|utf-8|latin-1]"), false,
        [](const QByteArray &bytes, const Setup &, const TextOptions &o) { return readAnkiText(bytes, o.encoding); });
}

int runExportCsv(const QStringList &args)
{
    return exportText(args, QStringLiteral("export-csv FILE.csv [--delimiter tab|comma|semicolon] (- for stdout)"),
                      true, Languages::NotNeeded, [](const Setup &, const Glossary &glossary, QChar delimiter) {
                          return writeDelimitedText(glossary.records(),
                                                    delimiter.isNull() ? QLatin1Char(',') : delimiter);
                      });
}

int runExportTsv(const QStringList &args)
{
    QStringList withTab = args;
    withTab << QStringLiteral("--delimiter=tab");
    return runExportCsv(withTab);
}

int runExportKvtml(const QStringList &args)
{
    return exportText(args, QStringLiteral("export-kvtml FILE.kvtml (- for stdout)"), false, Languages::Needed,
                      [](const Setup &setup, const Glossary &glossary, QChar) {
                          return writeKvtml(glossary.records(), nullptr, kvtmlLanguage(setup.user.target),
                                            kvtmlLanguage(setup.user.native), QStringLiteral("Verbosaurian"));
                      });
}

int runExportAnki(const QStringList &args)
{
    return exportText(args, QStringLiteral("export-anki FILE.txt (- for stdout)"), false, Languages::NotNeeded,
                      [](const Setup &, const Glossary &glossary, QChar) { return writeAnkiText(glossary.records()); });
}

} // namespace verbo::tool
