#pragma once
// The navigation tree of a list window: the dictionary lists chosen for the
// list (Pub_TypeList ids, in ParentID, OrderNo order), each with its values.
// A value node filters the list by the list's code (see ListSearch.h).

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace doclist {

struct ListConfig;

struct NavValue {
  qint64 id = 0;
  QString name;
};

struct NavList {
  qint64 id = 0;
  QString code;  // the field the list's values filter
  QString name;
  QList<NavValue> values;
};

// The lists of `navIndex` (a comma list of ids; entries that are no whole
// number are dropped) with their values: Pub_TypeDetail rows of the list by
// OrderNo, or the rows of the list's own table (a name from the
// configuration, checked). `ok` is false (logged) when the lists could not
// be read.
QList<NavList> LoadNavigationLists(core::DbTool& db, const QString& navIndex, bool* ok = nullptr);

// The columns the rows of a list carry: its load statement read for no row.
// Empty (logged) when the statement cannot be read.
QStringList ListColumns(core::DbTool& db, const ListConfig& config);

// The navigation lists (Pub_TypeList ids) whose code names a column of the
// list: what 导航显示设置 offers, and all the tree shows.
QSet<qint64> NavigableLists(core::DbTool& db, const ListConfig& config);

// `lists` without those that cannot filter the list's `columns` (a choice
// stored before, or made for another list of the same record type).
QList<NavList> FilteringLists(const QList<NavList>& lists, const QString& mainTable, const QStringList& columns);

// Stores the lists chosen for a list's navigation (whole numbers of
// `navIndex` only): in its record type's row (DBTblList by grid type) when
// the system database's configuration version is above 1, else in its
// module row (SoftParm); a bill list's OrderList row too. One transaction;
// false (logged) when a write failed.
bool SaveNavIndex(core::DbTool& sys, int sysVer, int softID, int gridType, bool billList, int orderType,
                  const QString& navIndex);

}  // namespace doclist
