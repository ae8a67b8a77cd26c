#pragma once
// A group table and member tables on either engine, for the tree tests.

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "support/TestDatabases.h"

namespace treetest {

// Grp: a group table with every column; NoCode: one without Code; Goods: the
// members of Grp; Pub_CJB: goods items.
inline bool OpenTreeDb(core::DbTool& db, int engine, const QString& folder) {
  static int n = 0;
  if (!testsupport::OpenFreshDatabase(db, engine, folder + QStringLiteral("/tree%1.sys").arg(++n))) return false;
  return db.ExecuteScript(QStringLiteral(
      "CREATE TABLE Grp (ID INTEGER PRIMARY KEY, ParentID INTEGER DEFAULT 0, Code VARCHAR(50), Name VARCHAR(100),\n"
      "  OrderNo INTEGER DEFAULT 0, IsHide INTEGER DEFAULT 0, RelKey VARCHAR(255));\n"
      "CREATE TABLE NoCode (ID INTEGER PRIMARY KEY, ParentID INTEGER DEFAULT 0, Name VARCHAR(100), OrderNo INTEGER DEFAULT 0);\n"
      "CREATE TABLE Goods (ID INTEGER PRIMARY KEY, GroupID INTEGER, GroupName VARCHAR(100), Name VARCHAR(100));\n"
      "CREATE TABLE Pub_CJB (ID INTEGER PRIMARY KEY, GroupID INTEGER, Code VARCHAR(50), Name VARCHAR(100),\n"
      "  OrderNo INTEGER DEFAULT 0, Unit VARCHAR(20));\n"));
}

// Rows "id,parent,code,name,orderNo" of a group table.
inline bool AddGroups(core::DbTool& db, const QString& table, const QStringList& rows) {
  for (const QString& row : rows) {
    const QStringList f = row.split(QLatin1Char(','));
    const bool hasCode = table != QLatin1String("NoCode");
    const QString sql = hasCode ? QStringLiteral("Insert Into %1 (ID, ParentID, Code, Name, OrderNo) Values (?, ?, ?, ?, ?)")
                                : QStringLiteral("Insert Into %1 (ID, ParentID, Name, OrderNo) Values (?, ?, ?, ?)");
    QVariantList v{f.value(0).toInt(), f.value(1).toInt()};
    if (hasCode) v << f.value(2);
    v << f.value(3) << f.value(4).toInt();
    if (!db.Execute(sql.arg(table), v)) return false;
  }
  return true;
}

}  // namespace treetest
