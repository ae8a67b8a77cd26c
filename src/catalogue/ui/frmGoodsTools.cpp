// The goods window's tools beside its records: import and export of the
// list, re-coding, the dictionary editor, the advanced search, the group
// scope of the goods groups, dragging goods onto a group, and the place,
// panes and choices the window keeps.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include "catalogue/GoodsRecords.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "core/SeamRegistry.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/ui/GridCells.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "platform/PromptService.h"
#include "records/ui/dlgReCode.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace catalogue::ui {

namespace {

// Filled through SetGoodsAdvancedSearch; while nothing is installed, Use gives null and
// ProcAdvSearch returns without doing anything.
core::Seam<GoodsAdvancedSearch> gGoodsAdvancedSearch("catalogue", "SetGoodsAdvancedSearch");

// The goods ids of a drag that started in a goods list.
const char* const kGoodsIdsMime = "application/x-tvbath-goods-ids";

// An empty result means the drag brought no goods, and both the drag-over test and DropOnGroup
// rely on that. Text that is no number reads as 0 and is dropped with the negatives, so
// "12,,x,-3,40" gives 12 and 40.
QList<qint64> DraggedIds(const QMimeData* data) {
  QList<qint64> ids;
  if (!data || !data->hasFormat(QLatin1String(kGoodsIdsMime))) return ids;
  for (const QByteArray& part : data->data(QLatin1String(kGoodsIdsMime)).split(','))
    if (const qint64 id = part.toLongLong(); id > 0) ids << id;
  return ids;
}

// Empty when there is no caller, when it is no QObject or when it has no object name; the window
// then uses its unkeyed place. restoreSettings and saveSettings must both take the suffix from
// here, or a place would be saved under one key and read under another.
QString PlaceSuffix(const fields::PickerTargetRef& caller) {
  if (!caller) return {};
  auto* w = dynamic_cast<QObject*>(caller.get());
  return w ? w->objectName() : QString();
}

}  // namespace

void SetGoodsAdvancedSearch(GoodsAdvancedSearch search) { gGoodsAdvancedSearch.Install(std::move(search)); }

// Needs grdPage_ and treeGroup_ to exist already. Mouse and drop events of a scrolling view arrive
// at its viewport, so eventFilter is installed there and compares its watched object with these
// same two viewports.
void frmGoods::buildTools() {
  grdPage_->view()->viewport()->installEventFilter(this);
  treeGroup_->viewport()->installEventFilter(this);
  treeGroup_->viewport()->setAcceptDrops(true);
}

void frmGoods::ProcImport() {
  grid::GridImportRequest r;
  r.mode = grid::GridImportRequest::Mode::Records;
  r.window = this;
  // A negative group index, which stands for no usable group, goes in as parent 0.
  r.parentID = qMax(0, mCurGroupIndex);
  r.gridType = kGoodsListGrid;
  r.groupTable = QLatin1String(kGroupTable);
  r.table = QLatin1String(kGoodsTable);
  r.caption = QStringLiteral("商品资料");
  r.grid = grdPage_;  // the new records may go after its current row
  // The rows are counted again before the page is reloaded, because the import changes how many
  // there are. Without a list on show there is nothing to refresh.
  r.imported = [this](const QList<qint64>&) {
    if (haveList_) {
      count_ = CountList(db(), list_);
      GoPage(pageNo_);
    }
  };
  grid::ImportRows(r);
}

void frmGoods::ProcExport() {
  grid::GridExportRequest r;
  r.mode = grid::GridExportRequest::Mode::Excel;
  r.window = this;
  r.grid = grdPage_->model();
  r.caption = QStringLiteral("商品资料");
  // The list holds no cost column for a user who may not see it.
  if (!CostPriceVisible()) r.protectedColumns << QStringLiteral("CostPrice");
  grid::ExportGrid(r);
}

void frmGoods::ProcReCode() {
  if (DeniedMsg(msgID_, GoodsOper::Execute)) return;
  // The page is reloaded only when the re-coding reports true, and stays on the same page number.
  if (records::ui::RunReCode(this, db(), *grdPage_->model(), QLatin1String(kGoodsTable)) && haveList_) GoPage(pageNo_);
}

void frmGoods::ProcDictionarySettings() {
  if (!DictionarySettingsAllowed()) {
    platform::Warn(DictionarySettingsRefusal());
    return;
  }
  // The dictionary used last, with its lists, beside the catalogue.
  auto* w = new dictionaries::ui::dlgTypeSet(shell::frmMain::Instance());
  // The parent is the main window, so the editor can outlive this one; the attribute frees it on
  // closing instead of at the main window's end.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->Init(QString(), &db(), QStringLiteral("Pub_TypeDetail"), true);
  dictionaries::ui::OpenLoaded(w, w->Load(), false);
}

