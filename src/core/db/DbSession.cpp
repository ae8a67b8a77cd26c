#include "core/db/DbSession.h"
#include "core/db/StatementFault.h"

#include <algorithm>
#include <atomic>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>

#include <libpq-fe.h>

#include "core/db/DateFuncs.h"
#include "core/db/SqliteFunctions.h"
#include "platform/Clock.h"

namespace core {

namespace {

constexpr size_t kStatementCache = 256;
constexpr int kBusyTimeoutMs = 15000;

QString nextConnectionName() {
  static std::atomic<int> n{0};
  return QStringLiteral("tvdb_%1").arg(++n);
}

PGconn* pgConnection(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // The driver names the type of its handle "PGconn*" or, once resolved, "pg_conn*".
  if (!handle.isValid()) return nullptr;
  const char* type = handle.typeName();
  if (qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(handle.constData());
}

// The server's message and its SQLSTATE, as the Qt driver words them.
QString pgErrorText(PGconn* conn, const PGresult* res) {
  QString text = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(conn)).trimmed();
  if (res)
    if (const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE)) text += QStringLiteral("\n(%1)").arg(QString::fromLatin1(state));
  return text.isEmpty() ? QStringLiteral("PostgreSQL error") : text;
}

QString errorText(const QSqlError& e) {
  QString t = e.databaseText().trimmed();
  if (t.isEmpty()) t = e.text().trimmed();
  return t;
}

// The value of a slot the layer fills itself (the clock's date and time).
QVariant clockValue(ParamSlot::Kind kind, const QDateTime& now) {
  switch (kind) {
    case ParamSlot::Now: return now;
    case ParamSlot::Today: return QDateTime(now.date(), QTime(0, 0));
    case ParamSlot::TimeOfDay: return now.time();
    case ParamSlot::User: break;
  }
  return {};
}

ValueRefs refsOf(const QVariantList& values) {
  ValueRefs refs;
  refs.reserve(size_t(values.size()));
  for (const QVariant& v : values) refs.push_back(&v);
  return refs;
}

// "?" marks numbered "$1", "$2", ... in one pass over the text.
QString numberedMarks(const SqlText& st) {
  QString out;
  out.reserve(st.text.size() + qsizetype(st.offsets.size()) * 5);
  qsizetype from = 0;
  for (size_t i = 0; i < st.offsets.size(); ++i) {
    const qsizetype at = st.offsets[i];
    out.append(QStringView(st.text).mid(from, at - from));
    out.append(QLatin1Char('$'));
    out.append(QString::number(i + 1));
    from = at + 1;
  }
  out.append(QStringView(st.text).mid(from));
  return out;
}

// The values of a statement's marks in order: the caller's, and the clock's
// where the statement names them, kept in `clock` meanwhile.
ValueRefs slotValues(const SqlText& st, const ValueRefs& params, std::vector<QVariant>& clock) {
  static const QVariant kNone;
  ValueRefs values(st.params.size());
  size_t fromClock = 0;
  for (const ParamSlot& s : st.params) fromClock += s.kind == ParamSlot::User ? 0 : 1;
  clock.clear();
  clock.reserve(fromClock);  // the pointers into it stay put
  const QDateTime now = fromClock ? platform::Now() : QDateTime();
  for (size_t i = 0; i < st.params.size(); ++i) {
    const ParamSlot& s = st.params[i];
    if (s.kind == ParamSlot::User) {
      values[i] = s.index >= 0 && size_t(s.index) < params.size() ? params[size_t(s.index)] : &kNone;
    } else {
      clock.push_back(clockValue(s.kind, now));
      values[i] = &clock.back();
    }
  }
  return values;
}

// A statement as the server takes it: numbered marks, the values and their
// types, and the key of its prepared form (its text and the value types).
// False when a value cannot travel.
bool pgBind(const SqlText& st, const ValueRefs& values, QByteArray& sql, QByteArray& key,
            std::vector<dbvalue::PgParam>& params, std::vector<Oid>& types) {
  // Values travel beside the statement as protocol parameters: whatever
  // they hold, and whatever the session's string settings, they never
  // become part of the statement's text.
  const size_t count = st.offsets.size();
  params.assign(count, {});
  types.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    if (!dbvalue::ToPgParam(*values[i], params[i])) return false;
    types[i] = params[i].type;
  }
  sql = numberedMarks(st).toUtf8();
  key = sql;
  key += '\0';
  for (const Oid type : types) key += QByteArray::number(type) + ',';
  return true;
}

using PgResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

bool pgSucceeded(const PGresult* r) {
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// One request of a pipeline; the pointers stay put until it has run. A
// sync ends the implicit transaction of the steps before it: a failure
// before it skips the steps up to it only.
struct PgStep {
  enum Kind { Query, Prepare, Execute, Sync } kind = Query;
  const char* name = nullptr;  // Prepare, Execute
  const char* sql = nullptr;   // Query, Prepare
  int n = 0;
  const Oid* types = nullptr;  // Query, Prepare
  const char* const* data = nullptr;  // Query, Execute
  const int* lengths = nullptr;
  const int* formats = nullptr;
};

// Sends the steps and a closing sync, the whole as one exchange with the
// server, and reads every answer: results[i] is step i's (null when none
// came, as when the connection broke, and for a sync). False when the steps
// could not all be sent.
bool pgPipeline(PGconn* conn, const std::vector<PgStep>& steps, std::vector<PgResultPtr>& results, QString& error) {
  results.clear();
  for (size_t i = 0; i < steps.size(); ++i) results.emplace_back(nullptr, &PQclear);
  if (!PQenterPipelineMode(conn)) {
    error = pgErrorText(conn, nullptr);
    return false;
  }
  bool sent = true;
  for (const PgStep& s : steps) {
    int ok = 0;
    switch (s.kind) {
      case PgStep::Query: ok = PQsendQueryParams(conn, s.sql, s.n, s.types, s.data, s.lengths, s.formats, 0); break;
      case PgStep::Prepare: ok = PQsendPrepare(conn, s.name, s.sql, s.n, s.types); break;
      case PgStep::Execute: ok = PQsendQueryPrepared(conn, s.name, s.n, s.data, s.lengths, s.formats, 0); break;
      case PgStep::Sync: ok = PQpipelineSync(conn) == 1; break;
    }
    if (!ok) {
      sent = false;
      error = pgErrorText(conn, nullptr);
      break;
    }
  }
  // The last step may be the closing sync already.
  const bool closed = sent && !steps.empty() && steps.back().kind == PgStep::Sync;
  if (closed || PQpipelineSync(conn) == 1) {
    // Each step's answer ends with a null, a sync's result (no null after
    // it) ends its part and the last one the exchange; two nulls in a row
    // mean nothing more will come.
    size_t step = 0;
    bool lastWasNull = false;
    for (;;) {
      PGresult* r = PQgetResult(conn);
      if (!r) {
        if (lastWasNull) break;
        lastWasNull = true;
        ++step;
        continue;
      }
      lastWasNull = false;
      if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        if (step + 1 < steps.size() && steps[step].kind == PgStep::Sync) {
          ++step;
          continue;
        }
        break;
      }
      if (step < results.size() && !results[step]) results[step].reset(r);
      else PQclear(r);
    }
  } else if (sent) {
    sent = false;
    error = pgErrorText(conn, nullptr);
  }
  for (int tries = 0; tries < 3 && !PQexitPipelineMode(conn); ++tries)
    while (PGresult* r = PQgetResult(conn)) PQclear(r);
  return sent;
}

