/*
 * Drives the bill window's editor, payment kinds and line grid without widgets. board() and
 * followOn() open their window through window(), which builds and loads a DeskWindow and gives
 * null when the bill does not load. Both hand the result back through a local that a callback
 * fills, so they count on the callback running before the call they make returns. On a goods
 * window, lines can then be picked, inserted into the grid and totalled before ok() saves.
 */
#include "walk/helpers/DeskRoad.h"

#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/PickHandback.h"
#include "bills/clsOrder.h"
#include "billwindow/BillTotals.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelOps.h"

namespace walktest {

namespace {

// Where the next-step window of this thread's OK goes.
thread_local std::function<void(const rooms::HotelPtr&, int, int)>* tFollowOn = nullptr;

}  // namespace

void InstallFollowOnWindows() {
  rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
  next.unloadDlg = [](const QString&) {};
  next.showConsumptionBill = [](const rooms::HotelPtr& hotel, int orderType, int msgID) {
    // The pointer is per thread and set only while followOn() runs, so a next step raised at
    // another time opens nothing.
    if (tFollowOn) (*tFollowOn)(hotel, orderType, msgID);
  };
}

WindowPtr DeskRoad::followOn(int finishedOp, const rooms::clsHotel& record) {
  WindowPtr w;
  std::function<void(const rooms::HotelPtr&, int, int)> open = [&](const rooms::HotelPtr& hotel, int orderType, int op) {
    w = window(*hotel, orderType, op);
  };
  // The function object and w live in this stack frame, so the pointer must be cleared before
  // returning. Left set, a later next step on this thread would call a dead object.
  tFollowOn = &open;
  // As the window's OK runs it: the board's gate, on the bill's tile read afresh.
  frontdesk::RunFollowOn(session_, finishedOp, record, record.IsHotel != 0, frontdesk::DeskBillWindows());
  tFollowOn = nullptr;
  return w;
}

DeskWindow::DeskWindow() = default;
// The boxes and the grid go before the editor that holds the bill they show.
DeskWindow::~DeskWindow() {
  pay.reset();
  // The editor was given a raw pointer to the grid, so it is detached before the grid is freed. A
  // window that was never filled has no editor.
  if (e) e->SetLineGrid(nullptr);
  grid.reset();
  e.reset();
}

rooms::clsHotel& DeskWindow::room() { return *e->Room(); }
billwindow::desk::DeskBill& DeskWindow::desk() { return *e->Desk(); }
bool DeskWindow::ok() { return e->ProcSaveOrder(); }

int DeskWindow::businessType() {
  core::RecordsetPtr rs =
      e->SysDb().OpenRecordset(QStringLiteral("Select BusinessType From OrderList Where ID=?"), {e->ListID()});
  // 0 stands both for a query that failed and for a list without a row.
  return rs && !rs->Eof() ? int(rs->Int(QStringLiteral("BusinessType"))) : 0;
}

std::shared_ptr<goods::clsMtl> DeskWindow::pick(const QString& code) {
  const goods::MtlPtr m = goods::mdlMtl::GetMtlFromDBByCode(code, businessType(), QString(), QStringLiteral("Code"));
  if (!m || m->Code.isEmpty()) return nullptr;
  // The caller gets its own copy, so setting an amount on it leaves the looked-up object
  // unchanged.
  return std::make_shared<goods::clsMtl>(*m);
}

// Needs a goods window, since the others have no grid. AgioFlag is set before the discount is
// worked out because InsertedLineAgio takes it; a room line gets 1 without a lookup by code.
void DeskWindow::insertLine(const std::shared_ptr<goods::clsMtl>& line) {
  line->IsSaved = false;
  line->ID = -1;
  goods::mdlMtl::PriceLineBySide(*line, businessType(), QString());
  const bool roomLine = line->IsRoom != 0;
  line->AgioFlag = roomLine ? 1 : goods::mdlMtl::GetMtlAgioFlag(line->Code);
  line->SetAgio(billwindow::InsertedLineAgio(true, room().Agio, line->AgioFlag, roomLine));
  // The old row count is the new row's index: with 3 rows the grid grows to 4 and the line goes to
  // index 3.
  const int r = grid->Rows();
  grid->setRows(r + 1);
  goods::mdlMtl::UpdateMtlToGrid(*grid, line, r, true);
}

WindowPtr DeskRoad::window(const rooms::clsHotel& record, int orderType, int op) {
  auto w = std::make_shared<DeskWindow>();
  w->e = std::make_unique<billwindow::BillEditor>(session_, sys_);
  w->e->InitEx(record, orderType, 0, 0, {});
  w->e->SetMsgID(op);
  billwindow::ProposeTendered(*w->e->Room());
  // Desk() is dereferenced below and by desk(), so a window without one is not handed out.
  if (!w->e->LoadOrderEx() || !w->e->Desk()) return nullptr;
  w->pay = std::make_unique<billwindow::PaymentKinds>(*w->e->Room());
  w->pay->SetOnAccountEnabled(!w->desk().settlesAgain);
  billwindow::OpeningTendered(*w->e->Room());
  // The line grid shows the bill's lines; OK takes them from it.
  if (w->e->PropType() == billwindow::LineKind::Goods) {
    w->grid = std::make_unique<goods::LineTable>(QStringList{"CLCode", "CLName", "Unit", "Amount", "OriginPrice", "CJPrice",
                                                             "Price", "Agio", "SumP", "SumHK", "CodeEx", "ID"});
    for (const goods::MtlPtr& line : w->desk().lines) goods::mdlMtl::UpdateMtlToGrid(*w->grid, line, w->grid->AddRow(), true);
    w->e->SetLineGrid(w->grid.get());
  }
  return w;
}

void DeskWindow::totals() {
  // Stands in when the editor has no order; whatever the calculation writes to it is dropped on
  // return, while the header and room keep theirs.
  bills::clsOrder scratch;
  bills::clsOrder* order = e->Order() ? e->Order().get() : &scratch;
  billwindow::CalcOrderMtlPrice(*grid, {order, &header, e->OrderType(), e->Room(), pay.get()});
}

WindowPtr DeskRoad::board(int op, const QString& code, int page, const std::optional<QString>& reservation) {
  WindowPtr w;
  frontdesk::OpWindows windows;
  windows.openBill = [&](const rooms::HotelPtr& tile, int orderType, int opId) { w = window(*tile, orderType, opId); };
  windows.pickReservation = [&](const QString&) { return reservation; };
  frontdesk::OpContext context;
  context.tile = code.isEmpty() ? nullptr : frontdesk::LoadTileRecord(session_, page, code);
  context.page = page;
  int id = op;
  frontdesk::RunOperation(session_, id, context, windows);
  return w;
}

}  // namespace walktest
