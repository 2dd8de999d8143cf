// What the glossary workspace needs from the rest of the program, handed in by the data
// module so that the window can also be built alone (tests, the benchmarks).
#pragma once

#include "core/recordops.h"
#include "workspace/glossarytext.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace verbo {

class GlossaryDocument;
class RandomSource;
class NamedValues;
class VoiceCatalog;
class VoiceService;
class VoiceSlots;
class WebPageDriver;

struct WorkspaceEnvironment {
    // Paths (MyGlossary, TransferDir, MyPublicInfo, ...) and the values passed between
    // windows (ExportFunc, ExportFuncAutoSelect, inputExprSetFocus). Required.
    NamedValues *values = nullptr;
    // The program's glossary, shared with every other window. When null the workspace
    // keeps one of its own over MyGlossary (a window built alone: tests, benchmarks).
    GlossaryDocument *glossary = nullptr;
    // Configuration values 100..123 by number.
    std::function<QString(int)> configText;
    // Sets configuration value no and saves the configuration (the dictionaries' order).
    std::function<void(int no, const QString &text)> saveConfigText;
    // The level bars of the expressions; empty: no levels.
    LevelLookup levelOf;
    // Speech: each may be null (no speech on this machine); the voice actions are then off.
    VoiceSlots *voiceSlots = nullptr;
    VoiceService *voiceService = nullptr;
    VoiceCatalog *voiceCatalog = nullptr;
    // Pronounces an expression (default: through voiceSlots).
    std::function<void(const QString &text)> speak;
    // The memorize drill's clock in monotonic milliseconds and its random choices
    // (defaults: the system's monotonic clock, a generator seeded from the clock).
    std::function<qint64()> tick;
    std::shared_ptr<RandomSource> random;
    // Opens the manual at an anchor ("glossary", "notes", ...).
    std::function<void(const QString &anchor)> showHelp;
    // Opens an address in the desktop's web browser.
    std::function<bool(const QUrl &url)> openUrl;
    // The window's default status line ("Verbosaurian" with the version and the notice).
    std::function<QString()> defaultStatusText;
    // Deferred tray commands (delay in main timer ticks, code).
    std::function<void(int delay, int code)> trayCommand;
    // A hidden web page for the translation (default: the program's browser page).
    std::function<std::unique_ptr<WebPageDriver>()> makeWebPage;
    // An unexpected failure inside a user action: the window's name and what went wrong.
    std::function<void(const QString &window, const QString &what)> bugReport;
    // Where shared expressions point to.
    QString twitterSite = QString::fromLatin1(kTwitterSite);
    QString productLink = QString::fromLatin1(kProductShortLink);
};

} // namespace verbo
