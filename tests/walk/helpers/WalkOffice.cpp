/*
 * Drives the program's bill editor without widgets to turn random draws into office steps on stock
 * bills. A step fills its window first and leaves the save, approval or deletion to a closure in
 * the Pending, which shares ownership of the window and so keeps it alive until it runs. New bills
 * pass through NewOrder, a warehouse, a partner and pickLines; stored ones are loaded and their
 * lines shown in the grid. A window opened by other program code comes in through a thread-local
 * sink instead, and is filled in and saved on the spot.
 */
#include "walk/helpers/WalkOffice.h"

#include "bills/HeaderControls.h"
#include "bills/OrderTypes.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "billwindow/BillApproval.h"
#include "billwindow/BillEditor.h"
#include "billwindow/BillTotals.h"
#include "billwindow/LineCellEdits.h"
#include "platform/PromptService.h"
#include "billwindow/PickHandback.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "goods/mdlMtlStock.h"
#include "params/AccountSession.h"
#include "walk/helpers/WalkDraw.h"

namespace walktest {

// A bill window of an ordinary bill kind without its widgets: the editor,
// its line grid (the columns the totals and the stock-take read) and its
// header, which shows the partner and the totals.
struct OfficeWindow {
  std::unique_ptr<billwindow::BillEditor> e;
  std::unique_ptr<goods::LineTable> grid = std::make_unique<goods::LineTable>(
      QStringList{"CLCode", "CLName", "Unit", "Amount", "OriginPrice", "CJPrice", "Price", "SalePrice", "SumP", "SumHK",
                  "PDAmount", "CurCkSumAmount", "RelBillCode", "ID"});
  bills::MemoryHeaderControls header;
  ~OfficeWindow() {
    // Members are destroyed in reverse order, so the grid goes before the editor; detaching it
    // here keeps the editor from being left with a pointer to a destroyed grid.
    if (e) e->SetLineGrid(nullptr);
  }
};

namespace {

using core::Decimal;
using bills::OrderType;

// Which side of a partner and a warehouse each kind takes.
bool vendorKind(int t) { return t == Code(OrderType::PurchaseReceipt) || t == Code(OrderType::PurchaseReturn); }
bool customerKind(int t) { return t == Code(OrderType::SalesDelivery) || t == Code(OrderType::SalesReturn); }
// Picks the warehouse field a bill fills: InCK for these kinds, OutCK for the others. Goods a
// customer brings back come in, so a sales return belongs here and a purchase return does not.
bool incoming(int t) {
  return t == Code(OrderType::PurchaseReceipt) || t == Code(OrderType::SalesReturn) || t == Code(OrderType::StockTake) ||
         t == Code(OrderType::PriceChange);
}

// Serves the step's text alone; a kind without a name here shows as its number, so 47 gives "47".
QString kindName(int t) {
  switch (t) {
    case 31: return QStringLiteral("purchase");
    case 33: return QStringLiteral("purchase return");
    case 41: return QStringLiteral("sales bill");
    case 42: return QStringLiteral("sales return");
    case 54: return QStringLiteral("price change");
    case 56: return QStringLiteral("stock-take");
    case 46: return QStringLiteral("member bill");
    default: return QString::number(t);
  }
}

// A stored bill of the house's own kinds (those its rights name: purchase
// receipts and returns, price changes, stock-takes), drawn.
struct StoredBill {
  int orderType = 0;
  QString code;
  bool audited = false;
};
std::optional<StoredBill> storedBill(core::DbTool& db, Draw& d) {
  // The order by ID keeps the list steady, so the same draw on the same data picks the same bill.
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select OrderType, Code, CheckFlag From JXC_IOCK Where OrderType In (31, 33, 54, 56) And FlagE>-1 "
                     "Order By ID"));
  QList<StoredBill> list;
  for (; rs && !rs->Eof(); rs->MoveNext())
    list << StoredBill{int(rs->Int(QStringLiteral("OrderType"))), rs->Text(QStringLiteral("Code")),
                       rs->Int(QStringLiteral("CheckFlag")) == 1};
  if (list.isEmpty()) return std::nullopt;
  return d.pick(list);
}

}  // namespace

// Returns null when the bill can't be loaded, which callers turn into no step. The grid is
// attached before ShowStoredLines, since edit later looks for its rows there.
std::shared_ptr<OfficeWindow> WalkOffice::stored(int orderType, const QString& code) {
  auto w = std::make_shared<OfficeWindow>();
  w->e = std::make_unique<billwindow::BillEditor>(session_, sys_);
  w->e->Init(nullptr, orderType, 0, 0, {});
  w->e->SetLineGrid(w->grid.get());
  if (!w->e->LoadOrder(code)) return nullptr;
  w->e->ShowStoredLines();
  return w;
}

