#pragma once
// The office's upkeep of the account set as a walk takes it: 清空数据 of a
// shipped group (the groups its window lists, one ticked, its question
// confirmed), and the type settings of the tiles (手牌设置, 客房设置) typed
// cell by cell in their detail grid as the window writes a cell it leaves.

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

class WalkUpkeep {
 public:
  WalkUpkeep(params::AccountSession& session, core::DbTool& sys) : session_(session), sys_(sys) {}

  // 清空数据: one or two of the edition's groups ticked and emptied.
  std::optional<Pending> clearData(Draw& d, QString& text);
  // 手牌设置 or 客房设置: a cell of a hand card or room typed (a price, the
  // state from its list, a name or a code).
  std::optional<Pending> typeSettings(Draw& d, QString& text);

 private:
  params::AccountSession& session_;
  core::DbTool& sys_;
};

}  // namespace walktest
