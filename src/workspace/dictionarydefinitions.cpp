/*
 * Reads the online dictionary definitions from XML into Dictionary values, turns them into the
 * rows offered for a lookup direction, and prepares what a dictionary's page receives and gives
 * back. Only parse fills m_dictionaries; loadFile, loadBuiltIn and loadForWorkspace reach it
 * through parse, and at and buildDictionaryList read it by document position. The favourite order
 * is a text of "[id]" items: buildDictionaryList ranks rows by where each id stands in it,
 * moveDictionaryRow reorders rows by exchanging their keys, and favouriteOrderText writes the text
 * back from the list. pageActions and applyActionArgs feed applyActionScript one action at a time,
 * and normaliseSelection, firstSelectionItem and appendTranslations tidy the text that
 * selectionScript returns.
 */
#include "workspace/dictionarydefinitions.h"

#include "core/compression.h"
#include "core/localisation.h"
#include "core/namedvalues.h"
#include "workspace/glossarytext.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>

namespace verbo {

namespace {

QString utf8(const char *s) { return QString::fromUtf8(s); }

// The 1-based line of a byte offset of text.
int lineAt(const QByteArray &text, qptrdiff offset)
{
    // An offset past the end (or a negative one) is pulled into range so the count never reads
    // outside the buffer.
    offset = std::clamp<qptrdiff>(offset, 0, text.size());
    // Counts the line feeds before the offset: an offset just after the first '\n' gives 2.
    return int(std::count(text.constBegin(), text.constBegin() + offset, '\n')) + 1;
}

QString lineMessage(int line, const QString &what)
{
    return localText(QStringLiteral("[Online Dictionaries Messages]msgDefinitionsLine")).arg(line).arg(what);
}

bool isLanguageCode(const QString &code)
{
    // Two or three capital ASCII letters, nothing else: "EN" and "DEU" pass, "en" or "E N" do not.
    static const QRegularExpression re(QStringLiteral("^[A-Z]{2,3}$"));
    return re.match(code).hasMatch();
}

// Replaces every occurrence of from by to, again and again until none is left (or the
// rounds run out), as the tidy-up of collected text needs.
QString replaceRepeated(QString text, const QString &from, const QString &to)
{
    // At most 64 rounds, so a replacement that keeps producing from cannot loop forever; each
    // round replaces all present occurrences, so a run of n doubled pairs shrinks quickly.
    for (int round = 0; round < 64 && text.contains(from); ++round)
        text.replace(from, to);
    return text;
}

} // namespace

bool DictionaryDefinitions::parse(const QByteArray &xml, QString *error)
{
    // Clearing first means a refused document never leaves dictionaries from an earlier load
    // behind.
    m_dictionaries.clear();
    // places are byte offsets; their line is counted only for the message
    auto fail = [&](qptrdiff offset, const QString &what) {
        // Every refusal goes through here, so after a false return the list is always empty.
        m_dictionaries.clear();
        if (error)
            *error = lineMessage(lineAt(xml, offset), what);
        return false;
    };
    // The size is checked before parsing; loadFile reads one byte past the limit so an oversized
    // file lands here.
    if (xml.size() > kMaxDefinitionsSize)
        return fail(0, QStringLiteral("the file is too large"));
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default, pugi::encoding_utf8);
    // pugixml gives the byte offset of the fault, turned into a line by lineAt.
    if (!parsed)
        return fail(parsed.offset, utf8(parsed.description()));
    const pugi::xml_node root = doc.document_element();
    if (QLatin1String(root.name()) != QLatin1String("verbosaurian_dictionary"))
        return fail(root.offset_debug(), QStringLiteral("the root element is not verbosaurian_dictionary"));