// The bill window a list's tab opens on this thread: filled in by the
// office from `seed` and saved.
struct BillWindowSink {
  WalkOffice* office;
  quint32 seed;
  // Stays false when no window was opened or no new bill could be made.
  bool saved = false;
  QString text;
};

namespace {
// Points at the sink on withBillWindow's stack while its `open` runs. Being per thread, it lets
// several desks open windows at once without filling each other's; with no sink set, the opener
// does nothing.
thread_local BillWindowSink* tBillWindow = nullptr;
}  // namespace

void InstallWalkBillWindows() {
  bills::SetBillWindowOpener([](const bills::clsOrder& order, int listID, bool modal, int msgID, bills::SeeMode see) {
    if (tBillWindow) tBillWindow->office->openPrepared(*tBillWindow, order, listID, modal, msgID, int(see));
  });
}

// A header that carries a code is loaded as a stored bill; one without a code, or whose load
// fails, becomes a new bill. NewOrder runs after Init, so the partner fields are copied from
// `given` again onto the order the editor then holds. Picked goods are added below any stored
// lines.
void WalkOffice::openPrepared(BillWindowSink& sink, const bills::clsOrder& given, int listID, bool modal, int msgID,
                              int seeMode) {
  // As the program's window shows a prepared bill: a new bill of the kind
  // that keeps the header's partner and discount.
  auto w = std::make_shared<OfficeWindow>();
  w->e = std::make_unique<billwindow::BillEditor>(session_, sys_);
  w->e->Init(std::make_shared<bills::clsOrder>(given), listID, modal ? 1 : 0, given.ObjID, {});
  w->e->SetMsgID(msgID);
  w->e->SetNeedAuth(billwindow::NeedAuthOf(w->e->OrderType()));
  w->e->SetSeeMode(seeMode);
  w->e->SetLineGrid(w->grid.get());
  if (given.Code.isEmpty() || !w->e->LoadOrder(given.Code)) {
    if (!w->e->NewOrder()) return;
    if (auto o = w->e->Order()) {
      o->Customer = given.Customer;
      o->Vender = given.Vender;
      o->CustomerCode = given.CustomerCode;
      o->MemGrade = given.MemGrade;
      // A zero discount counts as not given and leaves the new bill's own in place.
      if (!given.Agio.isZero()) o->Agio = given.Agio;
    }
  } else {
    w->e->ShowStoredLines();
  }
  Draw d(sink.seed);
  const int type = w->e->OrderType();
  const QString warehouse = QStringLiteral("吧台");
  (incoming(type) ? w->e->Order()->InCK : w->e->Order()->OutCK) = warehouse;
  // Set before pickLines, which appends the goods to it.
  sink.text = kindName(type) + QLatin1Char(' ') + w->e->Order()->Code;
  pickLines(d, *w, type, warehouse, sink.text);
  w->e->SetChanged();
  sink.saved = w->e->ProcSaveOrder();
}

// The sink is read after `open` returns, so the window must be opened and saved within that call,
// on this thread. If `open` brings up several windows, each one that gets filled in overwrites the
// result of the one before.
bool WalkOffice::withBillWindow(quint32 seed, const std::function<void()>& open, QString* text) {
  BillWindowSink sink{this, seed};
  tBillWindow = &sink;
  open();
  tBillWindow = nullptr;
  if (text) *text = sink.text;
  return sink.saved;
}

std::optional<Pending> WalkOffice::audit(Draw& d, QString& text) {
  // Named at once, so the caller has a text even when the step comes to nothing.
  text = QStringLiteral("audit a bill");
  const std::optional<StoredBill> b = storedBill(session_.db(), d);
  if (!b) return std::nullopt;
  const std::shared_ptr<OfficeWindow> w = stored(b->orderType, b->code);
  if (!w) return std::nullopt;
  // 1 approves and 0 takes the approval back. A bill not yet audited gets 1 without a draw; an
  // audited one gets 0 about 85 times in 100 and otherwise 1, the repeated approval that should be
  // refused.
  const int flag = b->audited && d.chance(85) ? 0 : 1;
  text = QStringLiteral("%1 %2%3").arg(flag ? QStringLiteral("审核") : QStringLiteral("反审核"), b->code,
                                      b->audited ? QStringLiteral(" (audited)") : QString());
  Pending p{text, [w, flag] { return w->e->ProcAudit(flag); }, false};
  p.needs = {Need{w->e->GetMsgID(), billwindow::BillEditor::kAuditOper}};
  return p;
}

