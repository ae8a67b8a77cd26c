// The bill window's lines: the line grid and its sums, the manual input row,
// the pick list beside the lines, the totals, and goods taken into the bill.

#include "billwindow/ui/dlgOrder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "billwindow/BillCommands.h"
#include "billwindow/BillTotals.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/LineCellEdits.h"
#include "billwindow/ManualInput.h"
#include "billwindow/PickHandback.h"
#include "bills/HeaderControls.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ItemHeaderControls.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "goods/mdlMtlStock.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/mdlGridExTree.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridKeys.h"
#include "grid/ui/mdlGridExPop.h"
#include "params/AccountSession.h"
#include "params/mdlSysSetting.h"
#include "rooms/clsHotel.h"

namespace billwindow::ui {

namespace {

// The columns of a goods bill whose kind names no line layout.
const QStringList kGoodsColumns = {"Code", "name", "XHType", "Unit", "Amount", "Price", "Agio", "SumP", "Remark"};
const QStringList kGoodsCaptions = {"编码", "名称", "规格", "单位", "数量", "单价", "折扣", "金额", "备注"};

}  // namespace

void dlgOrder::optInputMode_Click(int index) {
  if (index < 0 || index > 1) return;
  inputMode_ = index;
  if (!optInputMode_[index]->isChecked()) optInputMode_[index]->setChecked(true);
  frameInput_[0]->setVisible(index == 0);
  frameInput_[1]->setVisible(index == 1);
}

goods::MtlPtr dlgOrder::lookupInputGoods(int businessType) {
  const bills::OrderPtr o = editor_.Order();
  const QString customer = o ? o->Customer : QString();
  return goods::mdlMtl::GetMtlFromDBByCode(txtCLCode_->text().trimmed(), businessType, customer, QStringLiteral("Code"));
}

void dlgOrder::txtCLCode_Enter() {
  for (int round = 0; round < 2; ++round) {
    const goods::MtlPtr m = lookupInputGoods(1);
    cmbUnit_->setEditText(m ? m->Unit : QString());
    txtCLName_->setText(m ? m->name : QString());
    txtPrice_->setText(m ? InputRowPrice(*m, editor_.Info().InOutType) : QString());
    txtAmount_->clear();
    if (m && !m->Code.isEmpty()) {
      txtAmount_->setFocus();
      return;
    }
    if (round == 1) return;
    // Goods whose code, name or short name hold the text.
    QString code = txtCLCode_->text();
    if (!grid::mdlGridEx::ShowPopCodeListByTextBox(txtCLCode_, code, txtCLCode_->text())) return;
    txtCLCode_->setText(code);
  }
}

void dlgOrder::txtAmount_Enter() {
  if (params::gKeyEnter == 0) {
    InsertMtlByInput();
    txtCLCode_->clear();
    txtCLCode_->setFocus();
    return;
  }
  txtPrice_->clear();
  txtPrice_->setFocus();
}

void dlgOrder::txtPrice_Enter() {
  InsertMtlByInput();
  txtCLCode_->clear();
  txtCLCode_->setFocus();
}

bool dlgOrder::InsertMtlByInput() {
  if (!lines_ || editor_.PropType() != LineKind::Goods || locked_) return false;
  if (!goods::mdlMtl::IsExistMtlCode(txtCLCode_->text().trimmed())) {
    QString code = txtCLCode_->text();
    if (grid::mdlGridEx::ShowPopCodeListByTextBox(txtCLCode_, code, txtCLCode_->text())) txtCLCode_->setText(code);
  }
  const goods::MtlPtr found = lookupInputGoods(businessType());
  if (!found) return false;
  const goods::MtlPtr line = LineFromInputRow(*found, txtAmount_->text(), txtPrice_->text(), editor_.Info().InOutType,
                                              txtBarCode_->text());
  if (!line) return false;
  InsertMtl(*line, true);
  return true;
}

void dlgOrder::buildLineGrid() {
  grid::FlexGridModel& m = *grid_->model();
  const int layout = editor_.Info().ChildGridType;
  if (layout > 0) {
    grid::mdlGridEx::InitGrid(m, layout);
    // Columns named like a dictionary offer its values, and its editor at the list's end.
    grid::mdlGridEx::InitGridComboList(m, layout, true);
  }
  if (m.Cols() <= 1 && editor_.PropType() == LineKind::Goods) {
    m.setFixedRows(1);
    m.setFixedCols(1);
    m.setCols(int(kGoodsColumns.size()) + 1);
    m.setRows(1);
    for (int i = 0; i < kGoodsColumns.size(); ++i) {
      m.setColKey(i + 1, kGoodsColumns[i]);
      m.setTextMatrix(0, i + 1, kGoodsCaptions[i]);
    }
  }
  lines_ = std::make_unique<goods::ModelLineGrid>(m);
  editor_.SetLineGrid(lines_.get());
  // What the user may type into: the kind's line cells, while the bill is
  // his to enter or change and no status locks it.
  grid::FlexGrid::EditRules rules;
  rules.mode = grid::EditKeyboardMouse;
  if (editor_.PropType() == LineKind::Goods) rules.lockedKeys = GoodsLockedColumns();
  // What the kind's layout marks read-only stays so.
  rules.lockedKeys += grid::mdlGridEx::ReadOnlyKeys(layout);
  rules.writable = [this] { return TakesLines(); };
  rules.cellTypable = [this](int row, int col) {
    return lines_ && LineCellTypable(editor_.PropType(), *lines_, row, grid_->ColKey(col));
  };
  grid_->SetEditRules(rules);
  // Enter walks a goods line as the user setting KeyEnter says.
  if (editor_.PropType() == LineKind::Goods)
    grid_->setEnterKeyHandler([](grid::FlexGrid& g) {
      grid::mdlGridEx::GridKeyEnter(g, params::gKeyEnter);
      return true;
    });
  grid::FlexGridModel& d = *grdDetail_->model();
  grid::mdlGridEx::InitGrid(d, DetailGridTypeOf(editor_.OrderType()));
  detail_ = std::make_unique<goods::ModelLineGrid>(d);
  // Code details take typing with the bill; review opinions change through their dialog.
  grid::FlexGrid::EditRules detailRules;
  detailRules.mode = grid::EditKeyboardMouse;
  detailRules.lockedKeys = grid::mdlGridEx::ReadOnlyKeys(DetailGridTypeOf(editor_.OrderType()));
  detailRules.writable = [this] {
    return !locked_ && editor_.Writable() && DetailGridTypeOf(editor_.OrderType()) != kOpinionLayout;
  };
  grdDetail_->SetEditRules(detailRules);
  grid::FlexGridModel& sum = *grdSum_->model();
  sum.setCols(m.Cols());
  sum.setRows(1);
  sum.setFixedRows(0);
  grid::FlexGridModel& detailSum = *grdDetailSum_->model();
  detailSum.setCols(d.Cols());
  detailSum.setRows(1);
  detailSum.setFixedRows(0);
  syncSumColumns();
}

void dlgOrder::syncSumColumns() {
  // Each sum stands under its column: widths and hidden columns as the
  // layout gave them (column 0 keeps its own width).
  const auto follow = [](const grid::FlexGridModel& from, grid::FlexGridModel& to) {
    for (int c = 1; c < from.Cols() && c < to.Cols(); ++c) {
      to.setColWidth(c, from.ColWidth(c));
      to.setColHidden(c, from.ColHidden(c));
    }
  };
  follow(*grid_->model(), *grdSum_->model());
  follow(*grdDetail_->model(), *grdDetailSum_->model());
}

void dlgOrder::CalcTotals(const QString& changedKey) {
  if (!lines_ || !editor_.Order()) return;
  // The totals show the working record again: what was typed into the
  // header goes into it first.
  if (rooms::clsHotel* room = editor_.Room()) readRoomHeader(*room);
  const TotalsTarget t{editor_.Order().get(), headerControls_.get(), editor_.OrderType(), editor_.Room(), payment_.get()};
  if (editor_.PropType() == LineKind::Fees) CalcOrderFeePrice(*lines_, t, changedKey);
  else CalcOrderMtlPrice(*lines_, t);
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
}

void dlgOrder::cmdSelect_Click(int index) {
  const int msgID = editor_.GetMsgID();
  // At the desk the tile operations move tiles (the others move nothing);
  // adding consumption takes goods.
  if (editor_.Desk() && msgID != 1164) {
    if (deskMovesShown_) deskSelect_Click(index);
    return;
  }
  const bool picking = msgID == 1162 || msgID == 1163 || msgID == 1164;
  if (index == 0) {
    // The pick tree's item, as a double click on it takes it.
    if (picking) treeNavigate_DblClick();
    return;
  }
  if (msgID != 1164 || !lines_) return;
  // The pick list's selected entries become goods lines.
  goods::ModelLineGrid left(*grdLeft_->model());
  for (int n = 0; n < grdLeft_->SelectedRows(); ++n) {
    const int r = grdLeft_->SelectedRow(n);
    if (!left.IsDataRow(r)) continue;
    goods::clsMtl line;
    goods::mdlMtl::UpdateGridRowToMtlEx(left, r, line);
    if (!line.Code.isEmpty()) InsertMtl(line, true);
  }
}

void dlgOrder::grdLeft_AfterCollapse(int row, int state) {
  grid::FlexGridModel& left = *grdLeft_->model();
  if (state != 0 || row < left.FixedRows() || row >= left.Rows() || left.NodeChildren(row) < 1) return;
  const int first = left.GetNodeRow(row, grid::NodeFirstChild);
  if (first < 0) return;
  const int placeholder = left.RowData(first).toInt();
  if (placeholder != -1 && placeholder != -2) return;
  QString group, items;
  if (auto rs = sysDb_.OpenRecordset(QStringLiteral("Select TableGroup, TableGroupEx From OrderList Where ID=?"),
                                     {editor_.ListID()});
      rs && !rs->Eof()) {
    group = rs->Text(QStringLiteral("TableGroup"));
    items = rs->Text(QStringLiteral("TableGroupEx"));
  }
  // Table names come from the kind's configuration only.
  if (placeholder == -1 && core::DbTool::IsValidIdentifier(items)) {
    const QString link = items.compare(QLatin1String("pub_cjb"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GroupID")
                                                                                          : QStringLiteral("ObjID");
    grid::mdlGridEx::LoadGridChild(left, session_.db(), items, row, link);
  } else if (placeholder == -2 && core::DbTool::IsValidIdentifier(group)) {
    grid::mdlGridEx::LoadGridIndex(left, session_.db(), group, row);
  }
}

bool dlgOrder::grdPage_KeyDownEx(int keyCode) {
  // Insert always adds a line; Down on the last line only with KeyDownAppend.
  constexpr int kInsertKey = 45, kDownKey = 40;
  const bool insert = keyCode == kInsertKey;
  const bool downAtEnd = keyCode == kDownKey && grid_->Row() + 1 == grid_->model()->Rows() &&
                         params::gKeyDownAppend == 1;
  if (!insert && !downAtEnd) return false;
  // Front-desk consumption bills hold goods lines too.
  return runLineCommand(editor_.PropType() == LineKind::Fees ? cmd::kAddFee : cmd::kAddLine);
}

bool dlgOrder::TakesLines() const { return !locked_ && editor_.Writable(); }

fields::PickAnswer dlgOrder::InsertMtl(const goods::clsMtl& line, bool addRow) {
  if (!lines_ || editor_.PropType() != LineKind::Goods) return fields::PickAnswer::NotHandled;
  // Every aid and picker ends here: a locked or view-only bill takes no line.
  if (!TakesLines()) return fields::PickAnswer::Refused;
  if (!addRow) {
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
      if (auto l = lines_->RowMtl(r); l && l->Code == line.Code) return fields::PickAnswer::Done;
  }
  auto copy = std::make_shared<goods::clsMtl>(line);
  copy->IsSaved = false;
  copy->ID = -1;
  // Priced for the bill's side whatever the picker priced it at: a purchase
  // takes the cost price, a sale the price level of the settings.
  const bills::OrderPtr order = editor_.Order();
  goods::mdlMtl::PriceLineBySide(*copy, businessType(), order ? order->Customer : QString());
  const bool roomLine = copy->IsRoom != 0;
  copy->AgioFlag = roomLine ? 1 : goods::mdlMtl::GetMtlAgioFlag(copy->Code);
  const rooms::clsHotel* guest = editor_.ConsumptionModeOn() ? editor_.Room() : nullptr;
  copy->SetAgio(InsertedLineAgio(guest != nullptr, guest ? guest->Agio : core::Decimal(1), copy->AgioFlag, roomLine));
  // Below the current line for the window's own aids, in its place (it
  // moves down) for a picker; the first line of an empty bill.
  const int row = grid::mdlGridEx::GridAddRow(grid_, addRow);
  goods::mdlMtl::UpdateMtlToGrid(*lines_, copy, row, true);
  // A stock-take line counts what was taken and books the warehouse's stock
  // without this bill; its quantity is the difference.
  if (editor_.OrderType() == bills::OrderType::StockTake) {
    copy->PDAmount = copy->Amount();
    bills::HeaderControl* ck = headerControls_ ? headerControls_->GetItem(QStringLiteral("InCK")) : nullptr;
    goods::mdlMtl::UpdateCKKC(*lines_, ck ? ck->Text() : QString(), *copy, row, txtCode_->text());
    goods::mdlMtl::UpdateMtlToGrid(*lines_, copy, row, true);
  }
  editor_.SetChanged();
  CalcTotals();
  return fields::PickAnswer::Done;
}

void dlgOrder::RefreshLineNumbers() {
  if (lines_) grid::mdlGridEx::GridRefreshRowNo(lines_->model());
}

}  // namespace billwindow::ui
