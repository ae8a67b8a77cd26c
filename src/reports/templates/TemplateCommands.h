#pragma once
// The design commands of the template window that change the template, as
// functions of the sheet and the selection, so that the window only asks
// and calls.

#include <optional>

#include <QString>

#include "reports/templates/Sheet.h"

namespace reports::designcmd {

// "纵向求和": =Sum(L<first row>:L0) into the cell below the selection's first cell.
QString SumVertFormula(const CellRange& selection);
void SumVert(Sheet& sheet, const CellRange& selection);

// Formula cells of the second drop-down: the formula goes into the
// selection's first cell.
inline const QString kPageSubtotalFormula = QStringLiteral("=FieldPageCount(\"@SumP\",0)");
inline const QString kPageNumberFormula = QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\"");
inline const QString kNowFormula = QStringLiteral("=Now()");
void PutFormula(Sheet& sheet, const CellRange& selection, const QString& formula);

// "设置动态图片格式": the selected cells become image cells.
void MarkImageCells(Sheet& sheet, const CellRange& selection);

// "设置固定行表头": removes the fixed header rows when there are some,
// else fixes rows 1..currentRow. The message to show and whether it is an error.
struct HeaderRowsResult {
  bool fixed = false;  // header rows are fixed afterwards
  QString message;     // empty: nothing to say
  bool error = false;
};
HeaderRowsResult ToggleHeaderRows(Sheet& sheet, int currentRow);

// The input dialogs of the first drop-down: what they edit.
enum class InputSetting { DetailRowsPerPage, MinRows, FooterRows, PreFooterRows, SubTableList };
struct InputPrompt {
  QString title;
  QString prompt;
};
InputPrompt PromptOf(InputSetting setting);
QString ReadSetting(const Sheet& sheet, InputSetting setting);
// Writes an answer; an empty answer changes nothing. False when the answer
// is no number where one is needed (nothing changes then).
bool WriteSetting(Sheet& sheet, InputSetting setting, const QString& answer);

// The "设置分页小计" confirmation.
inline const QString kPageSubtotalMessage = QStringLiteral(
    "已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP");
inline const QString kMainSubWarning = QStringLiteral(
    "对于一般的打印单个出库单，入库单等应设置为主从报表，就是一条主表记录和一个从表记录，切勿随意更改！");

}  // namespace reports::designcmd