std::optional<Pending> WalkOffice::edit(Draw& d, QString& text) {
  text = QStringLiteral("edit a bill");
  const std::optional<StoredBill> b = storedBill(session_.db(), d);
  if (!b) return std::nullopt;
  const std::shared_ptr<OfficeWindow> w = stored(b->orderType, b->code);
  if (!w) return std::nullopt;
  text = QStringLiteral("%1%2").arg(b->code, b->audited ? QStringLiteral(" (audited)") : QString());
  // About one step in four deletes the bill; the others go on to type into a cell.
  if (d.chance(25)) {
    text += QStringLiteral(" deleted");
    Pending p{text, [w] { return w->e->DeleteOrder(); }, false};
    p.needs = {Need{w->e->GetMsgID(), billwindow::BillEditor::kDeleteOper}};
    return p;
  }
  // A line's quantity (or a price) typed into its cell as the window takes typing.
  goods::LineTable& grid = *w->grid;
  // Rows without goods behind them are left out, so RowMtl(row) can be used further down without a
  // null check.
  QList<int> rows;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.RowMtl(r)) rows << r;
  if (rows.isEmpty()) return std::nullopt;
  const int row = d.pick(rows);
  // A price change takes the quantity without a draw; other kinds take it about 70 times in 100
  // and the price otherwise.
  const QString key = b->orderType == Code(OrderType::PriceChange) || d.chance(70) ? QStringLiteral("Amount")
                                                                                   : QStringLiteral("Price");
  const int col = grid.ColIndex(key);
  const billwindow::LineKind kind = w->e->PropType();
  if (col < 0 || !billwindow::LineCellTypable(kind, grid, row, key)) return std::nullopt;
  const QString typed = QString::number(d.between(1, 30));
  billwindow::CellEditHooks hooks;
  hooks.orderType = b->orderType;
  hooks.inOutType = w->e->Info().InOutType;
  hooks.modifying = true;
  hooks.billCode = b->code;
  // Questions raised while the cell is checked go to the prompt service, so the walk's own user
  // answers them.
  hooks.askYes = [](const QString& q) { return platform::AskYesNo(q); };
  const billwindow::CellEditResult r = billwindow::ValidateLineEdit(kind, grid, row, col, typed, hooks);
  text += QStringLiteral(" %1 of %2 typed %3").arg(key, grid.RowMtl(row)->Code, typed);
  // The typing happens now, not in the closure, so a refused value leaves nothing to save; the
  // user sees the reason and the step is dropped.
  if (r.outcome != billwindow::CellEditOutcome::Accepted) {
    if (!r.message.isEmpty()) platform::Warn(r.message);
    text += QStringLiteral(" refused");
    return std::nullopt;
  }
  // The totals must follow the accepted value before the closure saves the bill.
  billwindow::CalcOrderMtlPrice(grid, {w->e->Order().get(), &w->header, b->orderType, nullptr, nullptr});
  w->e->SetChanged();
  Pending p{text, [w] { return w->e->ProcSaveOrder(); }, false};
  p.needs = {Need{w->e->GetMsgID(), billwindow::BillEditor::kModifyOper}};
  return p;
}

