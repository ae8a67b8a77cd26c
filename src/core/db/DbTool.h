#pragma once
// One connection to one database: a SQLite file (DbType 0, the single-user
// edition) or a PostgreSQL database (DbType 1, the network edition). Every
// query of the system goes through a DbTool.
//
// - Statements are written in the Access dialect (see Dialect.h); values go in
//   as "?" with a QVariantList and are bound, never pasted into the text.
// - Failures come back as false / a null recordset / an invalid QVariant,
//   with the reason in LastError(); LastError() is empty after a success.
// - Transactions nest: BeginTrans inside a transaction opens a savepoint.
//   A statement that fails inside a transaction marks it failed: later
//   statements of that level are refused, CommitTrans then rolls the level
//   back and returns false (and marks the enclosing level failed too), so a
//   half-done unit of work is never committed. RollbackTrans of a level clears
//   the mark. Prefer ScopedTransaction.
// - SQLite files open in WAL mode with synchronous=FULL; PostgreSQL sessions
//   keep synchronous_commit=on. A committed transaction is durable.

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/db/DbValue.h"
#include "core/db/Recordset.h"

namespace core {

using RecordsetPtr = std::shared_ptr<Recordset>;
class DbSession;

class DbTool {
 public:
  DbTool();
  ~DbTool();
  DbTool(const DbTool&) = delete;
  DbTool& operator=(const DbTool&) = delete;

  // ---- Properties -------------------------------------------------------
  // 0 = SQLite file, 1 = PostgreSQL server.
  int DbType() const { return dbType_; }
  void SetDbType(int type) { dbType_ = type == 1 ? 1 : 0; }
  Engine engine() const { return dbType_ == 1 ? Engine::Postgres : Engine::Sqlite; }
  // SQLite: the file path. PostgreSQL: "host" or "host:port".
  QString FileName() const { return fileName_; }
  void SetFileName(const QString& f) { fileName_ = f; }
  // PostgreSQL: the database ("master" means the server's maintenance
  // database). Names fold to lower case as PostgreSQL folds them.
  QString DBName() const { return dbName_; }
  void SetDBName(const QString& n) { dbName_ = n; }
  QString UserName() const { return userName_; }
  void SetUserName(const QString& u) { userName_ = u; }
  // PostgreSQL password. A SQLite file has none (the value is kept, unused).
  QString Password() const { return password_; }
  void SetPassword(const QString& p) { password_ = p; }
  // The open database, without the password: the file path, or
  // "host=... port=... dbname=... user=...".
  QString ConnectString() const;
  QString LastError() const;
  // PostgreSQL: the SQLSTATE of the failure LastError() tells of ("23505");
  // empty on SQLite, after a success, or for a failure of the layer's own.
  QString LastErrorState() const;
  // Rows changed by the last Execute (-1 when unknown).
  int RowsAffected() const;
  // The last statement text sent to the engine (after translation).
  QString LastSql() const;

  // ---- Connection --------------------------------------------------------
  // Connects with the properties. True again at once when already open on
  // the same properties. A missing SQLite file is a failure: Open never
  // creates a database.
  bool Open();
  // Creates the database the properties name and opens it. SQLite: a new file
  // (mode 0600; fails when the file exists). PostgreSQL: CREATE DATABASE on
  // the server, optionally copied from a template database.
  bool CreateNew(const QString& templateDb = {});
  void Close();
  bool IsOpen() const;

  // ---- Statements ----------------------------------------------------------
  // A query; the rows are read at once (client-side). Null on failure.
  RecordsetPtr OpenRecordset(const QString& sql, const QVariantList& params = {});
  // One action or DDL statement.
  bool Execute(const QString& sql, const QVariantList& params = {});
  // An action statement that goes to the server with the outermost commit
  // (PostgreSQL, inside a transaction): no round trip of its own. Statements
  // queued so run in order; the first that fails stops the rest, and the
  // commit then rolls the transaction back and fails with its error. A
  // rollback of its level drops it. Its RowsAffected is not known. On SQLite,
  // outside a transaction, or for a change of the schema it runs at once, as
  // Execute.
  bool ExecuteAtCommit(const QString& sql, const QVariantList& params = {});
  // First column of the first row; an invalid QVariant when there is no row
  // or the statement fails (LastError tells which).
  QVariant Scalar(const QString& sql, const QVariantList& params = {});

