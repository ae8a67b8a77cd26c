#pragma once
// The click entry of every run-time form: the rule of the clicked field, by
// the kind of its control and its name (fieldrules/ClickRules.h). A combo
// box or check box without a rule does nothing; a field button without one
// takes the rule registered for the empty name (the field's dictionary).

namespace fields {
class ControlItem;
class ControlItems;
}  // namespace fields

namespace fieldrules::ui {

void CtrlItems_Click(fields::ControlItems& items, fields::ControlItem& clicked);

// The member fields' rules: memcardtype, yhtype and memgrade.
void RegisterMemberFieldRules();
// The file button of filepath and gdpath: the chosen document uploaded and
// the form's FileExt, FileName and RelPath filled.
void RegisterFileUploadRules();
// The equipment forms' rules: the repair's end date and maintenance kind,
// the repair's two sets of fields, the end date switch, a one-off plan's
// locked period fields, and the plan's next date from its period.
void RegisterEquipmentFieldRules();
// The staff, department, area and flow fields: a leaving state enables the
// leave date, a picked staff member brings department and telephone, a
// department its code (and with user groups the people of its group), a
// province its cities, a city its post code, a flow and a database their names.
void RegisterStaffFieldRules();
// The plan's DateN from its DateL, Period and PeriodUnit; nothing changes
// when they give no date.
void CalcNextDateN(fields::ControlItems& items);

}  // namespace fieldrules::ui
