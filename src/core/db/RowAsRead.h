#pragma once
// A save changes what its window read, and only that: every save of a
// record, a bill, a tile or a desk operation states what it expects to find
// in the rows it changes (the row's version, or the columns the window read)
// and refuses when another desk or window changed them meanwhile: nothing
// is written, and the window is told to read again. Without it the later
// save wins and writes back what it read (a card change undone by a form
// saved over it) or writes beside a change it did not see (a bill moved to
// another tile twice).
//
// Two ways to state it, both through these helpers:
// - in the update's own Where clause (AsReadClause): the update changes no
//   row when the row moved on, and the caller refuses on RowsAffected() 0.
//   For versions, codes, states and whole numbers.
// - by checking the rows first, inside the save's transaction (CheckAsRead):
//   the rows as they stand now, held to the end of the transaction (on a
//   server For Update; SQLite has one writer, its transaction begins
//   IMMEDIATE), compared in the program with what was read. For anything,
//   money and dates too (compared as the program reads them).
//
//   core::RowRead member = core::RowRead::Of("Member", "ID", id, "会员[8001]");
//   member.Saw("Code", codeAsRead).Saw("Tel", telAsRead);
//   const core::AsRead now = core::CheckAsRead(db, {member});
//   if (!now.ok()) return refuse(now.message);    // nothing written yet
//
// Row versions: a table that keeps one has a whole-number column RowVer that
// the database itself raises whenever the row changes (and, where the schema
// says so, whenever a row that belongs to it changes: a guest bill's lines);
// no writer can step around it. A window reads it with the row; its save
// expects it. The schema declares them with CREATE ROW VERSION
// (docs/schema-dialect.md).

#include <utility>
#include <vector>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace core {

class DbTool;
class Recordset;

using ColumnValues = QList<std::pair<QString, QVariant>>;

// `column` (letter case ignored) set to `value` in `values`, added when absent.
void SetColumnValue(ColumnValues& values, const QString& column, const QVariant& value);

// The version column of a table that keeps one.
inline const QString kRowVersion = QStringLiteral("RowVer");

// One row as a window read it.
struct RowRead {
  QString table;      // a name from configuration
  ColumnValues key;   // the columns that find the row, with their values
  ColumnValues seen;  // what the save relies on: the version, or the columns shown
  QString what;       // the row as the user knows it ("会员[8001]"), for the message

  static RowRead Of(const QString& table, const QString& keyColumn, const QVariant& key, const QString& what = {});
  RowRead& Saw(const QString& column, const QVariant& value);
  // The version read with the row (a table that keeps one).
  RowRead& SawVersion(const QVariant& version) { return Saw(kRowVersion, version); }
  // Every column of the current row of `rs` (a window's read), or those of
  // `only`; columns the recordset lacks are left out.
  RowRead& SawRow(const Recordset& rs, const QStringList& only = {});
  bool empty() const { return seen.isEmpty(); }
};

// " And c1=? And c2 Is Null ..." for the columns seen (none: empty), with
// their values appended to `values`: appended to an update's Where clause,
// the update changes no row when another desk changed one of them. `alias`
// prefixes the columns ("B" gives "B.c1"). Money compared this way must
// have been read and bound as the same decimal; prefer CheckAsRead for it.
QString AsReadClause(const RowRead& row, QVariantList& values, const QString& alias = {});

enum class RowState { AsRead, Changed, Gone, Failed };

struct AsRead {
  RowState state = RowState::AsRead;
  int index = -1;   // the first row that is not as read (of the list given)
  QString column;   // Changed: the first column that moved
  QString message;  // the refusal to tell the user (empty when as read)
  bool ok() const { return state == RowState::AsRead; }
};

// The rows as they stand now against what was read, each table's rows in
// one statement and every statement in one exchange with a server. Inside a
// transaction the rows are held to its end: a desk that saves them after
// this waits for it and then finds them changed. Rows with nothing seen are
// only held (and must still exist). Failed: a statement failed
// (DbTool::LastError tells).
AsRead CheckAsRead(DbTool& db, const std::vector<RowRead>& rows);

// The same value as the program reads it: a null and an empty text are
// alike; money and numbers compare as decimals, dates to the second.
bool SameValue(const QVariant& a, const QVariant& b);

// The refusals: "<what>已被其他窗口或其他电脑修改，本次没有保存，请重新读取后再操作！"
// and the same for a row deleted (or its key changed) meanwhile.
QString ChangedMessage(const QString& what);
QString GoneMessage(const QString& what);

// The table keeps a row version (an account set made before versions has
// none until it is upgraded).
bool HasRowVersion(DbTool& db, const QString& table);

}  // namespace core