// The values of one statement as libpq takes them, pointing into `params`.
struct PgArrays {
  std::vector<const char*> data;
  std::vector<int> lengths, formats;
  explicit PgArrays(const std::vector<dbvalue::PgParam>& params) {
    for (const dbvalue::PgParam& p : params) {
      data.push_back(p.null ? nullptr : p.data.constData());
      lengths.push_back(int(p.data.size()));
      formats.push_back(p.binary ? 1 : 0);
    }
  }
};

// A result's rows, the columns named as the server names them.
void pgRows(const PGresult* res, RowSet& rows) {
  const int cols = PQnfields(res);
  rows.names.clear();
  rows.kinds.assign(size_t(cols), dbvalue::Kind::Other);
  rows.clearRows();
  std::vector<Oid> colTypes(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) {
    rows.names << QString::fromUtf8(PQfname(res, c));
    colTypes[size_t(c)] = PQftype(res, c);
    rows.kinds[size_t(c)] = dbvalue::KindFromPgType(colTypes[size_t(c)]);
  }
  const int tuples = PQntuples(res);
  for (int r = 0; r < tuples; ++r)
    for (int c = 0; c < cols; ++c) {
      if (PQgetisnull(res, r, c)) {
        rows.add();
        continue;
      }
      rows.add(dbvalue::FromPgText(PQgetvalue(res, r, c), PQgetlength(res, r, c), colTypes[size_t(c)]));
    }
}

// The statements sent ahead in one exchange: each one step and a sync of
// its own, in front of the exchange's other steps.
struct AheadBatch {
  std::vector<std::shared_ptr<AheadStatement>> work;
  std::vector<PgArrays> arrays;
  std::vector<size_t> stepOf;

  void take(std::vector<std::shared_ptr<AheadStatement>>& from, std::vector<PgStep>& steps) {
    work.swap(from);
    arrays.reserve(work.size());  // the steps point into them
    for (const auto& a : work) {
      arrays.emplace_back(a->params);
      const PgArrays& v = arrays.back();
      stepOf.push_back(steps.size());
      steps.push_back({PgStep::Query, nullptr, a->sql.constData(), int(a->types.size()), a->types.data(), v.data.data(),
                       v.lengths.data(), v.formats.data()});
      steps.push_back({PgStep::Sync});
    }
  }

  // Keeps each statement's answer with it.
  void finish(PGconn* conn, const std::vector<PgResultPtr>& results, bool sent, const QString& error) {
    for (size_t i = 0; i < work.size(); ++i) {
      AheadStatement& a = *work[i];
      const PGresult* r = results[stepOf[i]].get();
      a.done = true;
      a.ok = pgSucceeded(r);
      if (a.ok) {
        pgRows(r, a.rows);
        continue;
      }
      a.error = r || sent ? pgErrorText(conn, r) : error;
      const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
      if (state) a.state = QString::fromLatin1(state);
    }
  }
};

// The statement of the layer's own text: "?" only ever stands for a value.
SqlText nativeText(const QString& text) {
  SqlText st;
  st.text = text;
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == '?') {
      st.offsets.push_back(i);
      st.params.push_back({ParamSlot::User, int(st.params.size())});
    }
  return st;
}

}  // namespace

DbSession::DbSession(Engine engine) : engine_(engine), connName_(nextConnectionName()) {
  RegisterDbMetaTypes();
}

DbSession::~DbSession() { close(); }

bool DbSession::fail(const QString& message, const QString& state) {
  lastError = message.isEmpty() ? QStringLiteral("unknown database error") : message;
  lastState = state;
  lastStateOf = lastError;
  if (!levels_.empty() && !levels_.back().failed) {
    levels_.back().failed = true;
    levels_.back().reason = lastError;
  }
  return false;
}

bool DbSession::failPg(PGconn* conn, const PGresult* res) {
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  return fail(pgErrorText(conn, res), state ? QString::fromLatin1(state) : QString());
}

void DbSession::dropStatements() { sqlite_.clear(); }

void DbSession::dropPgStatements() {
  if (pgStatements_.isEmpty()) return;
  pgStatements_.clear();
  if (open_ && (levels_.empty() || !levels_.back().failed)) {
    const QString saved = lastSql;
    control(QStringLiteral("DEALLOCATE ALL"));
    lastSql = saved;
  }
}

int DbSession::maxParams() const { return pg() ? 65535 : sqlite_.variableLimit(); }

void DbSession::close() {
  dropAhead();
  // A transaction whose BEGIN never went out has nothing on the server.
  if (open_ && !levels_.empty() && !beginPending_) control(QStringLiteral("ROLLBACK"));
  beginPending_ = false;
  queued_.clear();
  levels_.clear();
  dropStatements();
  pgStatements_.clear();  // they go with the connection
  tables_.clear();
  newRows.clear();
  pgNames_.clear();
  shownNames_.clear();
  pgNamesLoaded_ = false;
  sqlite_.attach(nullptr);
  if (db_.isValid()) {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
  }
  open_ = false;
  connectString.clear();
}

