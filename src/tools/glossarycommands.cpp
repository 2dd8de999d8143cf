/*
 * Runs the glossary's import and export commands against the learner's glossary file, outside the
 * running program. Every command starts with beginCommand, which checks for a single path
 * argument, resolves the paths, and takes the data folder lock that Setup then holds until the
 * command ends. When the command needs them, it also reads the learner's name and languages.
 * Imports parse the input into glossary entries, load the glossary, merge and save it. Exports
 * load it and hand it to a renderer whose bytes go to a file or stdout. The text formats share
 * TextOptions, read from --delimiter, --encoding, --header, --no-header and --columns.
 */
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
    // A missing configuration file is not an error here; the user fields stay empty and the
    // language check below then refuses.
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
int beginCommand(const CommandArgs &args, const char *command, Languages languages, Setup &setup)
{
    // A wrong number of paths returns usageError's status (2) before any lock is taken.
    if (args.files.size() != 1)
        return usageError(command);
    resolvePaths(setup.values);
    // lockDataFolder prints the reason itself, so a null lock only needs exit status 1.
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
    // Loading fails before anything is written, so the glossary file is left as it was.
    if (!glossary.loadGlossary(setup.glossaryPath, nullptr, &error, true)) {
        printError(QStringLiteral("%1: the glossary file is damaged; nothing was changed").arg(setup.glossaryPath));
        return false;
    }
    return true;
}

bool saveGlossary(const Setup &setup, Glossary &glossary)
{
    // Creates the glossary's folder first, so a learner without a glossary yet gets one written; a
    // folder that cannot be made shows up as saveGlossary's error.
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
    // Compares trimmed expressions, and seen counts each new expression once: for items "cat", "
    // cat" and "dog" with "dog" already in the glossary, the result is 1.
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
    // Must run before mergeItems, which changes the glossary this count looks up.
    const int added = countNew(glossary, items);
    mergeItems(glossary, items);
    if (!saveGlossary(setup, glossary))
        return false;
    // Updated is every item not counted as new, so the second of two equal new items counts as
    // updated: items "cat", "cat", "dog" into an empty glossary print 3 imported, 2 new, 1
    // updated.
    std::printf("%d expression(s) imported: %d new, %d updated.\n", int(items.size()), added,
                int(items.size()) - added);
    return true;
}

bool writeOut(const QString &path, const QByteArray &bytes)
{
    if (path == QLatin1String("-"))
        return writeStdout(bytes);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        printError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// The export commands: loads the glossary and writes what render makes of it to the path
// argument (- for the standard output), saying how many expressions went out.
int exportCommand(const CommandArgs &args, const char *command, Languages languages,
                  const std::function<QByteArray(const Setup &, const Glossary &)> &render)
{
    Setup setup;
    if (const int status = beginCommand(args, command, languages, setup))
        return status;
    const QString path = args.files.first();
    Glossary glossary;
    if (!loadGlossary(setup, glossary) || !writeOut(path, render(setup, glossary)))
        return 1;
    // The count is printed only when the export went to a file, so stdout carries nothing but the
    // exported bytes.
    if (path != QLatin1String("-"))
        std::printf("%lld expression(s) exported.\n", static_cast<long long>(glossary.size()));
    return 0;
}

} // namespace

int runImport(const CommandArgs &args)
{
    // The input file is checked before beginCommand, so a missing file is reported without taking
    // the lock; a wrong argument count falls through to beginCommand's usage error.
    if (args.files.size() == 1 && args.files.first() != QLatin1String("-") && !checkInputFile(args.files.first()))
        return 1;
    Setup setup;
    if (const int status = beginCommand(args, "import", Languages::Needed, setup))
        return status;
    const QString path = args.files.first();
    loadLanguage(QStringLiteral("EN"));
    TransferList list;
    int result = kParseCorrupted;
    if (path == QLatin1String("-")) {
        QByteArray data;
        if (!readStdin(kMaxExchangeFileSize, &data))
            return 1;
        result = list.parseGlossaryData(data, setup.user);
    } else {
        result = list.parseGlossaryFile(path, setup.user);
    }
    // Negative parse results are failures, reported with their localised message; nothing is
    // loaded or saved then.
    if (result < 0) {
        printError(QStringLiteral("%1: %2").arg(path, localText(parseResultMessageKey(result))));
        return 1;
    }
    Glossary glossary;
    if (!loadGlossary(setup, glossary) || !mergeAndSave(setup, glossary, list.items))
        return 1;
    return 0;
}