    // Ids already taken in this document, used to refuse a repeated id.
    QSet<qint32> ids;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        // Text, comments and other non-element nodes between dictionaries are passed over.
        if (node.type() != pugi::node_element)
            continue;
        const qptrdiff line = node.offset_debug();
        Dictionary d;
        bool ok = false;
        const QString idText = utf8(node.attribute("id").value()).trimmed();
        d.id = idText.toInt(&ok);
        // toInt accepts a leading plus sign, so "+5" is refused explicitly; surrounding spaces
        // were trimmed, so " 5 " is taken as 5.
        if (!ok || idText.startsWith(QLatin1Char('+')))
            return fail(line, QStringLiteral("the dictionary has no decimal id"));
        if (ids.contains(d.id))
            return fail(line, QStringLiteral("the id %1 is used twice").arg(d.id));
        ids.insert(d.id);
        d.name = utf8(node.attribute("name").value()).trimmed();
        const pugi::xml_attribute pair = node.attribute("langpair"), matrix = node.attribute("langmatrix");
        // Both present or both absent fail alike: exactly one of the two attributes must be given.
        if (bool(pair) == bool(matrix))
            return fail(line,
                        QStringLiteral("the dictionary %1 needs exactly one of langpair and langmatrix").arg(d.id));
        d.matrix = bool(matrix);
        // Both attributes use the same "|"-joined form, e.g. "EN|DE" for a pair or "EN|DE|FR" for
        // a matrix.
        d.languages = utf8((d.matrix ? matrix : pair).value()).split(QLatin1Char('|'));
        for (QString &code : d.languages)
            code = code.trimmed();
        const bool codesOk = std::all_of(d.languages.cbegin(), d.languages.cend(), isLanguageCode);
        // A pair needs exactly two codes; a matrix needs at least two, since buildDictionaryList
        // forms every ordered pair of distinct codes from it.
        if (!codesOk || (d.matrix ? d.languages.size() < 2 : d.languages.size() != 2))
            return fail(line, QStringLiteral("the languages of the dictionary %1 are not codes joined by |").arg(d.id));
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            // Child element names are compared in lower case; elements of any other name are
            // ignored.
            const QString name = utf8(child.name()).toLower();
            const qptrdiff childLine = child.offset_debug();
            if (name == QLatin1String("url")) {
                // A later url element replaces an earlier one.
                d.url = utf8(child.child_value()).trimmed();
            } else if (name == QLatin1String("lang")) {
                // Each lang maps an ISO code (kept as written) to the value the site expects;
                // pageActions looks them up case-insensitively.
                d.langValues.append({utf8(child.attribute("ISO").value()), utf8(child.child_value())});
            } else if (name == QLatin1String("action")) {
                DictionaryAction a;
                a.tagName = utf8(child.attribute("tagname").value());
                a.attribute = utf8(child.attribute("attribute").value());
                a.attributeValue = utf8(child.attribute("attributevalue").value());
                const QString event = utf8(child.attribute("event").value()).toLower();
                // The event name is lower-cased, so "Click" and "CLICK" are accepted too.
                if (event == QLatin1String("click"))
                    a.kind = ActionKind::Click;
                else if (event == QLatin1String("submit"))
                    a.kind = ActionKind::Submit;
                else if (event == QLatin1String("fill"))
                    a.kind = ActionKind::Fill;
                else
                    return fail(childLine, QStringLiteral("unknown event \"%1\"").arg(event));
                if (a.tagName.isEmpty() || a.attribute.isEmpty())
                    return fail(childLine, QStringLiteral("the action names no tag or attribute"));
                a.value = utf8(child.child_value());
                // Unlike the event, bylanglist is compared case-sensitively.
                a.byLangList = utf8(child.attribute("bylanglist").value());
                if (!a.byLangList.isEmpty() && a.byLangList != QLatin1String("fromLang") &&
                    a.byLangList != QLatin1String("toLang"))
                    return fail(childLine, QStringLiteral("unknown bylanglist \"%1\"").arg(a.byLangList));
                d.actions.push_back(a);
            }
        }
        if (d.url.isEmpty())
            return fail(line, QStringLiteral("the dictionary %1 has no url").arg(d.id));
        // Lang entries are only demanded when some action fills a field by language.
        const bool usesLangList = std::any_of(d.actions.cbegin(), d.actions.cend(),
                                              [](const DictionaryAction &a) { return !a.byLangList.isEmpty(); });
        if (usesLangList) {
            for (const QString &code : std::as_const(d.languages)) {
                // Every language of the pair or matrix must have a lang entry, matched without
                // regard to case, so pageActions always finds a value.
                const bool known = std::any_of(d.langValues.cbegin(), d.langValues.cend(), [&](const auto &l) {
                    return l.first.compare(code, Qt::CaseInsensitive) == 0;
                });
                if (!known)
                    return fail(line, QStringLiteral("the dictionary %1 has no lang for %2").arg(d.id).arg(code));
            }
        }
        m_dictionaries.push_back(std::move(d));
    }
    return true;
}

