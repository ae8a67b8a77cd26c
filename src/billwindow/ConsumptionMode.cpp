// The bill window's consumption mode: the preparation and the save of the
// front-desk bill for the window's operation.

#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"

namespace billwindow::desk {

namespace {

// The one hook slot that SetWindowHooks fills and each save reads; built on first use, and empty
// until set.
std::function<CheckHooks(BillEditor&)>& windowHooks() {
  static std::function<CheckHooks(BillEditor&)> hooks;
  return hooks;
}

class Mode final : public ConsumptionMode {
 public:
  bool LoadOrderEx(BillEditor& editor) override {
    if (!editor.Room()) return false;
    return PrepareDeskBill(editor.Session(), editor.SysDb(), editor.ListID(), editor.GetMsgID(), *editor.Room(), bill_);
  }
  bool SaveOrderEx(BillEditor& editor) override {
    // Asked anew at each save, so hooks set after this mode was created still count; with none
    // set, every callback is empty.
    const CheckHooks hooks = windowHooks() ? windowHooks()(editor) : CheckHooks{};
    // Qualified because this member's own name hides the free function.
    if (!billwindow::desk::SaveOrderEx(editor.Session(), bill_, hooks)) return false;
    // Reached only after a successful save, so a refused one leaves the editor's room untouched.
    if (editor.Room()) *editor.Room() = bill_.work;
    return true;
  }
  DeskBill* Bill() override { return &bill_; }

 private:
  DeskBill bill_;
};

}  // namespace

void DeskMode::SetWindowHooks(std::function<CheckHooks(BillEditor&)> hooks) { windowHooks() = std::move(hooks); }

void InstallDeskMode() {
  // The argument is ignored: each call gives a new mode with its own bill.
  SetConsumptionModeFactory([](int) { return std::make_unique<Mode>(); });
}

}  // namespace billwindow::desk
