#pragma once
// The office's steps of a walk: the stock bills a manager enters in the bill
// window behind the desk (a purchase receipt and its return, a sales bill
// and its return, a price change, a stock-take), taken the way the window
// takes them: a new bill of the kind (its code, its user, today), the
// partner handed back by the picker, goods picked into the lines and priced
// for the bill's side, the totals the window shows, and its save.

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "walk/helpers/WalkDesk.h"

namespace bills {
class clsOrder;
}
namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace walktest {

class Draw;
struct OfficeWindow;
struct BillWindowSink;

// The program's bill window opener pointed at the walk: a window a list's
// tab opens on a prepared bill is filled in by the office and saved.
void InstallWalkBillWindows();

class WalkOffice {
 public:
  WalkOffice(params::AccountSession& session, core::DbTool& sys) : session_(session), sys_(sys) {}

  // A bill of the order type (31, 33, 41, 42, 54, 56) ready for its save.
  std::optional<Pending> bill(Draw& d, int orderType, QString& text);
  // A stored bill of the house's own kinds opened in its window: 审核, or
  // 反审核 of an audited one (now and then 审核 again, which is refused).
  std::optional<Pending> audit(Draw& d, QString& text);
  // A stored bill opened in its window and changed: a line's quantity or
  // price typed and saved (修改), or the bill deleted (删除). An audited
  // bill refuses both.
  std::optional<Pending> edit(Draw& d, QString& text);

  // Runs `open`, which opens a bill window through the program's opener;
  // the window is filled in (goods drawn from `seed`) and saved. True when
  // it saved; `text` says what it held.
  bool withBillWindow(quint32 seed, const std::function<void()>& open, QString* text);
  void openPrepared(BillWindowSink& sink, const bills::clsOrder& given, int listID, bool modal, int msgID, int seeMode);

 private:
  void pickLines(Draw& d, OfficeWindow& window, int orderType, const QString& warehouse, QString& text);
  // The bill window of the kind on a stored bill, its lines shown.
  std::shared_ptr<OfficeWindow> stored(int orderType, const QString& code);

  params::AccountSession& session_;
  core::DbTool& sys_;
};

// The partners of a walk's set, which the demo evening has none of: two
// vendors and two customers.
bool AddWalkPartners(core::DbTool& db);

}  // namespace walktest
