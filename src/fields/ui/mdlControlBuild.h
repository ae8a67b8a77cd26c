#pragma once
// The entry-form builder: the cells of a record type (DBTblList joined with
// DBTblField) or of a bill kind (OrderListField) become labels, text boxes,
// combo boxes, date pickers, check boxes, pictures and buttons of a control
// set; and the required-field check windows run before they save.
//
// Row sets: "SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN
// DBTblField ON DBTblList.ID = DBTblField.ObjID Where DBTblField.ObjID=?
// Order By Row,Col" (EntryFormSql), or "Select * From OrderListField Where
// ObjID=? Order By Row,Col" (BillHeaderSql), on the system database.

#include <QString>

class QWidget;

namespace core {
class DbTool;
class Recordset;
}

namespace fields {

class ControlItems;
struct ControlSpec;

namespace mdlControl {

// The two row-set queries (one "?" for the record type / bill kind).
QString EntryFormSql();
QString BillHeaderSql();

// Builds the form of the row set (positioned on its first row, ordered by
// Row, Col) into the set, which the caller has given its form, frame and
// remark boxes; leaves the row set at its end. Afterwards RowHeight is the
// type's row height and Rows the number of form rows used. A missing column
// reads as 0 / empty; a cell whose Style, Row, Col, RowCount or ColCount is
// no number ends the build (logged; the cells before it stay built).
void InitControls(ControlItems& items, core::Recordset& rs);
// Opens the row set of a record type on the system database and builds it.
// False when the query failed or the type has no cells.
bool InitControlsOfType(ControlItems& items, core::DbTool& sys, int recordType);

// True when every required text box and combo box that is enabled is
// filled; otherwise warns "<caption>不能为空" with the caption of the
// field's label, moves the focus there and returns false.
bool IsValidData(ControlItems& items);

// Creates one planned control (AddCtrl) and applies its further settings.
// `lastDept` carries the result of the last combo preparation (a
// single-column panel's "..." button depends on it).
QWidget* CreateFromSpec(ControlItems& items, const ControlSpec& spec, int* lastDept = nullptr);

}  // namespace mdlControl
}  // namespace fields