bool DbSession::openSqlite(const QString& path, bool create) {
  close();
  const QFileInfo fi(path);
  if (path.isEmpty()) return fail(QStringLiteral("没有指定数据库文件，"));
  if (!create && !fi.isFile()) return fail(QStringLiteral("数据库文件不存在：%1，").arg(path));
  if (create && fi.exists()) return fail(QStringLiteral("数据库文件已经存在：%1，").arg(path));
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
  db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  // mode=rw never creates a file, so a file removed meanwhile is still a failure.
  QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
  url.setQuery(create ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
  db_.setDatabaseName(url.toString(QUrl::FullyEncoded));
  if (!db_.open()) {
    const QString e = errorText(db_.lastError());
    close();
    return fail(e.isEmpty() ? QStringLiteral("无法打开数据库文件：%1，").arg(path) : e);
  }
  open_ = true;
  auto* handle = *static_cast<sqlite3* const*>(db_.driver()->handle().constData());
  sqlite_.attach(handle);
  RegisterSqliteFunctions(handle);
  // Reading the schema proves the file is a database; WAL + FULL make each
  // commit durable before it returns.
  if (!runNative(QStringLiteral("PRAGMA journal_mode=WAL"), {}, nullptr) ||
      !runNative(QStringLiteral("PRAGMA synchronous=FULL"), {}, nullptr) ||
      !runNative(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, nullptr)) {
    const QString e = lastError;
    close();
    return fail(e);
  }
  connectString = fi.absoluteFilePath();
  lastError.clear();
  return true;
}

bool DbSession::openPostgres(const QString& host, int port, const QString& dbName, const QString& user,
                             const QString& password) {
  close();
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName_);
  db_.setHostName(host);
  db_.setPort(port);
  db_.setDatabaseName(dbName);
  db_.setUserName(user);
  db_.setPassword(password);
  db_.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=tvbath"));
  if (!db_.open()) {
    const QString e = errorText(db_.lastError());
    close();
    return fail(e.isEmpty() ? QStringLiteral("无法连接数据库服务器 %1，").arg(host) : e);
  }
  open_ = true;
  // Quotes doubled are the whole escaping of literals; dates are read back in
  // ISO order; a commit returns only once it is durable.
  for (const char* s : {"SET standard_conforming_strings = on", "SET synchronous_commit = on",
                        "SET datestyle = 'ISO, YMD'", "SET client_min_messages = warning"}) {
    if (!control(QString::fromLatin1(s))) {
      const QString e = lastError;
      close();
      return fail(e);
    }
  }
  if (dbName != QLatin1String("postgres")) ensurePgSupport();
  connectString = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(host).arg(port).arg(dbName, user);
  lastError.clear();
  return true;
}

