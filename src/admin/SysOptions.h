#pragma once
// The system options window's values without the window: what each control
// holds (parameters of the account set, settings of this workstation, the
// database connection), how a control's text becomes the stored value, the
// checks that come before any write, and Apply.
//
// Apply checks every box first and writes nothing when one is wrong; the
// parameters (and the goods groups' kitchen printers) are one transaction,
// so a refused write leaves the table, the settings and the globals as they
// were. Only after the parameters are stored are the settings written and
// everything loaded again.

#include <QHash>
#include <QList>
#include <QString>

#include "core/mdlLoginDB.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace admin {

// How a parameter control's text becomes the stored value.
enum class ParmKind {
  Switch,  // check box: "1" ticked, "0" not
  Text,    // stored as typed
  Number,  // the number at the start of the text, shortest form ("" -> "0")
  Index,   // option group / list index; nothing is written for -1 (none chosen)
  Secret,  // scrambled like the server password, never in the clear
  Clock,   // a time of day hh:mm; anything else is refused
  Amount,  // minutes or hours: a number >= 0; anything else is refused
};

struct ParmField {
  QString code;     // the Pub_ParmSet code, as the loader reads it
  ParmKind kind;
  QString control;  // the window's control (named when its text is refused)
  QString caption;  // what the user reads beside it
};

// Every parameter of the window, in the order Apply writes them.
const QList<ParmField>& ParmFields();
const ParmField* FindParmField(const QString& code);

// The goods group row of the kitchen-printer grid.
struct GroupPrinter {
  int id = 0;
  QString code;
  QString name;
  QString printer;
};

struct SysOptions {
  // Parameter code -> the control's text ("1"/"0" for boxes, the index for
  // option groups and lists, "-1" when none is chosen).
  QHash<QString, QString> parms;
  // Settings key -> value, written as they stand (the reminder keys carry the
  // software number).
  QHash<QString, QString> settings;
  // The connection page.
  int dbType = 0;
  core::mdlLoginDB::ServerSettings server;
  // The print page (shown in the editions that print bills to kitchens).
  bool printPage = false;
  QList<GroupPrinter> groupPrinters;
};

// The editions whose options window has the print page.
bool HasPrintPage(int softID);

// The values held in memory now: the session's parameters (secrets decoded),
// the settings globals and the connection settings.
SysOptions LoadSysOptions(const params::AccountSession& session);
// The goods groups in display order with their printer (`dftPrinter` for
// a group without one).
QList<GroupPrinter> LoadGroupPrinters(core::DbTool& db, const QString& dftPrinter, QString* error = nullptr);

// A control whose text cannot be stored: its name and the message naming it.
struct Refusal {
  QString control;
  QString message;
  bool ok() const { return control.isEmpty(); }
};
Refusal CheckSysOptions(const SysOptions& options);

// One parameter as stored. An option group without a choice writes nothing.
struct ParmWrite {
  QString code;
  QString value;
};
QList<ParmWrite> ParmWrites(const SysOptions& options);

// Writes the parameters (each row of the code updated, a missing one added
// and numbered by the table's counter) and the group printers in one
// transaction. False with the reason: nothing was written.
bool SaveParms(core::DbTool& db, const QList<ParmWrite>& writes, const QList<GroupPrinter>& printers,
               QString* error = nullptr);

// Apply: check, the parameters, then the connection (SysInfo.ini), the
// settings, and the reload of settings and parameters into the globals and
// the session. A refusal or a failed write changes nothing and says why.
Refusal ApplySysOptions(params::AccountSession& session, const SysOptions& options);

// A time of day as the charging rules read it: h:mm or hh:mm, below 24:00.
bool IsClockText(const QString& text);

}  // namespace admin
