#pragma once
// The conditions a document list narrows itself by: the search bar (a date
// range or a value of one search field), the navigation tree (a value of a
// dictionary list), and the duplicate lists. Field names come from the
// layout keys, the dictionary list's checked code or a fixed set; every
// value typed or picked is bound.

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "fields/SearchCondition.h"

namespace core {
class DbTool;
}

namespace doclist {

// Grid data types of the layout that the search bar tells apart.
enum class SearchType { Date, Number, Text };
// 7 date, 3 long and 5 double numbers, anything else text.
SearchType SearchTypeOf(int gridDataType);

struct SearchBarInput {
  QString field;  // layout key of the chosen search field ("" = none chosen)
  SearchType type = SearchType::Text;
  QDate start, end;      // the date range (date fields)
  QString value;         // the value box's text (other fields)
  std::optional<qint64> itemData;  // the stored number of a picked list entry
};

// The search bar's condition (pieces beginning with " and "), empty when it
// gives none. A date range runs from the start day's 00:00:00 to the end
// day's 23:59:59; "所有" or an empty value gives nothing; the card type
// ("memcardtype") compares its name, picked or typed; a text field
// matches the typed text anywhere ("%" and "_" match themselves); a number
// field compares the picked entry's number, else the typed number, and typed
// text that is no number finds nothing. With `groupIds` (the search keeps
// the selected group) the group part follows.
fields::SqlCondition SearchBarCondition(const SearchBarInput& in, const QString& parentKey,
                                        const QList<qint64>& groupIds);

// The navigation tree: a value node filters `field` (the dictionary list's
// code) by the node's text; staff and asset lists filter the department by
// their own department column. `listNode`: everything. With `groupIds` (the
// navigation keeps the selected group) the group part follows.
fields::SqlCondition NavigationCondition(const QString& mainTable, const QString& field, const QString& value,
                                         bool listNode, const QString& parentKey, const QList<qint64>& groupIds);

// The list column a navigation list of code `field` filters: the code
// itself, or the department column of the staff and asset lists.
QString NavigationColumn(const QString& mainTable, const QString& field);

// Whether a navigation list of code `field` can filter a list whose rows
// carry `columns` (compared without regard to case): a list offers and shows
// only those, so no node of its tree asks for a column it does not have.
bool NavigationFilters(const QString& mainTable, const QString& field, const QStringList& columns);

// The dictionary lists of the navigation tree, by their ids: "Select * From
// Pub_TypeList Where ID In (…) Order By ParentID, OrderNo"; empty without ids.
QString NavigationListSql(const QString& navIndex);

// The records whose `field` ("Code", "Name", "Mobile", "Email", "CorpName")
// occurs more than once in `mainTable`, with `alias` ("M" in a group join)
// in front of the list's column. Empty for any other field.
fields::SqlCondition DuplicateCondition(const QString& field, const QString& mainTable, const QString& alias);

// A field of the search bar: a layout column marked for searching.
struct SearchColumn {
  QString key;
  QString caption;
  int dataType = 0;
};
// The search fields of grid type `gridType` in the layout's order, read from
// the system database `sys` (GridDisp rows with SQLFlag 1); a key that is no
// plain column name is left out.
QList<SearchColumn> SearchColumns(core::DbTool& sys, int gridType);

}  // namespace doclist
