#pragma once
// Technicians (YL_JS; JS = technician, 技师, here): busy / idle state and the
// rotation queue. A service is a consumption line of kind Service whose
// CodeEx names the technician.
//
// Each call is one unit of work on the open account set: inside a caller's
// transaction (saving the lines that cause the change) it joins that
// transaction, so a line and the technician state it causes are kept or
// dropped together.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace rooms {

// 1: a technician becomes busy when his new service line is saved (the user
// setting ChageJSState, "上钟后自动变为忙状态"; default 1). Loaded at
// start-up (LoadTechnicianSettings); the technician options dialog changes
// and saves it.
extern int gChageJSState;
// Reads the user setting ChageJSState into gChageJSState.
void LoadTechnicianSettings();

namespace mdlHotel {

// The technician starts a service: an idle technician becomes busy (when
// gChageJSState is 1) and, on a rotation turn ("轮单"), goes to the end of
// the queue while everybody behind him moves up one place. The service
// name and order number take no part. False (nothing changed) when a
// statement failed.
bool SetJSBusy(const QString& jsCode, const QString& serviceName, int orderNo, const QString& turnType);

// A service of the technician runs again (重新计时): an idle technician
// becomes busy, whatever the option for new services says, since he serves
// while his line runs; his place in the rotation stays. False when the
// statement failed.
bool SetJSServing(const QString& jsCode);

// The technician ends a service: a busy technician becomes idle, unless
// another of his services is still running on an open bill. False when the
// statement failed.
bool SetJSIdle(const QString& jsCode);
// The same for several technicians in one statement (a group's checkout).
bool SetJSIdle(const QStringList& jsCodes);
// That statement and its values (none to run when `jsCodes` is empty). Its
// running check leaves out the lines of bills no longer being consumed, so a
// checkout that marked its bills left may run it in the statement that stops
// their lines.
QString JSIdleStatement(const QStringList& jsCodes, QVariantList& values);
// Every busy technician without a running service of an open bill becomes
// idle, by the same rule, in the caller's unit (after bills or their lines
// were cleared in bulk). False when the statement failed.
bool IdleTechniciansWithoutService(core::DbTool& db);

// Ends every running service whose planned units (Amount x HourMinutes of
// the session's charging rules; 50 when unset) have run out: the line stops
// and its technician is freed. Errors are logged and end the run.
void UpdateJSStateAll(params::AccountSession& session);

}  // namespace mdlHotel
}  // namespace rooms
