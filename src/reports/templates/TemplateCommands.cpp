/*
 * Carries out the design commands on a sheet and its selection and reads and writes the settings
 * behind the input dialogs. Those settings live in two places: page layout numbers in the sheet's
 * PageSetup, the minimum record count and the sub-table list in the user values of fixed cells,
 * where the filling code looks them up. ReadSetting and WriteSetting must therefore agree on each
 * place.
 */
#include "reports/templates/TemplateCommands.h"

#include "reports/templates/TemplateFill.h"

namespace reports::designcmd {

QString SumVertFormula(const CellRange& selection) {
  // Uses just the first row and column of the selection: one starting at row 5 of column C gives
  // =Sum(C5:C0).
  const QString column = ColumnLetters(selection.c1);
  return QStringLiteral("=Sum(") + column + QString::number(selection.r1) + ':' + column + QStringLiteral("0)");
}

void SumVert(Sheet& sheet, const CellRange& selection) {
  // The formula goes one row below the selection's first row, so a selection in the last row, say
  // 20 of 20, first grows the sheet to 21.
  if (selection.r1 + 1 > sheet.Rows()) sheet.SetRows(selection.r1 + 1);
  sheet.SetFormula(selection.r1 + 1, selection.c1, SumVertFormula(selection));
}

void PutFormula(Sheet& sheet, const CellRange& selection, const QString& formula) {
  sheet.SetFormula(selection.r1, selection.c1, formula);
}

void MarkImageCells(Sheet& sheet, const CellRange& selection) { sheet.SetUserNumber(selection, kImageCellNumber); }

HeaderRowsResult ToggleHeaderRows(Sheet& sheet, int currentRow) {
  HeaderRowsResult r;
  // Switching off gives an empty message and leaves fixed false, which tells the caller there is
  // nothing to show.
  if (sheet.HeaderRows() > 0) {
    sheet.SetHeaderRows(0);
    return r;
  }
  if (sheet.SetHeaderRows(currentRow)) {
    r.fixed = currentRow > 0;
    r.message = QStringLiteral("已经成功设置将前【") + QString::number(currentRow) + QStringLiteral("】行固定行表头！");
    return r;
  }
  r.error = true;
  r.message = QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！");
  return r;
}

InputPrompt PromptOf(InputSetting setting) {
  switch (setting) {
    case InputSetting::DetailRowsPerPage:
      return {QStringLiteral("设置每页打印的行数"),
              QStringLiteral("说明：打印时每页显示的行数,不包括表头和表尾页脚、页前脚的行数(如果为0行,则表示没有设置每页打印的行数,系统按缺省进行分页)。 请输入每页打印的行数：")};
    case InputSetting::MinRows:
      return {QStringLiteral("每页最少打印记录数"),
              QStringLiteral("说明：设置了每页最少打印的记录数之后，如果表的记录数不足此记录数，则自动添加空行填充，如果为0则不自动填充空白行！")};
    case InputSetting::FooterRows:
      return {QStringLiteral("设置打印页脚行数"),
              QStringLiteral("说明：页脚的行从报表最后一行向上算起。   如:报表共有20行,设置页脚行数是2行,则属于页脚的是第19,20行。                 请输入设置为打印页脚行数：")};
    case InputSetting::PreFooterRows:
      return {QStringLiteral("设置打印页前脚行数"),
              QStringLiteral("说明：页前脚的行是从报表页脚前一行开始向上算起,如果没有页脚,则从最后一行开始。 如:报表共有20行,设置的页脚行数是0行,设置的页前脚是2行,则属于页前脚的是第19,20行，如:报表共有20行,设置的页脚行数是2行,设置的页前脚是2行,则属于页脚的是第19,20行,属于页前脚的是第17,18行。         请输入设置为打印页前脚行数：")};
    case InputSetting::SubTableList:
      return {QStringLiteral("设置多个子表打印属性"),
              QStringLiteral("说明： 设置多个子表属性例如 2,7010|15,7012 表示 从第二行打印 网格ID为7010的属性教育经历 从第15行打印网格为7012的工作经历属性 ")};
  }
  return {};
}

QString ReadSetting(const Sheet& sheet, InputSetting setting) {
  switch (setting) {
    case InputSetting::DetailRowsPerPage: return QString::number(sheet.Page().detailRowsPerPage);
    // Cell (1,2) is also where BindRecordsets reads the number of records per page.
    case InputSetting::MinRows: return QString::number(sheet.UserNumber(1, 2));
    case InputSetting::FooterRows: return QString::number(sheet.Page().footerRows);
    case InputSetting::PreFooterRows: return QString::number(sheet.Page().preFooterRows);
    case InputSetting::SubTableList: return sheet.UserString(2, 2);
  }
  return {};
}

bool WriteSetting(Sheet& sheet, InputSetting setting, const QString& answer) {
  if (answer.isEmpty()) return true;
  // The list is free text and has to be stored before the number check below, which would refuse
  // it.
  if (setting == InputSetting::SubTableList) {
    sheet.SetUserString(CellRange::Single(2, 2), answer);
    return true;
  }
  bool ok = false;
  const qlonglong n = answer.trimmed().toLongLong(&ok);
  // Rows and footers are 16-bit numbers, the minimum records a 32-bit one.
  const qlonglong limit = setting == InputSetting::MinRows ? 2147483647LL : 32767;
  // Answers out of range are refused, not cut: 40000 footer rows return false. An answer of blanks
  // fails too, as it is not empty but holds no number.
  if (!ok || n < -limit - 1 || n > limit) return false;
  // Page settings turn a negative number into 0, while the minimum record count keeps it;
  // BindRecordsets pads for positive numbers only.
  const int v = int(std::max<qlonglong>(0, n));
  switch (setting) {
    case InputSetting::DetailRowsPerPage: sheet.Page().detailRowsPerPage = v; break;
    case InputSetting::MinRows: sheet.SetUserNumber(CellRange::Single(1, 2), int(n)); break;
    case InputSetting::FooterRows: sheet.Page().footerRows = v; break;
    case InputSetting::PreFooterRows: sheet.Page().preFooterRows = v; break;
    case InputSetting::SubTableList: break;
  }
  // Page settings are assigned directly through Page(), so the change has to be flagged here.
  sheet.SetModified(true);
  return true;
}

}  // namespace reports::designcmd
