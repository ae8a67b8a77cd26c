#pragma once
// Internal to the database layer: the live connection behind a DbTool, shared
// with the recordsets it made (they write back through it).

#include <memory>
#include <vector>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "core/db/Dialect.h"
#include "core/db/Recordset.h"
#include "core/db/SqliteRunner.h"

struct pg_conn;
struct pg_result;

namespace core {

// A statement sent ahead (PostgreSQL): it waits in the session and goes out
// in front of the next exchange with the server, as a transaction of its
// own, and keeps its answer here.
struct AheadStatement {
  QString text;  // as sent
  QByteArray sql;  // numbered marks
  std::vector<dbvalue::PgParam> params;
  std::vector<unsigned int> types;
  bool done = false;  // answered, failed or dropped
  bool ok = false;
  RowSet rows;
  QString error, state;
};

class DbSession {
 public:
  explicit DbSession(Engine engine);
  ~DbSession();

  Engine engine() const { return engine_; }
  bool pg() const { return engine_ == Engine::Postgres; }
  bool isOpen() const { return open_; }

  bool openSqlite(const QString& path, bool create);
  bool openPostgres(const QString& host, int port, const QString& db, const QString& user, const QString& password);
  void close();

  // One statement of the dialect; `rows` receives the result when not null.
  bool run(const QString& sql, const QVariantList& params, RowSet* rows);
  // The same with the values by reference (they stay put until it returns).
  bool runRefs(const QString& sql, const ValueRefs& params, RowSet* rows);
  // A statement sent as it is (the layer's own catalogue and control text).
  bool runNative(const QString& text, const QVariantList& params, RowSet* rows);
  // PostgreSQL inside a transaction: the statement waits and goes to the
  // server with the outermost COMMIT, in one exchange with it. Elsewhere it
  // runs at once.
  bool runAtCommit(const QString& sql, const QVariantList& params);
  // PostgreSQL: a statement of the layer's own text that waits and goes out
  // in front of whatever reaches the server next, followed by its own sync,
  // so that it commits (or fails) by itself and before it. Null when the
  // values cannot travel (the reason in lastError).
  std::shared_ptr<AheadStatement> runAhead(const QString& text, const QVariantList& params);
  // Sends the statements still waiting ahead on their own (one exchange).
  void sendAhead();

  // One statement of a batch sent together, and its answer.
  struct Together {
    QString sql;  // the dialect
    QVariantList params;
    bool query = false;  // its rows are wanted
    RowSet rows;
    QString table;      // the single table a query reads, if any
    int affected = -1;  // rows a write changed
    QString error;      // why it failed (a statement after a commit)
  };
  // The statements in one exchange with a server, in order: inside the open
  // transaction, or as one transaction of their own outside one. The first
  // that fails stops the rest (inside a transaction it fails the level).
  // SQLite runs them in turn, the writes of a batch outside a transaction
  // in one of its own.
  bool runTogether(std::vector<Together>& batch);
  // The outermost COMMIT (with what waits for it) and then `after`, in the
  // same exchange. False when the commit failed; then nothing of `after`
  // ran. A statement of `after` that fails says so in its `error`.
  bool commitThen(std::vector<Together>& after);

  // whole: levels begun inside send no savepoint (see DbTool::BeginWholeTrans).
  // joined: inside an open transaction this level sends no savepoint either;
  // it is part of the enclosing level, which it fails when it fails.
  bool begin(bool whole = false, bool joined = false);
  bool commit();
  bool rollback();
  int depth() const { return int(levels_.size()); }
  // The innermost level failed (its statements are refused).
  bool failed() const { return !levels_.empty() && levels_.back().failed; }

  struct TableInfo {
    bool exists = false;
    QStringList columns;   // engine spelling, table order
    QString key;           // primary key (single column) or ID; empty when none
    bool keyAuto = false;  // the engine numbers the key
    // What each column holds when an INSERT leaves it out, as far as the
    // layer can tell: NULL (no default), zero (a number column defaulting
    // to 0), the empty text (a text column defaulting to ''); Other for
    // anything else (another default, a key, a column the engine numbers).
    enum class Unset : unsigned char { Other, Null, Zero, EmptyText };
    std::vector<Unset> unset;  // per column, as `columns`
    QHash<QString, int> position;  // lower-case name -> place in `columns`
    // True when `value` stored in the column is what leaving it out stores.
    static bool SameAsUnset(Unset unset, const QVariant& value);
  };
  // Valid until the next call or a change of the schema.
  const TableInfo& tableInfo(const QString& table);
  // The columns that a unique index of their own (not the primary key) keeps
  // free of repeats; engine spelling.
  QStringList uniqueColumns(const QString& table);

