/*
 * Prepares the finder's two kinds of print: the period for a list, the bound query for the goods
 * lines of chosen bills, and the path of the template.
 */
#include "finder/FinderPrint.h"

#include "reports/ReportHandOff.h"

namespace finder {

ListPrintPeriod ListPrintPeriodOf(const QString& startText, const QDate& endDate) {
  ListPrintPeriod p;
  p.beginText = startText.trimmed();
  // A date such as yyyy-MM-dd has 10 characters and gets the time; one with hh:mm:ss has 19 and
  // stays.
  if (p.beginText.size() < 12) p.beginText += QStringLiteral(" 00:00:00");
  p.end = QDateTime(endDate, QTime(23, 59, 59));
  return p;
}

SqlPiece SetPrintQuery(const QStringList& codes) {
  SqlPiece q;
  // "In ()" is not valid SQL, so no codes means no statement. Three codes give "In (?,?,?)".
  if (codes.isEmpty()) return q;
  QStringList marks;
  QVariantList params;
  for (const QString& c : codes) {
    marks << QStringLiteral("?");
    params << c;
  }
  q.add(QStringLiteral("Select * From v_cjio Where BillCode In (") + marks.join(',') +
            QStringLiteral(") Order By BillCode,OrderNo"),
        params);
  return q;
}

QString FinderTemplatePath(const QString& reportFolder, const QString& parentPath, const QString& rptFileName) {
  // A kind without its own folder keeps its templates in the report folder itself.
  const QString folder =
      parentPath.trimmed().isEmpty() ? reportFolder : reports::GetRptFolder(reportFolder, parentPath);
  return reports::GetRptFileName(folder, rptFileName);
}

}  // namespace finder
