/*
 * Keeps one entry per catalogued text of the target language, indexed by text in m_byText. An
 * entry's date and its comma-separated file names give its voice state. Every change goes through
 * edit or editBeforeSave, which copy the shared entry vector only while a queued write still holds
 * it, and is followed by queueSave. Lookups check an entry's files against the voice folder and
 * reset it to unsent when one is missing. A FolderSnapshot replaces the per-file checks with one
 * folder listing and postpones the resulting save until it ends.
 */
#include "speech/voicecatalog.h"

#include "core/backgroundsaver.h"
#include "core/datafile.h"
#include "core/datetime.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace verbo {

const QStringList &onlineVoiceLanguages()
{
    static const QStringList languages = {QStringLiteral("EN"), QStringLiteral("ES"), QStringLiteral("FR"),
                                          QStringLiteral("DE")};
    return languages;
}

int onlineVoiceCount(const QString &language)
{
    // Indexed in the order of onlineVoiceLanguages: each of the four languages has 2, so a valid
    // entry names two files.
    static const int counts[] = {2, 2, 2, 2};
    const int i = int(onlineVoiceLanguages().indexOf(language));
    return i < 0 ? 0 : counts[i];
}

bool isOnlineVoiceLanguage(const QString &language) { return onlineVoiceLanguages().contains(language); }

