/*
 * Reduces each table to a row count and a checksum, then compares two such snapshots by lower-case
 * table name. Take lists the tables, reads the rows of each and adds up their hashes; differences
 * walks the names of both snapshots and describes each mismatch in text. Every row read is hashed
 * in full, so the cost grows with the data.
 */
#include "support/TableDigest.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"

namespace testsupport {

namespace {

// FNV-1a over the row's cells: the same row gives the same number on every
// run; the table's checksum adds the rows' numbers, so their order is moot.
// A row's version is left out: the database moves it with a change of the
// row or of the rows that belong to it, which their own digests show.
quint64 rowHash(core::Recordset& rs) {
  quint64 h = 1469598103934665603ull;
  for (int c = 0; c < rs.FieldCount(); ++c) {
    if (rs.FieldName(c).compare(core::kRowVersion, Qt::CaseInsensitive) == 0) continue;
    const QVariant v = rs.Field(c);
    // The marker keeps a null cell apart from an empty text, which would otherwise hash alike.
    const QString text = v.isNull() ? QStringLiteral("\x01null") : v.toString();
    for (const QChar ch : text) {
      h ^= ch.unicode();
      h *= 1099511628211ull;
    }
    h ^= 0x1f;  // the cell's end, so "ab","c" and "a","bc" differ
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

QStringList DatabaseTables(core::DbTool& db) {
  const QString sql = db.DbType() == 1
                          ? QStringLiteral("Select table_name From information_schema.tables Where table_schema='public' "
                                           "And table_type='BASE TABLE' Order By table_name")
                          : QStringLiteral("Select name From sqlite_master Where type='table' And name Not Like "
                                           "'sqlite_%' Order By name");
  QStringList out;
  core::RecordsetPtr rs = db.OpenRecordset(sql);
  // A failed listing looks the same as a database without tables, and Take then gives an empty
  // digest.
  if (!rs) return out;
  for (; !rs->Eof(); rs->MoveNext()) out << rs->Field(0).toString();
  return out;
}

TableDigest TableDigest::Take(core::DbTool& db, const QStringList& only, const QHash<QString, Filter>& filters) {
  QHash<QString, Filter> lowerFilters;
  for (auto f = filters.begin(); f != filters.end(); ++f) lowerFilters.insert(f.key().toLower(), f.value());
  TableDigest d;
  QStringList tables = DatabaseTables(db);
  if (!only.isEmpty()) {
    QStringList wanted;
    for (const QString& t : tables)
      if (only.contains(t, Qt::CaseInsensitive)) wanted << t;
    tables = wanted;
  }
  for (const QString& t : tables) {
    TableSum s;
    // A table without a filter gets an empty one and is read whole. Otherwise the condition
    // becomes the Where clause, so the rows that meet it are the ones counted.
    const Filter filter = lowerFilters.value(t.toLower());
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select * From %1").arg(core::DbTool::QuoteIdentifier(t)) +
            (filter.where.isEmpty() ? QString() : QStringLiteral(" Where ") + filter.where),
        filter.values);
    if (!rs) {
      // No real count is negative, so -1 marks the table unreadable. Its checksum stays 0, so a
      // table unreadable in both digests compares as equal.
      s.rows = -1;
    } else {
      for (; !rs->Eof(); rs->MoveNext()) {
        ++s.rows;
        // The sum wraps at 64 bits, which is well defined for unsigned numbers. Adding, unlike
        // XOR, keeps two identical rows from cancelling out.
        s.checksum += rowHash(*rs);
      }
    }
    d.tables_[t.toLower()] = s;
    d.names_[t.toLower()] = t;
  }
  return d;
}

QStringList TableDigest::differences(const TableDigest& after, const QSet<QString>& ignored) const {
  QSet<QString> lowerIgnored;
  for (const QString& i : ignored) lowerIgnored << i.toLower();
  QStringList out;
  const auto describe = [](const TableSum* s) {
    return s ? (s->rows < 0 ? QStringLiteral("unreadable") : QStringLiteral("%1 rows").arg(s->rows))
             : QStringLiteral("none");
  };
  std::map<QString, QString> names = names_;
  // Inserting a range keeps entries already there, so the earlier digest's spelling wins and only
  // tables new in the later one are added.
  names.insert(after.names_.begin(), after.names_.end());
  for (const auto& [key, name] : names) {
    if (lowerIgnored.contains(key)) continue;
    const auto b = tables_.find(key);
    const auto a = after.tables_.find(key);
    const TableSum* before = b == tables_.end() ? nullptr : &b->second;
    const TableSum* now = a == after.tables_.end() ? nullptr : &a->second;
    if (before && now && *before == *now) continue;
    QString what = describe(before) + QStringLiteral(" -> ") + describe(now);
    // Equal counts reach this point only when the checksums differ, as after an update in place:
    // "T 3 rows -> 3 rows (rows changed)".
    if (before && now && before->rows == now->rows) what += QStringLiteral(" (rows changed)");
    out << name + QLatin1Char(' ') + what;
  }
  return out;
}

}  // namespace testsupport
