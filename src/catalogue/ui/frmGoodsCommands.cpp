// The goods window's pop-up menus and the commands they run.

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "bills/CodeCarry.h"
#include "catalogue/GoodsBom.h"
#include "catalogue/GoodsCarry.h"
#include "catalogue/GoodsExchange.h"
#include "catalogue/GoodsPrices.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "core/Globals.h"
#include "core/mdlFile.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlPriceFile.h"
#include "goods/mdlMtlStock.h"
#include "grid/mdlGridExBatch.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlSystemPinyin.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"

namespace catalogue::ui {

// Builds a pop-up menu from the item list of its MenuKind, shows it at the mouse pointer and hands
// the chosen id to ProcPopupCmd, which checks the right and switches on the id. The kind travels
// along with the id because the property commands act on a different grid for each kind. The
// methods after that carry out commands too long for the switch. The last three open, write and
// import exchange files. Opening one points dbp_ at the file and drops the list, the current goods
// and the file session that belonged to the previous database.
QList<GoodsMenuItem> frmGoods::PopupItems(MenuKind kind) const { return MenuItems(kind); }

void frmGoods::ShowPopupMenu(MenuKind kind) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  for (const GoodsMenuItem& item : PopupItems(kind)) {
    // A first item that starts a group gets no separator, so the menu never opens with a line at
    // its top.
    if (item.newGroup && !menu.isEmpty()) menu.addSeparator();
    QAction* a = menu.addAction(item.caption);
    a->setData(item.id);
    // The tick only mirrors the stored flag. The menu is built anew on each call, and the flag
    // itself flips in ProcPopupCmd.
    if (item.id == cmd::kShowCode || item.id == cmd::kExpandAll) {
      a->setCheckable(true);
      a->setChecked((item.id == cmd::kShowCode ? showCode_ : expandAll_) != 0);
    }
  }
  // exec waits for the choice and returns null when the menu is dismissed, in which case nothing
  // runs.
  if (QAction* chosen = menu.exec(QCursor::pos())) ProcPopupCmd(chosen->data().toInt(), kind);
}

