/*
 * Computes what the report browser displays: page counts and row ranges, the target of a page
 * button, pie slices and the template list. The page functions are pure arithmetic on the values
 * passed in, while PieOf() walks a recordset and LoadTemplateList() queries the system database.
 */
#include "reports/ReportView.h"

#include "core/Decimal.h"
#include "core/db/Recordset.h"

namespace reports {

PageCount PagesOf(int records, int pageSize) {
  PageCount c;
  if (pageSize < 1) return c;
  c.ok = true;
  // Rounds up: 1500 records at 500 a page give 1999 / 500 = 3 pages, 1501 give 2000 / 500 = 4.
  c.pages = records <= 0 ? 0 : (records + pageSize - 1) / pageSize;
  return c;
}

QString PageText(int page, int pages, int records) {
  return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(page).arg(pages).arg(records);
}

// Keys match in any letter case. An unknown key keeps the page and gives no message.
PageMove MovePage(const QString& key, int page, int pages) {
  PageMove m;
  m.page = page;
  const QString k = key.toLower();
  if (k == QLatin1String("first")) {
    m.page = 1;
  } else if (k == QLatin1String("next")) {
    if (page >= pages) m.message = QStringLiteral("已经是最末页了");
    else m.page = page + 1;
  } else if (k == QLatin1String("pre")) {
    if (page <= 1) m.message = QStringLiteral("已经是最前页了");
    else m.page = page - 1;
  } else if (k == QLatin1String("last")) {
    // An empty result has 0 pages, yet the page number never drops below 1.
    m.page = qMax(1, pages);
  }
  return m;
}

ResultPageRows RowsOfPage(int page, int pageSize, int records) {
  ResultPageRows r;
  if (page < 1 || pageSize < 1 || records <= 0) return r;
  // Page 3 of 1200 records at 500 a page is rows 1001 to 1200. Page 4 would start at 1501, so it
  // falls back to the empty range 0 to -1.
  r.first = (page - 1) * pageSize + 1;
  r.last = qMin(records, page * pageSize);
  if (r.first > records) r = ResultPageRows{};
  return r;
}

PieData PieOf(core::Recordset& result) {
  PieData d;
  const QStringList fields = result.FieldNames();
  auto has = [&fields](const char* name) {
    for (const QString& f : fields)
      if (f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  if (!has("Name") || !has("SumCount")) return d;
  d.ok = true;
  int i = 0;
  for (result.MoveFirst(); !result.Eof(); result.MoveNext()) {
    const QString count = result.Text(QStringLiteral("SumCount"));
    // Name and count go in through one arg() call, so a "%3" inside a name is not taken for a
    // placeholder.
    d.slices.append({QStringLiteral("%1. %2[%3]").arg(++i).arg(result.Text(QStringLiteral("Name")), count),
                     core::Decimal::LeadingNumber(count).toDouble()});
  }
  // Leaves the cursor on the first row again for whoever reads the result next.
  if (result.RecordCount() > 0) result.MoveFirst();
  return d;
}

ReportTemplateList LoadTemplateList(core::DbTool& sys, int reportID, const QString& rptFileName, int storedPosition) {
  ReportTemplateList t;
  t.fileName = rptFileName;
  const core::RecordsetPtr rs =
      sys.OpenRecordset(QStringLiteral("Select ID, FileName From AnlyDftRptFile Where ObjID=? Order By OrderNo, ID"), {reportID});
  if (rs)
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      t.names << rs->Text(QStringLiteral("FileName"));
      t.ids << int(rs->Int(QStringLiteral("ID")));
    }
  if (!t.names.isEmpty()) {
    // With three templates a stored 7 becomes 2 and a stored -1 becomes 0. Without rows `chosen`
    // stays -1 and the report's own file name is kept.
    t.chosen = qBound(0, storedPosition, int(t.names.size()) - 1);
    t.fileName = t.names[t.chosen];
  }
  if (t.fileName.isEmpty()) t.fileName = kDefaultTemplate;
  return t;
}

QString TemplateChoiceSetting(int key) { return QStringLiteral("frmReportcmbFile") + QString::number(key); }

}  // namespace reports
