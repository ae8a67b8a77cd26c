/*
 * Copies rows between recordsets by column name and does the table work built on that or beside
 * it: refilling a table, a joined view, a copy per login, a lookup. copyRows is the one loop
 * behind the three CopyRecords functions, which differ in whether values are converted by field
 * type and IDs renumbered. Table and column names cannot be bound as parameters and are joined
 * into the SQL text, so they pass validNames first; values are bound.
 */
#include "core/mdlSystemTables.h"

#include <QCoreApplication>
#include <QDateTime>

#include "core/Decimal.h"
#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"

namespace core::mdlSystem {

namespace {
const QString kTablesModule = QStringLiteral("mdlSystem");

enum class Convert { None, ByKind };

// The field kinds of the classic type codes: 1 numeric, 2 date, 3 yes/no, 0 other.
int fieldKind(int adoType) {
  // For example 3 gives 1, 135 gives 2 and 15, which lies between the ranges, gives 0.
  if ((adoType >= 2 && adoType <= 6) || adoType == 14 || (adoType >= 16 && adoType <= 21) || adoType == 131) return 1;
  if (adoType == 7 || (adoType >= 133 && adoType <= 135)) return 2;
  if (adoType == 11) return 3;
  return 0;
}

bool strToBool(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  // Any nonzero number counts as true, such as -1; text that is neither word nor number, such as
  // yes, counts as false.
  const std::optional<Decimal> n = Decimal::Parse(t);
  return n && !n->isZero();
}

// The value written for a typed copy; nullopt leaves the column alone.
std::optional<QVariant> converted(const Recordset& source, int col) {
  const QVariant v = source.Field(col);
  const int adoType = source.FieldAdoType(col);
  if (adoType == 205) return v;  // a picture or file stays as it is
  const QString text = v.isNull() ? QString() : source.Text(source.FieldName(col));
  switch (fieldKind(adoType)) {
    case 1: {
      // QVariant() writes Null, whereas nullopt for text such as abc leaves the new row's column
      // unwritten.
      if (text.isEmpty()) return QVariant();
      const std::optional<Decimal> n = Decimal::Parse(text.trimmed());
      if (!n) return std::nullopt;
      return n->toVariant();
    }
    case 2: {
      QDateTime d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      // Qt::ISODate also takes a date without a time and reads it as midnight; text that neither
      // form can read becomes Null.
      if (!d.isValid()) d = QDateTime::fromString(text, Qt::ISODate);
      if (!d.isValid()) return QVariant();
      return d;
    }
    case 3: return strToBool(text);
    default: return text;
  }
}

void copyRows(Recordset& source, Recordset& target, const QString& skipColumn, Convert convert, int* nextId) {
  // Copying goes from the source's current row to its end, so a caller that wants every row
  // rewinds first. A negative count copies nothing and leaves nextId as it was.
  const int n = source.RecordCount();
  if (n < 0) return;
  Progress::On(QStringLiteral("开始复制数据"));
  // An in-memory recordset always reaches its end; the count guards the loop anyway.
  for (int k = 1; !source.Eof() && k <= n; ++k) {
    if (target.AddNew()) {
      for (int col = 0; col < source.FieldCount(); ++col) {
        const QString name = source.FieldName(col);
        if (!skipColumn.isEmpty() && name == skipColumn) continue;
        if (!target.HasField(name)) continue;
        if (convert == Convert::None) {
          target.SetField(name, source.Field(col));
        } else if (const std::optional<QVariant> v = converted(source, col)) {
          target.SetField(name, *v);
        }
      }
      // Set after the column loop so that it replaces the ID just copied from the source.
      if (nextId) target.SetField(QStringLiteral("ID"), *nextId);
      if (!target.Update()) target.CancelUpdate();
    }
    // Counts on for a failed row too: from 100, three rows of which the second fails store 100 and
    // 102 and leave 103 for the caller's next copy.
    if (nextId) ++*nextId;
    source.MoveNext();
    Progress::Value(CopyProgress(k, n));
    // Keeps the window alive during a long copy; event handlers can therefore run between rows and
    // must not touch the two recordsets.
    QCoreApplication::processEvents();
  }
  Progress::Off();
}

bool validNames(std::initializer_list<QString> names) {
  for (const QString& n : names)
    if (!DbTool::IsValidIdentifier(n)) return false;
  return true;
}
}  // namespace

int CopyProgress(int k, int n) {
  if (n <= 0) return 0;
  // Widened before multiplying, as k * 100 overflows a 32-bit int beyond some 21 million rows.
  // Rounding is half to even: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
  const qint64 num = qint64(k) * 100;
  qint64 q = num / n;
  const qint64 twice = (num % n) * 2;
  if (twice > n || (twice == n && (q % 2) == 1)) ++q;
  return int(q);
}

void CopyRecords(Recordset& source, Recordset& target, const QString& skipColumn) {
  copyRows(source, target, skipColumn, Convert::None, nullptr);
}

void CopyRecordsEx(Recordset& source, Recordset& target, const QString&) {
  copyRows(source, target, QString(), Convert::ByKind, nullptr);
}

void CopyRecordsNewID(Recordset& source, Recordset& target, int& nextId) {
  copyRows(source, target, QString(), Convert::ByKind, &nextId);
}

bool DBUpdateTableSysToAdo(DbTool& source, const QString& table, DbTool& ado) {
  const QString proc = QStringLiteral("DBUpdateTableSysToAdo");
  if (!validNames({table})) {
    mdlFile::WriteErrorLog(kTablesModule, proc, QString(), QStringLiteral("无效的表名 ") + table);
    return false;
  }
  const QString select = QStringLiteral("Select * From ") + table;
  const RecordsetPtr rs = source.OpenRecordset(select);
  if (!rs) return false;
  // Emptying and refilling is one unit: a failure leaves the table as it was.
  ScopedTransaction tx(ado);
  if (!tx.ok() || !ado.ClearTable(table)) {
    mdlFile::WriteErrorLog(kTablesModule, proc, QString(), ado.LastError());
    return false;
  }
  const RecordsetPtr target = ado.OpenRecordset(select);
  if (!target) return false;
  Progress::On(QStringLiteral("开始更新数据库配置"));
  rs->MoveFirst();
  CopyRecords(*rs, *target);
  if (!tx.Commit()) {
    mdlFile::WriteErrorLog(kTablesModule, proc, QString(), ado.LastError());
    return false;
  }
  return true;
}

void CreateGroupView(DbTool& db, const QString& groupTable, const QString& mainTable, const QString& viewName,
                     const QString& groupColumn) {
  if (viewName.isEmpty() || !validNames({groupTable, mainTable, viewName, groupColumn})) return;
  if (db.ViewExists(viewName)) return;
  // The right join keeps main rows without a group; their GroupCode and GroupName are Null.
  db.Execute(QStringLiteral(" Create View ") + viewName + QStringLiteral(" As ") +
             QStringLiteral("SELECT G.Code As GroupCode, G.Name As GroupName, M.*  FROM ") + groupTable +
             QStringLiteral(" AS G RIGHT JOIN ") + mainTable + QStringLiteral(" AS M ON G.ID = M.") + groupColumn);
}

QString UserTempTableName(const QString& table, int loginId, const QString& suffix) {
  // Pads the login to three digits: table T, login 7 and suffix _a give T007_a, while login 1234
  // keeps all four.
  return table + QStringLiteral("%1").arg(loginId, 3, 10, QLatin1Char('0')) + suffix;
}

std::optional<QString> CopyToUserTempTable(DbTool& ado, const QString& table, bool force, const QString& suffix,
                                           int loginId) {
  const QString name = UserTempTableName(table, loginId, suffix);
  // On a database file the caller gets the real table's name, not a copy, and must not drop it as
  // one.
  if (!force && ado.DbType() == 0) return table;
  if (!validNames({table, name})) return std::nullopt;
  // Select into makes the table itself and fails on an existing name, so the last copy is dropped
  // first.
  if (ado.TableExists(name) && !ado.Execute(QStringLiteral("Drop Table ") + name)) return std::nullopt;
  if (!ado.Execute(QStringLiteral("Select   *   into   ") + name + QStringLiteral("   From   ") + table))
    return std::nullopt;
  return name;
}

bool IsExistRs(DbTool& ado, const QString& table, const QString& value, const QString& column) {
  const QString proc = QStringLiteral("IsExistRs");
  if (!validNames({table, column})) {
    mdlFile::WriteErrorLog(kTablesModule, proc, value, QStringLiteral("无效的表名或字段名 ") + table + '.' + column);
    return false;
  }
  const RecordsetPtr rs =
      ado.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + column +
                            QStringLiteral(" =?"),
                        {value});
  // A failed query and a value not found both give false; only the log tells them apart.
  if (!rs) {
    mdlFile::WriteErrorLog(kTablesModule, proc, value, ado.LastError());
    return false;
  }
  return rs->RecordCount() > 0;
}

}  // namespace core::mdlSystem
