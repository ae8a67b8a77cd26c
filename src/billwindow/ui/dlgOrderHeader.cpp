// The bill window's header: the kind's header fields built and bound, their
// keys, clicks and up-down arrows, the header read into the bill, and the
// main goods of an assembly bill.

#include "billwindow/ui/dlgOrder.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLayout>
#include <QLineEdit>

#include "billwindow/BillTotals.h"
#include "billwindow/DiscountRight.h"
#include "billwindow/HeaderClicks.h"
#include "bills/HeaderControls.h"
#include "bills/mdlJxcOrder.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fieldrules/ui/ControlFields.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/ItemHeaderControls.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlLookup.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/mdlGridExPop.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/ScopeFilters.h"

namespace billwindow::ui {

namespace {

// The window's reserve of multi-line boxes for its header fields.
constexpr int kHeaderRemarkBoxes = 3;

}  // namespace

// Builds a bill's header fields from their database rows and turns what the user does in them into
// changes of the bill. buildHeader makes the fields and binds their signals; until it has found
// rows, the field objects stay null and the handlers return early or skip the header. Key, amount
// and click handlers take a fresh context from headerContext, pass the decision to shared header
// functions, and then mark the editor changed or refresh the totals. On the way back, readHeader
// copies the fields into the order and readMainLine makes a goods object from them.
int dlgOrder::HeaderControlCount() const { return controls_ ? controls_->Count() : 0; }

// Null until buildHeader has found field rows. The window keeps ownership, and the next
// buildHeader destroys the object, so callers must not hold on to the pointer across a rebuild.
bills::HeaderControls* dlgOrder::Header() const { return headerControls_.get(); }

// Can be called again: deleting the old controls_ also drops the signal connections made from it,
// so a rebuild doesn't leave handlers firing twice.
void dlgOrder::buildHeader() {
  delete controls_;
  controls_ = nullptr;
  headerControls_.reset();
  auto rs = sysDb_.OpenRecordset(QStringLiteral("Select * From OrderListField Where ObjID=? Order By Row, Col"),
                                 {editor_.ListID()});
  // With no rows for this list, controls_ and headerControls_ both stay null. They are set
  // together further down, so a test of headerControls_ also vouches for controls_.
  if (!rs || rs->Eof()) return;
  controls_ = new fields::ControlItems(this);
  controls_->SetForm(this, fields_);
  // The three remark boxes serve the kind's multi-line fields (the bill's remark).
  fields::ControlItems::CreateRemarkBoxes(fields_, kHeaderRemarkBoxes);
  controls_->SetRemarkTextBox(fields_, kHeaderRemarkBoxes);
  fields::mdlControl::InitControls(*controls_, *rs);
  headerControls_ = std::make_unique<fields::ItemHeaderControls>(*controls_);
  // Connected after InitControls, so signals raised while the fields are being created don't reach
  // these handlers.
  connect(controls_, &fields::ControlItems::KeyPress, this,
          [this](fields::ControlItem* item, int& keyAscii) { CtrlItems_KeyPress(item, keyAscii); });
  connect(controls_, &fields::ControlItems::UpClick, this,
          [this](fields::ControlItem* item) { CtrlItems_UpDown(item, true); });
  connect(controls_, &fields::ControlItems::DownClick, this,
          [this](fields::ControlItem* item) { CtrlItems_UpDown(item, false); });
  connect(controls_, &fields::ControlItems::Click, this, [this](fields::ControlItem* item) { CtrlItems_Click(item); });
  connect(controls_, &fields::ControlItems::KeyDown, this, [this](fields::ControlItem* item, int& keyCode, int&) {
    if (item) fieldrules::ui::EmpCodeKeyDown(*controls_, *item, keyCode, &session_.db());
  });
  connect(controls_, &fields::ControlItems::GotFocus, this, [this](fields::ControlItem* item) {
    if (item) fields::mdlControl::CtrlItems_GotFocus(*controls_, item, 0);
  });
  // The kind's own date field is the bill date picker.
  if (fields::ControlItem* date = controls_->GetItem(QStringLiteral("billdate")); date && date->dtp) {
    connect(date->dtp, &QDateTimeEdit::dateTimeChanged, this, [this] { dtpDate_Change(); });
    dtpDate_->hide();
    if (QWidget* label = dtpDate_->property("label").value<QWidget*>()) label->hide();
  }
  // The change follows the tendered amount as it is typed, as at a till.
  for (const QString& field : {QStringLiteral("BKZFMoney"), QStringLiteral("DJQMoney")})
    if (fields::ControlItem* paid = controls_->GetItem(field); paid && paid->txtBox)
      connect(paid->txtBox, &QLineEdit::textEdited, this, [this, paid] { paidAmount_Change(paid); });
  // The fields are placed by hand, so the header's least height is where
  // the lowest of them ends.
  fields_->setMinimumHeight(fields_->childrenRect().bottom() + 4);
  // Has to follow the minimum set on fields_, because the layout's minimum size includes it.
  // Fields whose lowest edge is at 150 ask for 154.
  fitHeaderHeight();
}

// The floor is 120: a layout that needs 95 still gets 120, one that needs 180 gets 180.
void dlgOrder::fitHeaderHeight() {
  // The lines above the fields come and go with the mode and the ticked
  // payment kinds; the header grows with them, the fields keep their room.
  header_->setMinimumHeight(qMax(120, header_->layout()->minimumSize().height()));
}

// Returns true when HeaderKeyPress dealt with the key in some way, stepping on included, and false
// when it passed or the window isn't ready yet.
bool dlgOrder::CtrlItems_KeyPress(fields::ControlItem* item, int& keyAscii) {
  if (!loaded_ || !item || !headerControls_) return false;
  const bills::OrderPtr o = editor_.Order();
  HeaderKeyContext ctx = headerContext();
  // The partner table depends on whether this is the "vender" field, on consumption mode and on
  // members counting as customers. Its group table then decides the permission filter below.
  const PartnerTable groups = PartnerTableOf(item->FieldName.compare(QLatin1String("vender"), Qt::CaseInsensitive) == 0,
                                             ctx.consumption, ctx.memberAsCustomer);
  ctx.scope = params::mdlSystem::GetGroupPermWhere(groups.groupTable, QStringLiteral("GroupID"), 0, 0);
  ctx.updateByCustomerCode = [this](const QString& code) { return UpdateByCustomerCode(code); };
  QWidget* box = item->mCtrl;
  // The typed text seeds both code and name of the pop-up list. An empty permission filter becomes
  // " 1=1", which keeps the condition valid and restricts nothing; nullopt tells the caller that
  // nothing was picked.
  ctx.pickPartner = [box](const QString& text, const PartnerTable& t) -> std::optional<QString> {
    QString code = text;
    QString name = text;
    const QString scope = params::mdlSystem::GetGroupPermWhere(t.groupTable, QStringLiteral("GroupID"), 0, 0);
    if (!grid::mdlGridEx::ShowPopCodeListByTextBoxEx(box, code, t.table, name,
                                                     scope.isEmpty() ? QStringLiteral(" 1=1") : scope))
      return std::nullopt;
    return code;
  };
  // The scope and the two partner callbacks must be in the context before this call; headerContext
  // doesn't fill them.
  const HeaderKey r = HeaderKeyPress(ctx, item->FieldName, item->ControlType, item->Text(), keyAscii);
  if (r == HeaderKey::SteppedOn) {
    // The person field looks its employee up itself; the bill takes the name shown.
    if (item->FieldName.compare(QLatin1String("empman"), Qt::CaseInsensitive) == 0) {
      // A local Enter key starts the lookup, so the caller's keyAscii isn't touched by it. The
      // text is read after the lookup, otherwise the bill would get what was typed instead of the
      // name.
      int key = 13;
      fields::mdlControl::CtrlItems_KeyPress(*controls_, item, key);
      if (!editor_.ConsumptionModeOn() && o) o->EmpMan = item->Text();
    }
    editor_.SetChanged();
    focusNextChild();
  }
  return r != HeaderKey::Passed;
}

// Runs from textEdited, which Qt emits for typing but not for setText, so amounts written by code
// don't come back here. Outside consumption mode, or without a room, it does nothing.
void dlgOrder::paidAmount_Change(fields::ControlItem* item) {
  if (!loaded_ || !editor_.ConsumptionModeOn() || !editor_.Room() || !headerControls_) return;
  HeaderKeyContext ctx = headerContext();
  HeaderPaidTyped(ctx, item->FieldName, item->Text());
  editor_.SetChanged();
}

// Made anew for each event: it holds raw pointers to the order, room and header, and its callbacks
// capture the window, so it must not outlive the handler that asked for it.
HeaderKeyContext dlgOrder::headerContext() {
  HeaderKeyContext ctx;
  ctx.db = &session_.db();
  // In consumption mode the order is left null, so code using the context must test it before use.
  ctx.order = editor_.ConsumptionModeOn() ? nullptr : editor_.Order().get();
  ctx.room = editor_.Room();
  ctx.header = headerControls_.get();
  ctx.consumption = editor_.ConsumptionModeOn();
  ctx.memberAsCustomer = params::gMemberAsCustomer == 1;
  ctx.feeLines = editor_.PropType() == LineKind::Fees;
  ctx.linesHaveAgio = grid_->model()->ColIndex(QStringLiteral("Agio")) >= 0;
  const int msgID = editor_.GetMsgID();
  const QString user = session_.user().name;
  // Message ID and user are captured by value, and the right is looked up when the callback is
  // called, not each time a context is built.
  ctx.mayDiscount = [msgID, user] { return DiscountRight(msgID, user).AllowsDiscount(); };
  ctx.updateLinesAll = [this](const QString& key, const core::Decimal& value) {
    if (!lines_) return;
    const TotalsTarget t{editor_.Order().get(), headerControls_.get(), editor_.OrderType(), editor_.Room(),
                         payment_.get()};
    UpdateMtlValueAll(*lines_, editor_.PropType(), key, value, t,
                      [](const QString& code) { return goods::mdlMtl::GetMtlAgioFlag(code); });
    // Comes after the line update, as the footer is summed from the grid's model.
    grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
  };
  ctx.calcFeePrice = [this](const QString& key) { CalcTotals(key); };
  ctx.fillEmpByCode = [this](const QString& code) {
    if (!controls_) return;
    fieldrules::ui::ControlFields fields(*controls_);
    fieldrules::FillEmpByCode(session_.db(), fields, code);
  };
  ctx.headerQuantity = [this](const core::Decimal& quantity) { headerQuantity_Enter(quantity); };
  ctx.headerGoods = [this](const QString& code) { headerGoods_Enter(code); };
  return ctx;
}

// Branches on the control type. A button goes to its own handler without marking the bill changed
// here, a check box passes on whether its text is "1", and a combo box marks the bill changed if
// HeaderComboClick says so. Other types just mark it.
void dlgOrder::CtrlItems_Click(fields::ControlItem* item) {
  if (!loaded_ || !item) return;
  if (item->ControlType == fields::ctCommandButton) {
    headerButton_Click(item);
    return;
  }
  HeaderKeyContext ctx = headerContext();
  if (item->ControlType == fields::ctCheckBox) {
    HeaderCheckClick(ctx, item->FieldName, item->Text() == QLatin1String("1"));
    editor_.SetChanged();
    return;
  }
  if (item->ControlType != fields::ctComboBox || !item->cmbBox) {
    editor_.SetChanged();
    return;
  }
  HeaderClickHooks hooks;
  hooks.orderType = editor_.OrderType();
  hooks.softID = session_.softID();
  // Keys without a column are skipped. The sum grid's column is hidden along with the line column,
  // provided the sum grid reaches that far, to keep the two aligned.
  hooks.hideColumns = [this](const QStringList& keys, bool hidden) {
    grid::FlexGridModel& m = *grid_->model();
    for (const QString& k : keys)
      if (const int c = m.ColIndex(k); c >= 0) {
        grid_->setColHidden(c, hidden);
        if (c < grdSum_->model()->Cols()) grdSum_->setColHidden(c, hidden);
      }
  };
  // Cutting the rows down to the fixed ones removes all goods lines but keeps the headings; the
  // totals are then recalculated without them.
  hooks.clearLines = [this] {
    if (lines_) lines_->setRows(lines_->FixedRows());
    CalcTotals();
  };
  // The currency goes into both the cell and the line's goods object. Without a MoneyType column
  // the objects are still updated.
  hooks.setLinesMoneyType = [this](const QString& money) {
    if (!lines_) return;
    const int c = lines_->ColIndex(QStringLiteral("MoneyType"));
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r) {
      if (c >= 0) lines_->setTextMatrix(r, c, money);
      if (goods::MtlPtr l = lines_->RowMtl(r)) l->MoneyType = money;
    }
  };
  hooks.generic = [this, item] { fieldrules::ui::CtrlItems_Click(*controls_, *item); };
  hooks.billStored = [this] {
    const bills::OrderPtr o = editor_.Order();
    return o && bills::mdlJxc::IsExistOrder(*o);
  };
  const QComboBox& box = *item->cmbBox;
  const int index = box.currentIndex();
  // With nothing selected the index is -1, and the choice then carries 0 as its data.
  HeaderChoice choice{item->FieldName, box.currentText(), index, index >= 0 ? box.itemData(index).toLongLong() : 0};
  if (HeaderComboClick(ctx, hooks, choice)) editor_.SetChanged();
}

