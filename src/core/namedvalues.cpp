/*
 * Stores texts under case-folded keys while keeping each name as first stored, for names().
 * setValue replaces only the value of an existing entry, and getValue can store a default under
 * the given name when asked.
 */
#include "core/namedvalues.h"

namespace verbo {

bool NamedValues::setValue(const QString &name, const QString &value)
{
    const QString key = name.toCaseFolded();
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        // The stored name keeps the case of its first setting: setting "Path" after "PATH" still
        // lists "PATH".
        it->value = value;
        return false;
    }
    m_values.insert(key, Entry{name, value});
    return true;
}

QString NamedValues::getValue(const QString &name, const QString &def, bool storeDefault)
{
    const auto it = m_values.constFind(name.toCaseFolded());
    if (it != m_values.constEnd())
        return it->value;
    // Only this non-const overload can store the default; the const one merely returns it.
    if (storeDefault)
        setValue(name, def);
    return def;
}

QString NamedValues::getValue(const QString &name, const QString &def) const
{
    const auto it = m_values.constFind(name.toCaseFolded());
    return it != m_values.constEnd() ? it->value : def;
}

bool NamedValues::contains(const QString &name) const { return m_values.contains(name.toCaseFolded()); }

bool NamedValues::remove(const QString &name) { return m_values.remove(name.toCaseFolded()) > 0; }

QStringList NamedValues::names() const
{
    QStringList names;
    names.reserve(m_values.size());
    for (const Entry &e : m_values)
        names << e.name;
    return names;
}

} // namespace verbo
