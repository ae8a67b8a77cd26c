#include "core/db/SqliteRunner.h"

#include <sqlite3.h>

#include <QByteArray>

#include "core/db/DbValue.h"
#include "core/db/RowSet.h"

namespace core {

namespace {
// Enough for every statement a bill's save and its postings send, so that a
// save repeated finds them all prepared (a cycle longer than the cache would
// miss every time).
constexpr size_t kKeep = 256;
}  // namespace

int SqliteRunner::variableLimit() const { return db_ ? sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999; }

void SqliteRunner::clear() {
  for (Kept& k : stmts_) sqlite3_finalize(k.stmt);
  stmts_.clear();
  byText_.clear();
}

void SqliteRunner::forget(sqlite3_stmt* stmt) {
  for (auto it = stmts_.begin(); it != stmts_.end(); ++it)
    if (it->stmt == stmt) {
      byText_.remove(it->text);
      stmts_.erase(it);
      break;
    }
  sqlite3_finalize(stmt);
}

SqliteRunner::Kept* SqliteRunner::prepared(const QString& text) {
  const auto found = byText_.constFind(text);
  if (found != byText_.constEnd()) {
    stmts_.splice(stmts_.begin(), stmts_, *found);
    return &stmts_.front();
  }
  if (!db_) {
    error = QStringLiteral("数据库没有打开");
    return nullptr;
  }
  const QByteArray utf8 = text.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK) {
    error = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return nullptr;
  }
  if (!stmt) {
    error = QStringLiteral("empty statement");
    return nullptr;
  }
  stmts_.push_front(Kept{text, stmt, -1, {}, {}});
  byText_.insert(text, stmts_.begin());
  if (stmts_.size() > kKeep) {
    sqlite3_finalize(stmts_.back().stmt);
    byText_.remove(stmts_.back().text);
    stmts_.pop_back();
  }
  return &stmts_.front();
}

bool SqliteRunner::describe(const QString& text, QStringList& names, QStringList& declTypes) {
  const Kept* kept = prepared(text);
  if (!kept) return false;
  sqlite3_stmt* stmt = kept->stmt;
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    const char* d = sqlite3_column_decltype(stmt, i);
    declTypes << (d ? QString::fromUtf8(d) : QString());
  }
  return true;
}

bool SqliteRunner::exec(const QString& text, const ValueRefs& values, RowSet* rows) {
  Kept* kept = prepared(text);
  if (!kept) return false;
  sqlite3_stmt* stmt = kept->stmt;
  // Every value is bound afresh below (and the last run's were cleared when
  // it ended).
  sqlite3_reset(stmt);
  if (sqlite3_bind_parameter_count(stmt) != int(values.size())) {
    error = QStringLiteral("wrong number of values");
    return false;
  }
  if (bound_.size() < values.size()) bound_.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    dbvalue::SqliteValue& b = bound_[i];
    dbvalue::ToSqlite(*values[i], b);
    const int p = int(i) + 1;
    int rc = SQLITE_OK;
    switch (b.type) {
      case dbvalue::SqliteValue::Type::Null: rc = sqlite3_bind_null(stmt, p); break;
      case dbvalue::SqliteValue::Type::Integer: rc = sqlite3_bind_int64(stmt, p, b.integer); break;
      case dbvalue::SqliteValue::Type::Double: rc = sqlite3_bind_double(stmt, p, b.real); break;
      // bound_ holds the bytes until the statement is reset and rebound.
      case dbvalue::SqliteValue::Type::Bytes:
        rc = sqlite3_bind_blob64(stmt, p, b.bytes.constData(), sqlite3_uint64(b.bytes.size()), SQLITE_STATIC);
        break;
      case dbvalue::SqliteValue::Type::Text:
        rc = sqlite3_bind_text64(stmt, p, b.bytes.constData(), sqlite3_uint64(b.bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    if (rc != SQLITE_OK) {
      error = QString::fromUtf8(sqlite3_errmsg(db_));
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      return false;
    }
  }
  // Columns only after the first step: a statement kept from before another
  // connection changed its table is prepared afresh by that step, with the
  // table's columns as they are now.
  int rc = sqlite3_step(stmt);
  const int n = sqlite3_column_count(stmt);
  if (rows) {
    const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (kept->reprepared != reprepared || kept->names.size() != n) {
      QStringList names;
      std::vector<dbvalue::Kind> kinds(size_t(n), dbvalue::Kind::Other);
      for (int i = 0; i < n; ++i) {
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        kinds[size_t(i)] = dbvalue::KindFromSqliteDecl(sqlite3_column_decltype(stmt, i));
      }
      kept->names = std::move(names);
      kept->kinds = std::move(kinds);
      kept->reprepared = reprepared;
    }
    rows->names = kept->names;
    rows->kinds = kept->kinds;
    rows->clearRows();
  }
  for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
    if (!rows) continue;
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: {
          const qint64 x = sqlite3_column_int64(stmt, i);
          rows->add(x >= INT_MIN && x <= INT_MAX ? QVariant(int(x)) : QVariant(qlonglong(x)));
          break;
        }
        case SQLITE_FLOAT: rows->add(sqlite3_column_double(stmt, i)); break;
        case SQLITE_TEXT: {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          rows->add(QString::fromUtf8(t, sqlite3_column_bytes(stmt, i)));
          break;
        }
        case SQLITE_BLOB: {
          const void* b = sqlite3_column_blob(stmt, i);
          rows->add(QByteArray(static_cast<const char*>(b), sqlite3_column_bytes(stmt, i)));
          break;
        }
        default: rows->add(); break;
      }
    }
  }
  if (rc != SQLITE_DONE) {
    error = QString::fromUtf8(sqlite3_errmsg(db_));
    // A statement that failed to step may be stale; prepare it afresh next time.
    forget(stmt);
    return false;
  }
  changes = sqlite3_changes(db_);
  lastInsertId = sqlite3_last_insert_rowid(db_);
  // Reset at once: a statement left pending would hold a read snapshot. Its
  // values go too: their bytes are reused by the next statement.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return true;
}

}  // namespace core