int runExport(const CommandArgs &args)
{
    return exportCommand(args, "export", Languages::Needed, [](const Setup &setup, const Glossary &glossary) {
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
    // Set only when --columns was given and parsed; mapping then replaces the one the reader
    // suggests.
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
    // Column numbers count every entry, "-" included: "expression,translation,-,comment" puts
    // expression in column 0, translation in 1 and comment in 3.
    const QStringList names = list.split(QLatin1Char(','));
    for (int c = 0; c < names.size(); ++c) {
        const QString name = names.at(c).trimmed();
        if (name == QLatin1String("-"))
            continue;
        const int field = fieldForColumnName(name);
        // An unknown name, or a field named twice as in "expression,expression", refuses the whole
        // list.
        if (field < 0 || (*mapping)[size_t(field)] >= 0)
            return false;
        (*mapping)[size_t(field)] = c;
    }
    // A list that leaves out the expression column is refused too.
    return (*mapping)[kFieldExpression] >= 0;
}

// Reads the values of the options the command was given; false (the reason printed) on
// a wrong one.
bool readOptions(const CommandArgs &args, TextOptions &options)
{
    const auto refuse = [](const char *name, const QString &value) {
        printError(QStringLiteral("--%1: unknown value \"%2\"").arg(QLatin1String(name), value));
        return false;
    };
    if (args.isSet("delimiter") && !parseDelimiterName(args.value("delimiter"), &options.delimiter))
        return refuse("delimiter", args.value("delimiter"));
    if (args.isSet("encoding") && !parseTextEncoding(args.value("encoding"), &options.encoding))
        return refuse("encoding", args.value("encoding"));
    if (args.isSet("header") && args.isSet("no-header")) {
        printError(QStringLiteral("--header and --no-header exclude each other"));
        return false;
    }
    if (args.isSet("header"))
        options.header = 1;
    if (args.isSet("no-header"))
        options.header = 0;
    // mapped is set by the assignment inside the condition, so it is true only when --columns
    // parsed; a failed parse makes importCommand and exportText return 2.
    if (args.isSet("columns") && !(options.mapped = parseColumns(args.value("columns"), &options.mapping)))
        return refuse("columns", args.value("columns"));
    return true;
}

// The import commands: reads the file with read, maps its rows and merges them.
int importCommand(const CommandArgs &args, const char *command,
                  const std::function<VocabularyTable(const QByteArray &, const Setup &, const TextOptions &)> &read)
{
    TextOptions options;
    // Option errors return 2, like usage errors, before the file is checked or the lock taken.
    if (!readOptions(args, options))
        return 2;
    if (args.files.size() == 1 && args.files.first() != QLatin1String("-") && !checkInputFile(args.files.first()))
        return 1;
    Setup setup;
    if (const int status = beginCommand(args, command, Languages::Needed, setup))
        return status;
    const QString path = args.files.first();
    loadLanguage(QStringLiteral("EN"));
    QByteArray bytes;
    ImportMessage error;
    if (!readImportFile(path, &bytes, &error)) {
        printError(QStringLiteral("%1: %2").arg(path, messageText(error)));
        return 1;
    }
    const VocabularyTable table = read(bytes, setup, options);
    // An explicit --header or --no-header overrides the reader's guess; -1 keeps
    // table.firstRowIsHeader.
    const bool header = options.header < 0 ? table.firstRowIsHeader : options.header == 1;
    ColumnMapping mapping = table.mapping;
    // --columns wins. Otherwise, when the header choice differs from the guess, the reader's
    // mapping was made for the other layout and is suggested anew: a guessed header with
    // --no-header suggests from table.columnNames, and no guessed header with --header suggests
    // from the first row.
    if (options.mapped)
        mapping = options.mapping;
    else if (options.header >= 0 && options.header != int(table.firstRowIsHeader))
        mapping =
            suggestMapping(header && !table.rows.empty() ? table.rows.front() : table.columnNames, table.columnCount());
    ImportResult result = tableToItems(table, mapping, header);
    // A file that parses but yields no items is reported as an empty import, so nothing is merged
    // or saved.
    if (result.error.isEmpty() && result.items.empty())
        result.error = {QStringLiteral("[Glossary Messages]msgEmptyImportFile"), 0, QString()};
    if (!result.error.isEmpty()) {
        printError(QStringLiteral("%1: %2 Nothing was imported.").arg(path, messageText(result.error)));
        return 1;
    }
    TransferList list;
    list.items = std::move(result.items);
    stampImported(list.items, setup.user.userName, nowDateTime());
    Glossary glossary;
    if (!loadGlossary(setup, glossary) || !mergeAndSave(setup, glossary, list.items))
        return 1;
    // The reader's notes are printed only after the glossary was saved, below the counts line.
    for (const ImportMessage &note : std::as_const(result.notes))
        std::printf("%s\n", messageText(note).toLocal8Bit().constData());
    return 0;
}

int exportText(const CommandArgs &args, const char *command, Languages languages,
               const std::function<QByteArray(const Setup &, const Glossary &, QChar)> &render)
{
    TextOptions options;
    // readOptions accepts every text option, but the exports use only the delimiter.
    if (!readOptions(args, options))
        return 2;
    return exportCommand(args, command, languages, [&](const Setup &setup, const Glossary &glossary) {
        return render(setup, glossary, options.delimiter);
    });
}

KvtmlLanguage kvtmlLanguage(const QString &code)
{
    // The language list is loaded once per process, on the first call, and shared by later calls.
    static const std::vector<LanguageList> list = loadLanguageList();
    return {code, languageName(list, code)};
}

} // namespace

int runImportCsv(const CommandArgs &args)
{
    return importCommand(args, "import-csv", [](const QByteArray &bytes, const Setup &, const TextOptions &o) {
        return readDelimitedText(bytes, o.delimiter, o.encoding);
    });
}

int runImportTsv(const CommandArgs &args)
{
    // insert replaces any --delimiter the user gave, so import-tsv always reads with the "tab"
    // delimiter.
    CommandArgs withTab = args;
    withTab.options.insert(QStringLiteral("delimiter"), QStringLiteral("tab"));
    return importCommand(withTab, "import-tsv", [](const QByteArray &bytes, const Setup &, const TextOptions &o) {
        return readDelimitedText(bytes, o.delimiter, o.encoding);
    });
}

int runImportKvtml(const CommandArgs &args)
{
    return importCommand(args, "import-kvtml", [](const QByteArray &bytes, const Setup &setup, const TextOptions &) {
        return readKvtml(bytes, setup.user.target, setup.user.native);
    });
}

int runImportAnki(const CommandArgs &args)
{
    return importCommand(args, "import-anki", [](const QByteArray &bytes, const Setup &, const TextOptions &o) {
        return readAnkiText(bytes, o.encoding);
    });
}

int runExportCsv(const CommandArgs &args)
{
    return exportText(
        args, "export-csv", Languages::NotNeeded, [](const Setup &, const Glossary &glossary, QChar delimiter) {
            // With no --delimiter the delimiter stays null, and CSV falls back to a comma.
            return writeDelimitedText(glossary.records(), delimiter.isNull() ? QLatin1Char(',') : delimiter);
        });
}

int runExportTsv(const CommandArgs &args)
{
    // As for import-tsv, any given --delimiter is replaced by "tab".
    CommandArgs withTab = args;
    withTab.options.insert(QStringLiteral("delimiter"), QStringLiteral("tab"));
    return exportText(withTab, "export-tsv", Languages::NotNeeded,
                      [](const Setup &, const Glossary &glossary, QChar delimiter) {
                          return writeDelimitedText(glossary.records(), delimiter);
                      });
}

int runExportKvtml(const CommandArgs &args)
{
    // KVTML needs the learner's languages for its two language entries, so this export uses
    // Languages::Needed, unlike the other text exports.
    return exportText(args, "export-kvtml", Languages::Needed, [](const Setup &setup, const Glossary &glossary, QChar) {
        return writeKvtml(glossary.records(), nullptr, kvtmlLanguage(setup.user.target),
                          kvtmlLanguage(setup.user.native), QStringLiteral("Verbosaurian"));
    });
}

int runExportAnki(const CommandArgs &args)
{
    return exportText(args, "export-anki", Languages::NotNeeded,
                      [](const Setup &, const Glossary &glossary, QChar) { return writeAnkiText(glossary.records()); });
}

} // namespace verbo::tool