// The record is opened at the first search that finds a current goods row and is then reused,
// since it serves for field types and not for its values. With no goods row it is passed on empty.
void frmGoods::ProcAdvSearch() {
  const GoodsAdvancedSearch* search = gGoodsAdvancedSearch.Use();
  if (!search) return;
  // The record of the current goods tells the dialog the field types.
  if (!searchRecord_ && grdPage_->Row() >= grdPage_->FixedRows()) {
    const int idCol = grdPage_->ColIndex(QStringLiteral("ID"));
    if (idCol >= 0)
      searchRecord_ = db().OpenRecordset(QStringLiteral("Select * From Pub_CJB Where ID = ?"),
                                         {grdPage_->TextMatrix(grdPage_->Row(), idCol).toLongLong()});
  }
  const std::optional<SqlPiece> condition =
      (*search)(this, kGoodsListGrid, msgID_, searchRecord_, QLatin1String(kGroupTable));
  // No condition leaves the list as it was.
  if (condition) LoadMainRSToGrid(*condition);
}

void frmGoods::ProcGroupScope() {
  if (!DictionarySettingsAllowed()) {
    platform::Warn(DictionarySettingsRefusal());
    return;
  }
  // The command goes through the registry, so this window needs no link to the code that carries
  // it out; a false result from Run becomes the message that the function is not available.
  const shell::CommandContext c{dictionaries::mdlIndex::kGroupCommand, QStringLiteral("查看权限设置"),
                                QLatin1String(kGroupTable), QString()};
  if (!shell::CommandRegistry::Run(c)) shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("查看权限设置"));
}

QMimeData* frmGoods::DragData() const {
  QStringList ids;
  for (const goods::clsMtl& line : selectedLines())
    if (line.ID > 0) ids << QString::number(line.ID);
  if (ids.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  data->setData(QLatin1String(kGoodsIdsMime), ids.join(QLatin1Char(',')).toLatin1());
  return data;
}

// True only when the goods were moved. A drop without goods ids or on a node that is no group is
// refused silently; a refused move shows its reason.
bool frmGoods::DropOnGroup(const QMimeData* data, const QString& key) {
  const QList<qint64> ids = DraggedIds(data);
  if (ids.isEmpty() || !dictionaries::IndexTree::IsGroupKey(key)) return false;
  const qint64 target = dictionaries::IndexTree::NodeID(key);
  const goods::Outcome o = MoveGoodsToGroup(db(), ids, target, msgID_, scope_);
  if (!o.ok) {
    platform::Warn(o.reason);
    return false;
  }
  // The list shows the group the goods went to.
  dictionaries::IndexTree& tree = treeGroup_->tree();
  tree.SetDropHighlight(nullptr);
  // The list on hand dates from before the move, so it is marked as gone before the group is
  // clicked.
  haveList_ = false;
  ClickGroup(key);
  return true;
}

// In the goods list a press arms a drag, a long enough move starts it and a release disarms it.
// Over the group tree the drag events are answered here and go no further, so the tree's own drop
// handling never sees them.
bool frmGoods::eventFilter(QObject* watched, QEvent* event) {
  QWidget* listPort = grdPage_->view()->viewport();
  if (watched == listPort) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      // With PickerMode on, a press never arms a drag. Every press sets the flag anew, so another
      // button also disarms it.
      dragArmed_ = e->button() == Qt::LeftButton && !PickerMode();
      dragStart_ = e->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && dragArmed_ && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
      auto* e = static_cast<QMouseEvent*>(event);
      // The drag stays armed and the list still gets the move. With a start distance of 10, a move
      // of 6 across and 5 down counts as 11 and starts the drag.
      if ((e->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance()) return false;
      // Disarmed before exec, which runs its own event loop until the drop: the release that ends
      // the drag need not reach this viewport. If there is nothing to drag, later moves do not try
      // again until the next press.
      dragArmed_ = false;
      // The goods list is the drag's source; the group tree takes the drop.
      if (QMimeData* data = DragData()) {
        auto* drag = new QDrag(grdPage_);
        // The drag takes ownership of the data, and Qt deletes the drag object itself once it is
        // over.
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      dragArmed_ = false;
    }
    // Presses and releases are only watched; the list must still get them to select rows.
    return false;
  }
  if (watched == treeGroup_->viewport()) {
    dictionaries::IndexTree& tree = treeGroup_->tree();
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // The cast holds for all three events, since the enter and move events derive from
      // QDropEvent.
      auto* e = static_cast<QDropEvent*>(event);
      dictionaries::Node* node = treeGroup_->HitTest(e->position().toPoint());
      std::optional<dictionaries::mdlIndex::DragSource> source;
      if (!DraggedIds(e->mimeData()).isEmpty()) source = dictionaries::mdlIndex::DragSource{true, false};
      else source = dictionaries::mdlIndex::DragSource{false, false};
      // Only the result 2 accepts the drop at this node; any other shows it as refused.
      const int effect = dictionaries::mdlIndex::IndexDragOver(tree, node, source, 0);
      if (effect == 2) e->acceptProposedAction();
      else e->ignore();
      return true;
    }
    if (event->type() == QEvent::DragLeave) {
      tree.SetDropHighlight(nullptr);
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      // The highlighted node is the one the user saw marked, so it comes before a fresh hit test.
      dictionaries::Node* node = tree.DropHighlight();
      if (!node) node = treeGroup_->HitTest(e->position().toPoint());
      // The window moves the rows itself: the drag source removes nothing.
      e->setDropAction(Qt::IgnoreAction);
      e->accept();
      if (node) DropOnGroup(e->mimeData(), dictionaries::IndexTree::Key(node));
      // DropOnGroup clears the highlight only after a successful move, so it is cleared here for
      // the refused ones too.
      tree.SetDropHighlight(nullptr);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Runs once until saveSettings clears the flag, so a repeated call does not undo what the user has
// moved since.
void frmGoods::restoreSettings() {
  if (settingsRestored_) return;
  settingsRestored_ = true;
  const QString suffix = PlaceSuffix(caller_);
  if (suffix.isEmpty()) core::mdlReg::LoadFormPosition(this);
  else core::mdlReg::LoadFormPositionKeyed(this, suffix);
  // The panes take their stored sizes once the window is laid out.
  panesPending_ = true;
  // A window already on screen may get no further show event, so its panes are set at once;
  // otherwise showEvent does it.
  if (isVisible()) restorePanes();
  const int tab = core::mdlReg::ReadAppSetting(QStringLiteral("frmGoodsTabPropCurTab"), 0).toInt();
  // A stored tab that no longer exists or is hidden is ignored, and the current tab stays.
  if (tab >= 0 && tab < tabProp_->count() && tabProp_->isTabVisible(tab)) tabProp_->setCurrentIndex(tab);
}

// Does its work once for each restoreSettings, however often the window is shown. The setting
// names must match those in saveSettings.
void frmGoods::restorePanes() {
  if (!panesPending_) return;
  panesPending_ = false;
  int state = 1;
  fields::mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmGoodselcMain"), elcMain_, fields::mdlControl::kElasticColWidth,
                                            0, state);
  // Set back to 1 so that no value left by the call before carries over to the next pane.
  state = 1;
  fields::mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmGoodselcRight(0)ColWidth"), elcProp_,
                                            fields::mdlControl::kElasticColWidth, 0, state);
  state = 1;
  fields::mdlControl::RegLoadSaveElasticPos(QStringLiteral("frmGoodselcRight(0)RowHeight"), elcRight_,
                                            fields::mdlControl::kElasticRowHeight, 1, state);
}

void frmGoods::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  restorePanes();
}

