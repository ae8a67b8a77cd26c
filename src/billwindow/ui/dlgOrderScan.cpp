// The bill window's barcode lists (read by the import readers) and its
// anti-counterfeit mode: box codes booked into the detail grid.

#include <cmath>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include "billwindow/AntiCode.h"
#include "billwindow/BarcodeImport.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/ui/dlgOrder.h"
#include "core/Progress.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcDetail.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"

namespace billwindow::ui {

namespace {

// The detail columns of the anti-counterfeit codes.
const char* const kAntiColumns[][2] = {
    {"BillCode", "单据编号"}, {"CLCode", "商品编码"}, {"AntiCode", "防伪码"}, {"BarCode", "条码"}, {"Amount", "数量"}};

// The bill kind's list ID ends the key, so kinds keep their modes apart: list 12 uses
// "dlgOrderBarCodeMode12". The toggle handler and loadScanOptions must build the same key.
QString BarCodeModeSetting(int listID) { return QStringLiteral("dlgOrderBarCodeMode") + QString::number(listID); }

}  // namespace

bool dlgOrder::linesImportable() const {
  return lines_ && !locked_ && editor_.Writable() && editor_.PropType() == LineKind::Goods;
}

// Describes the line grid as an import target. The parent ID is 0 while the window holds no order.
grid::GridImportRequest dlgOrder::linesImportRequest() {
  grid::GridImportRequest r;
  r.mode = grid::GridImportRequest::Mode::Lines;
  r.window = this;
  r.grid = grid_;
  r.gridType = editor_.Info().ChildGridType;
  r.table = editor_.LineTable();
  r.parentID = editor_.Order() ? editor_.Order()->ID : 0;
  // The dialog stays open while the user steps to other bills or audits
  // this one: every import asks again.
  QPointer<const dlgOrder> self(this);
  // Once the window is gone the guarded pointer is null and the answer is false, so a dialog that
  // outlives it never calls into a destroyed window.
  r.linesWritable = [self] { return self && self->linesImportable(); };
  return r;
}

void dlgOrder::ProcImpBarCodeList() {
  if (!lines_ || locked_ || !editor_.Writable() || editor_.PropType() != LineKind::Goods) return;
  core::Progress::On(QStringLiteral("开始导入卡号"));
  // The import dialog reads the list, the user maps its barcode column and
  // chooses the rows; the rows come back here, one line per barcode.
  grid::GridImportRequest r = linesImportRequest();
  r.handField = QStringLiteral("BarCode");
  r.handFieldCaption = QStringLiteral("条码");
  QPointer<dlgOrder> self(this);
  // Captures the guarded pointer instead of this, for the same reason: rows handed back after the
  // window has closed are dropped.
  r.takeRows = [self](grid::FlexGridModel& source) {
    if (self) self->GridImpMtlByBarCode(source);
  };
  grid::ImportRows(r);
  core::Progress::Off();
}

// Gathers the input row's values and the database lookups into a context, lets ImportBarcodes work
// through the rows, then settles change mark, totals and result file once for the whole batch. It
// needs lines_ to be set, which ProcImpBarCodeList checks before it starts an import.
BarcodeImportResult dlgOrder::GridImpMtlByBarCode(const grid::FlexGridModel& source) {
  const QList<BarcodeRow> rows = BarcodeRowsOf(source);
  BarcodeImportContext ctx;
  const int direction = editor_.Info().InOutType;
  // Any direction other than 1 or -1 is passed on as 0.
  ctx.direction = direction == 1 ? 1 : direction == -1 ? -1 : 0;
  // Unless the direction is -1, the goods and quantity in the manual input row serve as the
  // template line. If the code there finds no goods, the template stays unset.
  if (ctx.direction != -1) {
    if (const goods::MtlPtr found = lookupInputGoods(businessType()); found && !found->Code.isEmpty()) {
      found->SetAmount(core::Decimal::LeadingNumber(txtAmount_->text()));
      ctx.templateLine = found;
    }
  }
  ctx.inputPrice = core::Decimal::LeadingNumber(txtPrice_->text());
  const QString table = editor_.LineTable();
  ctx.receivedTotal = [table](const QString& bc) { return goods::mdlMtl::GetSumAmountByBarCode(bc, table, 1); };
  ctx.receivedLine = [table](const QString& bc) { return goods::mdlMtl::GetMtlFromDBByBarCode(bc, table); };
  ctx.stock = [table](const QString& bc) { return goods::mdlMtl::GetSumAmountByBarCodeEx(bc, table); };
  // Appends straight to the grid instead of calling InsertMtl, so the line is not priced again and
  // totals are not recalculated for each barcode. Row numbers start at 0: a grid of 5 rows grows
  // to 6 and the line goes into row 5.
  ctx.insert = [this](const goods::MtlPtr& line) {
    line->IsSaved = false;
    const int row = lines_->Rows();
    lines_->setRows(row + 1);
    goods::mdlMtl::UpdateMtlToGrid(*lines_, line, row, true);
  };
  const int total = int(rows.size());
  ctx.taken = [total](int imported) {
    // 100.0 keeps the division fractional: 2 of 3 rows shows 67.
    core::Progress::Value(int(std::lround(imported * 100.0 / total)));
    // Lets the progress display repaint while holding back clicks and keys, so the user cannot
    // alter the bill halfway through the import.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  core::Progress::On(QStringLiteral("开始导入卡号"));
  const BarcodeImportResult r = ImportBarcodes(*lines_, rows, ctx);
  core::Progress::Off();
  // A refusal ends the run here, before the change mark, the totals and the result file.
  if (!r.refusal.isEmpty()) {
    platform::Warn(r.refusal);
    return r;
  }
  if (rows.isEmpty()) return r;
  if (r.imported > 0) editor_.SetChanged();
  CalcTotals();
  const QString path = ImportResultPath(core::gDftPathLog, platform::Now());
  // The result file is opened for the user only if it was written and has messages to show.
  if (WriteImportResult(path, r.messages) && !r.messages.isEmpty()) platform::ShellService::instance().openPath(path);
  platform::Info(ImportSummary(r.imported));
  return r;
}

void dlgOrder::ensureAntiColumns() {
  // The detail grid lists the box codes while the mode is on.
  grid::FlexGridModel& d = *grdDetail_->model();
  // Columns already in place are left alone, so codes listed by earlier scans survive the next
  // one.
  if (d.ColIndex(QStringLiteral("AntiCode")) >= 0) return;
  // Cuts the grid down to its caption row before the columns get new keys, so no old row ends up
  // under the wrong captions.
  d.setRows(1);
  d.setCols(1 + int(std::size(kAntiColumns)));
  for (int i = 0; i < int(std::size(kAntiColumns)); ++i) {
    d.setColKey(i + 1, QLatin1String(kAntiColumns[i][0]));
    d.setTextMatrix(0, i + 1, QString::fromUtf8(kAntiColumns[i][1]));
  }
  // syncSumColumns copies widths only as far as the narrower grid reaches, so the sum grid needs
  // its new column count first.
  grdDetailSum_->model()->setCols(d.Cols());
  syncSumColumns();
}

// Prepares the columns and lookups and leaves the matching to InsertMtlByAntiCode, which works on
// the line grid and detail grid together. Returns whether that call changed anything.
bool dlgOrder::insertMtlByAntiCode(const QString& code) {
  if (!lines_ || !detail_) return false;
  ensureAntiColumns();
  const bills::OrderPtr o = editor_.Order();
  AntiCodeContext ctx;
  ctx.incoming = editor_.Info().InOutType == 1;
  ctx.mixed = core::gAnitCodeMode == 1;
  ctx.billCode = o ? o->Code : QString();
  const QString customer = o ? o->Customer : QString();
  ctx.goodsByBarcode = [business = businessType(), customer](const QString& bc) {
    return goods::mdlMtl::GetMtlFromDBByCode(bc, business, customer, QStringLiteral("BarCode"));
  };
  ctx.goodsByCode = [business = businessType(), customer](const QString& code) {
    return goods::mdlMtl::GetMtlFromDBByCode(code, business, customer, QStringLiteral("Code"));
  };
  ctx.received = [](const QString& anti, QString& barCode, goods::MtlPtr& line) {
    return goods::mdlMtl::GetMtlCodeByAntiCode(anti, barCode, line);
  };
  // Unlike the barcode list, this goes through InsertMtl, so the line gets the bill's own pricing,
  // discount and totals.
  ctx.insert = [this](const goods::MtlPtr& line) { InsertMtl(*line, true); };
  int row = grid_->Row();
  const bool changed = InsertMtlByAntiCode(*lines_, *detail_, code, ctx, row);
  // Only a data row may become current: with 1 fixed row and 4 rows in all, 1 to 3 are accepted.
  if (row >= lines_->FixedRows() && row < lines_->Rows()) grid_->setRow(row);
  if (changed) editor_.SetChanged();
  refreshDetailSums();
  return changed;
}

void dlgOrder::buildScanOptions() {
  chkBarCodeMode_ = new QCheckBox(QStringLiteral("带防伪码混合输入"), txtBarCode_->parentWidget());
  chkBarCodeMode_->setObjectName(QStringLiteral("chkBarCodeMode"));
  txtBarCode_->parentWidget()->layout()->addWidget(chkBarCodeMode_);
  connect(chkBarCodeMode_, &QCheckBox::toggled, this, [this](bool on) {
    showDetailGrid();
    // Until the bill is loaded, a toggle only shows or hides the detail grid; no setting is
    // written.
    if (!loaded_) return;
    core::mdlReg::WriteAppSetting(BarCodeModeSetting(editor_.ListID()), on ? 1 : 0);
    // A stored bill shows its codes as soon as the mode is on.
    if (on) showDetails();
  });
  // The codes are written with the bill, in its unit of work.
  editor_.SetExtraWrites([this](core::DbTool&) {
    const bills::OrderPtr o = editor_.Order();
    // With nothing to write the answer is true, not a failure. The column check keeps a detail
    // grid without anti-counterfeit codes away from SaveDetail.
    if (!chkBarCodeMode_->isChecked() || !detail_ || !o || grdDetail_->model()->ColIndex(QStringLiteral("AntiCode")) < 0)
      return true;
    return bills::mdlJxc::SaveDetail(*detail_, *o);
  });
}

void dlgOrder::loadScanOptions() {
  // The codes are listed in the detail grid; a kind whose detail grid lists
  // review opinions has no room for them.
  const bool codeDetails = DetailGridTypeOf(editor_.OrderType()) == kCodeDetailLayout;
  chkBarCodeMode_->setVisible(codeDetails);
  // For other kinds the box is unchecked as well as hidden, because showDetailGrid and the save
  // step read its state whether or not it is visible. A kind with no stored setting starts with
  // the mode off.
  chkBarCodeMode_->setChecked(codeDetails &&
                              core::mdlReg::ReadAppSetting(BarCodeModeSetting(editor_.ListID()), 0).toInt() == 1);
}

}  // namespace billwindow::ui
