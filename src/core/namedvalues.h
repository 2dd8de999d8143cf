// A dictionary of texts by name, names compared without regard to case. The program keeps
// one for the whole process: folder and data file paths, configuration values and values
// handed from one window to another.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace verbo {

// The developer console's switches: a dictionary definitions file used instead of the
// built-in one, and "true" to offer every dictionary whatever the language pair.
inline constexpr char kTestDictionaryXml[] = "test_dictionary_xml";
inline constexpr char kTestAllDictionary[] = "test_all_dictionary";

class NamedValues {
public:
    // Adds or replaces the value; true when the name was new.
    bool setValue(const QString &name, const QString &value);
    // The stored value, or def when the name is unknown (then stored under the name when
    // storeDefault is true).
    QString getValue(const QString &name, const QString &def = QString(), bool storeDefault = false);
    QString getValue(const QString &name, const QString &def = QString()) const;
    bool contains(const QString &name) const;
    // Removes the name; true when it was there.
    bool remove(const QString &name);
    // The names as first stored, in no particular order.
    QStringList names() const;
    int count() const { return int(m_values.size()); }
    void clear() { m_values.clear(); }

private:
    struct Entry {
        QString name;
        QString value;
    };
    QHash<QString, Entry> m_values; // folded name -> entry
};

} // namespace verbo