void frmGoods::saveSettings() {
  // A window that was never loaded would overwrite the stored choices with its initial values.
  if (!loaded_) return;
  const QString suffix = PlaceSuffix(caller_);
  if (suffix.isEmpty()) core::mdlReg::SaveFormPosition(this);
  else core::mdlReg::SaveFormPositionKeyed(this, suffix);
  core::mdlReg::WriteAppSetting(QStringLiteral("frmGoodsShowCode"), showCode_);
  core::mdlReg::WriteAppSetting(QStringLiteral("frmGoodsExpandAll"), expandAll_);
  core::mdlReg::WriteAppSetting(QStringLiteral("frmGoodsShowCK"), chkShowCK_->isChecked() ? 1 : 0);
  // The batch view has no box in this edition: it is kept off.
  core::mdlReg::WriteAppSetting(QStringLiteral("frmGoodsShowPiHao"), 0);
  grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), kGoodsListGrid);
  fields::mdlControl::RegSaveElasticPos(QStringLiteral("frmGoodselcMain"), elcMain_, fields::mdlControl::kElasticColWidth, 0,
                                        1);
  core::mdlReg::WriteAppSetting(QStringLiteral("frmGoodsTabPropCurTab"), tabProp_->currentIndex());
  fields::mdlControl::RegSaveElasticPos(QStringLiteral("frmGoodselcRight(0)ColWidth"), elcProp_,
                                        fields::mdlControl::kElasticColWidth, 0, 1);
  fields::mdlControl::RegSaveElasticPos(QStringLiteral("frmGoodselcRight(0)RowHeight"), elcRight_,
                                        fields::mdlControl::kElasticRowHeight, 1, 1);
  // Lets the next restoreSettings read the stored values again.
  settingsRestored_ = false;
}

}  // namespace catalogue::ui