bool DbSession::ensurePgSupport() {
  const QString marker = QStringLiteral("tvbath %1").arg(Dialect::PostgresFunctionsVersion());
  const QString probe = QStringLiteral("SELECT obj_description(to_regprocedure('tv_iv(text)'), 'pg_proc')");
  RowSet r;
  if (runNative(probe, {}, &r) && r.rows() == 1 && r.at(0, 0).toString() == marker) return true;
  // Several workstations may open a new database at once: one installs.
  if (!control(QStringLiteral("BEGIN"))) return false;
  bool ok = control(QStringLiteral("SELECT pg_advisory_xact_lock(727301)"));
  if (ok) {
    RowSet again;
    const bool installed = runNative(probe, {}, &again) && again.rows() == 1 && again.at(0, 0).toString() == marker;
    if (!installed) {
      const QStringList parts = Dialect::PostgresFunctionsSql().split(QRegularExpression(QStringLiteral(";\\s*\\n")),
                                                                        Qt::SkipEmptyParts);
      for (const QString& p : parts) {
        if (p.trimmed().isEmpty()) continue;
        if (!control(p)) {
          ok = false;
          break;
        }
      }
    }
  }
  const QString err = lastError;
  control(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
  if (!ok) lastError = err;
  return ok;
}

bool DbSession::control(const QString& text) {
  lastSql = text;
  ++statements;
  if (!pg()) {
    if (sqlite_.exec(text, {}, nullptr)) return true;
    lastError = sqlite_.error;
    return false;
  }
  // What waits ahead goes first, on its own: the driver's statement cannot
  // carry it.
  if (!ahead_.empty()) sendAhead();
  QSqlQuery q(db_);
  // A BEGIN still waiting goes first (counted when the level began).
  const bool withBegin = beginPending_;
  beginPending_ = false;
  if (withBegin) ++roundTrips;
  ++roundTrips;
  if ((withBegin && !q.exec(QStringLiteral("BEGIN"))) || !q.exec(text)) {
    lastError = errorText(q.lastError());
    lastState = q.lastError().nativeErrorCode();
    lastStateOf = lastError;
    return false;
  }
  return true;
}

bool DbSession::execPostgres(const SqlText& st, const ValueRefs& values, RowSet* rows, const Translation* t) {
  PGconn* conn = pgConnection(db_);
  if (!conn) return fail(QStringLiteral("数据库没有打开"));
  QByteArray sql, key;
  std::vector<dbvalue::PgParam> params;
  std::vector<Oid> types;
  if (!pgBind(st, values, sql, key, params, types)) return fail(QStringLiteral("text with a NUL character cannot be stored"));
  const PgArrays arrays(params);
  const int n = int(types.size());
  // Each statement is prepared once per connection (for its text and the
  // types of its values) and then only executed: the server parses and
  // plans it once.
  QByteArray name = pgStatements_.value(key);
  const bool prepare = name.isEmpty();
  if (prepare) {
    if (size_t(pgStatements_.size()) >= kStatementCache) dropPgStatements();
    name = "tv_s" + QByteArray::number(++pgStatementSerial_);
  }
  PgResultPtr res(nullptr, &PQclear);
  if (beginPending_ || !ahead_.empty() || prepare) {
    // The transaction's BEGIN goes to the server with its first statement,
    // and the statements waiting ahead in front of both; a statement met
    // for the first time goes with its preparation: one exchange.
    std::vector<PgStep> steps;
    AheadBatch ahead;
    ahead.take(ahead_, steps);
    const size_t own = steps.size();
    if (beginPending_) steps.push_back({PgStep::Query, nullptr, "BEGIN"});
    beginPending_ = false;
    if (prepare) steps.push_back({PgStep::Prepare, name.constData(), sql.constData(), n, types.data()});
    steps.push_back({PgStep::Execute, name.constData(), nullptr, n, nullptr, arrays.data.data(), arrays.lengths.data(),
                     arrays.formats.data()});
    std::vector<PgResultPtr> results;
    QString error;
    ++roundTrips;
    const bool sent = pgPipeline(conn, steps, results, error);
    ahead.finish(conn, results, sent, error);
    for (size_t i = own; i + 1 < steps.size(); ++i)
      if (!pgSucceeded(results[i].get())) return results[i] ? failPg(conn, results[i].get()) : fail(sent ? pgErrorText(conn, nullptr) : error);
    if (prepare) pgStatements_.insert(key, name);
    res = std::move(results.back());
    if (!res && !sent) return fail(error);
  } else {
    ++roundTrips;
    res.reset(PQexecPrepared(conn, name.constData(), n, arrays.data.data(), arrays.lengths.data(), arrays.formats.data(), 0));
  }
  if (!pgSucceeded(res.get())) {
    // A statement prepared before a table changed may no longer fit it
    // ("cached plan must not change result type"): prepared afresh next time.
    const char* state = res ? PQresultErrorField(res.get(), PG_DIAG_SQLSTATE) : nullptr;
    if (state && qstrcmp(state, "0A000") == 0) pgStatements_.remove(key);
    return failPg(conn, res.get());
  }
  if (rows) {
    pgRows(res.get(), *rows);
    // Only now: looking names up runs a query of its own.
    if (t) showNames(rows->names, *t);
  }
  const char* affected = PQcmdTuples(res.get());
  rowsAffected = affected && *affected ? QByteArray(affected).toInt() : -1;
  lastInsertId_ = QVariant();
  return true;
}

bool DbSession::execText(const SqlText& st, const ValueRefs& params, RowSet* rows, const Translation* t) {
  std::vector<QVariant> clock;
  const ValueRefs values = slotValues(st, params, clock);
  StatementFault::RunStep(st.text);
  lastSql = st.text;
  ++statements;
  if (!levels_.empty() && StatementFault::Strikes(st.text)) return fail(QStringLiteral("injected fault"));
  if (pg()) return execPostgres(st, values, rows, t);
  if (!sqlite_.exec(st.text, values, rows)) return fail(sqlite_.error);
  rowsAffected = sqlite_.changes;
  lastInsertId_ = sqlite_.lastInsertId;
  return true;
}

bool DbSession::runNative(const QString& text, const QVariantList& params, RowSet* rows) {
  if (!open_) return fail(QStringLiteral("数据库没有打开"));
  const SqlText st = nativeText(text);
  if (int(st.params.size()) != params.size()) return fail(QStringLiteral("wrong number of values"));
  if (!execText(st, refsOf(params), rows, nullptr)) return false;
  lastError.clear();
  return true;
}

bool DbSession::run(const QString& sql, const QVariantList& params, RowSet* rows) {
  return runRefs(sql, refsOf(params), rows);
}

bool DbSession::runRefs(const QString& sql, const ValueRefs& params, RowSet* rows) {
  if (!open_) return fail(QStringLiteral("数据库没有打开"));
  if (!levels_.empty() && levels_.back().failed) {
    lastError = QStringLiteral("transaction already failed: ") + levels_.back().reason;
    return false;
  }
  const auto t = Dialect::Translate(sql, engine_);
  lastSql = sql;
  if (!t->ok) return fail(t->error);
  if (t->userParams != qsizetype(params.size()))
    return fail(QStringLiteral("the statement has %1 placeholders but %2 values were given")
                    .arg(t->userParams)
                    .arg(params.size()));
  if (rows && !t->returnsRows) return fail(QStringLiteral("the statement returns no rows"));
  bool ok = true;
  if (!pg() && !t->intoTable.isEmpty()) {
    ok = selectIntoSqlite(*t, params);
  } else if (t->statements.size() == 1) {
    ok = execText(t->statements.front(), params, rows, t.get());
  } else if (!t->statements.empty()) {
    // Several engine statements for one of ours: all or none.
    ok = begin();
    for (const SqlText& st : t->statements) {
      if (!ok) break;
      ok = execText(st, params, nullptr, t.get());
    }
    if (ok) ok = commit();
    else if (depth() > 0) {
      const QString e = lastError;
      rollback();
      fail(e);
    }
  } else {
    rowsAffected = 0;
  }
  if (!ok) return false;
  if (t->kind == Translation::Kind::Ddl) afterDdl(*t);
  lastError.clear();
  return true;
}

// SQLite's CREATE TABLE ... AS SELECT declares bare affinities and so would
// forget which columns hold dates and money; the new table takes the declared
// types of the query's columns instead.
bool DbSession::selectIntoSqlite(const Translation& t, const ValueRefs& params) {
  QStringList names, decls;
  if (!sqlite_.describe(t.intoQuery.text, names, decls)) return fail(sqlite_.error);
  QStringList cols;
  for (int i = 0; i < names.size(); ++i) cols << Dialect::QuoteIdentifier(names[i]) + ' ' + decls[i];
  const bool outer = depth() == 0;
  if (outer && !begin()) return false;
  SqlText create;
  create.text = QStringLiteral("CREATE TABLE %1 (%2)").arg(t.intoTable, cols.join(QStringLiteral(", ")));
  SqlText insert = t.intoQuery;
  const int shift = int(QStringLiteral("INSERT INTO %1 ").arg(t.intoTable).size());
  insert.text = QStringLiteral("INSERT INTO %1 ").arg(t.intoTable) + insert.text;
  for (int& o : insert.offsets) o += shift;
  bool ok = execText(create, params, nullptr, &t) && execText(insert, params, nullptr, &t);
  if (outer) {
    if (ok) ok = commit();
    else {
      const QString e = lastError;
      rollback();
      lastError = e;
    }
  }
  return ok;
}

void DbSession::afterDdl(const Translation& t) {
  dropStatements();
  dropPgStatements();
  tables_.clear();
  newRows.clear();
  if (pg()) rememberPgNames(t);
}

// ---- Transactions ----------------------------------------------------------

bool DbSession::begin(bool whole, bool joined) {
  if (!open_) return fail(QStringLiteral("数据库没有打开"));
  if (!levels_.empty() && levels_.back().failed) {
    lastError = QStringLiteral("transaction already failed: ") + levels_.back().reason;
    return false;
  }
  if (!levels_.empty() && levels_.back().whole) {
    Level flat;
    flat.whole = flat.flat = true;
    levels_.push_back(flat);
    lastError.clear();
    return true;
  }
  if (joined && !levels_.empty()) {
    Level part;
    part.flat = true;
    part.whole = whole;
    levels_.push_back(part);
    lastError.clear();
    return true;
  }
  if (levels_.empty() && pg()) {
    // The server learns of the transaction with its first statement: one
    // round trip less. Counted as a statement all the same.
    lastSql = QStringLiteral("BEGIN");
    ++statements;
    beginPending_ = true;
  } else {
    const QString text = levels_.empty() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT tv_sp%1").arg(levels_.size());
    if (!control(text)) return false;
  }
  Level level;
  level.whole = whole;
  levels_.push_back(level);
  lastError.clear();
  return true;
}

bool DbSession::commit() {
  if (levels_.empty()) {
    lastError = QStringLiteral("no transaction to commit");
    return false;
  }
  if (levels_.back().failed) {
    const QString reason = levels_.back().reason;
    rollback();
    fail(QStringLiteral("transaction rolled back: ") + reason);
    return false;
  }
  // What the level queued for the commit now belongs to the enclosing level.
  for (Queued& q : queued_) q.level = std::min(q.level, depth() - 1);
  if (levels_.back().flat) {
    popCommitted();
    return true;
  }
  const bool outer = levels_.size() == 1;
  if (outer && !queued_.empty()) return commitQueued();
  if (outer && beginPending_) {
    // Nothing reached the server: there is nothing to commit there.
    lastSql = QStringLiteral("COMMIT");
    ++statements;
    beginPending_ = false;
    popCommitted();
    return true;
  }
  const QString text = outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT tv_sp%1").arg(levels_.size() - 1);
  if (!control(text)) {
    const QString e = lastError;
    rollback();
    fail(e);
    return false;
  }
  popCommitted();
  return true;
}

// The top level's work now stands: the enclosing level's, or saved when it
// was the outermost (an id counter it made is ready then).
void DbSession::popCommitted() {
  const bool outer = levels_.size() == 1;
  levels_.pop_back();
  if (outer && idCounterMadeAt > 0) idCounterReady = true;
  idCounterMadeAt = std::min(idCounterMadeAt, depth());
  lastError.clear();
}

bool DbSession::rollback() {
  if (levels_.empty()) {
    lastError = QStringLiteral("no transaction to roll back");
    return false;
  }
  dropQueued(depth());
  if (levels_.back().flat) {
    // Nothing to go back to: what the level wrote stays until the enclosing
    // level is rolled back, so that level can no longer commit.
    const QString reason = levels_.back().failed ? levels_.back().reason : QStringLiteral("part of the work was undone");
    levels_.pop_back();
    if (!levels_.back().failed) {
      levels_.back().failed = true;
      levels_.back().reason = reason;
    }
    return true;
  }
  bool ok = true;
  if (levels_.size() == 1 && beginPending_) {
    // The transaction never reached the server.
    lastSql = QStringLiteral("ROLLBACK");
    ++statements;
    beginPending_ = false;
  } else if (levels_.size() == 1) {
    ok = control(QStringLiteral("ROLLBACK"));
  } else {
    const QString sp = QStringLiteral("tv_sp%1").arg(levels_.size() - 1);
    ok = control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp) && control(QStringLiteral("RELEASE SAVEPOINT ") + sp);
  }
  if (idCounterMadeAt >= depth()) idCounterMadeAt = 0;  // gone with the level
  levels_.pop_back();
  dropStatements();
  // A table made or changed in the rolled-back part is as it was before.
  tables_.clear();
  newRows.clear();
  if (ok) lastError.clear();
  return ok;
}

