#pragma once
// The record editor's own field rules for a changed text or date field: the
// fields that follow from it (years and months of use, received and planned
// money, running hours, amounts from a rate, day counts between two dates,
// the end of a probation, the retirement date, a payment plan's balance).
// A rule writes only fields the form has, except where a field is required;
// writing a field may run that field's rule in turn (the window's events).

#include <functional>
#include <optional>

#include <QString>

#include "core/Decimal.h"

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

// Enter in a field: the editor's own Enter rule (products, settlement
// totals, days of attendance, the employee of a code). False when the field
// has none of its own; the shared Enter rules run then.
bool RunEnterRule(EntryForm& form, const QString& field, core::DbTool& db);

// A character typed into a field after its Enter rule ran: the character
// kept, 0 when it is dropped. A number text box takes only . / 0-9 : and
// backspace; "period" holds at most 4 characters.
int FilterTypedCharacter(const QString& field, bool numberTextBox, const QString& text, int keyAscii);

// What leaving a text box needs of the editor.
struct LeaveContext {
  bool hasParentRow = false;  // the record hangs under a row of its group table
  // The parent asset's running hours over its other records; nullopt when
  // they could not be counted.
  std::function<std::optional<core::Decimal>()> runningHours;
};
struct LeaveRuleResult {
  bool ok = true;  // false: the rule failed half way (logged by the caller)
  QString error;
  bool cancel = false;  // the focus stays in the field
  QString message;      // told to the user (OK button, no icon)
};
// The rule of leaving the text box of `field` (any case).
LeaveRuleResult RunLeaveRule(EntryForm& form, const QString& field, const LeaveContext& ctx);

// The plain text of a computed number (up to 15 significant digits).
QString RuleNumberText(double value);

}  // namespace recordeditor
