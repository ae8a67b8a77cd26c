/*
 * Turns the stored icon rows of a command page into a list and back, and maps page numbers to
 * report parents. Loading reads rows in screen order, and saving deletes the page's rows and
 * writes them anew inside one transaction.
 */
#include "shell/CommandPagePlaces.h"

#include <QRegularExpression>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace shell {

namespace {
const core::ModuleLog kLog(QStringLiteral("mdlSystem"));
}  // namespace

// Takes leading digits only. A number too large for int also gives 0, as toInt reports failure
// that way.
int CommandIdOfKey(const QString& key) {
  static const QRegularExpression digits(QStringLiteral("^\\d+"));
  const auto m = digits.match(key);
  return m.hasMatch() ? m.captured(0).toInt() : 0;
}

std::optional<QList<IconPlace>> LoadIconPlaces(core::DbTool& sys, const QString& table, int page) {
  // A placeholder cannot stand for a table name, so the name goes into the SQL text and must pass
  // this check first; the page stays a bound value.
  if (!core::DbTool::IsValidIdentifier(table)) return std::nullopt;
  const core::RecordsetPtr rs = sys.OpenRecordset(
      // In their places' order, row by row: the page lays them out in that order.
      QStringLiteral("Select * From %1 Where CurPage=? Order By [Top], [Left], No").arg(core::DbTool::QuoteIdentifier(table)),
      {page});
  if (!rs) return std::nullopt;
  QList<IconPlace> places;
  for (; !rs->Eof(); rs->MoveNext())
    places << IconPlace{rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Name")),
                        int(rs->Dec(QStringLiteral("Left")).toDouble()), int(rs->Dec(QStringLiteral("Top")).toDouble())};
  return places;
}

bool SaveIconPlaces(core::DbTool& sys, const QString& table, int page, const QList<IconPlace>& icons) {
  const QString proc = QStringLiteral("SaveListViewPos");
  if (!core::DbTool::IsValidIdentifier(table)) return kLog.Fail(proc, table, QStringLiteral("无效的表名"));
  const QString quoted = core::DbTool::QuoteIdentifier(table);
  core::ScopedTransaction tx(sys);
  bool ok = tx.ok() && sys.Execute(QStringLiteral("Delete From %1 Where CurPage =?").arg(quoted), {page});
  const QString insert =
      QStringLiteral("Insert Into %1 (CurPage, No, [Key], Name, [Left], [Top]) Values (?, ?, ?, ?, ?, ?)").arg(quoted);
  for (int n = 0; ok && n < icons.size(); ++n) {
    const IconPlace& icon = icons[n];
    ok = sys.Execute(insert, {page, n + 1, icon.key, icon.name, double(icon.left), double(icon.top)});
  }
  // Taken before the commit so that a refused row's message is kept; when it is empty, the error
  // is read again afterwards.
  const QString why = sys.LastError();
  if (ok && tx.Commit()) return true;
  return kLog.Fail(proc, table, why.isEmpty() ? sys.LastError() : why);
}

int ReportParent(int page) {
  int m = page;
  switch (m) {
    case 162: return 2;
    case 172: return 20;
    case 161: return 1;
    case 171: return 20;
    case 181: return 1;
    case 182: return 11;
    default: break;
  }
  // At most one subtraction takes effect, since each leaves 10 or less: 153 gives 3, 150 gives 10,
  // 145 gives 5. From 156 up, a page not listed above is its own parent.
  if (m < 156) {
    if (m > 150) m -= 150;
    if (m > 140) m -= 140;
    if (m > 130) m -= 130;
  }
  return m;
}

}  // namespace shell