void dlgOrder::CtrlItems_UpDown(fields::ControlItem* item, bool up) {
  if (!loaded_ || !item) return;
  // The step is the control's own increment, or 1 if it has no up-down box. Other control types
  // skip this and are just marked changed.
  if (item->ControlType == fields::ctUpDown && headerControls_) {
    if (bills::HeaderControl* number = headerControls_->GetItem(item->FieldName))
      number->SetText(StepNumberText(number->Text(), item->updDown ? item->updDown->increment() : 1, up));
  }
  editor_.SetChanged();
}

// The main goods of an assembly or disassembly bill stand in the header;
// its price follows from the components.
void dlgOrder::showMainLine() {
  if (editor_.OrderType() != bills::OrderType::AssemblyDisassembly || !headerControls_) return;
  const goods::MtlPtr m = editor_.StoredMainLine();
  if (!m) return;
  // A field this kind of bill doesn't have is skipped.
  const auto put = [this](const char* field, const QString& text) {
    if (bills::HeaderControl* c = headerControls_->GetItem(QLatin1String(field))) c->SetText(text);
  };
  put("clcode", m->Code);
  put("clname", m->name);
  put("unit", m->Unit);
  put("amount", m->Amount().toString());
  put("price", m->Price().toString());
  if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("price"))) c->SetEnabled(false);
  // A clone is kept, so that later work on the header's goods isn't done on the stored line object
  // itself.
  headerGoods_ = m->Clone();
}