bool DictionaryDefinitions::loadFile(const QString &path, QString *error)
{
    m_dictionaries.clear();
    QFile file(path);
    // A file whose size is already known to be too large is refused without reading it.
    if (QFileInfo(path).size() > kMaxDefinitionsSize || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = localText(QStringLiteral("[Online Dictionaries Messages]msgDefinitionsUnreadable")).arg(path);
        return false;
    }
    // One byte beyond the limit is read so that a file that grew after the size check still fails
    // parse's size test rather than being cut short silently.
    return parse(file.read(kMaxDefinitionsSize + 1), error);
}

bool DictionaryDefinitions::loadBuiltIn(QString *error)
{
    QFile file(QString::fromLatin1(kBuiltInDictionaries));
    QByteArray plain;
    // The resource is a compressed stream; the inflated text is limited to the same size as a
    // user's file.
    if (!file.open(QIODevice::ReadOnly) || !inflateData(file.readAll(), &plain, kMaxDefinitionsSize)) {
        m_dictionaries.clear();
        if (error)
            *error = localText(QStringLiteral("[Online Dictionaries Messages]msgDefinitionsUnreadable"))
                         .arg(QString::fromLatin1(kBuiltInDictionaries));
        return false;
    }
    return parse(plain, error);
}

void DictionaryDefinitions::loadForWorkspace(const NamedValues *values, QString *warning)
{
    // Without named values, or with an empty or blank entry, the built-in list is used directly.
    const QString path = values ? values->getValue(QString::fromLatin1(kTestDictionaryXml)).trimmed() : QString();
    if (!path.isEmpty()) {
        QString error;
        // A usable developer file ends the load; the built-in list is not read then.
        if (loadFile(path, &error))
            return;
        if (warning)
            *warning = error;
    }
    QString error;
    // A message from the developer's file is kept in preference to one from the built-in list.
    if (!loadBuiltIn(&error) && warning && warning->isEmpty())
        *warning = error;
}

const Dictionary *DictionaryDefinitions::at(int nodeIndex) const
{
    // Negative or too large positions give null rather than reading out of range.
    return nodeIndex >= 0 && size_t(nodeIndex) < m_dictionaries.size() ? &m_dictionaries[size_t(nodeIndex)] : nullptr;
}

std::vector<DictionaryRow> buildDictionaryList(const DictionaryDefinitions &defs, const QString &from,
                                               const QString &to, const QString &favourites, bool testAll,
                                               const std::function<qint32(const QString &code)> &flagOf)
{
    std::vector<DictionaryRow> rows;
    // A favourite's key is its character offset in the favourites text plus one; an id not listed
    // gives -1 + 1 = 0. For "[12][7]", id 12 gets 1 and id 7 gets 5. The brackets keep id 1 from
    // matching inside "[12]".
    auto favouritePosition = [&](qint32 id) {
        return qint32(favourites.indexOf(QLatin1Char('[') + QString::number(id) + QLatin1Char(']'))) + 1;
    };
    // Without a flag function every flag index is -1.
    auto flag = [&](const QString &code) { return flagOf ? flagOf(code) : -1; };
    const std::vector<Dictionary> &all = defs.dictionaries();
    for (size_t n = 0; n < all.size(); ++n) {
        const Dictionary &d = all[n];
        auto add = [&](const QString &a, const QString &b, qint32 fallback) {
            DictionaryRow row;
            row.flagFrom = flag(a);
            row.flagTo = flag(b);
            row.id = d.id;
            row.name = d.name;
            row.url = d.url;
            row.nodeIndex = qint32(n);
            row.langPair = a + QLatin1Char('|') + b;
            const qint32 position = favouritePosition(d.id);
            // Listed dictionaries keep their favourite key; others get a fallback from 9999 up,
            // which places them after favourites whose text starts before that offset.
            row.sortKey = position > 0 ? position : fallback;
            rows.push_back(row);
        };
        if (!d.matrix) {
            const QString &a = d.languages[0], &b = d.languages[1];
            // A pair dictionary is offered when its source is from and its destination is to or
            // from; testAll offers every dictionary.
            if (testAll || (a == from && (b == to || b == from)))
                add(a, b, qint32(n) + 9999);
        } else if (from != to) {
            const qint32 k = qint32(d.languages.size());
            for (qint32 i = 0; i < k; ++i)
                for (qint32 j = 0; j < k; ++j) {
                    if (i == j)
                        continue;
                    const QString &li = d.languages[i], &lj = d.languages[j];
                    if (testAll || (li == from && lj == to))
                        add(li, lj, qint32(n) + k * i + j + 9999);
                }
        }
    }
    // Sorting here makes the returned list already in favourite order.
    sortDictionaryRows(rows);
    return rows;
}