void DbSession::dropQueued(int fromLevel) {
  queued_.erase(std::remove_if(queued_.begin(), queued_.end(), [&](const Queued& q) { return q.level >= fromLevel; }),
                queued_.end());
}

std::shared_ptr<AheadStatement> DbSession::runAhead(const QString& text, const QVariantList& params) {
  if (!open_ || !pg()) {
    fail(QStringLiteral("数据库没有打开"));
    return nullptr;
  }
  const SqlText st = nativeText(text);
  if (int(st.params.size()) != params.size()) {
    fail(QStringLiteral("wrong number of values"));
    return nullptr;
  }
  auto a = std::make_shared<AheadStatement>();
  a->text = st.text;
  QByteArray key;
  if (!pgBind(st, refsOf(params), a->sql, key, a->params, a->types)) {
    fail(QStringLiteral("text with a NUL character cannot be stored"));
    return nullptr;
  }
  ++statements;  // counted now, as a BEGIN still waiting is
  ahead_.push_back(a);
  return a;
}

void DbSession::sendAhead() {
  PGconn* conn = pgConnection(db_);
  if (!conn) dropAhead();
  if (ahead_.empty()) return;
  std::vector<PgStep> steps;
  AheadBatch ahead;
  ahead.take(ahead_, steps);
  std::vector<PgResultPtr> results;
  QString error;
  ++roundTrips;
  const bool sent = pgPipeline(conn, steps, results, error);
  ahead.finish(conn, results, sent, error);
}

void DbSession::dropAhead() {
  for (const auto& a : ahead_) {
    a->done = true;
    a->error = QStringLiteral("the connection closed before the statement was sent");
  }
  ahead_.clear();
}

// The statement bound as a server takes it, appended to `into` (one entry
// per engine statement; `single`: refused when the dialect makes several).
bool DbSession::queue(const QString& sql, const QVariantList& params, std::vector<Queued>& into, bool single,
                      std::shared_ptr<const Translation>* translation) {
  const auto t = Dialect::Translate(sql, engine_);
  lastSql = sql;
  if (!t->ok) return fail(t->error);
  if (t->userParams != params.size())
    return fail(QStringLiteral("the statement has %1 placeholders but %2 values were given").arg(t->userParams).arg(params.size()));
  if (single && (t->statements.size() != 1 || !t->intoTable.isEmpty() || t->kind == Translation::Kind::Ddl))
    return fail(QStringLiteral("the statement cannot go with others: ") + sql);
  const ValueRefs refs = refsOf(params);
  std::vector<Queued> add;
  for (const SqlText& st : t->statements) {
    if (StatementFault::Strikes(st.text)) return fail(QStringLiteral("injected fault"));
    Queued q;
    q.text = st.text;
    q.level = depth();
    std::vector<QVariant> clock;
    const ValueRefs values = slotValues(st, refs, clock);
    if (!pgBind(st, values, q.sql, q.key, q.params, q.types)) return fail(QStringLiteral("text with a NUL character cannot be stored"));
    add.push_back(std::move(q));
  }
  for (Queued& q : add) into.push_back(std::move(q));
  if (translation) *translation = t;
  return true;
}

bool DbSession::runAtCommit(const QString& sql, const QVariantList& params) {
  if (!open_) return fail(QStringLiteral("数据库没有打开"));
  if (!pg() || levels_.empty()) return run(sql, params, nullptr);
  if (levels_.back().failed) {
    lastError = QStringLiteral("transaction already failed: ") + levels_.back().reason;
    return false;
  }
  const auto t = Dialect::Translate(sql, engine_);
  // A change of the schema is seen by the statements after it: it runs now.
  if (t->ok && t->kind == Translation::Kind::Ddl) return run(sql, params, nullptr);
  if (!queue(sql, params, queued_, false)) return false;
  rowsAffected = -1;
  lastError.clear();
  return true;
}

// The answers of one exchange: each statement's, and the COMMIT's.
struct DbSession::Exchange {
  std::vector<PgResultPtr> results;
  PgResultPtr commit{nullptr, &PQclear};
  bool sent = false;
  QString error;  // when not sent
};

