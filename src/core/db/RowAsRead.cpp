/*
 * Turns what a window read of some rows into either a Where clause fragment or a comparison with
 * the rows as they stand now. A RowRead gathers key and seen columns; AsReadClause writes the seen
 * ones as SQL conditions. CheckAsRead drops columns the table lacks, groups the rows into batches,
 * runs one Select per batch and compares each result in memory through SameValue. Batches carry
 * places in the caller's list, so a refusal can name the row it concerns. The rows stay held only
 * if the caller has a transaction open around the check.
 */
#include "core/db/RowAsRead.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>

#include "core/Decimal.h"
#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace core {

namespace {

// Zero and false are not nullish: only an invalid or null variant, or a text of length 0. A text
// of blanks counts as a value.
bool nullish(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

// Bool counts as a number, so a yes/no column read as 1 can equal true.
bool numberLike(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Decimal>()) return true;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default: return false;
  }
}

bool dateLike(const QVariant& v) {
  return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// A plain date becomes the start of that day; anything else is read as ISO text, and text that
// does not parse gives an invalid QDateTime, which SameValue treats as different.
QDateTime toDate(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  return QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
}

QString column(const QString& alias, const QString& name) {
  return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + DbTool::QuoteIdentifier(name);
}

// The rows of one table found by the same key columns and compared on the
// same columns: one statement.
struct Batch {
  QString table;
  QStringList keyColumns, seenColumns;
  std::vector<int> rows;  // places in the list given
};

// Holds names only, never values, so rows differing just in values share a statement. The "|" part
// separates key from seen columns: key ID with seen Code gives member, id, |, code, which cannot
// equal a row with both columns in its key. Column order counts too.
QString batchKey(const RowRead& r) {
  QStringList parts{r.table.toLower()};
  for (const auto& [c, v] : r.key) parts << c.toLower();
  parts << QStringLiteral("|");
  for (const auto& [c, v] : r.seen) parts << c.toLower();
  return parts.join(QChar(31));
}

}  // namespace

RowRead RowRead::Of(const QString& table, const QString& keyColumn, const QVariant& key, const QString& what) {
  RowRead r;
  r.table = table;
  r.key << std::make_pair(keyColumn, key);
  r.what = what;
  return r;
}

