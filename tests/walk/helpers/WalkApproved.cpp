/*
 * Finds what changed among approved records between two moments. The constructor chooses the
 * tables that can hold such records and the condition that selects them. take() then reduces each
 * selected row, and the lines of approved bills, to a code and a hash kept under a table#ID key,
 * and differences() compares two of these results. Because only approved rows are read, one that
 * loses its approval appears as missing and a newly approved one as added. Columns in leftOut()
 * stay out of the hashes, so changes to them go unreported.
 */
#include "walk/helpers/WalkApproved.h"

#include <QSet>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "support/TableDigest.h"

namespace walktest {

namespace {

const QString kFinished = QStringLiteral("办理审结");

// Cells other roads move on an approved record: the codes and names a
// re-code carries, what payments and returns settle of a bill later.
const QSet<QString>& leftOut() {
  // Entries must be in lower case, because kept() lowers a column's name before looking it up
  // here.
  static const QSet<QString> s{"customercode", "vender", "customer", "clcode", "clname", "ysfmoney",
                               "realsfmoney", "ytmoney", "flagy", "ddstate"};
  return s;
}

// Bills whose lines are theirs, by the header's code.
QString linesOf(const QString& header) {
  // Lowered so that the table name matches however the engine spells its case. An empty result
  // means the table has no lines to follow.
  const QString h = header.toLower();
  if (h == QLatin1String("jxc_iock")) return QStringLiteral("JXC_IOCKCJB");
  if (h == QLatin1String("jxc_order")) return QStringLiteral("JXC_OrderCJB");
  if (h == QLatin1String("jxc_sqd")) return QStringLiteral("JXC_SQDetail");
  return {};
}

// The hash depends on the order of the columns, so two rows compare only when hashed with the same
// list. The unsigned multiplication wraps on overflow, which is intended to be harmless here.
quint64 hashOf(core::Recordset& rs, const QStringList& columns) {
  quint64 h = 1469598103934665603ull;
  for (const QString& c : columns) {
    const QVariant v = rs.Field(c);
    // The marker keeps a null cell apart from an empty string, so a change from one to the other
    // alters the hash.
    const QString text = v.isNull() ? QStringLiteral("\x01null") : v.toString();
    for (const QChar ch : text) {
      h ^= ch.unicode();
      h *= 1099511628211ull;
    }
    // Closes each cell, so that "ab" followed by "c" does not hash like "a" followed by "bc".
    h ^= 0x1f;
    h *= 1099511628211ull;
  }
  return h;
}

QStringList kept(const QStringList& columns) {
  QStringList out;
  for (const QString& c : columns)
    if (!leftOut().contains(c.toLower())) out << c;
  return out;
}

bool has(const QStringList& columns, const char* name) {
  return columns.contains(QLatin1String(name), Qt::CaseInsensitive);
}

}  // namespace

ApprovedDigest::ApprovedDigest(core::DbTool& db) : db_(db) {
  // Every walk's set of an engine is made from the same template: its
  // tables are read once.
  static std::map<int, std::vector<Table>> known;
  if (const auto k = known.find(db.DbType()); k != known.end()) {
    tables_ = k->second;
    return;
  }
  for (const QString& name : testsupport::DatabaseTables(db)) {
    const QStringList columns = db.TableColumns(name);
    // Rows are keyed by their ID, so a table without one cannot be followed.
    if (!has(columns, "ID")) continue;
    const bool flow = has(columns, "AuthStatus");
    // A bill (it has a kind) is approved when audited too; a record's own
    // audit mark (goods, technicians) is left to its own checks.
    const bool bill = has(columns, "CheckFlag") && has(columns, "OrderType") && has(columns, "Code");
    if (!flow && !bill) continue;
    Table t;
    t.name = name;
    QStringList conditions;
    if (flow) conditions << QStringLiteral("AuthStatus='%1'").arg(kFinished);
    if (bill) conditions << QStringLiteral("CheckFlag=1");
    // A table with both marks gets "AuthStatus='办理审结' Or CheckFlag=1". The check above ensures at
    // least one condition, so the Where clause is not left empty.
    t.approved = conditions.join(QStringLiteral(" Or "));
    t.columns = kept(columns);
    if (bill) {
      const QString lines = linesOf(name);
      if (!lines.isEmpty() && db.TableExists(lines)) {
        t.lines = lines;
        t.lineColumns = kept(db.TableColumns(lines));
      }
    }
    tables_.push_back(t);
  }
  known[db.DbType()] = tables_;
}

ApprovedDigest::Rows ApprovedDigest::take() const {
  Rows out;
  for (const Table& t : tables_) {
    core::RecordsetPtr rs = db_.OpenRecordset(
        QStringLiteral("Select * From %1 Where %2").arg(core::DbTool::QuoteIdentifier(t.name), t.approved));
    if (!rs) {
      // The error text takes the place of the code. A table that could be read in only one of two
      // takes therefore shows up as a difference.
      out.rows[t.name + QStringLiteral("#unreadable")] = {db_.LastError(), 0};
      continue;
    }
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString code = has(t.columns, "Code") ? rs->Text(QStringLiteral("Code")) : QString();
      out.rows[t.name + QLatin1Char('#') + rs->Text(QStringLiteral("ID"))] = {code, hashOf(*rs, t.columns)};
      if (!code.isEmpty()) codes << code;
    }
    // The codes only tell whether a join is worthwhile; the join selects the bills itself, by the
    // same condition.
    if (t.lines.isEmpty() || codes.isEmpty()) continue;
    // The lines of the approved bills, each under its bill.
    core::RecordsetPtr lines = db_.OpenRecordset(
        QStringLiteral("Select l.* From %1 l Inner Join %2 h On l.BillCode=h.Code Where %3")
            .arg(core::DbTool::QuoteIdentifier(t.lines), core::DbTool::QuoteIdentifier(t.name),
                 QString(t.approved).replace(QStringLiteral("CheckFlag"), QStringLiteral("h.CheckFlag"))
                     .replace(QStringLiteral("AuthStatus"), QStringLiteral("h.AuthStatus"))));
    // Header and line tables may share column names, so the condition was qualified for the join:
    // "CheckFlag=1" became "h.CheckFlag=1". Lines share the map with the headers, kept apart by
    // their table's name in the key.
    for (; lines && !lines->Eof(); lines->MoveNext())
      out.rows[t.lines + QLatin1Char('#') + lines->Text(QStringLiteral("ID"))] = {
          QStringLiteral("line of ") + lines->Text(QStringLiteral("BillCode")), hashOf(*lines, t.lineColumns)};
  }
  return out;
}

// Each key gives at most one message. A bill hashed as 5 before and 9 after is reported as
// changed, under the code it had before.
QStringList ApprovedDigest::differences(const Rows& before, const Rows& after) {
  QStringList out;
  for (const auto& [key, row] : before.rows) {
    const auto a = after.rows.find(key);
    if (a == after.rows.end())
      out << QStringLiteral("%1 %2: no longer approved (or gone)").arg(key, row.first);
    else if (a->second.second != row.second)
      out << QStringLiteral("%1 %2: its cells changed").arg(key, row.first);
  }
  // Keys found in both results were compared above, so only the additions remain.
  for (const auto& [key, row] : after.rows)
    if (!before.rows.count(key)) out << QStringLiteral("%1 %2: approved").arg(key, row.first);
  return out;
}

}  // namespace walktest
