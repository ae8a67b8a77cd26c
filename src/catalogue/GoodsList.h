#pragma once
// The goods list of the catalogue: the condition of the search strip, the
// statement of the list (a group with the groups loaded beneath it, a
// search over all groups, or the goods with stock limits), always limited to
// the groups the user may see, and its pages in the list layout's order.
// Every typed value is bound.

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "goods/LineGrid.h"

namespace catalogue {

inline constexpr int kGoodsListGrid = 4;
inline const char* const kGoodsTable = "Pub_CJB";
inline const char* const kGroupTable = "Pub_CJGroup";
inline const char* const kListView = "v_Pub_CJB";

struct SqlPiece {
  QString text;
  QVariantList params;
  // The list view under a condition: its ids can be read first (PageStatement).
  bool conditioned = false;
  bool isEmpty() const { return text.trimmed().isEmpty(); }
};

// Up to this many goods, a conditioned list's page is read through their ids.
inline constexpr qint64 kFewListedGoods = 1000;

// What the search strip holds.
struct SearchInput {
  QString key;            // column key of the chosen search field
  bool dateRange = false; // the field is a date: start and end days
  QDate start, end;
  bool fromList = false;  // the value comes from the drop-down list
  QString text;           // typed text or the list entry's text
  QVariant itemData;      // item data of the list entry (member card type)
};

// The search strip's condition: a date field from the start of the first
// day to the end of the last, both included; "所有" or an empty value none;
// the member card type by its item data; any other value "contains".
// A key that is no column name gives no condition.
SqlPiece SearchCondition(const SearchInput& in);

// The groups of the user's data scope; empty = every group.
QList<qint64> UserGroupScope();

struct ListFilter {
  SqlPiece condition;          // search or advanced condition; empty = the group
  QList<qint64> groupIds;      // the selected group and those loaded beneath it; empty = all
  QList<qint64> scope;         // groups the user may see; empty = all (group 0 always)
  bool warehouseOnly = false;  // only goods with a stock limit
  QStringList userWarehouses;  // warehouses the user may use; empty = all
  int selectedChildCount = 0;  // children of the selected node (warehouse option)
};

// The statement of the list without its order; nullopt when nothing is to be
// loaded (the warehouse option on a root with more than 20 children).
std::optional<SqlPiece> ListStatement(const ListFilter& f);
// " Order By " the list layout's sort columns, ties by ID.
QString ListOrder();

// The statement a page of `list` is read with, `count` its number of rows
// (-1 unknown). A condition that few goods meet (a typed text) is applied
// first and only those goods are ordered: in the list's order the database
// would walk the order's index over every goods, testing each.
SqlPiece PageStatement(const SqlPiece& list, qint64 count);
// One page (from 1) of the list of `count` rows (-1 unknown); nullptr when
// the statement fails.
core::RecordsetPtr OpenListPage(core::DbTool& db, const SqlPiece& list, int pageNo, int pageSize, qint64 count = -1);
qint64 CountList(core::DbTool& db, const SqlPiece& list);
// The grid's data rows become one page of the list, one goods line per row
// (its row data); the number of rows loaded, -1 when the statement failed
// (the grid is then empty).
int LoadListPage(goods::LineGrid& grid, core::DbTool& db, const SqlPiece& list, int pageNo, int pageSize,
                 qint64 count = -1);

// The list view is made when the database lacks it (a goods exchange file).
bool EnsureListView(core::DbTool& db);

// The comma list of whole numbers (ids of a tree or a scope) as numbers.
QList<qint64> IdList(const QString& commaList);

}  // namespace catalogue
