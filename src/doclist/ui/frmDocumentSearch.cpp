// The list window's search bar and pages: the search fields and their
// values, the advanced search, loading the record grid and moving through
// its pages.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QToolBar>

#include "core/Progress.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ListQuery.h"
#include "doclist/ListSearch.h"
#include "doclist/ui/dlgAdvSql.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExTotals.h"
#include "grid/mdlGridExTree.h"
#include "grid/mdlNavGrid.h"
#include "grid/ui/FlexGrid.h"
#include "params/DateRange.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "platform/PromptService.h"
#include "records/FlowBatch.h"
#include "records/ui/PictureListView.h"

namespace doclist {

void frmDocument::loadSearchFields() {
  searchFields_.clear();
  cmbField_->clear();
  if (!sys_) return;
  searchFields_ = SearchColumns(*sys_, config_.gridType);
  for (const SearchColumn& f : searchFields_) cmbField_->addItem(f.caption);
  // The entry remembered under the form's name (shared by every list of
  // that kind of window) is chosen first.
  QString key = config_.formName + QStringLiteral("cmbField");
  fields::mdlControl::SelectRememberedIndex(cmbField_, key);
}

void frmDocument::onSearchFieldChosen(int index) {
  if (index < 0 || index >= searchFields_.size()) return;
  cmbValue_->clear();
  cmbValue_->addItem(QStringLiteral("所有"));
  const SearchColumn& f = searchFields_[index];
  const bool date = SearchTypeOf(f.dataType) == SearchType::Date;
  if (!date) {
    // The values the field takes (its dictionary or list), after 所有.
    params::QComboTarget values(cmbValue_);
    params::mdlSystem::LoadCmbList(session_->db(), &values, f.key, false, 0);
  }
  cmbValue_->setCurrentIndex(0);
  frameDate_->setVisible(date);
  cmbValue_->setVisible(!date);
  // 查询 offers the date ranges once a field is chosen.
  if (QAction* find = tbrTop_[2]->findChild<QAction*>(QStringLiteral("Find")); find && find->menu()) {
    QMenu* menu = find->menu();
    for (QAction* a : menu->actions())
      if (a->objectName() != QLatin1String("AdvSql")) delete a;
    for (const params::DateMenuItem& item : params::DateMenuItems()) {
      QAction* a = menu->addAction(item.caption);
      a->setObjectName(item.key);
      const QString key = item.key;
      connect(a, &QAction::triggered, this, [this, key] { ButtonMenuClick(key); });
    }
  }
}

fields::SqlCondition frmDocument::GetSqlContent() const {
  const int i = cmbField_->currentIndex();
  if (i < 0 || i >= searchFields_.size()) return {};
  SearchBarInput in;
  in.field = searchFields_[i].key;
  in.type = SearchTypeOf(searchFields_[i].dataType);
  in.start = dtpStart_->date();
  in.end = dtpEnd_->date();
  in.value = cmbValue_->currentText().trimmed();
  // An entry of the field's list, picked or typed as it reads, stands for
  // its stored number (a card type's id); 所有 is no entry.
  const int item = in.value.isEmpty() ? -1 : cmbValue_->findText(in.value);
  if (item > 0 && cmbValue_->itemData(item).isValid()) in.itemData = cmbValue_->itemData(item).toLongLong();
  // "仅显示选定组": the search stays inside the selected group.
  return SearchBarCondition(in, config_.parentKey, chkShowSelGroup_->isChecked() ? nodeIds_ : QList<qint64>{});
}

bool frmDocument::LoadMainGrid(const fields::SqlCondition& cond, int top) {
  const QScopedValueRollback<bool> filling(fillingGrid_, true);
  const core::Progress::Scope progress(QStringLiteral("正在加载数据"));
  const LoadStatement st = BuildLoadStatement(config_, cond, nodeIds_, top, DataScopeOf(config_));
  grdPage_->setRows(grdPage_->FixedRows());
  clearPropArea();
  if (config_.showTree == 1 && st.ok) {
    // A tree table: its top records by the list's statement, each with the
    // records under it; not paged.
    QString children = QStringLiteral("Select * From ") + config_.tableName;
    grid::mdlGridEx::LoadGridIndexEx(*grdPage_->model(), session_->db(), st.Sql(), children, QStringLiteral("ParentID"),
                                     QStringLiteral("ID"), false, st.params);
    if (const int code = grdPage_->ColIndex(QStringLiteral("Code")); code > 0) grdPage_->setOutlineCol(code);
    if (sys_) grid::mdlNav::GridSetColor(*sys_, session_->db(), *grdPage_->model(), config_.gridType);
    if (grdPage_->Rows() > grdPage_->FixedRows()) grdPage_->setRow(grdPage_->FixedRows());
    followCurrentRow();
    return true;
  }
  if (!pages_.Load(session_->db(), st, PageSizeOf(txtPageSize_->text()))) {
    lblPageInfo_->setText(QStringLiteral("当前页"));
    platform::Warn(QStringLiteral("列表加载失败，请查看错误日志！"));
    return false;
  }
  showPage(pages_.CurrentPage());
  return true;
}

void frmDocument::showPage(const core::RecordsetPtr& page) {
  if (!page) return;
  const QScopedValueRollback<bool> filling(fillingGrid_, true);
  page->MoveFirst();
  grid::mdlGridEx::LoadGridByRsSum(*grdPage_, *page, false, false, true);
  // The layout's colour columns paint each row by its dictionary entry.
  if (sys_) grid::mdlNav::GridSetColor(*sys_, session_->db(), *grdPage_->model(), config_.gridType);
  // The select-all row and cleared ticks after every page.
  if (config_.authBatch == 1)
    authSwitchRow_ = records::ResetGridAuthCols(config_.authState, *grdPage_->model(), navText_);
  if (grdPage_->Rows() > grdPage_->FixedRows()) grdPage_->setRow(grdPage_->FixedRows());
  followCurrentRow();
  lblPageInfo_->setText(PageInfo());
  updateSumRow();
}

void frmDocument::updateSumRow() {
  if (!chkShowSum_->isChecked()) return;
  grid::mdlGridEx::GridUpdateFooterTotal(*grdPage_->model(), *grdSum_->model());
  grdSum_->setColWidth(0, grdPage_->ColWidth(0));
}

QString frmDocument::PageInfo() const { return pages_.Caption(); }

void frmDocument::clearPropArea() {
  // The property area belongs to the current record: a new list has none
  // until a row becomes current (a list that found nothing keeps it empty).
  curID_ = -1;
  grdProp_->setRows(grdProp_->FixedRows());
  grdPropEx_->setRows(grdPropEx_->FixedRows());
  grdPropPic_->setRows(grdPropPic_->FixedRows());
  lstProp_->ShowItems({});
  txtDetail_->clear();
  txtDetailEx_->clear();
  rtfProp_->clear();
  rtfProp_->document()->setModified(false);
  if (ctrlItems_) ctrlItems_->ClearText();
}

void frmDocument::PageButton(const QString& key) {
  // An empty list says so; the move still goes on.
  if (grdPage_->Rows() <= grdPage_->FixedRows()) platform::Info(QStringLiteral("无数据库记录"));
  ListPages::Move move = ListPages::Move::Refresh;
  if (key == QLatin1String("First")) move = ListPages::Move::First;
  else if (key == QLatin1String("Pre")) move = ListPages::Move::Pre;
  else if (key == QLatin1String("Next")) move = ListPages::Move::Next;
  else if (key == QLatin1String("Last")) move = ListPages::Move::Last;
  const ListPages::Moved m = pages_.MoveTo(move);
  if (!m.message.isEmpty()) {
    platform::Info(m.message);
    return;
  }
  showPage(m.page);
}

bool frmDocument::ProcAdvSearch(int) {
  // The query panel of the left pane is not part of this window: both
  // kinds ask through the dialog. The current row's record tells the
  // dialog which fields are numbers.
  core::RecordsetPtr listed;
  const int r = grdPage_->Row(), idCol = grdPage_->ColIndex(QStringLiteral("ID"));
  if (core::DbTool::IsValidIdentifier(config_.tableName)) {
    const qint64 id = r >= grdPage_->FixedRows() && r < grdPage_->Rows() && idCol >= 0
                          ? grdPage_->TextMatrix(r, idCol).toLongLong()
                          : -1;
    listed = session_->db().OpenRecordset(
        QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  }
  dlgAdvSql dlg(window());
  dlg.Controls()->SetAccountDb(&session_->db());
  dlg.Init(config_.gridType, config_.msgID, listed, config_.tableGroup);
  core::Modal::Exec(dlg);
  if (dlg.mRet != 1) return false;
  const fields::SqlCondition c = dlg.SqlCont();
  // An empty query lists every record.
  return LoadMainGrid(c.isEmpty() ? fields::SqlCondition{QStringLiteral(" and 1=1"), {}} : c);
}

}  // namespace doclist
