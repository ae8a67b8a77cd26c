/*
 * Prepares what a report needs on its way to the template window: the template path, the
 * parameters, the one-row header and the grid. The path takes two steps, with GetRptFolder's
 * answer going into GetRptFileName, and an empty string passes a refusal from the first to the
 * second. ReportTotalsOf reads a grid that is already filled, and its result has the form
 * BuildHeaderRow takes as totals.
 */
#include "reports/ReportHandOff.h"

#include <QFileInfo>

#include "core/DbGlobals.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExSetup.h"
#include "platform/Clock.h"

namespace reports {

QString GetRptFolder(const QString& reportFolder, const QString& groupText) {
  const QString group = groupText.trimmed();
  // The group text has to be one plain folder name: "a/b", "a\b" and ".." all give an empty path
  // before anything is joined.
  if (group.isEmpty() || group.contains('/') || group.contains('\\') || group == QLatin1String(".") ||
      group == QLatin1String(".."))
    return {};
  return core::mdlFile::JoinPathInside(reportFolder, group);
}

QString GetRptFileName(const QString& groupFolder, const QString& rptFileName) {
  if (groupFolder.isEmpty()) return {};
  QString name = rptFileName.trimmed();
  // Slashes are unified first so that the folder part is split off on every platform.
  // "old\sales.v2.rpt" has the complete base name "sales.v2", since only the last extension is
  // dropped, and ends as "sales.v2.tab".
  name.replace('\\', '/');
  const QString base = QFileInfo(name).completeBaseName();
  if (base.isEmpty() || base == QLatin1String("..")) return {};
  return core::mdlFile::JoinPathInside(groupFolder, base + QStringLiteral(".tab"));
}

HandOffParms BuildPrintParms(core::DbTool& account, const Parms& analysisParms, const QString& beginText,
                             const QDateTime& end, const QString& userName) {
  HandOffParms r;
  r.parms = analysisParms;
  r.parms.insert(QStringLiteral("begindate"), beginText);
  // Without a valid end the parameter still exists and holds 1899-12-30 00:00, the same date
  // BuildHeaderRow puts into EndDate.
  r.parms.insert(QStringLiteral("enddate"), end.isValid() ? QVariant(end) : QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
  r.parms.insert(QStringLiteral("billman"), userName);
  // A printed grid's columns are the report's: the condition and the maker
  // go on lines of their own across them, each value with its caption.
  const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  // Collecting the parts in a list keeps the separator out when only one is given. With neither
  // date, "rptperiod" is still inserted, as empty text.
  QStringList period;
  if (!beginText.trimmed().isEmpty()) period << QStringLiteral("起始日期：") + beginText.trimmed();
  if (end.isValid()) period << QStringLiteral("终止日期：") + end.toString(stamp);
  r.parms.insert(QStringLiteral("rptperiod"), period.join(QStringLiteral("  ")));
  QStringList maker;
  if (!userName.isEmpty()) maker << QStringLiteral("制表人：") + userName;
  maker << QStringLiteral("打印时间：") + platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  r.parms.insert(QStringLiteral("rptmaker"), maker.join(QStringLiteral("  ")));
  const core::RecordsetPtr rs = account.OpenRecordset(QStringLiteral("Select * From Sys_Info "));
  // If the recordset cannot be opened the loop is skipped, and the result stays ok without any
  // "l_" entries.
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString key = QStringLiteral("l_") + rs->Text(QStringLiteral("Code")).toLower();
    // Codes that differ only in case collide here: "Tel" and "TEL" both become "l_tel". An
    // analysis parameter that already uses the key collides too. The return leaves the parameters
    // partly filled, so callers must check ok before using them.
    if (r.parms.contains(key)) {
      r.ok = false;
      r.error = QStringLiteral("参数[") + key + QStringLiteral("]重复");
      return r;
    }
    r.parms.insert(key, rs->Text(QStringLiteral("Cont")));
  }
  return r;
}

DataTable BuildHeaderRow(core::DbTool& account, const QString& beginText, const QDateTime& end, const QString& userName,
                         const QDate& today, std::optional<std::pair<QVariant, QVariant>> totals) {
  // The header takes its columns from the database table; the five names written below stand in
  // when the table yields none.
  QStringList fields = account.TableColumns(QStringLiteral("Anly_SqlContent"));
  if (fields.isEmpty())
    fields = {QStringLiteral("BeginDate"), QStringLiteral("EndDate"), QStringLiteral("BillMan"),
              QStringLiteral("TotalAmount"), QStringLiteral("TotalPrice")};
  DataTable t(fields);
  t.AppendRecord({});
  // The text is tried with a time first, then as a bare date: "2024-03-05" fails the first format
  // and is read by the second as midnight. Text that fits neither becomes the start of today.
  QDateTime begin = QDateTime::fromString(beginText.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!begin.isValid()) begin = QDateTime::fromString(beginText.trimmed(), QStringLiteral("yyyy-MM-dd"));
  t.SetValue(0, QStringLiteral("BeginDate"), begin.isValid() ? begin : today.startOfDay());
  t.SetValue(0, QStringLiteral("EndDate"), end.isValid() ? end : QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  t.SetValue(0, QStringLiteral("BillMan"), userName);
  if (totals) {
    t.SetValue(0, QStringLiteral("TotalAmount"), totals->first);
    t.SetValue(0, QStringLiteral("TotalPrice"), totals->second);
  }
  return t;
}

void LayoutResultGrid(core::DbTool* systemDb, grid::FlexGridModel& g, const core::Recordset& result, int gridType) {
  if (gridType != 0) {
    if (systemDb) grid::mdlGridEx::CacheLayout(*systemDb, gridType);
    grid::mdlGridEx::InitGrid(g, gridType);
    // A grid type's layout counts only if it produced columns beyond the fixed ones. Otherwise
    // control falls through to the plain layout below, so the result still gets columns.
    if (g.Cols() > g.FixedCols()) {
      // Coded columns (审核 flags, states, kinds) show their names.
      grid::mdlGridEx::InitGridComboList(g, gridType);
      return;
    }
  }
  const QStringList fields = result.FieldNames();
  g.setRows(1);
  g.setFixedRows(1);
  // Column 0 is the fixed column, so field i goes to column i + 1; three fields make four columns.
  // Only the heading row is created here, not the data rows.
  g.setCols(int(fields.size()) + 1);
  g.setFixedCols(1);
  for (int i = 0; i < fields.size(); ++i) {
    g.setColKey(i + 1, fields[i]);
    g.setTextMatrix(0, i + 1, fields[i]);
  }
}

std::shared_ptr<grid::FlexGridModel> PrintGridOf(const grid::FlexGridModel& shown) {
  auto g = std::make_shared<grid::FlexGridModel>();
  g->BeginBulk();
  // The counts are set before anything else because every later call addresses a column or row by
  // its index.
  g->setCols(shown.Cols());
  g->setRows(shown.Rows());
  g->setFixedCols(shown.FixedCols());
  g->setFixedRows(shown.FixedRows());
  for (int c = 0; c < shown.Cols(); ++c) {
    g->setColKey(c, shown.ColKey(c));
    g->setColWidth(c, shown.ColWidth(c));
    g->setColHidden(c, shown.ColHidden(c));
    g->setColDataType(c, shown.ColDataType(c));
    g->setColFormat(c, shown.ColFormat(c));
    g->setColAlignment(c, shown.ColAlignment(c));
    g->setColComboList(c, shown.ColComboList(c));
  }
  for (int r = 0; r < shown.Rows(); ++r) {
    g->setRowData(r, shown.RowData(r));
    g->setIsSubtotal(r, shown.IsSubtotal(r));
    g->setRowHidden(r, shown.RowHidden(r));
    for (int c = 0; c < shown.Cols(); ++c) {
      const QString text = shown.TextMatrix(r, c);
      if (!text.isEmpty()) g->setTextMatrix(r, c, text);
    }
  }
  g->EndBulk();
  return g;
}

std::optional<std::pair<QVariant, QVariant>> ReportTotalsOf(const grid::FlexGridModel& shown, int gridType) {
  // Without a row below the fixed ones, the last row would be a heading: one row with one fixed
  // row would make last 0.
  if ((gridType != 5112 && gridType != 5118) || shown.Rows() <= shown.FixedRows()) return std::nullopt;
  const int last = shown.Rows() - 1;
  const auto valueOf = [&](const char* key) {
    const int c = shown.ColIndex(QString::fromLatin1(key));
    // A missing column gives a null value in its place; the pair itself is still returned.
    return c < 0 ? QVariant() : shown.DecimalMatrix(last, c).toVariant();
  };
  return std::make_pair(valueOf("SumAmount"), valueOf("SumP"));
}

}  // namespace reports
