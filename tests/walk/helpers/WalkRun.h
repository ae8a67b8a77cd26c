#pragma once
// A walk on a fresh account set: the demo bath house of the evening on one
// engine, its staff, a fixed clock; the steps taken one by one, and after
// each the books checked and, for a step the program refused, its OK shown
// to have written nothing. The first break ends the walk; the shrinker
// then drops steps while the walk still breaks the same way.

#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "walk/helpers/WalkDesk.h"
#include "walk/helpers/WalkPrompter.h"
#include "walk/helpers/WalkSteps.h"

namespace billstest {
class Books;
}
namespace core {
class DbTool;
}
namespace testsupport {
class TableDigest;
}

namespace walktest {

// Where every walk starts: the demo evening at 14:00.
QDateTime WalkStart();

// The account set of a walk, made afresh.
class WalkSet {
 public:
  WalkSet();
  ~WalkSet();
  bool open(int engine, QString* error);
  billstest::Books& books() { return *books_; }
  WalkPrompter& prompter() { return prompter_; }
  WalkDesk& desk() { return *desk_; }
  const WalkDesk::Staff& staff() const { return staff_; }

 private:
  WalkPrompter prompter_;
  std::unique_ptr<billstest::Books> books_;
  WalkDesk::Staff staff_;
  std::unique_ptr<WalkDesk> desk_;
};

// What breaks: a books identity ("settlements", "tiles", …), "refusal
// wrote" for an OK that said no (or a right the clerk lacks) and changed
// tables all the same, "look-only wrote" for a step of the clerk that
// changed tables, "denied wrote" for a step whose user lacks a right that
// starts it and that changed tables, "wrote another's" for a step that
// changed a table no right it holds owns, "approved changed" for a step
// other than an approval that changed an approved record.
struct WalkBreak {
  int step = -1;        // index of the step after which it showed
  QString kind;
  QString what;         // the broken identity with its rows
};

struct WalkResult {
  QStringList log;      // one line per step taken: what it did and how it ended
  std::optional<WalkBreak> broken;
  int written = 0, refused = 0, ended = 0;  // OK wrote / OK refused / ended before OK
  int clerk = 0, denied = 0;  // steps the look-only clerk took / of them refused for want of a right
  int cashier = 0, cashierDenied = 0;  // the same of the cashier with some rights
  QString error;        // the set could not be made
};

// The tables a desk's OK writes, compared around a refused OK.
const QStringList& WalkTables();

// Checks a set after a step: the first broken identity (nullopt: balanced).
std::optional<WalkBreak> CheckWalkBooks(core::DbTool& db, int step);

// Runs the steps on a fresh set of the engine, stopping at the first break.
WalkResult RunWalk(int engine, const std::vector<WalkStep>& steps);

// The shortest sequence found (within `runs` replays) that still breaks
// with the same kind of break.
std::vector<WalkStep> ShrinkWalk(int engine, std::vector<WalkStep> steps, const QString& kind, int runs);

// The report of a broken walk: seed, steps taken, the break, the shortest
// sequence and what it does.
QString WalkReport(int engine, quint64 seed, const std::vector<WalkStep>& steps, const WalkResult& result,
                   const std::vector<WalkStep>& shortest, const WalkResult& shortestResult);

}  // namespace walktest