void frmGoods::ProcPopupCmd(int id, MenuKind kind) {
  using namespace cmd;
  // A command without an entry in CommandRight passes here. Some of those still make a check of
  // their own further down.
  if (const auto right = CommandRight(id); right && DeniedMsg(msgID_, *right)) return;
  dictionaries::IndexTree& tree = treeGroup_->tree();
  switch (id) {
    case kAddGoods: ProcAddMtl(false); return;
    case kEditGoods: ProcEditMtl(); return;
    case kDelGoods: ProcDelMtlInfo(); return;
    case kBatchEdit:
      grid::mdlGridEx::GridBatchEdit(*grdPage_->model(), db(), QLatin1String(kGoodsTable), QLatin1String(kGroupTable),
                                     bills::CodeBatchRules(QLatin1String(kGoodsTable)));
      return;
    case kColumns:
      // Column settings of the goods list could show the cost price.
      if (!CostPriceVisible()) platform::Warn(ColumnSettingsRefusal());
      else showGridSet(grdPage_, kGoodsListGrid, 0);
      return;
    case kSortSettings: showGridSet(grdPage_, kGoodsListGrid, 1); return;
    case kPinyin: grid::mdlSystem::GenPinyinSName(*grdPage_->model(), db(), QLatin1String(kGoodsTable)); return;
    case kSameCode: listRepeated(QStringLiteral("Code")); return;
    case kSameName: listRepeated(QStringLiteral("Name")); return;
    case kSyncNames: syncLines(false); return;
    case kSyncUnit: syncLines(true); return;
    case kRenumber: {
      int first = 0, last = 0;
      grid::mdlGridEx::RefreshOrderNo(*grdPage_->model(), first, last, true, &db(), QLatin1String(kGoodsTable));
      return;
    }
    case kInsert: InsertSelection(); return;
    case kReplace:
      // ReplaceMtl needs a window that opened this one and a cursor below the header rows.
      if (caller_ && grdPage_->Row() >= grdPage_->FixedRows()) caller_->ReplaceMtl(lineOfRow(grdPage_->Row()));
      return;
    case kGroupAdd: dictionaries::mdlIndex::IndexAdd(tree, db(), 0); return;
    case kGroupAddSub: dictionaries::mdlIndex::IndexAddEx(tree, db(), 1); return;
    case kGroupRename: dictionaries::mdlIndex::IndexReName(tree, db(), QString()); return;
    case kGroupDel:
      // The list is read again only when IndexDel reports true.
      if (dictionaries::mdlIndex::IndexDel(tree, db(), QLatin1String(kGoodsTable))) reloadList();
      return;
    case kGroupUp: dictionaries::mdlIndex::IndexMove(tree, db(), 0); return;
    case kGroupDown: dictionaries::mdlIndex::IndexMove(tree, db(), 1); return;
    case kPerm: ProcGroupScope(); return;
    case kShowCode: showCode_ = ToggledFlag(showCode_); return;
    case kExpandAll: expandAll_ = ToggledFlag(expandAll_); return;
    // For a bill of material this only adds a grid row, which bomSave stores later. Otherwise a
    // price row goes into the database at once, the tab is reloaded and the cursor lands on its
    // last row.
    case kPropAdd:
      if (kind == MenuKind::Bom) {
        bomAdd();
      } else if (!current_.Code.isEmpty()) {
        if (AddPriceRow(db(), current_.Code) <= 0) platform::Warn(QStringLiteral("价格保存失败：") + db().LastError());
        loadPriceTab();
        grdPrice_->setRow(grdPrice_->Rows() - 1);
      }
      return;
    case kPropDelete:
      if (kind == MenuKind::Prices) {
        grid::mdlGridEx::GridDelFromDB(*grdPrice_->model(), db(), QLatin1String(kPriceTable));
      } else if (kind == MenuKind::Bom) {
        // This works on the SC_BOM table directly, while bomDelete behind the toolbar button only
        // takes rows out of the grid.
        if (!bomRefused(BomChange::Delete)) grid::mdlGridEx::GridDelFromDB(*grdBom_->model(), db(), QStringLiteral("SC_BOM"));
      }
      return;
    case kPropColumns: propColumns(kind); return;
    case kDefaultPrice: defaultPrice(); return;
    case kRecalcStock: recalcStock(); return;
    case kBomByCode:
      // The refusal is asked first, so a bill that may not be reordered is left untouched, and the
      // tab is reloaded only after a successful sort.
      if (!bomRefused(BomChange::Move) &&
          grid::mdlGridEx::UpdateOrderByField(grdBom_->model(), db(), QStringLiteral("SC_BOM"), QStringLiteral("Code")))
        loadBomTab();
      return;
    default: return;
  }
}

// The dialog deletes itself on close in both branches, so dlg must not be used after exec or show.
void frmGoods::showGridSet(grid::FlexGrid* g, int gridType, int sortMode) {
  auto* dlg = new grid::dlgGridSet(this);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->Init(g, gridType, sortMode);
  // A modal catalogue (a picker) takes no modeless window beside it.
  if (isModal()) dlg->exec();
  else dlg->show();
}

// Kinds other than Prices and Bom fall through to the stock grid.
void frmGoods::propColumns(MenuKind kind) {
  if (kind == MenuKind::Prices) showGridSet(grdPrice_, kPriceGrid, 0);
  else if (kind == MenuKind::Bom) showGridSet(grdBom_, kBomGrid, 0);
  else showGridSet(grdStock_, 21, 0);
}

// Makes the selected price row the goods' own prices: first in the database, then in the list
// line, the list row and current_. A failed write leaves those three as they were.
void frmGoods::defaultPrice() {
  const int row = grdPage_->Row();
  const goods::MtlPtr line = lines_->RowMtl(row);
  grid::FlexGrid& p = *grdPrice_;
  if (!line || p.Row() < p.FixedRows() || p.Row() >= p.Rows()) return;
  // A column the grid lacks yields a default Decimal instead of reading a cell at index -1.
  auto cell = [&p](const char* key) {
    const int c = p.ColIndex(QLatin1String(key));
    return c >= 0 ? core::Decimal::LeadingNumber(p.TextMatrix(p.Row(), c)) : core::Decimal();
  };
  const bool withCost = CostPriceVisible();
  const goods::Outcome o = TakeDefaultPrice(db(), line->ID, cell("CostPrice"), cell("SalePrice"), withCost);
  if (!o.ok) {
    platform::Warn(o.reason);
    return;
  }
  // The cost follows the same withCost flag that went to TakeDefaultPrice, so memory and database
  // agree on whether it changed.
  if (withCost) line->CostPrice = cell("CostPrice");
  line->SalePrice = cell("SalePrice");
  goods::mdlMtl::UpdateMtlToGrid(*lines_, line, row, false);
  current_ = *line;
}

