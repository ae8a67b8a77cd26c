#pragma once
// Internal to the database layer: statements on a SQLite connection through
// the SQLite API itself (prepared statements kept for reuse, values bound,
// rows read straight into a RowSet). Qt only opens and closes the connection.

#include <list>
#include <vector>

#include <QHash>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/db/DbValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace core {

struct RowSet;

class SqliteRunner {
 public:
  SqliteRunner() = default;
  ~SqliteRunner() { clear(); }
  SqliteRunner(const SqliteRunner&) = delete;
  SqliteRunner& operator=(const SqliteRunner&) = delete;

  void attach(sqlite3* db) { db_ = db; }
  // Finalizes every kept statement (before the connection closes, and after
  // schema changes).
  void clear();

  // One statement with its values (bound as dbvalue::ToSqlite gives them).
  bool exec(const QString& text, const ValueRefs& values, RowSet* rows);
  // Column names and declared types of a query, without running it.
  bool describe(const QString& text, QStringList& names, QStringList& declTypes);
  // The most values one statement may bind.
  int variableLimit() const;

  QString error;
  int changes = 0;
  qint64 lastInsertId = 0;

 private:
  // A prepared statement kept, with its result's columns as last read: the
  // same list is handed to every run (its readers keep plans by it) until
  // the statement is prepared afresh.
  struct Kept {
    QString text;
    sqlite3_stmt* stmt = nullptr;
    int reprepared = -1;  // SQLite's count of fresh preparations when the columns were read
    QStringList names;
    std::vector<dbvalue::Kind> kinds;
  };
  Kept* prepared(const QString& text);
  void forget(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  // The bound values of the statement being run, bound without a copy of
  // their own; each run rebinds before it steps.
  std::vector<dbvalue::SqliteValue> bound_;
  std::list<Kept> stmts_;  // most recent first
  QHash<QString, std::list<Kept>::iterator> byText_;
};

}  // namespace core