void sortDictionaryRows(std::vector<DictionaryRow> &rows)
{
    // stable_sort keeps document order among rows with equal keys, such as two rows of one
    // dictionary with the same favourite position.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DictionaryRow &a, const DictionaryRow &b) { return a.sortKey < b.sortKey; });
}

int moveDictionaryRow(std::vector<DictionaryRow> &rows, int position, int step)
{
    const int other = position + step;
    // Only a step of one place within the list is allowed, and a list of fewer than two rows
    // cannot change.
    if (rows.size() < 2 || position < 0 || size_t(position) >= rows.size() || other < 0 ||
        size_t(other) >= rows.size() || (step != 1 && step != -1))
        return -1;
    // equal keys (two rows the learner never ordered) would not change places: give every
    // row its list position first
    const bool distinct = std::adjacent_find(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
                              // The keys count as distinct only when they rise strictly along the
                              // list; any equal or falling neighbour triggers renumbering.
                              return a.sortKey >= b.sortKey;
                          }) == rows.end();
    if (!distinct)
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].sortKey = qint32(i) + 1;
    // The keys are exchanged first and then the rows, so the list stays sorted by key and a later
    // sortDictionaryRows keeps the moved row where it is.
    std::swap(rows[size_t(position)].sortKey, rows[size_t(other)].sortKey);
    std::swap(rows[size_t(position)], rows[size_t(other)]);
    return other;
}

QString favouriteOrderText(const std::vector<DictionaryRow> &rows)
{
    QString text;
    for (const DictionaryRow &r : rows)
        text += QLatin1Char('[') + QString::number(r.id) + QLatin1Char(']');
    return text;
}

std::vector<PageAction> pageActions(const Dictionary &dictionary, const QString &langPair, const QString &searchText)
{
    std::vector<PageAction> out;
    const QStringList pair = langPair.split(QLatin1Char('|'));
    for (const DictionaryAction &a : dictionary.actions) {
        // Fixed values and the attribute match are copied as defined; only the value of Fill
        // actions may change below.
        PageAction p{a.tagName, a.attribute, a.value, a.kind, a.attributeValue};
        if (p.value.isEmpty() && a.kind == ActionKind::Fill)
            p.value = searchText;
        if (a.kind == ActionKind::Fill && !a.byLangList.isEmpty()) {
            // A language-driven fill replaces any fixed value or search text; when no lang entry
            // matches, the field is filled with an empty value.
            p.value.clear();
            QString code;
            if (a.byLangList == QLatin1String("fromLang"))
                code = pair.value(0).toLower();
            else if (a.byLangList == QLatin1String("toLang"))
                code = pair.value(1).toLower();
            for (const auto &l : dictionary.langValues)
                if (!code.isEmpty() && l.first.toLower() == code) {
                    p.value = l.second;
                    break;
                }
        }
        out.push_back(p);
    }
    return out;
}

