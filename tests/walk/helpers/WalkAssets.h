#pragma once
// The house's assets as a walk takes them (工具 › 物资管理 › 资产登记入库): an
// asset entered in its editor, its single pieces made from the list's
// pop-up (自动生成资产明细), its registration submitted into the shipped
// approval flow from its editor's approval page, and the flow's steps
// decided by Admin from his own work list. An approved asset is a record
// that changes only through its approval.

#include <optional>

#include <QString>

#include "walk/helpers/WalkDesk.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace walktest {

class Draw;

// The program's record editor opener pointed at the walk's steps (the list
// opens the editor, the step fills it in and confirms it); installed once.
void InstallWalkEditors();

class WalkAssets {
 public:
  WalkAssets(params::AccountSession& session, core::DbTool& sys, WalkDesk::Staff staff, WalkPlan plan)
      : session_(session), sys_(sys), staff_(std::move(staff)), plan_(std::move(plan)) {}

  // 增加 on the list: code, name, quantity (now and then one with decimals,
  // or one too large to count when the walk takes it), price, store, place.
  std::optional<Pending> add(Draw& d, QString& text);
  // 自动生成资产明细 on an asset of the list.
  std::optional<Pending> pieces(Draw& d, QString& text);
  // The maker's 提交 on an asset's approval page.
  std::optional<Pending> submit(Draw& d, QString& text);
  // Admin's decision (通过, now and then 未通过) on an asset waiting for him.
  std::optional<Pending> decide(Draw& d, QString& text);

 private:
  params::AccountSession& session_;
  core::DbTool& sys_;
  WalkDesk::Staff staff_;  // a copy: the desk that holds this moves
  WalkPlan plan_;
};

}  // namespace walktest
