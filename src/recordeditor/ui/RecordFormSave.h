#pragma once
// A record's entry form shown outside the record editor (a list window's
// record form tab) saved through the editor's save: the same checks
// (rights, required fields, the lock of a submitted or approved record,
// another user's record, unique card numbers, codes that rows name), the
// same transaction with the after-save rules. The form keeps what the user
// typed; the editor tells the user why a save is refused.

#include <QtGlobal>

#include "recordeditor/RecordRead.h"

namespace fields {
class ControlItems;
}
namespace params {
class AccountSession;
}

namespace recordeditor::ui {

// `recordType`: the DBTblList row the form was built from; `msgId`: the
// rights id of the list, for a record type without one of its own; `read`:
// the record as the window read it when it filled the form. True when the
// record was written. `overtaken`, when given, is set when the save was
// refused because another desk changed the record since (the form then
// shows it as stored).
bool SaveRecordForm(params::AccountSession& session, int recordType, int msgId, qint64 recordId,
                    fields::ControlItems& form, const RecordRead& read, bool* overtaken = nullptr);
// After the form was filled from a record: the confirmation password equal
// to the password, strict and secret fields as the user's rights allow, as
// in the editor.
void PrepareRecordForm(params::AccountSession& session, int recordType, int msgId, fields::ControlItems& form);

}  // namespace recordeditor::ui
