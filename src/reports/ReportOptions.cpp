/*
 * Holds the fixed table of option boxes and decides from a report's id which of them it shows. A
 * caller walks ReportOptionBoxes() and asks ReportOptionShown() about each entry's option. The
 * answer rests on two id groups, stock and period reports, and on short id lists for single boxes.
 */
#include "reports/ReportOptions.h"

#include <initializer_list>

namespace reports {

namespace {

bool inList(int id, std::initializer_list<int> ids) {
  for (int i : ids)
    if (i == id) return true;
  return false;
}
// The stock reports and the reports of amounts over a period.
bool isStockReport(int id) { return (id >= 73 && id <= 76) || (id >= 183 && id <= 186) || inList(id, {420, 1603}); }
// These ids swap boxes: 405 loses 小计 and 总计 and gains the zero-amount box, while 420, a stock
// report, keeps both totals.
bool isPeriodReport(int id) { return inList(id, {405, 413, 415, 1604}); }

}  // namespace

const QList<ReportOptionBox>& ReportOptionBoxes() {
  // Built on the first call and shared from then on, so the returned reference stays valid. An
  // empty last field means the box has no setting of its own.
  static const QList<ReportOptionBox> boxes{
      {ReportOption::ShowXJ, QStringLiteral("chkShowXJ"), QStringLiteral("显示小计"), {}},
      {ReportOption::ShowZJ, QStringLiteral("chkShowZJ"), QStringLiteral("显示总计"), {}},
      {ReportOption::ShowZero, QStringLiteral("chkShowZero"), QStringLiteral("本期发生额为0不显示"),
       QStringLiteral("frmReportShowZero")},
      {ReportOption::QMShowZero, QStringLiteral("chkQMShowZero"), QStringLiteral("不显示期末数量为0的商品"),
       QStringLiteral("frmReportQMShowZero")},
      {ReportOption::UnitHB, QStringLiteral("chkUnitHB"), QStringLiteral("单位合并汇总"), QStringLiteral("frmReportUnitHB")},
      {ReportOption::ShowSizeColor, QStringLiteral("chkShowSizeColor"), QStringLiteral("按颜色尺寸统计"),
       QStringLiteral("frmReportShowSizeColor")},
      {ReportOption::NotShowDel, QStringLiteral("chkNotShowDel"), QStringLiteral("不显示已删除物料"),
       QStringLiteral("frmReportNotShowDel")},
      {ReportOption::ShowPiHao, QStringLiteral("chkShowPiHao"), QStringLiteral("按批号统计"),
       QStringLiteral("frmReportShowPiHao")},
      {ReportOption::ShowUnExec, QStringLiteral("chkShowUnExec"), QStringLiteral("仅显示未执行数量"), {}},
      {ReportOption::HideBF, QStringLiteral("chkHideBF"), QStringLiteral("不显示报废资产"), {}},
      {ReportOption::Megre, QStringLiteral("chkMegre"), QStringLiteral("自动合并相同内容"), {}},
  };
  return boxes;
}

bool ReportOptionShown(ReportOption option, int id) {
  switch (option) {
    // Shares the return of the case below, so the two totals boxes appear and vanish together.
    case ReportOption::ShowXJ:
    case ReportOption::ShowZJ: return !isPeriodReport(id);
    case ReportOption::ShowZero: return isPeriodReport(id);
    case ReportOption::QMShowZero:
    case ReportOption::UnitHB:
    case ReportOption::NotShowDel: return isStockReport(id);
    case ReportOption::ShowSizeColor: return isStockReport(id) || isPeriodReport(id);
    case ReportOption::ShowPiHao: return false;
    case ReportOption::ShowUnExec: return inList(id, {202, 218, 310});
    case ReportOption::HideBF: return inList(id, {5026, 5029, 5035, 5074});
    case ReportOption::Megre: return true;
  }
  // Reached only by a value outside the enumerators, since every case above returns.
  return false;
}

}  // namespace reports