// Null when the header has no code field, the code is blank or no goods match it. Otherwise the
// goods are read afresh from the database, and amount and price are replaced from the header where
// those fields exist.
goods::MtlPtr dlgOrder::readMainLine() {
  bills::HeaderControl* code = headerControls_ ? headerControls_->GetItem(QStringLiteral("CLCode")) : nullptr;
  if (!code || code->Text().trimmed().isEmpty()) return nullptr;
  goods::MtlPtr m = goods::mdlMtl::GetMtlFromDBByCode(code->Text().trimmed(), businessType(), QString(),
                                                      QStringLiteral("Code"));
  if (!m || m->Code.isEmpty()) return nullptr;
  if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("amount")))
    m->SetAmount(core::Decimal::LeadingNumber(c->Text()));
  if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("price")))
    m->SetCJPrice(core::Decimal::LeadingNumber(c->Text()));
  const bills::OrderPtr o = editor_.Order();
  m->BillCode = o ? o->Code : QString();
  return m;
}

// Returns false if SaveControls refuses the fields; code and, for a new bill, date are already
// written into the order by then.
bool dlgOrder::readHeader(bills::clsOrder& order) {
  // Stale totals are recalculated first, so that SaveControls below doesn't read outdated amounts
  // from the fields.
  if (totalsStale_) {
    CalcTotals();
    totalsStale_ = false;
  }
  order.Code = txtCode_->text().trimmed();
  // The date of a bill not stored yet is the one the user picked.
  if (order.ID == 0)
    if (const QDateTimeEdit* picker = BillDatePicker()) order.BillDate = picker->dateTime();
  if (headerControls_ && !order.SaveControls(headerControls_.get())) return false;
  // Stands after SaveControls, so the sum of the lines replaces a total that the fields may have
  // put into the order.
  if (lines_ && editor_.PropType() == LineKind::Goods) {
    // The total follows the lines.
    core::Decimal total;
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
      if (auto l = lines_->RowMtl(r)) total = total + l->SumPrice();
    // A zero sum doesn't wipe out an existing total: with lines adding up to 0 and TotalPrice at
    // 300, it stays 300. Rounding is done once on the sum, so three lines of 0.333 give 0.999 and
    // then 1.00, not 0.99.
    if (!total.isZero() || order.TotalPrice.isZero()) order.TotalPrice = total.round(2);
  }
  return true;
}

}  // namespace billwindow::ui
