#pragma once
// The detail grid beside the bill's lines: the code details of goods lines
// (layout 90: one row per scanned code, with the goods code CLCode and an
// Amount) or, for order type 9, the review opinions (layout 92). A goods
// line's amount is the sum of its code details.

#include <QString>

namespace goods {
class LineGrid;
}

namespace billwindow {

inline constexpr int kCodeDetailLayout = 90;
inline constexpr int kOpinionLayout = 92;

// The layout of the detail grid of an order type.
int DetailGridTypeOf(int orderType);
// The pop-up menu of the detail grid: kind 8 ("删除", "显示隐藏列") over code
// details, kind 10 ("修改", "显示隐藏列") over review opinions.
int DetailMenuKind(int detailGridType);

// The goods line of `code` (the first line row whose CLCode is exactly it)
// takes the sum of the Amount of the code details of that code; no line of
// that code changes nothing. The bill is not re-totalled here.
void UpdateMtlAmountFromDetail(const goods::LineGrid& detail, goods::LineGrid& lines, const QString& code);
// A detail cell was edited: an Amount is kept as its number (a text without
// a leading number gives 0) and its goods line follows. Never refused.
void DetailCellEdited(goods::LineGrid& detail, goods::LineGrid& lines, int row, int col);

}  // namespace billwindow
