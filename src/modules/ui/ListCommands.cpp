/*
 * Maps list command numbers to the batch functions of other modules. RunListCommand first checks
 * the right for the numbers that write, then runs the batch; the asset batches run under a wait
 * cursor that is gone before their message shows. RunListLoad runs the same recalculation as 1515,
 * but unforced and with its result ignored.
 */
#include "modules/ui/ListCommands.h"

#include <QApplication>
#include <QCursor>

#include "core/DbGlobals.h"
#include "modules/DailyRecalc.h"
#include "modules/EquipBatch.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace modules::ui {

namespace {

// The hourglass while a batch runs.
class BatchCursor {
 public:
  // Qt stacks override cursors, so each set needs its own restore; the destructor gives it on
  // every way out of the block.
  BatchCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BatchCursor() { QApplication::restoreOverrideCursor(); }
  BatchCursor(const BatchCursor&) = delete;
  BatchCursor& operator=(const BatchCursor&) = delete;
};

void Say(const BatchOutcome& outcome) {
  if (!outcome.message.isEmpty()) platform::MsgBox(outcome.message, platform::Buttons::Ok, platform::Icon::Warning);
}

constexpr int kAttachedRowType = 5120;

// A batch that writes is operation 6 (执行) of the list's right, as a batch
// change of the list is; a refusal is shown.
bool BatchDenied(int listRight) {
  constexpr int kExecute = 6;
  if (listRight > 0) return params::mdlSystem::IsWriteDeniedMsg(listRight, kExecute);
  if (params::mdlSystem::IsAdministratorRight()) return false;
  params::mdlSystem::ShowOperDenied();
  return true;
}

}  // namespace

// Pops the whole stack of override cursors, since one restore would only uncover the one beneath.
void ProcSendMsg() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void RunListLoad(params::AccountSession& session, const QString& table) { RunDailyRecalc(session.db(), table, false); }

bool RunListCommand(int id, params::AccountSession& session, const QString& table, qint64 currentId, int listRight) {
  // A new command that writes needs its number here as well as in the switch below, or it runs
  // unchecked. A refused one still returns true, as it has been handled.
  switch (id) {
    case 1467:
    case 1468:
    case 1829:
    case 1515:
      if (BatchDenied(listRight)) return true;
      break;
    default:
      break;
  }
  switch (id) {
    case 1467: {
      BatchOutcome out;
      {
        BatchCursor busy;
        out = EquipAutoBF(session.db());
      }
      Say(out);
      return true;
    }
    case 1468: {
      BatchOutcome out;
      {
        BatchCursor busy;
        out = EquipAutoCalcRent(session.db());
      }
      Say(out);
      return true;
    }
    case 1829: {
      if (!core::gDbSys) return true;
      BatchOutcome out;
      {
        BatchCursor busy;
        out = EquipAutoBuildFS(session.db(), *core::gDbSys, currentId, kAttachedRowType);
      }
      Say(out);
      return true;
    }
    case 1515:
      // A failed recalculation shows nothing from here; any other result brings the done message.
      if (RunDailyRecalc(session.db(), table, true) != RecalcResult::Failed)
        platform::MsgBox(kRecalcDone, platform::Buttons::Ok, platform::Icon::Information);
      return true;
    case 1901:
      ProcSendMsg();
      return true;
    default:
      return false;
  }
}

}  // namespace modules::ui
