#pragma once
// The record editor's own field rules for a changed text or date field: the
// fields that follow from it (years and months of use, received and planned
// money, running hours, amounts from a rate, day counts between two dates,
// the end of a probation, the retirement date, a payment plan's balance).
// A rule writes only fields the form has, except where a field is required;
// writing a field may run that field's rule in turn (the window's events).

#include <QString>

namespace core {
class DbTool;
}

namespace recordeditor {

class EntryForm;

struct ChangeRuleResult {
  bool ok = true;       // false: the rule failed half way (fields written stay)
  QString error;        // why, for the error log
  bool nextDate = false;  // the plan's next date is to be computed (period, datel)
};

// The rule of the field `field` (any case) of a text box (`isDate` false)
// or date picker (`isDate` true) whose value changed.
ChangeRuleResult RunChangeRule(EntryForm& form, const QString& field, bool isDate, int recordType, core::DbTool& db);

// The plain text of a computed number (up to 15 significant digits).
QString RuleNumberText(double value);

}  // namespace recordeditor
