#pragma once
// What the line grid offers besides cell editing, without widgets: the
// buttons drawn into the price and goods-code cells of unsaved goods lines,
// the tips over long remarks and goods names, the date a date cell's
// picker opens on, and the voucher cells' subject and memo pickers.

#include <optional>
#include <utility>

#include <QDate>
#include <QString>

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace core {
class DbTool;
}

namespace billwindow {

enum class CellButton { None, Price, GoodsCode };
// Price and CJPrice open the price dialog, CLCode the goods-code picker.
CellButton CellButtonOf(const QString& colKey);
// A press at x lies on the button when it is within the rightmost
// buttonWidth of the cell (all in one unit).
bool PressOnCellButton(int cellLeft, int cellWidth, int x, int buttonWidth);
// Order types 60 to 2100 (fee and money bills) pick no goods in a cell.
bool CellPicksGoods(int orderType);
// The line for a goods code chosen in a cell: amount 1 and the bill's
// discount (1 when the bill has none). Null when no goods carries the code.
goods::MtlPtr PickedCodeLine(const QString& code, int businessType, const QString& customer,
                             const core::Decimal& billAgio);

enum class CellTip { Hide, Remark, Stock };
// Which tip a selected cell brings up (none in consumption mode over names).
CellTip CellTipOf(const QString& colKey, bool consumption);
// The tip's top: below the cell when it fits above the grid's bottom,
// otherwise above the cell's bottom edge.
int CellTipTop(int cellTop, int cellHeight, int tipHeight, int gridHeight, int gridTop);

// The date a date cell's picker opens on: the cell's date, yesterday when
// the text is no date, today for the program's empty date 1901-01-01.
QDate DatePickStart(const QString& cellText, const QDate& today);

enum class VoucherPick { None, Subject, Memo };
VoucherPick VoucherPickOf(const QString& colKey);
// A subject node "code|name" split at its first "|"; none without one.
std::optional<std::pair<QString, QString>> SplitSubjectNode(const QString& nodeText);
// The subject (code, name) of the node chosen in the subject picker: a
// "code|name" node as it reads, a node showing the name only by its row of
// the chart of accounts (CW_SubjectNew); none when neither gives a code.
std::optional<std::pair<QString, QString>> SubjectOfChoice(core::DbTool& db, const QString& nodeText);

}  // namespace billwindow
