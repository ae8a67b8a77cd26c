#pragma once
// The "..." buttons of form fields: by the field's list name the button
// opens the customer, vendor, staff or goods picker, the project or archive
// list, the accounting subject tree, the user-group tree of a department,
// or the dictionary of the field's value list. List pickers hand their pick
// to the window that owns the form (its SetControlText or SetMtl); the
// dictionary pickers write the chosen value into the field themselves.
// The file button of filepath and gdpath has its own rule (the upload).

#include <QString>

namespace fieldrules::ui {

void RegisterFieldButtonRules();

// The part of a subject node's text after its code ("1001|现金" gives 现金);
// a text without "|" whole.
QString SubjectNodeName(const QString& nodeText);

}  // namespace fieldrules::ui