// Goods picked into the window's lines, priced for the bill's side as the
// window does, and the totals the header shows.
void WalkOffice::pickLines(Draw& d, OfficeWindow& window, int orderType, const QString& warehouse, QString& text) {
  core::DbTool& db = session_.db();
  OfficeWindow* w = &window;
  bills::clsOrder& o = *w->e->Order();
  // Goods picked into the lines, priced for the bill's side as the window does.
  int business = 0;
  // The business type sits in the system database under the editor's list ID; it stays 0 when no
  // row is found.
  if (core::RecordsetPtr rs = sys_.OpenRecordset(QStringLiteral("Select BusinessType From OrderList Where ID=?"),
                                                 {w->e->ListID()});
      rs && !rs->Eof())
    business = int(rs->Int(QStringLiteral("BusinessType")));
  QStringList goodsCodes;
  if (core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From Pub_CJB Where MtlType=3 Order By ID")))
    for (; !rs->Eof(); rs->MoveNext()) goodsCodes << rs->Text(QStringLiteral("Code"));
  // The goods routines below are not handed the session, so this scope has to last until the lines
  // are priced and written.
  const goods::SessionScope scope(session_);
  // The draw sets the number of tries, not of lines: goods that can't be loaded use up a try, and
  // the same goods may be drawn twice.
  for (int n = d.between(1, 3); n > 0 && !goodsCodes.isEmpty(); --n) {
    const QString code = d.pick(goodsCodes);
    const goods::MtlPtr m = goods::mdlMtl::GetMtlFromDBByCode(code, business, o.Customer, QStringLiteral("Code"));
    if (!m || m->Code.isEmpty()) continue;
    // Works on a copy, so pricing the line leaves the looked-up goods as they were; IsSaved and ID
    // then mark it as a line not stored yet.
    auto line = std::make_shared<goods::clsMtl>(*m);
    line->IsSaved = false;
    line->ID = -1;
    goods::mdlMtl::PriceLineBySide(*line, business, o.Customer);
    line->AgioFlag = goods::mdlMtl::GetMtlAgioFlag(line->Code);
    line->SetAgio(billwindow::InsertedLineAgio(false, Decimal(1), line->AgioFlag, false));
    line->SetAmount(orderType == Code(OrderType::PriceChange) ? 1 : d.between(1, 20));
    if (vendorKind(orderType) && d.chance(50)) line->SetCJPrice(line->CJPrice() + d.money(0, 3));
    // The new price is the old one plus the draw: 10 with a draw of 2 becomes 12.
    if (orderType == Code(OrderType::PriceChange)) line->SalePrice = line->SalePrice + d.money(1, 5);
    const int row = w->grid->AddRow();
    goods::mdlMtl::UpdateMtlToGrid(*w->grid, line, row, true);
    // A stock-take counts what is there; the line is the difference.
    if (orderType == Code(OrderType::StockTake)) {
      line->PDAmount = line->Amount();
      goods::mdlMtl::UpdateCKKC(*w->grid, warehouse, *line, row, o.Code);
      // The row was first written before PDAmount was set, so it is written again to show the
      // count.
      goods::mdlMtl::UpdateMtlToGrid(*w->grid, line, row, true);
    }
    // Read after the stock-take branch, so there it need not be the number drawn.
    text += QLatin1Char(' ') + code + QLatin1Char('x') + line->Amount().toString();
  }
  billwindow::CalcOrderMtlPrice(*w->grid, {&o, &w->header, orderType, nullptr, nullptr});
}

std::optional<Pending> WalkOffice::bill(Draw& d, int orderType, QString& text) {
  core::DbTool& db = session_.db();
  text = kindName(orderType);
  auto w = std::make_shared<OfficeWindow>();
  w->e = std::make_unique<billwindow::BillEditor>(session_, sys_);
  w->e->Init(nullptr, orderType, 0, 0, {});
  w->e->SetLineGrid(w->grid.get());
  // 增加: a new bill of the kind.
  if (!w->e->NewOrder()) return std::nullopt;
  bills::clsOrder& o = *w->e->Order();
  const QString warehouse = d.chance(70) ? QStringLiteral("吧台") : QStringLiteral("总仓库");
  (incoming(orderType) ? o.InCK : o.OutCK) = warehouse;
  text += QLatin1Char(' ') + o.Code + QLatin1Char(' ') + warehouse;
  // The partner from the picker.
  if (vendorKind(orderType) || customerKind(orderType)) {
    const QString table = vendorKind(orderType) ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Code, Name From %1 Order By ID").arg(table));
    QList<QStringList> partners;
    for (; rs && !rs->Eof(); rs->MoveNext())
      partners << QStringList{rs->Text(QStringLiteral("ID")), rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Name"))};
    // With no partners in the table the bill goes on without one.
    if (!partners.isEmpty()) {
      const QStringList p = d.pick(partners);
      // This must come before pickLines, which prices the goods for o.Customer.
      billwindow::SetPickedRecord(db, session_.softID(), o, &w->header,
                                  {vendorKind(orderType) ? QStringLiteral("Vender") : QStringLiteral("Customer"), p[1],
                                   p[2], p[0].toLongLong()});
      text += QLatin1Char(' ') + p[1];
    }
  }
  pickLines(d, *w, orderType, warehouse, text);
  w->e->SetChanged();
  Pending p{text, [w] { return w->e->ProcSaveOrder(); }, false};
  // The new bill asks the kind's right to add.
  p.needs = {Need{w->e->GetMsgID(), billwindow::BillEditor::kAddOper}};
  return p;
}

bool AddWalkPartners(core::DbTool& db) {
  const struct {
    const char* table;
    int id;
    const char* code;
    const char* name;
  } rows[] = {{"Pub_Vender", 1, "V01", "鲜果供应商"},
              {"Pub_Vender", 2, "V02", "酒水批发部"},
              {"Pub_Customer", 1, "C01", "协议单位甲"},
              {"Pub_Customer", 2, "C02", "旅行社乙"}};
  // Stops at the first insert that fails and leaves the rows before it in place. The names hold
  // Chinese text and are read as UTF-8, while the codes are plain ASCII.
  for (const auto& r : rows)
    if (!db.Execute(QStringLiteral("Insert Into %1 (ID, Code, Name) Values (?, ?, ?)").arg(QLatin1String(r.table)),
                    {r.id, QString::fromLatin1(r.code), QString::fromUtf8(r.name)}))
      return false;
  return true;
}

}  // namespace walktest
