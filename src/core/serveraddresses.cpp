/*
 * Server addresses go from typed text through normaliseServerUrl into a ServerAddresses pair. The
 * pair is saved as Name=address lines and read back with each address checked again. It is then
 * pushed into the named values, where an empty address removes the name.
 */
#include "core/serveraddresses.h"

#include "core/namedvalues.h"
#include "core/updatedocument.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace verbo {

namespace {

constexpr qint64 kMaxFile = 16 * 1024;
constexpr qsizetype kMaxAddress = 200;

} // namespace

bool normaliseServerUrl(const QString &text, QString *url)
{
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    if (t.isEmpty()) {
        *url = QString();
        return true;
    }
    if (t.size() > kMaxAddress)
        return false;
    const QUrl parsed(t, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        parsed.host().isEmpty() || !parsed.path().isEmpty() || parsed.hasQuery() || parsed.hasFragment() ||
        !parsed.userInfo().isEmpty())
        return false;
    *url = parsed.toString(QUrl::FullyEncoded);
    return true;
}

ServerAddresses readServerAddresses(const QString &file)
{
    ServerAddresses addresses;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return addresses;
    // At most 16 KiB is read; anything past that is ignored.
    const QByteArray data = f.read(kMaxFile);
    for (const QByteArray &raw : data.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 skips lines with no '=' and lines whose name would be empty.
        if (line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        QString url;
        // An invalid address skips the line and keeps any earlier value, while an empty one is
        // valid and clears it. Later lines for the same name win.
        if (!normaliseServerUrl(line.mid(eq + 1), &url))
            continue;
        if (name.compare(QLatin1String(kServerUrlName), Qt::CaseInsensitive) == 0)
            addresses.services = url;
        else if (name.compare(QLatin1String(kVoiceServerUrlName), Qt::CaseInsensitive) == 0)
            addresses.voices = url;
    }
    return addresses;
}

bool writeServerAddresses(const QString &file, const ServerAddresses &addresses, QString *error)
{
    QByteArray text = "# The program's servers; an empty address means the built-in one.\n";
    text += QByteArray(kServerUrlName) + '=' + addresses.services.toUtf8() + '\n';
    text += QByteArray(kVoiceServerUrlName) + '=' + addresses.voices.toUtf8() + '\n';
    QSaveFile f(file);
    // A short write counts as failure. Without commit, QSaveFile discards its temporary copy and
    // the old file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(file, f.errorString());
        return false;
    }
    return true;
}

void applyServerAddresses(NamedValues &values, const ServerAddresses &addresses)
{
    auto apply = [&values](const QString &name, const QString &url) {
        if (url.isEmpty())
            values.remove(name);
        else
            values.setValue(name, url);
    };
    apply(QLatin1String(kServerUrlName), addresses.services);
    apply(QLatin1String(kVoiceServerUrlName), addresses.voices);
}

} // namespace verbo