bool isVoiceFileName(const QByteArray &name)
{
    // Anything but exactly 32 letters and digits is rejected, so a slash, a dot or a space never
    // gets through.
    if (name.size() != 32)
        return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

VoiceCatalog::VoiceCatalog(Options options)
    : m_options(std::move(options)), m_saver(std::make_unique<BackgroundSaver>())
{
    // A failed background write stores its message for flush and lastSaveError; a later successful
    // write clears it through the saved signal.
    m_saver->setErrorHandler([this](const QString &, const QString &error) {
        m_saveError = error;
        Q_EMIT saveFailed(error);
    });
    QObject::connect(m_saver.get(), &BackgroundSaver::saved, this, [this] { m_saveError.clear(); });
    std::vector<VoiceCatalogEntry> all;
    ensureVoiceCatalogFile(m_options.catalogPath);
    loadVoiceCatalogFile(m_options.catalogPath, m_header, all);
    // Entries of other languages are not kept in memory, and the index built below numbers the
    // kept ones from 0.
    const QByteArray language = m_options.language().toLatin1();
    for (VoiceCatalogEntry &entry : all)
        if (entry.language == language)
            m_entries->push_back(std::move(entry));
    for (int i = 0; i < int(m_entries->size()); ++i)
        index(i);
}

void VoiceCatalog::index(int i) { m_byText[(*m_entries)[std::size_t(i)].text].push_back(i); }

std::vector<VoiceCatalogEntry> &VoiceCatalog::edit()
{
    // Only the worker can share the entries, and it only lets go of them: a count of one
    // cannot grow behind our back.
    if (m_entries.use_count() > 1)
        m_entries = std::make_shared<std::vector<VoiceCatalogEntry>>(*m_entries);
    return *m_entries;
}

std::vector<VoiceCatalogEntry> &VoiceCatalog::editBeforeSave()
{
    // The caller queues a newer snapshot right after the change, so one that still waits is
    // taken back instead of copied around: many changes in a row, such as an import
    // cataloguing thousands of texts, copy the entries at most once per write.
    if (m_entries.use_count() > 1)
        m_saver->withdraw(m_options.catalogPath);
    return edit();
}

VoiceCatalog::~VoiceCatalog()
{
    // The saver's own end writes what waits; its outcome has nobody left to tell.
    m_saver->flush();
}

void VoiceCatalog::queueSave()
{
    // The snapshot shares the entries (the next change copies them if the write is still
    // running): writing the stream, compressing and enciphering are left to the worker.
    m_saver->save(m_options.catalogPath,
                  [header = m_header, entries = std::shared_ptr<const std::vector<VoiceCatalogEntry>>(
                                          m_entries)]() mutable { return voiceCatalogStream(header, *entries); });
}

bool VoiceCatalog::save(QString *error)
{
    queueSave();
    return flush(error);
}

bool VoiceCatalog::flush(QString *error)
{
    m_saver->flush();
    if (error)
        *error = m_saveError;
    return m_saveError.isEmpty();
}

void VoiceCatalog::clear()
{
    // A fresh vector replaces the shared one instead of clearing it, so a snapshot still waiting
    // to be written keeps its entries.
    m_entries = std::make_shared<std::vector<VoiceCatalogEntry>>();
    m_byText.clear();
}

const QByteArray &VoiceCatalog::language() const
{
    const QString current = m_options.language();
    if (current != m_languageText || (m_languageCode.isEmpty() && !current.isEmpty())) {
        m_languageText = current;
        m_languageCode = current.toLatin1();
    }
    return m_languageCode;
}

int VoiceCatalog::find(const QString &text) const
{
    const auto it = m_byText.constFind(text);
    if (it == m_byText.constEnd())
        return -1;
    const QByteArray &language = this->language();
    for (int i : *it)
        if ((*m_entries)[std::size_t(i)].language == language)
            return i;
    return -1;
}

bool VoiceCatalog::add(const QString &text)
{
    const QString language = m_options.language();
    // Refused for a language without online voices and for a text already catalogued in this
    // language; a new entry starts unsent, with date 0 and no files.
    if (!isOnlineVoiceLanguage(language) || find(text) >= 0)
        return false;
    editBeforeSave().push_back(VoiceCatalogEntry{text, language.toLatin1(), QByteArray(), 0});
    index(int(m_entries->size()) - 1);
    queueSave();
    return true;
}

bool VoiceCatalog::fileExists(const QByteArray &name) const
{
    // Names from the catalog file are checked like names from the server: nothing else
    // may become a path.
    if (!isVoiceFileName(name))
        return false;
    // Inside a FolderSnapshot the listing taken at its start answers, so a file written since then
    // is not seen until the snapshot ends.
    if (m_snapshot)
        return m_snapshot->contains(name);
    return QFileInfo::exists(m_options.voiceDir + QLatin1Char('/') + QLatin1String(name));
}

const VoiceCatalogEntry &VoiceCatalog::validate(int i)
{
    const VoiceCatalogEntry &entry = (*m_entries)[std::size_t(i)];
    // No files means there is nothing to check: an unsent or waiting entry passes unchanged.
    if (entry.files.isEmpty())
        return entry;
    // reset goes through edit, so a vector still shared with the worker is copied before the entry
    // is set back to unsent with date 0.
    const auto reset = [this, i]() -> const VoiceCatalogEntry & {
        VoiceCatalogEntry &changed = edit()[std::size_t(i)];
        changed.files.clear();
        changed.date = 0;
        return changed;
    };
    // m_languageText was refreshed by the find call that produced i. Example: with two voices,
    // "A,B" has one comma, and 1 + 1 = 2, so the names are checked.
    if (entry.files.count(',') + 1 != onlineVoiceCount(m_languageText))
        return reset(); // in memory only
    qsizetype start = 0;
    // Walks the names between commas: for two 32-character names (65 bytes) it checks 0..32, then
    // 33..65, and stops when start becomes 66; an empty name, as after a trailing comma, fails
    // isVoiceFileName.
    while (start <= entry.files.size()) {
        qsizetype end = entry.files.indexOf(',', start);
        if (end < 0)
            end = entry.files.size();
        if (!fileExists(QByteArray::fromRawData(entry.files.constData() + start, end - start))) {
            const VoiceCatalogEntry &changed = reset();
            // Within a snapshot (a whole glossary being checked) the catalog is saved once
            // at its end instead of once per reset entry.
            if (m_snapshot)
                m_saveAfterSnapshot = true;
            else
                queueSave();
            return changed;
        }
        start = end + 1;
    }
    return entry;
}

VoiceCatalogEntry VoiceCatalog::lookup(const QString &text)
{
    const int i = find(text);
    if (i < 0) {
        VoiceCatalogEntry none;
        // Date -1 tells callers that no entry exists, which is distinct from 0, an entry never
        // sent.
        none.date = -1.0;
        return none;
    }
    return validate(i);
}

int VoiceCatalog::voiceState(const QString &text)
{
    const int i = find(text);
    if (i < 0)
        return VoiceNone;
    const VoiceCatalogEntry &e = validate(i);
    if (e.text.isEmpty())
        return VoiceNone;
    // Date 0 means never sent. A positive date means sent, and the entry is ready only once its
    // files are set. A negative stored date gives VoiceBadDate.
    if (e.date == 0)
        return VoiceNotSent;
    if (e.date > 0)
        return e.files.isEmpty() ? VoiceWaiting : VoiceReady;
    return VoiceBadDate;
}

int VoiceCatalog::countWaiting() const
{
    const QByteArray language = m_options.language().toLatin1();
    int n = 0;
    for (const VoiceCatalogEntry &e : *m_entries)
        n += e.language == language && e.date > 0 && e.files.isEmpty();
    return n;
}

int VoiceCatalog::countNotSent() const
{
    const QByteArray language = m_options.language().toLatin1();
    int n = 0;
    for (const VoiceCatalogEntry &e : *m_entries)
        n += e.language == language && e.date == 0;
    return n;
}

QString VoiceCatalog::oldestWaiting() const
{
    const QByteArray language = m_options.language().toLatin1();
    const VoiceCatalogEntry *oldest = nullptr;
    for (const VoiceCatalogEntry &e : *m_entries)
        if (e.language == language && e.date > 0 && e.files.isEmpty() && (!oldest || e.date < oldest->date))
            oldest = &e;
    return oldest ? oldest->text : QString();
}

QString VoiceCatalog::firstNotSent() const
{
    const QByteArray language = m_options.language().toLatin1();
    for (const VoiceCatalogEntry &e : *m_entries)
        if (e.language == language && e.date == 0)
            return e.text;
    return {};
}

// Empty files with the current date turn the entry into a waiting one: sent, but no names received
// yet.
bool VoiceCatalog::markSent(const QString &text) { return setFiles(text, QByteArray()); }

bool VoiceCatalog::setFiles(const QString &text, const QByteArray &files)
{
    const int i = find(text);
    if (i < 0)
        return false;
    VoiceCatalogEntry &entry = editBeforeSave()[std::size_t(i)];
    entry.files = files;
    // The date is stamped on every change, so the one-minute retry check in
    // VoiceService::ensureVoice counts from the last request.
    entry.date = nowDateTime();
    queueSave();
    return true;
}

VoiceCatalog::FolderSnapshot::FolderSnapshot(VoiceCatalog &catalog) : m_catalog(catalog)
{
    if (catalog.m_snapshot)
        return; // an outer snapshot serves
    m_owner = true;
    auto *names = new QSet<QByteArray>;
    QDirIterator it(catalog.m_options.voiceDir, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names->insert(it.fileName().toLatin1());
    }
    catalog.m_snapshot = names;
}

VoiceCatalog::FolderSnapshot::~FolderSnapshot()
{
    if (!m_owner)
        return;
    delete m_catalog.m_snapshot;
    m_catalog.m_snapshot = nullptr;
    if (m_catalog.m_saveAfterSnapshot) {
        m_catalog.m_saveAfterSnapshot = false;
        m_catalog.queueSave();
    }
}

QStringList voiceTexts(const QString &expression, const QString &sentences)
{
    QStringList texts;
    qsizetype start = 0;
    const qsizetype n = sentences.size();
    // Runs up to i == n, so the last line, which has no terminator, is also taken. Example:
    // "a\r\nb" yields "a", then an empty piece between \r and \n that is dropped, then "b".
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && sentences.at(i) != QLatin1Char('\r') && sentences.at(i) != QLatin1Char('\n'))
            continue;
        const QString t = sentences.mid(start, i - start).trimmed();
        if (!t.isEmpty())
            texts.append(t);
        start = i + 1;
    }
    const QString e = expression.trimmed();
    if (!e.isEmpty())
        texts.append(e);
    return texts;
}

void getVoiceState(qint32 &status, const QString &expression, const QString &sentences, int voiceMode,
                   VoiceCatalog &catalog)
{
    // 0x3E0 covers bits 5 to 9; the five low voice bits and every bit above 9 are cleared.
    status &= 0x3E0;
    if (voiceMode == VoiceModeNone) {
        status |= VoiceNone;
        return;
    }
    // Installed voices report ready without consulting the catalog.
    if (voiceMode == VoiceModeInstalled) {
        status |= VoiceReady;
        return;
    }
    // Texts are looked up trimmed, as they were catalogued; the views need no copies.
    const auto add = [&status, &catalog](QStringView view) {
        view = view.trimmed();
        if (!view.isEmpty())
            status |= catalog.voiceState(QString::fromRawData(view.data(), view.size()));
    };
    const QChar *line = sentences.constData();
    const QChar *end = line + sentences.size();
    for (const QChar *p = line; p <= end; ++p) {
        if (p < end && *p != QLatin1Char('\r') && *p != QLatin1Char('\n'))
            continue;
        add(QStringView(line, p - line));
        line = p + 1;
    }
    add(expression);
}

} // namespace verbo
