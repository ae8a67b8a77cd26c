// The current record's commands: opening it (its editor, its bill, a row of
// a combined list), adding one (in the editor or as a blank row), a member
// card lost or found, an asset scrapped, and its row read again.

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/ui/ModalDialog.h"
#include "records/AssetScrap.h"
#include "doclist/BlankRecord.h"
#include "doclist/ListActions.h"
#include "doclist/MemberCard.h"
#include "doclist/ui/frmDocument.h"
#include "grid/mdlGridExOrder.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "platform/PromptService.h"
#include "records/RecordEditor.h"

namespace doclist {

namespace {

// The card password, typed into a masked box; nothing when cancelled.
std::optional<QString> AskCardPassword(const QString& prompt, QWidget* owner) {
  QDialog box(owner ? owner->window() : nullptr);
  box.setObjectName(QStringLiteral("dlgCardPassword"));
  box.setWindowTitle(QStringLiteral("请输入密码"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(prompt, &box));
  auto* text = new QLineEdit(&box);
  text->setObjectName(QStringLiteral("txtPassword"));
  text->setEchoMode(QLineEdit::Password);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  if (core::Modal::Exec(box) != QDialog::Accepted) return std::nullopt;
  return text->text();
}

}  // namespace

void frmDocument::ProcCardState(bool lost) {
  if (config_.softID != 3) return;
  grid::FlexGrid& g = *grdPage_;
  const int r = g.Row();
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  if (r < g.FixedRows() || r >= g.Rows() || idCol < 0) return;
  const auto cell = [&](const char* key) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : g.TextMatrix(r, c);
  };
  const std::optional<QString> entry = AskCardPassword(CardPasswordPrompt(cell("Code"), cell("Name")), this);
  if (!entry) return;
  const CardChange c =
      ChangeCardState(session_->db(), g.TextMatrix(r, idCol).toLongLong(), lost, *entry, session_->user().loginID);
  if (!c.changed) {
    platform::Warn(c.message);
    return;
  }
  if (const int flag = g.ColIndex(QStringLiteral("UseFlag")); flag >= 0) g.setTextMatrix(r, flag, c.useFlag);
}

void frmDocument::ObjectAddDelEx(int oper, bool child) {
  // A list opened to look at or to approve adds and changes nothing.
  if (IsReadOnlyList(config_)) return;
  // A copy is asked as an add: the rights have no copy operation (the
  // permission window never sets position 8), so asking 8 would refuse
  // every user whose rights are stored.
  if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), oper == 8 ? 2 : oper)) return;
  if (config_.cfgTable == QLatin1String("OrderList")) {
    openBill(oper);
    return;
  }
  records::AddEditRequest r = currentRecordRequest(oper, ListRight(config_));
  r.addChild = child && oper == 2;
  // The editor writes the saved record into the list itself: a new one as a
  // row under the current row, a modified one over its row.
  records::ObjectAddEdit(*session_, r);
}

void frmDocument::ObjectAddDel() {
  if (config_.hasParent || IsReadOnlyList(config_) || config_.showTree == 1) return;
  if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 2)) return;
  const BlankRecord b = AddBlankRecord(session_->db(), config_, true, CurrentGroupId());
  if (!b.added) {
    if (!b.refusal.isEmpty()) platform::Warn(b.refusal);
    return;
  }
  grid::FlexGrid& g = *grdPage_;
  // Below the current row; at the end from the header or an empty list.
  const int cur = g.Row();
  const bool atEnd = cur < g.FixedRows() || g.Rows() <= g.FixedRows() || cur + 1 >= g.Rows();
  const int at = g.AddItem(QString(), atEnd ? -1 : cur + 1);
  g.setTextMatrix(at, 0, QString::number(at));
  if (const int idCol = g.ColIndex(QStringLiteral("ID")); idCol >= 0) g.setTextMatrix(at, idCol, QString::number(b.id));
  g.setRowData(at, b.id);
  g.setRow(at);
  g.ShowCell(at, std::min(1, g.Cols() - 1));
  // The list's order is the grid's: every row's OrderNo follows it.
  int first = g.FixedRows(), last = g.Rows() - 1;
  if (session_->db().TableColumns(config_.tableName).contains(QStringLiteral("OrderNo"), Qt::CaseInsensitive))
    grid::mdlGridEx::RefreshOrderNo(*g.model(), first, last, true, &session_->db(), config_.tableName);
  followCurrentRow();
}

records::AddEditRequest frmDocument::currentRecordRequest(int oper, int msgID) {
  records::AddEditRequest r;
  r.mode = static_cast<records::EditMode>(oper);
  r.groupID = CurrentGroupId();
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = config_.gridType;
  r.table = config_.tableName;
  r.groupTable = config_.tableGroup;
  r.msgID = msgID;
  r.needAuth = config_.needAuth;
  r.showSelObj = config_.showSelObj;
  r.parent = this;
  return r;
}

