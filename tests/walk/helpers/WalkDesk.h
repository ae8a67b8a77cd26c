#pragma once
// One desk of a walk: takes a step the way a cashier or an owner takes it,
// through the program's own entry points: the board's operation on a tile,
// the bill window's preparation, what its boxes and line commands set, and
// its OK; the bill manager's lists; the member list's top-up; the board's
// upkeep as its timer runs it. Arguments come from the set as it stands
// (free and open tiles, open bills and their lines, members, technicians,
// settlements), drawn with the step's own numbers; now and then an argument
// the program must refuse.
//
// A step is prepared (the window opened and filled in) and then confirmed:
// two desks can prepare their windows first and press OK at once.

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "walk/helpers/WalkRights.h"
#include "walk/helpers/WalkSteps.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}
namespace testsupport {
class FakeClock;
}

namespace walktest {

class WalkPrompter;

// A step ready for its OK.
struct Pending {
  QString text;                  // what the step prepared
  std::function<bool()> ok;      // presses OK (or runs the command); true when it wrote
  bool window = true;            // an OK of a bill window (two desks may press at once)
  // The manager's name and password stand behind it (the program asks for
  // them where the user lacks the right): a write of the clerk's is his.
  bool authorised = false;
  // Rights the step asks beyond those of the window that started it (a
  // list's command, a record kind's operation).
  Needs needs;
};

// Who took a step: the desk's own cashier (every right), the look-only
// clerk, or the cashier with the rights the manager last gave him.
enum class StepUser { Desk, Clerk, Cashier };

class WalkDesk {
 public:
  // `users`: the names and passwords of the desk's staff, for handovers
  // and authorisations (the first is the manager who may delete).
  // `clerk`: a user who holds only the look right (浏览) of every function.
  struct Staff {
    QString manager, managerPassword;
    int managerID = 0;
    QList<QPair<QString, QString>> cashiers;  // name, password
    QString clerk;
    int clerkID = 0;
    // The cashier whose rights the walk draws (look-only until drawn).
    QString cashier;
    int cashierID = 0, cashierHolder = 0;
  };
  WalkDesk(params::AccountSession& session, core::DbTool& sys, testsupport::FakeClock& clock, WalkPrompter& prompter,
           Staff staff, WalkPlan plan = WalkPlan::Default());
  ~WalkDesk();

  // Opens the step's window and fills it in; nullopt when the step ended
  // before an OK (the board refused, nothing to act on). `text` says what
  // the step did either way.
  // Now and then a user's command is taken by the clerk or the cashier with
  // some rights, logged in for its window and its OK.
  std::optional<Pending> prepare(const WalkStep& step, QString& text);
  StepUser userOf(const WalkStep& step) const;
  // The rights the step last prepared asks, each marked held or not for
  // the user who took it.
  const Needs& needs() const;
  // Whether the clerk takes steps (rights are the program's, one login per
  // program: not for desks that share a program).
  void setClerkSteps(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The staff of a walk's account set: the manager Admin, two cashiers with
// passwords and the look-only clerk, added to the set's users (the set's
// template has Admin only). False when they could not be written.
bool AddWalkStaff(core::DbTool& db, WalkDesk::Staff& staff);

}  // namespace walktest