  // The spelling of a result column on PostgreSQL, which returns names folded.
  QString displayName(const QString& engineName, const Translation* t);
  // The columns of a statement's answer renamed as displayName names them.
  void showNames(QStringList& names, const Translation& t);

  QVariant lastInsertId() const { return lastInsertId_; }
  // The most values one statement may carry.
  int maxParams() const;
  // Statements sent to the engine since the connection opened (a BEGIN or
  // COMMIT that never needed to reach the server counted all the same).
  qint64 statements = 0;
  // Times the session waited for the server's answer (PostgreSQL).
  qint64 roundTrips = 0;
  QString lastError;
  // The SQLSTATE of the server's error and the message it came with: it
  // belongs to lastError only while lastError is that message.
  QString lastState, lastStateOf;
  int rowsAffected = -1;
  QString lastSql;
  QString connectString;
  // Tables written through empty recordsets ("Select * From T Where 1=2"),
  // by table: an empty recordset of each, ready to write, that new ones are
  // copied from; forgotten with the table layouts.
  QHash<QString, std::shared_ptr<const Recordset>> newRows;
  // What the layers above keep with this connection (DbTool::Note).
  QHash<QString, QVariant> notes;
  bool idCounterReady = false;  // SQLite: tv_idcounter exists
  // SQLite: this session made tv_idcounter inside a transaction that may
  // still roll back: the depth of the level that holds it (0: none). It
  // moves down as levels commit, is gone when its level rolls back, and is
  // there for good once the transaction commits.
  int idCounterMadeAt = 0;

 private:
  bool fail(const QString& message, const QString& state = {});
  bool failPg(pg_conn* conn, const pg_result* res);
  struct Exchange;
  struct Queued;
  bool commitQueued(std::vector<Together>* after = nullptr, std::vector<Queued> afterWork = {},
                    std::vector<std::shared_ptr<const Translation>> afterT = {});
  bool sendTogether(std::vector<Queued>& work, size_t commitAt, Exchange& out);
  bool queue(const QString& sql, const QVariantList& params, std::vector<Queued>& into, bool single,
             std::shared_ptr<const Translation>* translation = nullptr);
  bool runInTurn(std::vector<Together>& batch);
  void takeAnswer(const pg_result* r, const Translation& t, Together& a);
  void popCommitted();
  void dropAhead();
  void dropQueued(int fromLevel);
  bool execText(const SqlText& st, const ValueRefs& params, RowSet* rows, const Translation* t);
  bool execPostgres(const SqlText& st, const ValueRefs& values, RowSet* rows, const Translation* t);
  bool selectIntoSqlite(const Translation& t, const ValueRefs& params);
  bool control(const QString& text);
  bool ensurePgSupport();
  void loadPgNames();
  void rememberPgNames(const Translation& t);
  void afterDdl(const Translation& t);
  void dropStatements();
  void dropPgStatements();

  Engine engine_;
  QString connName_;
  QSqlDatabase db_;
  bool open_ = false;

  struct Level {
    bool failed = false;
    QString reason;
    bool whole = false;  // levels inside are flat
    bool flat = false;   // no savepoint of its own: part of the enclosing level
  };
  std::vector<Level> levels_;
  // PostgreSQL: the outermost level began, its BEGIN not yet sent; it goes
  // with the next statement.
  bool beginPending_ = false;

  // A statement waiting for the outermost COMMIT, its values in the server's form.
  struct Queued {
    QString text;    // as sent, for LastSql
    QByteArray sql;  // numbered marks
    QByteArray key;  // the prepared statements' key
    std::vector<dbvalue::PgParam> params;
    std::vector<unsigned int> types;
    int level = 0;  // the depth that queued it
  };
  std::vector<Queued> queued_;
  std::vector<std::shared_ptr<AheadStatement>> ahead_;

  SqliteRunner sqlite_;
  QHash<QString, TableInfo> tables_;
  QHash<QString, QString> pgNames_;
  // What showNames gave a statement's columns, kept for its translation
  // with what it went by (the translation's spellings are shared, not
  // copied, and compare at once while they are the same); gone when the
  // spellings above change.
  struct ShownNames {
    QHash<QString, QString> names, aliases;
    QStringList engine;
    QStringList shown;
  };
  QHash<const Translation*, ShownNames> shownNames_;
  QHash<QByteArray, QByteArray> pgStatements_;  // text and value types -> prepared name
  qint64 pgStatementSerial_ = 0;
  bool pgNamesLoaded_ = false;
  QVariant lastInsertId_;
};

}  // namespace core