// One exchange with the server: what waits ahead, the BEGIN when still
// waiting, the statements (each prepared first when new to the connection),
// and the COMMIT in front of work[commitAt] (none when commitAt is past the
// end plus one). False when the connection is gone.
bool DbSession::sendTogether(std::vector<Queued>& work, size_t commitAt, Exchange& out) {
  PGconn* conn = pgConnection(db_);
  if (!conn) {
    out.error = QStringLiteral("数据库没有打开");
    return false;
  }
  // Room among the prepared statements for the new ones first: that may
  // send a statement of its own.
  QSet<QByteArray> fresh;
  for (const Queued& q : work)
    if (!pgStatements_.contains(q.key)) fresh.insert(q.key);
  if (size_t(pgStatements_.size() + fresh.size()) > kStatementCache) dropPgStatements();
  std::vector<PgStep> steps;
  std::vector<PgArrays> arrays;
  std::vector<QByteArray> names(work.size());
  std::vector<size_t> stepOf(work.size());  // each statement's execute step
  QHash<QByteArray, size_t> preparing;      // key -> its prepare step
  arrays.reserve(work.size());
  AheadBatch ahead;
  ahead.take(ahead_, steps);
  if (beginPending_) steps.push_back({PgStep::Query, nullptr, "BEGIN"});
  beginPending_ = false;
  size_t commitStep = 0;
  for (size_t i = 0; i <= work.size(); ++i) {
    if (i == commitAt) {
      commitStep = steps.size();
      steps.push_back({PgStep::Query, nullptr, "COMMIT"});
    }
    if (i == work.size()) break;
    const Queued& q = work[i];
    const int n = int(q.types.size());
    names[i] = pgStatements_.value(q.key);
    if (names[i].isEmpty() && !preparing.contains(q.key)) {
      preparing.insert(q.key, steps.size());
      steps.push_back({PgStep::Prepare, nullptr, q.sql.constData(), n, q.types.data()});
    }
    arrays.emplace_back(q.params);
    stepOf[i] = steps.size();
    steps.push_back({PgStep::Execute, nullptr, nullptr, n, nullptr, arrays.back().data.data(), arrays.back().lengths.data(),
                     arrays.back().formats.data()});
  }
  // The names once they no longer move: a text prepared in this exchange
  // runs under the name its first statement gave it.
  QHash<QByteArray, QByteArray> newNames;
  for (size_t i = 0; i < work.size(); ++i) {
    auto p = preparing.constFind(work[i].key);
    if (p != preparing.constEnd()) {
      if (!newNames.contains(work[i].key)) newNames.insert(work[i].key, "tv_s" + QByteArray::number(++pgStatementSerial_));
      names[i] = newNames.value(work[i].key);
      steps[p.value()].name = names[i].constData();
    }
    steps[stepOf[i]].name = names[i].constData();
  }
  std::vector<PgResultPtr> results;
  ++roundTrips;
  out.sent = pgPipeline(conn, steps, results, out.error);
  ahead.finish(conn, results, out.sent, out.error);
  // Prepared statements outlive the transaction, whatever becomes of it.
  for (auto p = preparing.constBegin(); p != preparing.constEnd(); ++p)
    if (pgSucceeded(results[p.value()].get())) pgStatements_.insert(p.key(), newNames.value(p.key()));
  // A statement that failed on its preparation has that failure for answer.
  for (size_t i = 0; i < work.size(); ++i) {
    auto p = preparing.constFind(work[i].key);
    if (p != preparing.constEnd() && p.value() + 1 == stepOf[i] && !pgSucceeded(results[p.value()].get()) && results[p.value()])
      results[stepOf[i]] = std::move(results[p.value()]);
    out.results.push_back(std::move(results[stepOf[i]]));
  }
  if (commitAt <= work.size()) out.commit = std::move(results[commitStep]);
  return true;
}

// The outermost COMMIT with the statements queued for it (and the BEGIN when
// still waiting), then `after` when given: one exchange with the server. The
// first statement that fails stops the rest; the transaction is then rolled
// back and its error is the commit's.
bool DbSession::commitQueued(std::vector<Together>* after, std::vector<Queued> afterWork,
                             std::vector<std::shared_ptr<const Translation>> afterT) {
  std::vector<Queued> work;
  work.swap(queued_);
  const size_t commitAt = work.size();
  auto failAll = [&](const QString& error, const QString& state) {
    fail(error, state);
    rollback();
    return fail(error, state);
  };
  if (!pgConnection(db_)) return failAll(QStringLiteral("数据库没有打开"), {});
  for (const Queued& q : work)
    if (StatementFault::Strikes(q.text)) {
      lastSql = q.text;
      return failAll(QStringLiteral("injected fault"), {});
    }
  // What follows the commit, bound beforehand (commitThen).
  std::vector<size_t> afterAt;
  if (after)
    for (size_t k = 0; k < after->size(); ++k) {
      afterAt.push_back(work.size());
      work.push_back(std::move(afterWork[k]));
    }
  statements += qint64(work.size()) + 1;
  Exchange ex;
  PGconn* conn = pgConnection(db_);
  if (!sendTogether(work, commitAt, ex) && !ex.sent && ex.results.empty()) return failAll(ex.error, {});
  for (size_t i = 0; i <= commitAt; ++i) {
    const PGresult* r = i < commitAt ? ex.results[i].get() : ex.commit.get();
    if (pgSucceeded(r)) continue;
    lastSql = i < commitAt ? work[i].text : QStringLiteral("COMMIT");
    if (!r) return failAll(ex.sent ? pgErrorText(conn, nullptr) : ex.error, {});
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state && qstrcmp(state, "0A000") == 0 && i < commitAt) pgStatements_.remove(work[i].key);
    return failAll(pgErrorText(conn, r), state ? QString::fromLatin1(state) : QString());
  }
  lastSql = QStringLiteral("COMMIT");
  popCommitted();
  if (after)
    for (size_t k = 0; k < after->size(); ++k) {
      Together& a = (*after)[k];
      const PGresult* r = ex.results[afterAt[k]].get();
      if (!pgSucceeded(r)) {
        a.error = r || ex.sent ? pgErrorText(conn, r) : ex.error;
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        if (state && qstrcmp(state, "0A000") == 0) pgStatements_.remove(work[afterAt[k]].key);
        continue;
      }
      takeAnswer(r, *afterT[k], a);
    }
  return true;
}

// A statement's answer kept with it: its rows, named as the caller wrote
// them, and the rows it changed.
void DbSession::takeAnswer(const pg_result* r, const Translation& t, Together& a) {
  if (a.query) {
    pgRows(r, a.rows);
    showNames(a.rows.names, t);
  }
  a.table = t.table;
  const char* n = PQcmdTuples(const_cast<PGresult*>(r));
  a.affected = n && *n ? QByteArray(n).toInt() : -1;
}

bool DbSession::runInTurn(std::vector<Together>& batch) {
  for (Together& a : batch) {
    const auto t = Dialect::Translate(a.sql, engine_);
    if (!run(a.sql, a.params, a.query ? &a.rows : nullptr)) {
      a.error = lastError;
      return false;
    }
    a.table = t->table;
    a.affected = rowsAffected;
  }
  return true;
}

