// Which espeak-ng voices speak which of the program's languages. The program expects two
// voices for EN, ES, FR, DE; every other language that espeak-ng speaks gets one.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace verbo::server {

// The language names of an `espeak-ng --voices` listing (its second column).
QSet<QString> parseEspeakLanguages(const QByteArray &listing);

class Speakers {
public:
    // codes: the program's language codes; offered: what espeak-ng speaks.
    Speakers(const QStringList &codes, const QSet<QString> &offered);
    // From the program's built-in list and the installed espeak-ng (empty when it is missing).
    static Speakers installed(const QString &espeakProgram = QStringLiteral("espeak-ng"));

    bool knowsCode(const QString &code) const { return m_known.contains(code); }
    // espeak-ng voice arguments (`-v` values) of a language code; empty when none speaks it.
    QStringList voices(const QString &code) const { return m_voices.value(code); }
    int languageCount() const { return int(m_voices.size()); }

private:
    QSet<QString> m_known;
    QHash<QString, QStringList> m_voices;
};

} // namespace verbo::server
