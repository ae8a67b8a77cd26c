#pragma once
// Pop-up pickers under a grid cell or a text box: the parameter editor,
// the goods whose code, name or short name contains the typed text, and the
// rows of a lookup table (queries in grid/CodeLookup.h: the typed text is
// bound, its "%" and "_" match themselves).

#include <QString>

class QWidget;

namespace grid {
class FlexGrid;
}

namespace grid::mdlGridEx {

// The parameter editor under the cell of the column `key` in the current
// row; true with the chosen value in resultText.
bool ShowPopEditor(FlexGrid& grid, const QString& key, const QString& title, QString& resultText, int mode);
// Goods (Pub_CJB, laid out by grid type 4) under the current cell. On a
// confirmed existing code: true and `code` set; on cancel: `code` = restore
// and false; no match: false, `code` as typed. The cost-price column is
// hidden for users denied operation 5 of right 1245.
bool ShowPopCodeList(FlexGrid& grid, QString& code, const QString& restore);
// The same under a text box (no cost-price rule of its own).
bool ShowPopCodeListByTextBox(QWidget* box, QString& code, const QString& restore, int unused = 0);
// Rows of a lookup table (laid out by GetGridTypeByTable) whose code, name
// or short name contains the text and which meet `condition` (SQL from the
// caller, " 1=1" for none). `name` holds the restore value in and the chosen
// row's Name out.
bool ShowPopCodeListByTextBoxEx(QWidget* control, QString& code, const QString& table, QString& name,
                                const QString& condition);
// Places a form right under the current cell (above it near the screen's
// bottom); the first data row becomes current when there is none.
void MovePopUnderCell(FlexGrid& grid, QWidget* form);
// Places a form under a text box (above it near the screen's bottom).
void MovePopUnderTextBox(QWidget* control, QWidget* form);

}  // namespace grid::mdlGridEx