bool DbSession::runTogether(std::vector<Together>& batch) {
  if (!open_) return fail(QStringLiteral("数据库没有打开"));
  if (!levels_.empty() && levels_.back().failed) {
    lastError = QStringLiteral("transaction already failed: ") + levels_.back().reason;
    return false;
  }
  if (batch.empty()) return true;
  if (!pg()) {
    bool writes = false;
    for (const Together& a : batch) writes = writes || !a.query;
    // The writes of a batch stand or fall together, as on a server.
    const bool own = writes && levels_.empty() && batch.size() > 1;
    if (own && !begin()) return false;
    const bool ok = runInTurn(batch);
    if (!own) return ok;
    if (ok) return commit();
    const QString e = lastError;
    rollback();
    return fail(e);
  }
  std::vector<Queued> work;
  std::vector<std::shared_ptr<const Translation>> ts;
  for (Together& a : batch) {
    std::shared_ptr<const Translation> t;
    if (!queue(a.sql, a.params, work, true, &t)) {
      a.error = lastError;
      return false;
    }
    if (a.query && !t->returnsRows) return fail(QStringLiteral("the statement returns no rows"));
    ts.push_back(t);
  }
  statements += qint64(work.size());
  Exchange ex;
  PGconn* conn = pgConnection(db_);
  if (!sendTogether(work, work.size() + 1, ex) && ex.results.empty()) return fail(ex.error);
  for (size_t i = 0; i < batch.size(); ++i) {
    Together& a = batch[i];
    const PGresult* r = ex.results[i].get();
    lastSql = a.sql;
    if (!pgSucceeded(r)) {
      const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
      if (state && qstrcmp(state, "0A000") == 0) pgStatements_.remove(work[i].key);
      if (!r) fail(ex.sent ? pgErrorText(conn, nullptr) : ex.error);
      else failPg(conn, r);
      a.error = lastError;
      return false;
    }
    takeAnswer(r, *ts[i], a);
    rowsAffected = a.affected;
  }
  lastInsertId_ = QVariant();
  lastError.clear();
  return true;
}

bool DbSession::commitThen(std::vector<Together>& after) {
  if (levels_.size() == 1 && !levels_.back().flat && !levels_.back().failed && pg() && !after.empty() &&
      (!queued_.empty() || !beginPending_)) {
    // The reads are bound first; one that cannot be leaves the commit be.
    std::vector<Queued> afterWork;
    std::vector<std::shared_ptr<const Translation>> afterT;
    const Level was = levels_.back();
    bool bound = true;
    for (Together& a : after) {
      std::shared_ptr<const Translation> t;
      std::vector<Queued> one;
      if (!queue(a.sql, a.params, one, true, &t) || (a.query && !t->returnsRows)) {
        a.error = lastError.isEmpty() ? QStringLiteral("the statement returns no rows") : lastError;
        levels_.back() = was;
        bound = false;
        break;
      }
      afterWork.push_back(std::move(one.front()));
      afterT.push_back(t);
    }
    if (bound) {
      for (Queued& q : queued_) q.level = 0;
      return commitQueued(&after, std::move(afterWork), std::move(afterT));
    }
    return commit();
  }
  if (!commit()) return false;
  // Nothing reached the server, or SQLite: the reads go on their own.
  if (!runTogether(after)) {
    bool failed = false;
    for (Together& a : after) {
      if (failed && a.error.isEmpty()) a.error = QStringLiteral("not run: a statement before it failed");
      failed = failed || !a.error.isEmpty();
    }
  }
  return true;
}

// ---- Catalogue ---------------------------------------------------------------