void frmGoods::recalcStock() {
  grid::FlexGrid& g = *grdStock_;
  const int c = g.ColIndex(QStringLiteral("CKName"));
  if (current_.Code.isEmpty() || c < 0) return;
  // One refresh for each warehouse row shown, after which the tab is reloaded to show the new
  // figures.
  for (int r = g.FixedRows(); r < g.Rows(); ++r) goods::mdlMtl::RefreshStockCache(g.TextMatrix(r, c), current_);
  loadStockTab();
}

// Lists goods that share a value in the given column. A column without a statement leaves the
// present list alone.
void frmGoods::listRepeated(const QString& column) {
  const std::optional<SqlPiece> sql = RepeatedValueStatement(column);
  if (!sql) return;
  grdPage_->setRows(grdPage_->FixedRows());
  goods::mdlMtl::LoadMtlRsToGrid(*lines_, db(), sql->text, sql->params);
  // The list is no page of a group now: a group click loads one again.
  haveList_ = false;
  // The result stands as one single page, so its total is the data rows: 8 rows with 1 fixed row
  // give 7.
  count_ = grdPage_->Rows() - grdPage_->FixedRows();
  pageNo_ = 1;
  showPage();
}

void frmGoods::syncLines(bool unit) {
  if (Denied(msgID_, GoodsOper::Execute)) {
    platform::Warn(SyncDeniedMessage());
    return;
  }
  const QList<goods::clsMtl> lines = selectedLines();
  if (lines.isEmpty()) return;
  // Each question needs a yes. A single no ends the command before SyncBillLines is called.
  for (const QString& q : SyncQuestions(unit))
    if (!platform::AskYesNo(q)) return;
  const goods::Outcome o = SyncBillLines(db(), lines, unit);
  if (!o.ok) platform::Warn(o.reason);
  for (const QString& n : o.notes) platform::Warn(n);
}

// Does nothing when the list is not a group's page, as after listRepeated. Otherwise it counts
// again and stays on the same page number.
void frmGoods::reloadList() {
  if (!haveList_) return;
  count_ = CountList(db(), list_);
  GoPage(pageNo_);
}

}  // namespace catalogue::ui

namespace catalogue::ui {

void frmGoods::ProcOpenDBFile() {
  const QString path =
      core::mdlFile::ShowOpenFileDialog(goods::mdlMtl::PriceFileTemplatePath(), QStringLiteral("mtl"));
  if (path.isEmpty()) return;
  std::shared_ptr<core::DbTool> file = OpenExchangeFile(path);
  if (!file) return;  // not an exchange file: the window stays on its database
  // The session was built on the previous file; session() makes another when it is next needed.
  fileSession_.reset();
  file_ = file;
  // dbp_ is a plain pointer and file_ is what keeps its target alive, so the two change together.
  dbp_ = file_.get();
  haveList_ = false;
  grdPage_->setRows(grdPage_->FixedRows());
  current_ = goods::clsMtl();
  loadTree();
}

void frmGoods::ProcSaveDBFile() {
  const QString path = core::mdlFile::ShowSaveFileDialog(
      core::mdlFile::JoinPath(core::gDftPathOutput, QStringLiteral("导出商品库.mtl")), QStringLiteral("mtl"));
  if (path.isEmpty()) return;
  const goods::Outcome o = ExportCatalogue(db(), path, goods::mdlMtl::PriceFileTemplatePath());
  // A failure without a reason passes silently, while notes are shown whether or not the export
  // succeeded.
  if (!o.ok && !o.reason.isEmpty()) platform::Warn(o.reason);
  for (const QString& n : o.notes) platform::Warn(n);
}

void frmGoods::ProcImpMtlFile() {
  // A non-empty text is the refusal, given before the user is asked for a file.
  if (const QString r = ImportRefusal(); !r.isEmpty()) {
    platform::Warn(r);
    return;
  }
  const QString path =
      core::mdlFile::ShowOpenFileDialog(core::gDftPathOutput + QLatin1Char('/'), QStringLiteral("mtl"));
  if (path.isEmpty()) return;
  const goods::Outcome o = ImportCatalogue(db(), path);
  if (!o.ok && !o.reason.isEmpty()) platform::Warn(o.reason);
  for (const QString& n : o.notes) platform::Warn(n);
}

}  // namespace catalogue::ui
