#pragma once
// What a database holds, table by table, in a form cheap to compare: each
// table's row count and a checksum of its rows that does not depend on the
// order the engine returns them in. Two digests of the same database taken
// before and after something ran tell which tables it wrote.

#include <map>

#include <QHash>
#include <QSet>
#include <QVariantList>
#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace testsupport {

struct TableSum {
  qint64 rows = 0;
  quint64 checksum = 0;
  bool operator==(const TableSum& o) const { return rows == o.rows && checksum == o.checksum; }
  bool operator!=(const TableSum& o) const { return !(*this == o); }
};

class TableDigest {
 public:
  // A table's rows left out of its digest: the condition and its values.
  struct Filter {
    QString where;
    QVariantList values;
  };
  // Every table of the database (`only`: these tables alone, those the
  // database lacks left out); `filters` by table name (any case). A table
  // that cannot be read counts as unreadable, so a later digest differs.
  static TableDigest Take(core::DbTool& db, const QStringList& only = {}, const QHash<QString, Filter>& filters = {});

  // The tables whose count or checksum differ, or that only one digest has
  // ("Hotel_SFB 3 -> 4 rows"), leaving out `ignored` (any case).
  QStringList differences(const TableDigest& after, const QSet<QString>& ignored = {}) const;
  int size() const { return int(tables_.size()); }

 private:
  std::map<QString, TableSum> tables_;  // lower-case table name
  std::map<QString, QString> names_;    // lower-case -> spelling
};

// The base tables of the database (SQLite or PostgreSQL), by name.
QStringList DatabaseTables(core::DbTool& db);

}  // namespace testsupport