namespace {

using Unset = DbSession::TableInfo::Unset;

// What a column holds when an INSERT leaves it out, from its default's text
// as the engine shows it ("0", "''", "0::numeric", "''::character varying",
// "NULL") and the kind of the column.
Unset unsetOf(const QVariant& defaultText, dbvalue::Kind kind) {
  QString d = defaultText.isNull() ? QString() : defaultText.toString().trimmed();
  if (d.isEmpty()) return Unset::Null;
  // Casts and parentheses around a literal change nothing of it.
  static const QRegularExpression cast(QStringLiteral("::[A-Za-z ]+(\\([0-9, ]*\\))?$"));
  for (int guard = 0; guard < 4; ++guard) {
    const QString before = d;
    d.remove(cast);
    d = d.trimmed();
    if (d.size() >= 2 && d.front() == '(' && d.back() == ')') d = d.mid(1, d.size() - 2).trimmed();
    if (d == before) break;
  }
  if (d.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Unset::Null;
  if (d == QLatin1String("''")) return kind == dbvalue::Kind::Text ? Unset::EmptyText : Unset::Other;
  const bool number = kind == dbvalue::Kind::Integer || kind == dbvalue::Kind::Decimal || kind == dbvalue::Kind::Double;
  if (number && d.size() >= 2 && d.front() == '\'' && d.back() == '\'') d = d.mid(1, d.size() - 2);
  bool ok = false;
  const double x = d.toDouble(&ok);
  return number && ok && x == 0 ? Unset::Zero : Unset::Other;
}

}  // namespace

bool DbSession::TableInfo::SameAsUnset(Unset unset, const QVariant& value) {
  // Runs for every value of a batch insert: the type is read once and the
  // value in place.
  switch (unset) {
    case Unset::Other: return false;
    case Unset::Null: return dbvalue::IsNullValue(value);
    case Unset::EmptyText: {
      if (value.metaType() != QMetaType::fromType<QString>()) return false;
      const auto* text = static_cast<const QString*>(value.constData());
      return !text->isNull() && text->isEmpty();
    }
    case Unset::Zero: {
      const QMetaType type = value.metaType();
      const void* data = value.constData();
      bool zero = false;
      if (type == QMetaType::fromType<Decimal>()) {
        zero = static_cast<const Decimal*>(data)->isZero();
      } else {
        switch (type.id()) {
          case QMetaType::Int: zero = *static_cast<const int*>(data) == 0; break;
          case QMetaType::LongLong: zero = *static_cast<const qlonglong*>(data) == 0; break;
          case QMetaType::Double: zero = *static_cast<const double*>(data) == 0; break;
          case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
          case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool: case QMetaType::Char:
          case QMetaType::SChar: case QMetaType::UChar:
            zero = value.toLongLong() == 0;
            break;
          case QMetaType::Float: zero = value.toDouble() == 0; break;
          default: return false;
        }
      }
      // A typed NULL holds a zero too, but is stored as NULL.
      return zero && !value.isNull();
    }
  }
  return false;
}

const DbSession::TableInfo& DbSession::tableInfo(const QString& table) {
  static const TableInfo kMissing;
  const QString key = Dialect::FoldName(table);
  auto it = tables_.constFind(key);
  if (it != tables_.constEnd()) return it.value();
  TableInfo info;
  RowSet r;
  const QString saved = lastError;
  if (pg()) {
    const QString sql = QStringLiteral(
        "SELECT a.attname, a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval%', false),"
        " coalesce(i.indisprimary, false), (SELECT count(*) FROM pg_index p WHERE p.indrelid = a.attrelid AND p.indisprimary"
        " AND array_length(p.indkey::int2[], 1) = 1), pg_get_expr(d.adbin, d.adrelid), a.atttypid"
        " FROM pg_attribute a"
        " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
        " LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary AND a.attnum = ANY(i.indkey)"
        " WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    if (runNative(sql, {Dialect::QuoteIdentifier(Dialect::FoldName(table))}, &r)) {
      for (int row = 0; row < r.rows(); ++row) {
        const QString name = r.at(row, 0).toString();
        info.columns << name;
        const bool numbered = r.at(row, 1).toBool();
        const bool pk = r.at(row, 2).toBool() && r.at(row, 3).toInt() == 1;
        if (pk) {
          info.key = name;
          info.keyAuto = numbered;
        }
        info.unset.push_back(pk || numbered ? Unset::Other
                                            : unsetOf(r.at(row, 4), dbvalue::KindFromPgType(r.at(row, 5).toUInt())));
      }
    }
  } else {
    if (runNative(QStringLiteral("SELECT name, type, pk, dflt_value FROM pragma_table_info(?)"), {table}, &r)) {
      int pkCount = 0;
      for (int row = 0; row < r.rows(); ++row) {
        const QString name = r.at(row, 0).toString();
        info.columns << name;
        const bool pk = r.at(row, 2).toInt() > 0;
        if (pk) {
          ++pkCount;
          info.key = name;
          info.keyAuto = r.at(row, 1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        info.unset.push_back(pk ? Unset::Other
                                : unsetOf(r.at(row, 3), dbvalue::KindFromSqliteDecl(r.at(row, 1).toString().toUtf8().constData())));
      }
      if (pkCount > 1) info.key.clear(), info.keyAuto = false;
    }
  }
  lastError = saved;
  info.exists = !info.columns.isEmpty();
  for (int c = 0; c < info.columns.size(); ++c) info.position.insert(info.columns[c].toLower(), c);
  if (info.key.isEmpty()) {
    for (const QString& c : info.columns)
      if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) info.key = c;
  }
  if (!info.exists) return kMissing;
  return *tables_.insert(key, std::move(info));
}

QStringList DbSession::uniqueColumns(const QString& table) {
  QStringList columns;
  RowSet r;
  const QString saved = lastError;
  const bool ok =
      pg() ? runNative(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid"
                                      " AND a.attnum = i.indkey[0] WHERE i.indrelid = to_regclass(?) AND i.indisunique"
                                      " AND NOT i.indisprimary AND i.indnatts = 1"),
                       {Dialect::QuoteIdentifier(Dialect::FoldName(table))}, &r)
           : runNative(QStringLiteral("SELECT ii.name FROM pragma_index_list(?) AS il, pragma_index_info(il.name) AS ii"
                                      " WHERE il.\"unique\" = 1 AND il.origin <> 'pk'"
                                      " AND (SELECT count(*) FROM pragma_index_info(il.name)) = 1"),
                       {table}, &r);
  lastError = saved;
  for (int row = 0; ok && row < r.rows(); ++row) columns << r.at(row, 0).toString();
  return columns;
}

// ---- Name spellings (PostgreSQL) ---------------------------------------------

void DbSession::loadPgNames() {
  pgNamesLoaded_ = true;
  shownNames_.clear();
  RowSet r;
  const QString saved = lastError;
  if (runNative(QStringLiteral("SELECT lname, name FROM tv_names WHERE to_regclass('tv_names') IS NOT NULL"), {}, &r)) {
    for (int row = 0; row < r.rows(); ++row)
      pgNames_.insert(r.at(row, 0).toString(), r.at(row, 1).toString());
  }
  lastError = saved;
}

// Like SQLite: an alias as written, else the column as the schema spells it,
// else as the statement spells it.
QString DbSession::displayName(const QString& engineName, const Translation* t) {
  const QString key = Dialect::FoldName(engineName);
  if (t) {
    auto a = t->aliases.constFind(key);
    if (a != t->aliases.constEnd()) return a.value();
  }
  if (!pgNamesLoaded_) loadPgNames();
  auto s = pgNames_.constFind(key);
  if (s != pgNames_.constEnd()) return s.value();
  if (t) return t->names.value(key, engineName);
  return engineName;
}

// The same statement answers with the same columns: their shown names are
// looked up once (a query of eighty columns took 240 hash look-ups and as
// many new strings at every call).
void DbSession::showNames(QStringList& names, const Translation& t) {
  const auto kept = shownNames_.constFind(&t);
  if (kept != shownNames_.constEnd() && kept->engine == names && kept->names == t.names && kept->aliases == t.aliases) {
    names = kept->shown;
    return;
  }
  ShownNames s{t.names, t.aliases, names, {}};
  for (QString& name : names) name = displayName(name, &t);
  // displayName may have loaded the spellings (and emptied the kept names).
  if (shownNames_.size() >= 512) shownNames_.clear();
  s.shown = names;
  shownNames_.insert(&t, std::move(s));
}

void DbSession::rememberPgNames(const Translation& t) {
  if (!pgNamesLoaded_) loadPgNames();
  QStringList rows;
  QVariantList values;
  for (const QString& name : t.definedNames) {
    const QString key = Dialect::FoldName(name);
    if (name == key || pgNames_.contains(key) || key.size() > 128) continue;
    pgNames_.insert(key, name);
    shownNames_.clear();
    rows << QStringLiteral("(?, ?)");
    values << key << name;
  }
  if (rows.isEmpty()) return;
  const QString saved = lastError;
  const bool inTx = depth() > 0;
  // Inside a transaction a failure here must not poison the caller's work.
  if (inTx) control(QStringLiteral("SAVEPOINT tv_names"));
  const bool ok = runNative(QStringLiteral("INSERT INTO tv_names (lname, name) VALUES %1 ON CONFLICT (lname) DO NOTHING")
                                .arg(rows.join(QStringLiteral(", "))),
                            values, nullptr);
  if (inTx) control(ok ? QStringLiteral("RELEASE SAVEPOINT tv_names") : QStringLiteral("ROLLBACK TO SAVEPOINT tv_names"));
  if (!ok && !levels_.empty()) levels_.back().failed = false;  // not the caller's failure
  lastError = saved;
}

}  // namespace core
