#pragma once
// Technicians (YL_JS): busy / idle state and the rotation queue. A service
// is a consumption line of kind 1 whose CodeEx names the technician.
//
// Each call is one unit of work on the open account set: inside a caller's
// transaction (saving the lines that cause the change) it joins that
// transaction, so a line and the technician state it causes are kept or
// dropped together.

#include <QString>

namespace rooms {

// 1: a technician becomes busy when his new service line is saved. The
// technician options dialog loads, sets and saves it; 0 until it has.
extern int gChageJSState;

namespace mdlHotel {

// The technician starts a service: an idle technician becomes busy (when
// gChageJSState is 1) and, on a rotation turn ("轮单"), goes to the end of
// the queue while everybody behind him moves up one place. The service
// name and order number take no part. False (nothing changed) when a
// statement failed.
bool SetJSBusy(const QString& jsCode, const QString& serviceName, int orderNo, const QString& turnType);

// The technician ends a service: a busy technician becomes idle, unless
// another of his services is still running on an open bill. False when the
// statement failed.
bool SetJSIdle(const QString& jsCode);

// Ends every running service whose planned units (Amount x HourMinutes)
// have run out: the line stops and its technician is freed. Errors are
// logged and end the run.
void UpdateJSStateAll();

}  // namespace mdlHotel
}  // namespace rooms