  // One statement of a batch (RunTogether, CommitTransThen) and its answer.
  struct Together {
    Together() = default;
    Together(QString sql_, QVariantList params_ = {}, bool query_ = false)
        : sql(std::move(sql_)), params(std::move(params_)), query(query_) {}
    QString sql;
    QVariantList params;
    bool query = false;  // true: its rows come back in `rows`
    RecordsetPtr rows;   // a query's, once it ran
    int affected = -1;   // the rows a write changed
    QString error;       // why this one failed
  };
  // The statements in ONE exchange with a server, in order: inside the open
  // transaction (its BEGIN with them when still waiting), or outside one as
  // one transaction of their own, whose reads see one state of the
  // database. The first that fails stops the rest and the call returns false
  // (inside a transaction the level is failed, as by Execute). SQLite runs
  // them in turn, the writes of a batch outside a transaction in one of
  // its own.
  bool RunTogether(std::vector<Together>& batch);
  // The outermost COMMIT (with the statements waiting for it, see
  // ExecuteAtCommit), then `after` in the same exchange, each on its own
  // after the commit. False when the commit failed (nothing of `after` ran
  // then); a statement of `after` that failed has its `error`.
  bool CommitTransThen(std::vector<Together>& after);
  // On a server, the statements a batch takes between these two run on the
  // plan the server keeps for any values (each planned once), not on plans
  // made for each call's own values: for statements whose plan costs the
  // server more to make than to run. A batch that fails leaves the setting
  // as it was. Nothing is added elsewhere.
  void KeepPlansFrom(std::vector<Together>& batch) const;
  void KeepPlansTo(std::vector<Together>& batch) const;
  // Deletes every row. The name must be a valid identifier.
  bool ClearTable(const QString& table);
  // Runs a script of the neutral schema dialect (docs/schema-dialect.md):
  // statements end with ";" at a line end, "--" starts a comment. All or
  // nothing: the script runs in one transaction.
  bool ExecuteScript(const QString& script);
  // Inserts the rows of a CSV file (UTF-8, RFC 4180 quoting, a header row of
  // column names, an empty unquoted field is NULL) in one transaction.
  // RowsAffected() tells how many.
  bool LoadCsvRows(const QString& table, const QString& csvPath);

  // ---- Catalogue -----------------------------------------------------------
  bool TableExists(const QString& table);
  bool HasTable(const QString& table) { return TableExists(table); }
  bool ViewExists(const QString& view);
  // PostgreSQL: the server has a database of that name. SQLite: the file
  // exists (the name is a path; empty means FileName).
  bool DBExists(const QString& name);
  // Column names of a table in table order (empty when it does not exist).
  QStringList TableColumns(const QString& table);
  // The tables (not views) of the database with a column of that name, any
  // case, by name.
  QStringList TablesWithColumn(const QString& column);
  // Columns that a unique index of their own keeps free of repeats (the
  // primary key not among them).
  QStringList UniqueColumns(const QString& table);

  // ---- Transactions ----------------------------------------------------------
  bool BeginTrans();
  // A level whose work is all or nothing: the levels begun inside it open no
  // savepoint of their own (no round trips), and one of them rolled back
  // fails this level, as a failed statement does.
  bool BeginWholeTrans();
  bool CommitTrans();
  bool RollbackTrans();
  int TransDepth() const;
  // Statements sent to the engine on this connection so far; for benchmarks
  // and tests that count them.
  qint64 StatementCount() const;
  // Times this connection waited for the server (PostgreSQL: each control
  // statement, prepare, execute, and each batch sent at once counts one). On
  // SQLite the statements.
  qint64 RoundTrips() const;
  // What a layer above keeps with this connection and loses with it (a
  // reopened or another database starts without): by key, invalid until set.
  QVariant Note(const QString& key) const;
  void SetNote(const QString& key, const QVariant& value);

  // ---- Names ----------------------------------------------------------------
  // A name from configuration, quoted for any statement of this layer.
  static QString QuoteIdentifier(const QString& name);
  // A name a user typed: letters, digits and "_" (see Dialect::IsValidIdentifier).
  static bool IsValidIdentifier(const QString& name);

  // The session behind this tool (for the recordset and the layer's helpers).
  std::shared_ptr<DbSession> session() const { return session_; }

 private:
  bool sameTarget() const;

  int dbType_ = 0;
  QString fileName_, dbName_, userName_, password_;
  QStringList openedAs_;  // the properties of the open connection
  std::shared_ptr<DbSession> session_;
};

}  // namespace core