// A replaced value keeps its place and the spelling first given, so a column appears once in the
// clauses built from the list.
void SetColumnValue(ColumnValues& values, const QString& column, const QVariant& value) {
  for (auto& [c, v] : values)
    if (c.compare(column, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  values << std::make_pair(column, value);
}

RowRead& RowRead::Saw(const QString& column, const QVariant& value) {
  SetColumnValue(seen, column, value);
  return *this;
}

RowRead& RowRead::SawRow(const Recordset& rs, const QStringList& only) {
  if (only.isEmpty()) {
    for (int i = 0; i < rs.FieldCount(); ++i) Saw(rs.FieldName(i), rs.Field(i));
    return *this;
  }
  for (const QString& c : only)
    if (rs.HasField(c)) Saw(c, rs.Field(c));
  return *this;
}

// Values are appended in the order of the placeholders, and a nullish column binds none. Code "A1"
// and an empty text Tel give " And Code=? And (Tel Is Null Or Tel='')", names quoted, with one
// value added.
QString AsReadClause(const RowRead& row, QVariantList& values, const QString& alias) {
  QString out;
  for (const auto& [c, v] : row.seen) {
    if (nullish(v)) {
      // A text read empty may be stored empty or null.
      out += v.typeId() == QMetaType::QString ? QStringLiteral(" And (%1 Is Null Or %1='')").arg(column(alias, c))
                                              : QStringLiteral(" And %1 Is Null").arg(column(alias, c));
      continue;
    }
    out += QStringLiteral(" And %1=?").arg(column(alias, c));
    values << v;
  }
  return out;
}

// The order of the tests matters: nullish first, then numbers, then dates, then plain text. One
// number is enough to compare both sides as decimals, so the integer 5 equals the text "5.0",
// while the texts "5" and "5.0" differ.
bool SameValue(const QVariant& a, const QVariant& b) {
  const bool an = nullish(a), bn = nullish(b);
  if (an || bn) return an && bn;
  if (numberLike(a) || numberLike(b)) {
    if (numberLike(a) && numberLike(b)) return Decimal::FromVariant(a) == Decimal::FromVariant(b);
    const auto pa = Decimal::Parse(a.toString()), pb = Decimal::Parse(b.toString());
    return pa && pb && *pa == *pb;
  }
  if (dateLike(a) || dateLike(b)) {
    const QDateTime da = toDate(a), db = toDate(b);
    return da.isValid() && db.isValid() && da.toSecsSinceEpoch() == db.toSecsSinceEpoch();
  }
  return a.toString() == b.toString();
}

AsRead CheckAsRead(DbTool& db, const std::vector<RowRead>& rows) {
  AsRead out;
  if (rows.empty()) return out;
  // Rows of one table and the same columns go together.
  // Columns a table lacks (an older account set) are not compared.
  std::vector<RowRead> kept;
  const auto session = db.session();
  for (const RowRead& r : rows) {
    RowRead k = r;
    if (session && db.IsOpen()) {
      const auto& info = session->tableInfo(r.table);
      k.seen.clear();
      // An unknown table keeps all its columns here. A row left with no seen columns is still
      // looked up by key.
      for (const auto& [c, v] : r.seen)
        if (!info.exists || info.position.contains(c.toLower())) k.seen << std::make_pair(c, v);
    }
    kept.push_back(k);
  }
  std::vector<Batch> batches;
  QHash<QString, size_t> byKey;
  for (size_t i = 0; i < kept.size(); ++i) {
    // kept has the same order and length as rows, so one index serves both lists.
    const RowRead& r = kept[i];
    const QString k = batchKey(r);
    auto it = byKey.find(k);
    if (it == byKey.end()) {
      Batch b;
      b.table = r.table;
      for (const auto& [c, v] : r.key) b.keyColumns << c;
      for (const auto& [c, v] : r.seen) b.seenColumns << c;
      batches.push_back(b);
      it = byKey.insert(k, batches.size() - 1);
    }
    batches[*it].rows.push_back(int(i));
  }
  const bool onServer = db.engine() == Engine::Postgres;
  std::vector<DbTool::Together> statements;
  for (const Batch& b : batches) {
    QStringList select;
    // Key columns are selected as well, because the rows returned are matched to the rows asked
    // for by key in memory.
    for (const QString& c : b.keyColumns) select << DbTool::QuoteIdentifier(c);
    for (const QString& c : b.seenColumns) select << DbTool::QuoteIdentifier(c);
    QStringList which;
    QVariantList values;
    // Each row adds one bracketed condition and its values in the same order: IDs 7 and 9 give
    // "(ID=?) Or (ID=?)" with 7, 9.
    for (int i : b.rows) {
      QStringList one;
      for (const auto& [c, v] : kept[size_t(i)].key) {
        one << DbTool::QuoteIdentifier(c) + QStringLiteral("=?");
        values << v;
      }
      which << QLatin1Char('(') + one.join(QStringLiteral(" And ")) + QLatin1Char(')');
    }
    // Held in key order, so that two saves of the same rows never wait on
    // each other in a ring.
    QStringList order;
    for (const QString& c : b.keyColumns) order << DbTool::QuoteIdentifier(c);
    statements.emplace_back(QStringLiteral("Select %1 From %2 Where %3 Order By %4%5")
                                .arg(select.join(QStringLiteral(", ")), DbTool::QuoteIdentifier(b.table),
                                     which.join(QStringLiteral(" Or ")), order.join(QStringLiteral(", ")),
                                     onServer ? QStringLiteral(" For Update") : QString()),
                            values, true);
  }
  if (!db.RunTogether(statements)) {
    out.state = RowState::Failed;
    return out;
  }
  // Batches are not visited in the caller's order, so a lower index replaces an earlier refusal.
  // With batches {0, 2} and {1}, a refusal of row 2 gives way to one of row 1.
  const auto refuse = [&](int index, RowState state, const QString& col) {
    if (out.state != RowState::AsRead && out.index <= index) return;
    out.state = state;
    out.index = index;
    out.column = col;
    const QString what = rows[size_t(index)].what.isEmpty() ? QStringLiteral("该记录") : rows[size_t(index)].what;
    out.message = state == RowState::Gone ? GoneMessage(what) : ChangedMessage(what);
  };
  for (size_t n = 0; n < batches.size(); ++n) {
    const Batch& b = batches[n];
    const RecordsetPtr& rs = statements[n].rows;
    if (!rs) {
      out.state = RowState::Failed;
      return out;
    }
    for (int i : b.rows) {
      const RowRead& r = kept[size_t(i)];
      bool found = false;
      // The result is shared by the whole batch, so the search restarts at the first row for each
      // row asked for and stops at the first key match.
      for (rs->MoveFirst(); !rs->Eof() && !found; rs->MoveNext()) {
        bool same = true;
        for (const auto& [c, v] : r.key)
          if (!SameValue(rs->Field(c), v)) same = false;
        if (!same) continue;
        found = true;
        // Columns are compared in the order they were seen, and the first that differs is the one
        // reported.
        for (const auto& [c, v] : r.seen)
          if (!SameValue(rs->Field(c), v)) {
            refuse(i, RowState::Changed, c);
            break;
          }
      }
      if (!found) refuse(i, RowState::Gone, QString());
    }
  }
  return out;
}

QString ChangedMessage(const QString& what) {
  return what + QStringLiteral("已被其他窗口或其他电脑修改，本次没有保存，请重新读取后再操作！");
}

QString GoneMessage(const QString& what) {
  return what + QStringLiteral("已被其他窗口或其他电脑删除或重新编码，本次没有保存，请重新读取后再操作！");
}

// The name is checked before the schema is asked. Column positions are keyed by lower-case name,
// hence toLower().
bool HasRowVersion(DbTool& db, const QString& table) {
  if (!db.IsOpen() || !DbTool::IsValidIdentifier(table)) return false;
  const auto session = db.session();
  return session && session->tableInfo(table).position.contains(kRowVersion.toLower());
}

}  // namespace core