QString applyActionScript()
{
    // Every element whose tag and attribute match gets the action. The attribute is read
    // as the page's markup has it, and for value (which the page changes as the learner
    // types) also as the element holds it now.
    return QStringLiteral(R"(
var tag = String(args[0]).toLowerCase(), attr = String(args[1]), value = args[2], kind = args[3];
var wanted = String(args[4]).toLowerCase(), done = 0;
var all = document.getElementsByTagName('*');
var list = [];
for (var i = 0; i < all.length; ++i) {
  var e = all[i];
  if (e.tagName.toLowerCase() !== tag) continue;
  var a = e.getAttribute(attr);
  if (a === null && attr.toLowerCase() === 'value' && typeof e.value === 'string') a = e.value;
  if (a === null || String(a).toLowerCase() !== wanted) continue;
  list.push(e);
}
for (var j = 0; j < list.length; ++j) {
  var el = list[j];
  try {
    if (kind === 0) {
      el.value = value;
      el.dispatchEvent(new Event('input', {bubbles: true}));
      el.dispatchEvent(new Event('change', {bubbles: true}));
      ++done;
    } else if (kind === 1) {
      el.click();
      ++done;
    } else {
      var f = el;
      while (f && !(f.tagName && f.tagName.toLowerCase() === 'form')) f = f.parentElement;
      if (f) {
        if (typeof f.requestSubmit === 'function') {
          try { f.requestSubmit(); } catch (x) { HTMLFormElement.prototype.submit.call(f); }
        } else {
          HTMLFormElement.prototype.submit.call(f);
        }
        ++done;
      }
    }
  } catch (err) {}
}
return done;)");
}

QJsonArray applyActionArgs(const PageAction &action)
{
    // The kind travels as its number (Fill 0, Click 1, Submit 2), which is what the script's kind
    // tests compare against; the order matches the script's args[0] to args[4].
    return QJsonArray{action.tagName, action.attribute, action.value, int(action.kind), action.attributeValue};
}

QString selectionScript()
{
    // The script cuts the selection to args[0] characters before it returns, so a huge selection
    // is not carried across whole.
    return QStringLiteral("var s = window.getSelection ? String(window.getSelection()) : '';"
                          "return s.length > args[0] ? s.substring(0, args[0]) : s;");
}

QString normaliseSelection(const QString &text)
{
    // The text is cut to the glossary field limit before any tidying.
    QString s = text.left(kMaxFieldLength);
    for (QChar &c : s)
        if (c.unicode() >= 0x0001 && c.unicode() <= 0x001F)
            c = QLatin1Char(';');
    // Runs of separators collapse to one, and a separator loses the spaces before it.
    s = replaceRepeated(s, QStringLiteral(";;"), QStringLiteral(";")).trimmed();
    s = replaceRepeated(s, QStringLiteral(" ;"), QStringLiteral(";"));
    // A separator is marked "* " so the space after it survives the collapsing of double spaces;
    // "a\n\nb" becomes "a;b", then "a* b", and finally "a; b".
    s.replace(QLatin1Char(';'), QStringLiteral("* "));
    s = replaceRepeated(s, QStringLiteral("  "), QStringLiteral(" ")).trimmed();
    s.replace(QLatin1Char('*'), QLatin1Char(';'));
    // a selection that begins or ends with a line break leaves no empty item behind
    while (s.startsWith(QLatin1Char(';')))
        s = s.mid(1).trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return s;
}

// section gives the text before the first ';', or the whole text when there is none.
QString firstSelectionItem(const QString &normalised) { return normalised.section(QLatin1Char(';'), 0, 0).trimmed(); }

QString appendTranslations(const QString &collected, const QString &normalised)
{
    // An empty selection leaves the collected text as it is.
    if (normalised.isEmpty())
        return collected;
    // Joining "a" and "b; c" gives "a; b; c".
    QString s = collected.isEmpty() ? normalised : QString(collected + QStringLiteral("; ") + normalised);
    s.remove(QLatin1Char('*'));
    s = s.trimmed();
    while (s.startsWith(QLatin1Char(';')))
        s = s.mid(1).trimmed();
    // The collected text never exceeds the glossary field limit; the end is cut when it would.
    return s.left(kMaxFieldLength);
}

} // namespace verbo
