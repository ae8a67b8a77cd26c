// The goods window's price and bill-of-material pages: loading them for the
// current goods, the cell edits of the price, stock and component grids, and
// the bill-of-material toolbar with its audit strip.

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogue/GoodsBom.h"
#include "catalogue/GoodsCarry.h"
#include "catalogue/GoodsPicker.h"
#include "catalogue/GoodsPrices.h"
#include "catalogue/GoodsPrint.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/GoodsStock.h"
#include "catalogue/GridExcel.h"
#include "catalogue/ui/frmGoods.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExRows.h"
#include "grid/ui/GridExportHook.h"
#include "grid/ui/mdlGridExPop.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "reports/ReportJob.h"
#include "shell/CommandRegistry.h"

namespace catalogue::ui {

namespace {

// Runs the price, stock and bill-of-material pages for the goods held in current_. Price and stock
// edits go to the database as each cell is finished, while component edits change only the grid
// and its line objects until bomSave stores them. The toolbar sends its keys to BomButton, and the
// handlers that change the bill ask bomRefused or check a right first. Saving and auditing update
// current_, copy the changed fields into the list's line and refresh the audit strip. Printing
// reads the account set, with the report named by the page loaded last.
const core::ModuleLog kLog("frmGoods");

// An invalid date gives empty text, which leaves its box in the audit strip blank.
QString DateText(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

// The component columns whose edits go into the row's goods line.
const QStringList kBomTextColumns{QStringLiteral("BarCode"),  QStringLiteral("CodeEx"),   QStringLiteral("CusText1"),
                                  QStringLiteral("CusText2"), QStringLiteral("CusText3"), QStringLiteral("Remark")};

}  // namespace

// Builds the toolbar, the audit strip and the component grid. It must run before loadBomTab and
// showAudit, which use the widgets and bomLines_ created here.
QWidget* frmGoods::buildBomPage() {
  auto* page = new QWidget(tabProp_);
  page->setObjectName(QStringLiteral("elcProp2"));
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(0, 0, 0, 0);
  tbrProp_ = new QToolBar(page);
  tbrProp_->setObjectName(QStringLiteral("tbrProp"));
  const std::pair<const char*, const char*> buttons[] = {
      {"增加", "add"},   {"删除", "delete"}, {"导入", "import"}, {"导出", "export"}, {"顶部", "top"},  {"向上", "up"},
      {"向下", "down"},  {"底部", "bottom"}, {"保存", "save"}, {"审核", "audit"}};
  for (const auto& [caption, key] : buttons) {
    QAction* a = tbrProp_->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(key));
    connect(a, &QAction::triggered, this, [this, k = QLatin1String(key)] { BomButton(k); });
    // The action is kept because showAudit changes its caption. Both sides are wrapped so that the
    // text is compared, not the pointers.
    if (QLatin1String(key) == QLatin1String("audit")) auditAction_ = a;
  }
  // "打印" previews; its items open the same report in the designer.
  auto* print = new QToolButton(tbrProp_);
  print->setObjectName(QStringLiteral("PrintPreview"));
  print->setText(QStringLiteral("打印"));
  print->setPopupMode(QToolButton::MenuButtonPopup);
  auto* printMenu = new QMenu(print);
  QAction* printSet = printMenu->addAction(QStringLiteral("报表设置"));
  printSet->setObjectName(QStringLiteral("printset"));
  connect(printSet, &QAction::triggered, this, [this] { ProcPrintPreview(1); });
  print->setMenu(printMenu);
  connect(print, &QToolButton::clicked, this, [this] { ProcPrintPreview(0); });
  tbrProp_->addWidget(print);
  l->addWidget(tbrProp_);
  auto* frame = new QFrame(page);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* fl = new QHBoxLayout(frame);
  fl->setContentsMargins(2, 0, 2, 0);
  lblFlag_ = new QLabel(QStringLiteral("未审核"), frame);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  QFont f(QStringLiteral("宋体"));
  f.setPointSizeF(14.4);
  lblFlag_->setFont(f);
  lblFlag_->setStyleSheet(QStringLiteral("color: blue"));
  fl->addWidget(lblFlag_);
  auto* status = new QWidget(frame);
  status->setObjectName(QStringLiteral("frameStatus"));
  auto* sl = new QHBoxLayout(status);
  sl->setContentsMargins(0, 0, 0, 0);
  // Each entry holds the address of a member pointer, so the loop can create the box and store it
  // in the member at once.
  const std::pair<const char*, QLineEdit**> boxes[] = {{"操作员", &txtBillMan_},
                                                       {"制单日期", &txtBillDate_},
                                                       {"审核人", &txtAuthMan_},
                                                       {"审核日期", &txtAuthDate_}};
  for (const auto& [caption, box] : boxes) {
    sl->addWidget(new QLabel(QString::fromUtf8(caption), status));
    *box = new QLineEdit(status);
    (*box)->setReadOnly(true);
    sl->addWidget(*box);
  }
  fl->addWidget(status, 1);
  l->addWidget(frame);
  grdBom_ = new grid::FlexGrid(page);
  grdBom_->setObjectName(QStringLiteral("grdProp(2)"));
  // The line grid works on the model of grdBom_, so it can only be made after the grid.
  bomLines_ = std::make_unique<goods::ModelLineGrid>(*grdBom_->model());
  l->addWidget(grdBom_, 1);
  return page;
}

void frmGoods::loadPriceTab() {
  grid::FlexGrid& g = *grdPrice_;
  // Emptied before the check on the code, so goods without one show no prices instead of the
  // previous goods' rows.
  g.setRows(g.FixedRows());
  if (current_.Code.isEmpty()) return;
  grid::mdlGridEx::LoadGridBySQL(*g.model(), db(), PriceRowsSql(), true, 0, false, {current_.Code});
}

void frmGoods::loadBomTab() {
  // ProcPrintPreview takes its report from this name, so loading the page also selects what is
  // printed.
  reportName_ = QString::fromUtf8(kBomReportName);
  LoadBom(*bomLines_, db(), current_.Code);
  showAudit();
}

// Brings the strip, the button caption and the grid's enabled state in line with current_. The
// button names the next action and the label names the present state.
void frmGoods::showAudit() {
  const bool audited = current_.CheckFlag != 0;
  // An audited bill is locked. The edit right is asked only when the window has an id: with msgID_
  // 0 and CheckFlag 0 the grid is enabled.
  grdBom_->setEnabled(!audited && !(msgID_ != 0 && Denied(msgID_, GoodsOper::Edit)));
  auditAction_->setText(audited ? QStringLiteral("反审") : QStringLiteral("审核"));
  lblFlag_->setText(audited ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  txtBillMan_->setText(current_.BillMan);
  txtBillDate_->setText(DateText(current_.BillDate));
  txtAuthMan_->setText(current_.AuthMan);
  txtAuthDate_->setText(DateText(current_.AuthDate));
}

// Writes one price cell as soon as its edit ends. A refused value is undone by putting the old
// text back in the editor, not through the cancel argument.
void frmGoods::priceEdited(int row, int col, bool&) {
  grid::FlexGrid& g = *grdPrice_;
  if (current_.Code.isEmpty() || row < g.FixedRows()) return;
  const QString typed = g.EditText();
  const QString old = g.TextMatrix(row, col);
  // At this point the cell still holds the old text, so an edit that changed nothing costs no
  // write.
  if (typed == old) return;
  const qint64 id = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
  const goods::Outcome o = SavePriceCell(db(), id, g.ColKey(col), g.ColDataType(col), typed);
  if (!o.ok) {
    platform::Warn(o.reason);
    g.setEditText(old);  // the cell keeps what is stored
  }
}

void frmGoods::stockEdited(int row, int col, bool&) {
  grid::FlexGrid& g = *grdStock_;
  const QString key = g.ColKey(col);
  if (current_.Code.isEmpty() || row < g.FixedRows()) return;
  // Only the two limits can be typed here. An edit in another column is replaced by the text the
  // cell had.
  if (key != QLatin1String("UpAmount") && key != QLatin1String("DownAmount")) {
    g.setEditText(g.TextMatrix(row, col));
    return;
  }
  // The limit goes to every selected goods of the list.
  QStringList codes;
  for (const goods::clsMtl& l : selectedLines()) codes << l.Code;
  // The current goods are always included, even when they are not selected: a selection of A and B
  // with C current sets the limit for A, B and C.
  if (!codes.contains(current_.Code)) codes << current_.Code;
  core::Decimal stored;
  const goods::Outcome o =
      SetStockLimit(db(), codes, g.TextMatrix(row, g.ColIndex(QStringLiteral("CKName"))), key, g.EditText(), &stored);
  if (!o.ok) {
    platform::Warn(o.reason);
    g.setEditText(g.TextMatrix(row, col));
    return;
  }
  // The cell shows the value SetStockLimit handed back, which need not be the text as typed.
  g.setEditText(stored.toString());
}

// Carries a component edit into the row's goods line in memory; the database is not touched until
// bomSave.
void frmGoods::bomEdited(int row, int col, bool& cancel) {
  grid::FlexGrid& g = *grdBom_;
  if (current_.Code.isEmpty() || row < g.FixedRows()) return;
  const QString key = g.ColKey(col);
  goods::MtlPtr line = bomLines_->RowMtl(row);
  // A row without a line gets one made from its cells, so the values already shown in the row are
  // kept.
  if (!line) {
    line = std::make_shared<goods::clsMtl>();
    goods::mdlMtl::UpdateGridRowToMtl(*bomLines_, row, *line);
    bomLines_->setRowMtl(row, line);
  }
  const QString text = g.EditText();
  // The code is handled apart from the rest because it replaces the row's goods and not just one
  // field. A refused code cancels the edit.
  if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0) {
    const QString code = text.trimmed();
    if (!setComponent(row, code, true)) {
      cancel = true;
      return;
    }
    // The line is fetched from the row again, since setComponent may have put another one there. A
    // code that was not found leaves an empty line, and the typed text then stays in the cell.
    g.setEditText(bomLines_->RowMtl(row)->Code.isEmpty() ? code : bomLines_->RowMtl(row)->Code);
    return;
  }
  if (key.compare(QLatin1String("Amount"), Qt::CaseInsensitive) == 0) {
    line->SetAmount(core::Decimal::LeadingNumber(text));
  } else if (kBomTextColumns.contains(key, Qt::CaseInsensitive)) {
    const QString k = key.toLower();
    if (k == QLatin1String("barcode")) line->BarCode = text;
    else if (k == QLatin1String("codeex")) line->CodeEx = text;
    else if (k == QLatin1String("custext1")) line->CusText1 = text;
    else if (k == QLatin1String("custext2")) line->CusText2 = text;
    else if (k == QLatin1String("custext3")) line->CusText3 = text;
    else line->Remark = text;
  } else {
    g.setEditText(g.TextMatrix(row, col));  // shown from the goods, not typed
    return;
  }
  // Reached only after a field of the line was changed, so the line no longer counts as stored.
  line->IsSaved = false;
}

// Puts the goods with this code into the row, or warns and returns false when ComponentRefusal
// objects. An unknown code is no refusal: the row gets an empty line and the result is true.
bool frmGoods::setComponent(int row, const QString& code, bool typed) {
  grid::FlexGrid& g = *grdBom_;
  const int col = g.ColIndex(QStringLiteral("Code"));
  QStringList others;
  // A typed code is compared with the other rows only, a picked one with the row itself too. With
  // A, B and C in the grid and the second row edited, typing checks against A and C, picking
  // against A, B and C.
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (r != row || !typed) others << g.TextMatrix(r, col);
  // Typed codes are asked again ("输入"); a picked one is chosen again.
  QString refusal = ComponentRefusal(others, current_.Code, code);
  if (typed && refusal.contains(QStringLiteral("已经存在")))
    refusal.replace(QStringLiteral("请重新选择"), QStringLiteral("请重新输入"));
  if (!refusal.isEmpty()) {
    platform::Warn(refusal);
    return false;
  }
  goods::MtlPtr picked = goods::mdlMtl::GetMtlFromDBByCode(code, 0, QString(), QStringLiteral("Code"));
  if (!picked) picked = std::make_shared<goods::clsMtl>();
  // The amount starts at 1 again whenever the row's goods are replaced.
  picked->SetAmount(core::Decimal(1));
  goods::mdlMtl::UpdateMtlToGrid(*bomLines_, picked, row, true);
  return true;
}

// Opens the goods chooser for the Code column and ignores the button elsewhere.
void frmGoods::bomCellButton(int row, int col) {
  grid::FlexGrid& g = *grdBom_;
  if (row < g.FixedRows() || g.ColKey(col).compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0) return;
  goods::MtlPtr line = bomLines_->RowMtl(row);
  if (line && line->IsSaved) return;  // a stored component keeps its goods
  // The pop-up editor is given the grid but no row, so the row is made current first.
  g.setRow(row);
  QString result;
  if (!grid::mdlGridEx::ShowPopEditor(g, QStringLiteral("Code"), QStringLiteral("请选择商品"), result, 2)) return;
  // An empty result clears the row, "Find" opens a second catalogue, and any other text is taken
  // as the chosen code.
  if (result.isEmpty()) {
    goods::mdlMtl::UpdateMtlToGrid(*bomLines_, std::make_shared<goods::clsMtl>(), row, true);
  } else if (result == QLatin1String("Find")) {
    // A second catalogue picks for this one; picks come back as components.
    ShowGoodsPicker(*this, line.get(), false, isModal());
  } else if (setComponent(row, result, false)) {
    g.setRow(row);
  }
}

// Keys without a branch of their own, which are top, up, down and bottom, go on to bomMove as the
// direction word.
void frmGoods::BomButton(const QString& key) {
  if (key == QLatin1String("add")) bomAdd();
  else if (key == QLatin1String("delete")) bomDelete();
  else if (key == QLatin1String("save")) bomSave();
  else if (key == QLatin1String("audit")) bomAudit();
  else if (key == QLatin1String("export")) bomExport();
  else if (key == QLatin1String("import")) bomImport();
  else bomMove(key);
}

// Goods lines of a file become components of the bill of material, stored
// by 保存 like the ones added by hand.
void frmGoods::bomImport() {
  // An import adds components, so it is refused under the same condition as bomAdd.
  if (bomRefused(BomChange::Add)) return;
  grid::GridImportRequest r;
  r.mode = grid::GridImportRequest::Mode::Lines;
  r.window = this;
  r.grid = grdBom_;
  r.gridType = 154;
  r.parentID = -1;
  grid::ImportRows(r);
}

// Tab 2 is the bill-of-material page; its caption serves as dialog title, proposed file name and
// name for the written sheet.
void frmGoods::bomExport() {
  platform::FileRequest f;
  f.save = true;
  f.title = tabProp_->tabText(2);
  f.filter = QStringLiteral("Excel 文件|*.xlsx");
  f.defaultSuffix = QStringLiteral("xlsx");
  f.initialFolder = core::gDftPathOutput;
  f.fileName = tabProp_->tabText(2) + QStringLiteral(".xlsx");
  const QStringList chosen = platform::PromptService::instance().files(f);
  // No chosen file means the dialog was cancelled, which is not an error.
  if (chosen.isEmpty()) return;
  QString error;
  if (!WriteGridXlsx(*grdBom_->model(), chosen.first(), tabProp_->tabText(2), &error)) {
    platform::Warn(QStringLiteral("导出失败：") + error);
    return;
  }
  if (platform::AskYesNo(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！")))
    platform::ShellService::instance().openPath(chosen.first());
}

// Shows the reason itself, so a caller only has to return when the result is true. An empty text
// from BomChangeRefusal means the change is allowed.
bool frmGoods::bomRefused(BomChange change) {
  const QString r = BomChangeRefusal(db(), current_.ID, change);
  if (!r.isEmpty()) platform::MsgBox(r);
  return !r.isEmpty();
}

// Adds a row with amount 1 and no code, to be filled through bomEdited or bomCellButton. The row
// numbers are refreshed because the new row can shift those below it.
void frmGoods::bomAdd() {
  if (bomRefused(BomChange::Add)) return;
  grid::FlexGrid& g = *grdBom_;
  const int row = grid::mdlGridEx::GridAddRow(*g.model(), g.Row());
  auto line = std::make_shared<goods::clsMtl>();
  line->SetAmount(core::Decimal(1));
  goods::mdlMtl::UpdateMtlToGrid(*bomLines_, line, row, false);
  grid::mdlGridEx::GridRefreshRowNo(*g.model());
  g.setRow(row);
}

void frmGoods::bomDelete() {
  if (bomRefused(BomChange::Delete)) return;
  grid::FlexGrid& g = *grdBom_;
  QList<int> rows;
  for (int i = 0; i < g.SelectedRows(); ++i) rows << g.SelectedRow(i);
  // Without a selection the current row is taken, provided it is not a header row.
  if (rows.isEmpty() && g.Row() >= g.FixedRows()) rows << g.Row();
  if (rows.isEmpty() || !platform::AskYesNo(QStringLiteral("确实要删除选定的行吗？"))) return;
  // Removal runs from the bottom up, because taking out a row shifts those below it. For rows 2
  // and 5, row 5 goes first; in the other order the old row 5 would by then be row 4.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int r : rows) g.RemoveItem(r);
  grid::mdlGridEx::GridRefreshRowNo(*g.model());
}

void frmGoods::bomMove(const QString& word) {
  if (bomRefused(BomChange::Move)) return;
  grid::FlexGrid& g = *grdBom_;
  const int row = grid::mdlGridEx::GridMoveRow(*g.model(), g.Row(), word);
  // The cursor follows the moved row; a negative result leaves it where it is.
  if (row >= 0) g.setRow(row);
}

// Stores the component lines for the current goods, then reloads the page so that the grid shows
// what the database holds.
void frmGoods::bomSave() {
  if (current_.ID <= 0) {
    platform::Warn(QStringLiteral("表格上方还未选择货品！"));
    return;
  }
  if (DeniedMsg(msgID_, GoodsOper::Edit)) return;
  const goods::Outcome o = SaveBom(db(), *bomLines_, current_, params::gUserName, platform::Now());
  if (!o.ok) {
    platform::Warn(o.reason);
    return;
  }
  for (const QString& n : o.notes) platform::Warn(n);
  // The list keeps its own object for the goods. Without this copy it would still carry the old
  // operator and date after the save.
  if (goods::MtlPtr l = lines_->RowMtl(grdPage_->Row())) {
    l->BillMan = current_.BillMan;
    l->BillDate = current_.BillDate;
  }
  loadBomTab();
}

void frmGoods::bomAudit() {
  if (current_.ID <= 0) return;
  if (DeniedMsg(msgID_, GoodsOper::Audit)) return;
  // The flag is toggled: 1 asks for 0, anything else asks for 1.
  const goods::Outcome o = AuditGoods(db(), current_, current_.CheckFlag != 1 ? 1 : 0, params::gUserName,
                                      params::gAuditSame == 1, platform::Now());
  if (!o.ok) {
    platform::Warn(o.reason);
    return;
  }
  for (const QString& n : o.notes) platform::Warn(n);
  // As in bomSave, the new state is copied to the list's line, so that it matches current_.
  if (goods::MtlPtr l = lines_->RowMtl(grdPage_->Row())) {
    l->CheckFlag = current_.CheckFlag;
    l->AuthMan = current_.AuthMan;
    l->AuthDate = current_.AuthDate;
  }
  // Auditing changes the state and not the components, so refreshing the strip and the grid lock
  // is enough.
  showAudit();
}

}  // namespace catalogue::ui

namespace catalogue::ui {

// A viewType of 1 opens the report in the designer, any other value previews it. Without an
// account set nothing happens.
void frmGoods::ProcPrintPreview(int viewType) {
  if (DeniedMsg(msgID_, GoodsOper::Print)) return;
  core::DbTool* account = core::gDbAdo.get();
  if (!account) return;
  const QString path = GoodsReportPath(core::gDftPathRpt, reportName_);
  // The report file is checked before any rows are read, and the warning names the path that was
  // looked for.
  if (!QFileInfo::exists(path)) {
    platform::Warn(MissingReportMessage(path));
    return;
  }
  // The selected goods, else the one printed last.
  if (grdPage_->Row() >= grdPage_->FixedRows() && grdPage_->Row() < grdPage_->Rows()) printed_ = current_;
  // Printing reads the account set, also while the window shows an exchange file.
  const GoodsPrintRows rows = LoadGoodsPrintRows(*account, printed_.ID, printed_.Code, tabProp_->currentIndex() == 2,
                                                 CostPriceVisible());
  reports::ReportJob job(path);
  // The job takes header and detail rows loaded here, and is also given the account set's
  // connection as its data source.
  job.SetRecordsets(rows.header, rows.detail);
  job.SetParms(CompanyParms(*account));
  job.SetDataSource(account->ConnectString());
  const reports::JobResult r = viewType == 1 ? job.Design() : job.Preview();
  // Only a failure that brings an error text is logged; other outcomes end quietly.
  if (r.outcome == reports::JobOutcome::Failed && !r.error.isEmpty())
    kLog.Error(QStringLiteral("ProcPrintPreview"), path, r.error);
}

}  // namespace catalogue::ui
