#pragma once
// The statement a document list loads: its source (view, table, or the main
// table joined to its group table), the condition (a caller's, else the
// selected group's ids, else everything), the caller's fixed condition, the
// user's data scope, and the order (the layout's sort columns, or newest
// first). Names come only from the configuration and are checked; every
// value is bound.

#include <QList>
#include <QString>
#include <QVariantList>

#include "fields/SearchCondition.h"

namespace doclist {

struct ListConfig;

struct LoadStatement {
  bool ok = false;
  QString error;        // why no statement could be built
  QString select;       // "Select … From …"
  QString where;        // after " Where "
  QVariantList params;  // values of the "?" of select and where, in order
  QString alias;        // "M" with a group join, else empty
  QString order;        // " Order By …" as the statement carries it
  QString pageOrder;    // the same columns without alias, for the pager ("" = by ID)
  bool newestFirst = false;
  int top = 0;

  // The whole statement: select, " Where ", condition, order.
  QString Sql() const { return select + QStringLiteral(" Where ") + where + order; }
  // The statement the pager reads page by page: without the order, unless a
  // row limit needs it inside.
  QString PagerSql() const;
};

// `cond`: pieces beginning with " and " (empty: the selected group `nodeIds`,
// else all records). `top` > 0: newest first, and at most that many rows
// unless the list reads through a group join. `scope` is the data-scope
// filter of the user (pieces beginning with " and ").
LoadStatement BuildLoadStatement(const ListConfig& c, const fields::SqlCondition& cond, const QList<qint64>& nodeIds,
                                 int top, const fields::SqlCondition& scope);

// The user's data scope of the list: the own-bills filter of grid type
// 6082, none for an approval list, the group scope of the views of grouped
// partner, member, staff and asset lists.
fields::SqlCondition DataScopeOf(const ListConfig& c);

// " and <column> In (1,2,3)" over whole numbers; empty without ids or with a
// column that is no valid name.
QString IdInPiece(const QString& column, const QList<qint64>& ids);
// A caller's extra condition (configuration text, with or without a
// leading "and" of its own left out) as a piece that follows a condition:
// " and (" + text + ")"; empty for an empty text.
QString ExtraCondition(const QString& text);
// A comma list of whole numbers ("3, 7,9"); entries that are no whole number
// are dropped.
QList<qint64> ParseIdList(const QString& text);

}  // namespace doclist
