// The online dictionaries: the definitions document (which sites serve which language
// pairs and how their search forms are filled), the list offered for a lookup direction,
// the learner's favourite order and the text collected from a dictionary's page.
#pragma once

#include "core/namedvalues.h"
#include "core/records.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace verbo {

// Where the built-in definitions are carried (a zlib stream of the UTF-8 XML).
inline constexpr char kBuiltInDictionaries[] = ":/dictionaries/dictionaries.xml.z";
// The longest definitions document read (a user's file or the inflated built-in one).
constexpr qint64 kMaxDefinitionsSize = 16ll * 1024 * 1024;

enum class ActionKind { Fill = 0, Click = 1, Submit = 2 };

struct DictionaryAction {
    QString tagName;
    QString attribute;
    QString attributeValue;
    ActionKind kind = ActionKind::Fill;
    QString value; // fixed value to fill; empty: the search text
    QString byLangList; // "", "fromLang" or "toLang"
};

struct Dictionary {
    qint32 id = 0;
    QString name;
    QString url;
    bool matrix = false;
    QStringList languages; // the pair (source, destination) or the matrix's codes
    QList<QPair<QString, QString>> langValues; // ISO code as written, the site's value
    std::vector<DictionaryAction> actions;
};

// One step of the automatic search as the page receives it.
struct PageAction {
    QString tagName;
    QString attribute;
    QString value;
    ActionKind kind = ActionKind::Fill;
    QString attributeValue;
    bool operator==(const PageAction &o) const
    {
        return tagName == o.tagName && attribute == o.attribute && value == o.value && kind == o.kind &&
               attributeValue == o.attributeValue;
    }
};

class DictionaryDefinitions {
public:
    // Reads a definitions document. A text that is not XML, a root of another name, a
    // dictionary without a decimal id or with one used before, without exactly one of
    // langpair and langmatrix, without an address, an action of an unknown event or a
    // bylanglist that names no language of the dictionary is refused: false with a message
    // that names the line.
    bool parse(const QByteArray &xml, QString *error);
    bool loadFile(const QString &path, QString *error);
    // The built-in definitions.
    bool loadBuiltIn(QString *error);
    // The definitions the workspace uses: the developer's file when test_dictionary_xml
    // names one, else the built-in list. A developer's file that cannot be used leaves its
    // message in *warning and the built-in list is used.
    void loadForWorkspace(const NamedValues *values, QString *warning);

    const std::vector<Dictionary> &dictionaries() const { return m_dictionaries; }
    // The dictionary at a document position; null when there is none.
    const Dictionary *at(int nodeIndex) const;

private:
    std::vector<Dictionary> m_dictionaries;
};

// The dictionaries offered for looking up words of from in to, one row per dictionary and
// pair, in list order (favourite order first). flagOf gives a language's flag index.
std::vector<DictionaryRow> buildDictionaryList(const DictionaryDefinitions &defs, const QString &from,
                                               const QString &to, const QString &favourites, bool testAll,
                                               const std::function<qint32(const QString &code)> &flagOf);
// Sorts rows by sortKey, keeping the order of rows with equal keys.
void sortDictionaryRows(std::vector<DictionaryRow> &rows);
// Moves the row at position one place up (-1) or down (+1) by exchanging sort keys; the
// new position of the moved row, or -1 when it cannot move.
int moveDictionaryRow(std::vector<DictionaryRow> &rows, int position, int step);
// The favourite order written from the rows in list order: "[id]" for each.
QString favouriteOrderText(const std::vector<DictionaryRow> &rows);

// The page actions of a dictionary for a row's pair and the search text.
std::vector<PageAction> pageActions(const Dictionary &dictionary, const QString &langPair, const QString &searchText);
// The script that performs one page action: args are tag name, attribute, value, kind and
// attribute value; it answers how many elements received the action.
QString applyActionScript();
QJsonArray applyActionArgs(const PageAction &action);
// The script that answers the text selected in the page (at most args[0] characters).
QString selectionScript();

// Text selected in a page turned into items separated by "; ": control characters
// (line breaks, tabs) separate items, spaces are tidied.
QString normaliseSelection(const QString &text);
// The first item of a normalised selection, trimmed.
QString firstSelectionItem(const QString &normalised);
// Translations collected so far (empty: none) with a new normalised selection added.
QString appendTranslations(const QString &collected, const QString &normalised);

} // namespace verbo
