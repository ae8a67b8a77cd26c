#pragma once
// What the report browser hands to the template window when it prints,
// previews or designs a report: the template path in the report folder, the
// parameters, and the one-row header (the layout of Anly_SqlContent).

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include "core/db/DbTool.h"
#include "reports/templates/DataTable.h"
#include "reports/templates/TemplateFill.h"

namespace grid {
class FlexGridModel;
}

namespace reports {

// The group folder of a report: the report folder and the text of the
// report's group node. Empty when that text would lead out of the report
// folder (a separator or ".." in it).
QString GetRptFolder(const QString& reportFolder, const QString& groupText);
// The template file: the base name of `rptFileName` (without folder and
// extension) with ".tab" in the group folder; empty when the folder is.
QString GetRptFileName(const QString& groupFolder, const QString& rptFileName);

struct HandOffParms {
  bool ok = true;
  Parms parms;
  QString error;  // a company-information code that repeats a key
};
// The analysis's entries first, then "begindate", "enddate" and "billman",
// the header lines of a grid copy with their captions, "rptperiod"
// ("起始日期：… 终止日期：…", each part only when given) and "rptmaker"
// ("制表人：… 打印时间：…"), then "l_" + each Sys_Info code.
HandOffParms BuildPrintParms(core::DbTool& account, const Parms& analysisParms, const QString& beginText,
                             const QDateTime& end, const QString& userName);

// Lays the grid out for a result: the layout of the report's grid type,
// else one column per field of the result, captioned with its name. The
// layout comes from the system database `systemDb` (none: the cached one).
void LayoutResultGrid(core::DbTool* systemDb, grid::FlexGridModel& g, const core::Recordset& result, int gridType);
// What a grid-copy template ("默认报表.tab") copies: the result grid as the
// user sees it (its subtotal and total rows, its hidden columns), copied, so
// that a preview left open keeps its own rows when the grid is run again.
std::shared_ptr<grid::FlexGridModel> PrintGridOf(const grid::FlexGridModel& shown);

// The one-row header of a printed report: BeginDate (the begin when it reads
// as a date, else today), EndDate (the empty date without one), BillMan and,
// for the report grid types 5112 and 5118, TotalAmount and TotalPrice.
DataTable BuildHeaderRow(core::DbTool& account, const QString& beginText, const QDateTime& end, const QString& userName,
                         const QDate& today, std::optional<std::pair<QVariant, QVariant>> totals = std::nullopt);

// TotalAmount and TotalPrice of the header row of the report grid types
// 5112 and 5118: the "SumAmount" and "SumP" cells of the grid's last row (its
// total row); none for other grid types or a grid without data rows.
std::optional<std::pair<QVariant, QVariant>> ReportTotalsOf(const grid::FlexGridModel& shown, int gridType);

}  // namespace reports
