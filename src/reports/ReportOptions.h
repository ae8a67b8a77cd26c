#pragma once
// The option boxes of the report browser: which boxes a report shows, their
// captions and the settings that keep them between openings. The running of
// a report reads the values the window keeps.

#include <QList>
#include <QString>

namespace reports {

enum class ReportOption {
  ShowXJ,         // 显示小计 (kept in the report row)
  ShowZJ,         // 显示总计 (kept in the report row)
  ShowZero,       // 本期发生额为0不显示
  QMShowZero,     // 不显示期末数量为0的商品
  UnitHB,         // 单位合并汇总
  ShowSizeColor,  // 按颜色尺寸统计
  NotShowDel,     // 不显示已删除物料
  ShowPiHao,      // 按批号统计 (shown for no report)
  ShowUnExec,     // 仅显示未执行数量
  HideBF,         // 不显示报废资产
  Megre           // 自动合并相同内容
};

struct ReportOptionBox {
  ReportOption option;
  QString name;     // the box's object name ("chkShowXJ")
  QString caption;
  QString setting;  // the setting that keeps it between openings; empty: none
};

// Every box, in the order the window shows them.
const QList<ReportOptionBox>& ReportOptionBoxes();
// Whether report `anlyType` shows the box.
bool ReportOptionShown(ReportOption option, int anlyType);

}  // namespace reports
