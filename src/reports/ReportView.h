#pragma once
// How the report browser shows a result apart from its widgets: the pages of
// a paged result and the page text, the pie of a report with a chart, and
// the template list of a report.

#include <QList>
#include <QString>

#include "core/db/DbTool.h"

namespace core {
class Recordset;
}

namespace reports {

// Pages of `records` rows at `pageSize` a page (rounded up; 0 without rows).
// A page size below 1 has no pages: nullopt-like 0 with `ok` false.
struct PageCount {
  bool ok = false;
  int pages = 0;
};
PageCount PagesOf(int records, int pageSize);
// "当前页[1]共[3]页：共[1500]条记录".
QString PageText(int page, int pages, int records);

// The page a page button leads to ("First", "Pre", "Next", "Last"), or the
// message that it leads nowhere.
struct PageMove {
  int page = 1;
  QString message;  // "已经是最末页了" / "已经是最前页了"; the page stays
};
PageMove MovePage(const QString& key, int page, int pages);

// The rows (1-based, inclusive) of a page.
struct ResultPageRows {
  int first = 0;
  int last = -1;
};
ResultPageRows RowsOfPage(int page, int pageSize, int records);

// One slice of the chart: "i. Name[SumCount]" and the number of SumCount
// (0 when it reads as none).
struct PieSlice {
  QString label;
  double value = 0;
};
// The slices of the result, one per row, from the first. Empty without
// rows; false in `ok` when the result lacks Name or SumCount.
struct PieData {
  bool ok = false;
  QList<PieSlice> slices;
};
PieData PieOf(core::Recordset& result);

// The template list of a report: the AnlyDftRptFile rows of the report in
// OrderNo order, the entry chosen (by the stored position: below 0 the
// first, past the end the last) and the file name the report prints with.
struct ReportTemplateList {
  QStringList names;
  QList<int> ids;
  int chosen = -1;
  QString fileName;
};
ReportTemplateList LoadTemplateList(core::DbTool& sys, int reportID, const QString& rptFileName, int storedPosition);
inline const QString kDefaultTemplate = QStringLiteral("默认报表");
// The setting that keeps the chosen position of a report's list.
QString TemplateChoiceSetting(int key);

}  // namespace reports