void frmDocument::OpenCurrentRecord(const QString& columnKey, bool outsideColumns) {
  const OpenAction a = DblClickAction(config_, session_->user().name, columnKey, outsideColumns);
  switch (a.kind) {
    case OpenKind::None:
      return;
    case OpenKind::Pick:
      ProcSelInsert(0);
      return;
    case OpenKind::Bill:
      openBill(a.mode);
      return;
    case OpenKind::Record: {
      records::ObjectAddEdit(*session_, currentRecordRequest(a.mode, a.msgID));
      if (a.reload) LoadMainGrid({});
      return;
    }
    case OpenKind::CombinedApprove:
    case OpenKind::CombinedView: {
      // A row of a combined list names its record and record type.
      const int r = grdPage_->Row();
      const int objCol = grdPage_->ColIndex(QStringLiteral("ObjID")), dbCol = grdPage_->ColIndex(QStringLiteral("DBID"));
      if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || objCol < 0 || dbCol < 0) return;
      const qint64 record = grdPage_->TextMatrix(r, objCol).toLongLong();
      const int type = grdPage_->TextMatrix(r, dbCol).toInt();
      if (record <= 0 || !sys_) return;
      const RecordTypeTables tables = TablesOfRecordType(*sys_, type);
      if (tables.table.isEmpty()) {
        // A bill under approval (the purchase application) opens in the bill window.
        openBillOfRecordType(type, record, a.mode);
        if (a.reload) LoadMainGrid({});
        return;
      }
      records::AddEditRequest q;
      q.mode = static_cast<records::EditMode>(a.mode);
      q.groupID = -1;
      q.grid = grdPage_->model();
      q.currentRow = r;
      q.gridType = type;
      q.table = tables.table;
      q.groupTable = tables.groupTable;
      q.recordID = record;
      q.parent = this;
      if (q.table.isEmpty()) return;
      records::ObjectAddEdit(*session_, q);
      if (a.reload) LoadMainGrid({});
      return;
    }
  }
}

void frmDocument::openBill(int oper) {
  // The bill type's own right, not the type number taken as a right.
  const int right = params::mdlSystem::GetOrderTypeMsgID(config_.orderType);
  if (right > 0 && params::mdlSystem::IsOperDeniedMsg(right, 1)) return;
  bills::clsOrder order;
  if (oper == 3 || oper == 5) {
    const int r = grdPage_->Row(), code = grdPage_->ColIndex(QStringLiteral("Code"));
    if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || code < 0) return;
    order.Code = grdPage_->TextMatrix(r, code);
    order.SetOrderType(config_.orderType);
    order.OperType = oper;
  } else {
    order.SetOrderType(config_.orderType);
    order.OperType = 2;
  }
  bills::OpenBillWindow(order, config_.softID, true, 0);
}

void frmDocument::openBillOfRecordType(int gridType, qint64 id, int oper) {
  if (!sys_) return;
  const std::optional<BillKindOfType> kind = BillKindOfRecordType(*sys_, gridType);
  if (!kind || !core::DbTool::IsValidIdentifier(kind->table)) return;
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select Code From ") + kind->table + QStringLiteral(" Where ID=? And OrderType=?"),
      {id, kind->orderType});
  if (!rs || rs->Eof()) return;
  bills::clsOrder order;
  order.Code = rs->Text(QStringLiteral("Code"));
  order.SetOrderType(kind->orderType);
  // 5 opens the bill for the approver's decision; a look only (1) shows it in view mode.
  order.OperType = oper == 5 ? 5 : 3;
  bills::OpenBillWindow(order, kind->listID, true, params::mdlSystem::GetOrderTypeMsgID(kind->orderType),
                        oper == 5 ? bills::SeeMode::Normal : bills::SeeMode::ReadOnly);
}

qint64 frmDocument::currentRowId() const {
  const int r = grdPage_->Row(), idCol = grdPage_->ColIndex(QStringLiteral("ID"));
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || idCol < 0) return 0;
  return grdPage_->TextMatrix(r, idCol).toLongLong();
}

void frmDocument::followCurrentRow() {
  const qint64 id = currentRowId();
  if (id == curID_) return;
  curID_ = id;
  if (config_.showProp && id > 0) loadProp(curPropPage_, id, true);
}

QString frmDocument::GetDetailInfo() const {
  const int r = grdPage_->Row();
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows()) return {};
  const qint64 id = currentRowId();
  if (id <= 0 || !core::DbTool::IsValidIdentifier(config_.tableName)) return {};
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  if (!rs || rs->Eof()) return {};
  return bills::mdlJxc::GetTextFromRs(config_.gridType, *rs, 0);
}

void frmDocument::refreshCurRecord() {
  // The current record's row as the list reads it now (totals a bill or
  // payment changed).
  const int r = grdPage_->Row();
  const qint64 id = currentRowId();
  const QString source = ListSource(config_);
  if (id <= 0 || !core::DbTool::IsValidIdentifier(source)) return;
  const core::RecordsetPtr rs =
      session_->db().OpenRecordset(QStringLiteral("Select * From ") + source + QStringLiteral(" Where ID=?"), {id});
  if (!rs || rs->Eof()) return;
  grid::mdlGridEx::RefreshGridRowByRs(grdPage_->model(), *rs, r);
}

void frmDocument::LoadOrderToGridByRow(const QString& billCode) {
  if (billCode.isEmpty()) return;
  // A bill tab of the current record shows the saved bill; the record's own
  // row its new totals.
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size() && colProp_[curPropPage_].OrderType != 0 && curID_ > 0)
    reloadCurrentProp();
  refreshCurRecord();
}

void frmDocument::ProcEquipScrap() {
  const qint64 id = currentRowId();
  if (id <= 0) {
    platform::Warn(QStringLiteral("请选定要报废的资产设备！"));
    return;
  }
  if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 4)) return;
  // The scrapping form (record type 5010) over the asset's own row; the
  // form is no step of an approval flow.
  records::AddEditRequest r = currentRecordRequest(int(records::EditMode::Modify), 0);
  r.gridType = 5010;
  r.detailText = GetDetailInfo();
  r.needAuth = 0;
  // The register keeps the asset as the scrapping form saved it.
  if (records::ObjectAddEdit(*session_, r) != 1) return;
  const records::ScrapCopy c = records::CopyAssetToScrapped(session_->db(), id);
  if (!c.ok) platform::Warn(QStringLiteral("资产报废记录保存失败：") + c.error);
}

}  // namespace doclist
