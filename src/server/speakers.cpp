#include "server/speakers.h"

#include "core/languages.h"

#include <QProcess>

namespace verbo::server {

namespace {

struct Pair {
    const char *code;
    const char *first;
    const char *second;
};

// Languages of the voice files: two voices each, a second accent in a female variant.
constexpr Pair kTwoVoices[] = {
    {"EN", "en-us", "en-gb+f3"},
    {"ES", "es", "es-419+f3"},
    {"FR", "fr-fr", "fr-be+f3"},
    {"DE", "de", "de+f3"},
};

// Program codes whose espeak-ng name is not the code in lower case (older ISO codes).
constexpr Pair kRenamed[] = {
    {"IN", "id", nullptr}, {"IW", "he", nullptr}, {"ZH", "cmn", nullptr}, {"NO", "nb", nullptr},
    {"MO", "ro", nullptr}, {"SH", "sr", nullptr}, {"JW", "jv", nullptr},
};

// The language of a voice argument: "en-gb+f3" -> "en-gb".
QString languageOf(const QString &voice) { return voice.section(QLatin1Char('+'), 0, 0); }

} // namespace

QSet<QString> parseEspeakLanguages(const QByteArray &listing)
{
    QSet<QString> out;
    const QList<QByteArray> lines = listing.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line is the heading
        const QList<QByteArray> cols = lines[i].simplified().split(' ');
        if (cols.size() >= 2 && !cols[1].isEmpty())
            out.insert(QString::fromLatin1(cols[1]));
    }
    return out;
}

Speakers::Speakers(const QStringList &codes, const QSet<QString> &offered)
{
    for (const QString &code : codes) {
        m_known.insert(code);
        QStringList voices;
        bool special = false;
        for (const Pair &p : kTwoVoices) {
            if (code == QLatin1String(p.code)) {
                special = true;
                for (const char *v : {p.first, p.second})
                    if (offered.contains(languageOf(QLatin1String(v))))
                        voices.append(QLatin1String(v));
                // The program expects both or none.
                if (voices.size() != 2)
                    voices.clear();
            }
        }
        if (!special) {
            QString name = code.toLower();
            for (const Pair &p : kRenamed)
                if (code == QLatin1String(p.code))
                    name = QLatin1String(p.first);
            if (offered.contains(name))
                voices.append(name);
        }
        if (!voices.isEmpty())
            m_voices.insert(code, voices);
    }
}

Speakers Speakers::installed(const QString &espeakProgram)
{
    QStringList codes;
    for (const LanguageList &l : loadLanguageList())
        codes.append(QString::fromLatin1(l.code));
    QProcess p;
    p.start(espeakProgram, {QStringLiteral("--voices")});
    QByteArray listing;
    if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        listing = p.readAllStandardOutput();
    return Speakers(codes, parseEspeakLanguages(listing));
}

} // namespace verbo::server
