#pragma once
// What a step of a walk asks of its user, and what it may write. Each step
// names the rights its road must ask: the command and operation that start
// it (the board's operation, a list's command, a record kind's command) and
// those of what it goes on to (a line command, a follow-on window). Each
// command owns the tables its writes go to. A step whose user lacks the
// right that starts it must be refused and write nothing; a step whose
// user holds it writes only tables that the rights he holds own.
//
// The walk's cashier with some rights and not others has them set by the
// manager in the permission window now and then (the Rights step): every
// operation of every function ticked or not, drawn from the step's numbers.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
struct SessionUser;
}

namespace walktest {

// Pseudo commands for roads that are no user's command: the board's timer
// (upkeep) and the manager's own windows, which the walk takes as the
// manager.
inline constexpr int kUpkeepRoad = -1;
inline constexpr int kManagerRoad = -2;
// The asset registrations' list and editor, which have no command of their own.
inline constexpr int kAssetRoad = -3;
// A bill a list's tab opens for its record (a member's bill, a vendor's receipt).
inline constexpr int kTabBillRoad = -4;

struct Need {
  int command = 0;  // a function's command id (its right), or a pseudo road
  int oper = 0;     // 1-based operation of the right (2 add, 3 modify, 4 delete, 5 audit, 6 execute)
  // A manager's name and password stand behind it (the program asks for
  // them): it is the manager's right, held whoever the user is.
  bool authorised = false;
  bool held = true;  // set by the walk for the step's user
  // A right that starts the step (false: one of what it goes on to).
  bool start = true;
  // Whose tables its writes own when not the command's (a list asks the
  // lists' common right for what its own command owns).
  int owner = 0;
  QString text() const;
};
using Needs = QList<Need>;

// The tables the writes of a command's operation own (lower-case names);
// empty for a command the walk does not know, which then owns nothing.
const QSet<QString>& OwnedTables(int command, int oper);

// Of the tables a step changed (TableDigest's lines, "Hotel_SFB 3 -> 4
// rows"), those no held need of the step owns.
QStringList UnownedWrites(const QStringList& changed, const Needs& needs);

// The permission window's save for `holder`: every operation of every
// function ticked with the chance `percent` (the look right always, the
// administrator's two functions never), drawn from `seed`. False when the
// rows could not be read or written. `held` gets a line of what he holds
// of the desk's commands.
bool DrawRights(core::DbTool& db, int holder, quint32 seed, QString* held);

// A user of the walk (the clerk, the cashier with some rights, Admin at
// his work list) logged in for a step's window and its OK, as the
// program's login does (his rights read); the desk's user again
// afterwards, whose rights the walk never reads (everything open to him).
class UserLogin {
 public:
  UserLogin(params::AccountSession& session, const QString& name, int id);
  ~UserLogin();
  UserLogin(const UserLogin&) = delete;
  UserLogin& operator=(const UserLogin&) = delete;

 private:
  params::AccountSession& session_;
  struct Saved;
  Saved* saved_;
};

}  // namespace walktest
