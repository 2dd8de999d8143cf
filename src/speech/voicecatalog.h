// The voice catalog: per text of the target language, whether its voices were requested
// from the voice server and which downloaded voice files belong to it. Saved to its data
// file on every change, in the background: a change takes a snapshot of the entries and a
// worker thread writes the file. Also the voice state of glossary records.
#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace verbo {

class BackgroundSaver;

// Languages that have online voices, and the number of voices of each.
const QStringList &onlineVoiceLanguages(); // EN, ES, FR, DE
int onlineVoiceCount(const QString &language); // 0 for other languages
bool isOnlineVoiceLanguage(const QString &language);

// Voice state bits (the low five bits of a glossary record's status).
enum : qint32 {
    VoiceNone = 1,
    VoiceNotSent = 2,
    VoiceWaiting = 4,
    VoiceBadDate = 8,
    VoiceReady = 16,
    VoiceStateMask = 0x1F,
};

// Voice modes of the configuration.
enum : int { VoiceModeNone = 0, VoiceModeFiles = 1, VoiceModeInstalled = 2 };

// A voice file name as the server gives it: exactly 32 characters of [0-9A-Za-z].
bool isVoiceFileName(const QByteArray &name);

class VoiceCatalog : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString catalogPath; // the data file
        QString voiceDir; // the folder of the voice files
        // The current target language (trimmed configuration value 102).
        std::function<QString()> language;
    };

    // Loads the catalog, keeping the entries of the current target language only (after
    // any write of the file still in progress).
    explicit VoiceCatalog(Options options);
    // Waits for the last change to reach the file.
    ~VoiceCatalog();
    VoiceCatalog(const VoiceCatalog &) = delete;
    VoiceCatalog &operator=(const VoiceCatalog &) = delete;

    // Writes the catalog now and waits for it: false (reason in *error and lastSaveError)
    // when the file could not be written; it then keeps its previous content.
    bool save(QString *error = nullptr);
    // Waits until the changes made so far are on disk; false when a write failed (see
    // lastSaveError).
    bool flush(QString *error = nullptr);
    void clear();

    bool add(const QString &text);
    // A copy of the first entry of text in the current language, checked against the voice
    // folder; no entry: empty texts and date -1.
    VoiceCatalogEntry lookup(const QString &text);
    // The voice state bit of text (VoiceNone .. VoiceReady), checked like Lookup.
    int voiceState(const QString &text);
    int countWaiting() const;
    int countNotSent() const;
    QString oldestWaiting() const;
    QString firstNotSent() const;
    bool markSent(const QString &text);
    bool setFiles(const QString &text, const QByteArray &files);

    const std::vector<VoiceCatalogEntry> &entries() const { return *m_entries; }
    QString voiceDir() const { return m_options.voiceDir; }
    // Why the last write of the file failed; empty once a later one succeeds. A background
    // write reports here (and through saveFailed) when the interface thread next runs its
    // events or flushes.
    QString lastSaveError() const { return m_saveError; }

    // While a FolderSnapshot lives, Lookup checks files against one listing of the voice
    // folder taken at its start instead of asking the file system for every file.
    class FolderSnapshot {
    public:
        explicit FolderSnapshot(VoiceCatalog &catalog);
        ~FolderSnapshot();
        FolderSnapshot(const FolderSnapshot &) = delete;
        FolderSnapshot &operator=(const FolderSnapshot &) = delete;

    private:
        VoiceCatalog &m_catalog;
        bool m_owner = false;
    };

Q_SIGNALS:
    // A background write failed; the file keeps its previous content.
    void saveFailed(const QString &error);

private:
    int find(const QString &text) const;
    // Checks entry i against the voice folder (resetting it when its files are wrong).
    const VoiceCatalogEntry &validate(int i);
    const QByteArray &language() const;
    bool fileExists(const QByteArray &name) const;
    void index(int i);
    // Hands a snapshot of the entries to the worker.
    void queueSave();
    // The entries, to be changed: copied first while a snapshot of them waits to be written.
    std::vector<VoiceCatalogEntry> &edit();
    std::vector<VoiceCatalogEntry> &editBeforeSave(); // edit() for a change that is saved at once

    Options m_options;
    std::unique_ptr<BackgroundSaver> m_saver;
    FileHeader m_header;
    // Shared with the snapshot being written until the next change after it.
    std::shared_ptr<std::vector<VoiceCatalogEntry>> m_entries = std::make_shared<std::vector<VoiceCatalogEntry>>();
    QHash<QString, std::vector<int>> m_byText;
    QSet<QByteArray> *m_snapshot = nullptr;
    bool m_saveAfterSnapshot = false; // an entry was reset while a snapshot lived
    QString m_saveError;
    mutable QString m_languageText; // the last target language seen...
    mutable QByteArray m_languageCode; // ...and its 8-bit form
};

// Sets the low five bits of status from the voice states of expression and of each line of
// sentences; bits 5..9 are kept.
void getVoiceState(qint32 &status, const QString &expression, const QString &sentences, int voiceMode,
                   VoiceCatalog &catalog);

// The non-blank lines of sentences, then the expression when not blank, each trimmed: the
// texts whose voices belong to a glossary record.
QStringList voiceTexts(const QString &expression, const QString &sentences);

} // namespace verbo
