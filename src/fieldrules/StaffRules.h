#pragma once
// Staff, customer-care and vendor masters take what their newest detail
// record says: a transfer the department and post, the month's attendance
// the overtime balance, a lending the archive's state, a contact note the
// customer's last contact, service records the sold item's service dates,
// a grading the vendor's total grade.

namespace params {
class AccountSession;
}

namespace fieldrules {

struct AfterSave;

bool StaffTransferAfterSave(params::AccountSession& session, const AfterSave& saved);  // RS_DDGL
bool AttendanceAfterSave(params::AccountSession& session, const AfterSave& saved);     // RS_KQB
bool ArchiveLendingAfterSave(params::AccountSession& session, const AfterSave& saved); // RS_DAIO
bool ContactNoteAfterSave(params::AccountSession& session, const AfterSave& saved);    // CRM_NOTE
bool ServiceAfterSave(params::AccountSession& session, const AfterSave& saved);        // CRM_SALEBY, CRM_SALEBY2
bool VendorGradeAfterSave(params::AccountSession& session, const AfterSave& saved);    // VEN_GRADE

}  // namespace fieldrules
