#pragma once
// Moving values between a run-time form and the current row of a recordset,
// in either direction. Values travel as values: numbers as core::Decimal (or
// whole numbers for integer columns), dates as QDateTime, texts as typed.
// Rows are never added, moved, updated or closed here: a saving caller
// positions the row (AddNew / an existing row), transfers, sets its own
// fields and calls Update.
//
// Passwords: a text box of the field "pwd" is masked, is shown empty (the
// stored value is a hash and never shown), and writes a new salted hash only
// when something was typed; left empty, the stored hash stays. "pwdex",
// "oldpwd", "groupname" and "objname" are never transferred.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace core {
class Recordset;
}

namespace fields {

class ControlItem;
class ControlItems;

namespace mdlControl {

// False when nothing was done (no set, no recordset, no current row) or when
// a value could not be transferred (warned and logged); true otherwise.
bool SerialAdoRs(ControlItems* items, core::Recordset* rs, bool load);
// Loads only the items of the named fields (any case) from the current row.
bool LoadAdoFields(ControlItems* items, core::Recordset* rs, const QStringList& fields);
bool IsNoSerialField(const QString& fieldName);
// The combo step: loading, `value` holds the field's value on entry;
// saving, it receives the value to write.
void SerialComboValue(bool load, core::Recordset& rs, ControlItem& item, QVariant& value);
// True for "zjmethod" (loaded by the item's text). For "inck", "outck" and
// "ckset" it first shows the default warehouse and returns false.
bool IsTextMatchedCombo(ControlItem& item);

}  // namespace mdlControl
}  // namespace fields
