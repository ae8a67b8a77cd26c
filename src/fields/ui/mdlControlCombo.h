#pragma once
// Lists of combo boxes and the two input aids of run-time forms: the fillers
// that put the rows of a query into any combo box (text, the row's ID as
// item data, optionally the choice remembered last time), the list a form's
// combo loads on its first focus (by the field's base name), and the
// employee / vendor look-up on Enter.

#include <QString>
#include <QVariantList>

class QComboBox;

namespace core {
class DbTool;
class Recordset;
}

namespace fields {
class ControlItem;
class ControlItems;
}

namespace fields::mdlControl {

// The field whose value list the field shares ("lrman" -> "empman" …).
QString GetBaseFieldName(const QString& fieldName);

// Appends the rows of "Select * From <table> Order By OrderNo". `table`
// comes from configuration. False when the query failed (logged).
bool LoadComboListByTable(QComboBox* combo, core::DbTool* db, const QString& table, const QString& textField,
                          QString& key, bool selectRemembered);
// Appends the rows of the query. A query without rows leaves the combo as
// it was. False when the query failed (logged).
bool LoadComboListBySql(QComboBox* combo, core::DbTool* db, const QString& sql, const QString& textField,
                        QString& key, bool selectRemembered, const QVariantList& params = {});
// Appends the rows from the current one to the end (the list is not
// cleared). `textField` is a field name or a 0-based position. With
// selectRemembered the remembered index is chosen (the last item when it
// lies past the end); an empty key becomes the form's name + the combo's.
void FillComboFromRs(QComboBox* combo, core::Recordset& rs, const QString& textField, QString& key,
                     bool selectRemembered);
// Chooses the index remembered under `key` (the last item when it lies past
// the end); an empty key becomes the form's name + the combo's.
void SelectRememberedIndex(QComboBox* combo, QString& key);

// The member's discount types (`item`, the field yhtype) by the card kind
// chosen in the field memcardtype: a discount card has none and no
// passwords (list emptied and locked, pwd / pwdex locked); a stored-value
// card the types that are no count types, a count card the count types
// (list reloaded, the remembered one chosen; passwords unlocked); any other
// kind changes nothing.
void LoadDiscountTypes(ControlItems& items, ControlItem* item);
// The focus handler of a run-time form: loads a combo's list the first time
// (the member discount types on every focus). `gridType` is the window's
// (0 when none), for dictionary lists without a list of their own.
void CtrlItems_GotFocus(ControlItems& items, ControlItem* item, int gridType);
// Enter (13) in the fields empman, vender or skcorp: looks the employee /
// vendor up, offers the code pop-up when nothing matches, and fills the
// vendor's bank fields.
void CtrlItems_KeyPress(ControlItems& items, ControlItem* item, int keyCode);
// SKCode, SKBankName and CusText1 from the vendor's current row (only for
// the base names "vender" and "skcorp").
void FillVendorBankCtrls(const QString& baseFieldName, ControlItems& items, core::Recordset* vendor);

}  // namespace fields::mdlControl
