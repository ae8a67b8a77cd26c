// The property tabs' commands: the tab toolbar's buttons, adding, editing and
// deleting a tab's rows (or bills), the record form and remark saved, files
// of the picture tab, plans executed, rows copied to other records.

#include <QPointer>
#include <QTextEdit>
#include <QToolBar>

#include "bills/mdlJxcNextOrder.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/Progress.h"
#include "core/mdlReg.h"
#include "doclist/PropRecords.h"
#include "doclist/ui/frmDocument.h"
#include "fieldrules/AfterSave.h"
#include "fields/ui/ControlItems.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "records/AttachmentGrid.h"
#include "records/RecordDelete.h"
#include "records/RecordEditor.h"
#include "records/ui/PictureListView.h"
#include "recordeditor/RecordWriter.h"
#include "recordeditor/ui/RecordFormSave.h"
#include "shell/CommandRegistry.h"
#include "shell/DesignerOpener.h"

namespace doclist {

bool frmDocument::saveRecordForm() {
  // Without a form there is nothing to write.
  if (!ctrlItems_) return true;
  if (curID_ <= 0) return false;
  // Through the record editor's save, so its checks (rights, the lock of a
  // submitted record, unique card numbers, codes the rows name) and its
  // after-save rules hold here too; it tells the user why it refuses.
  bool overtaken = false;
  if (!recordeditor::ui::SaveRecordForm(*session_, formType_, ListRight(config_), curID_, *ctrlItems_, formRead_,
                                        &overtaken)) {
    // Another desk changed the record: the list and the form read it again.
    if (overtaken) {
      refreshCurRecord();
      reloadCurrentProp();
    }
    return false;
  }
  // The list row shows the saved record (and the totals that followed it).
  for (const auto& item : *ctrlItems_) formItemValidated(item.get());
  refreshCurRecord();
  // The next save compares with the record as this save left it.
  if (core::DbTool::IsValidIdentifier(config_.tableName))
    if (const core::RecordsetPtr saved = session_->db().OpenRecordset(
            QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {curID_}))
      formRead_ = recordeditor::RecordRead::Of(*saved);
  return true;
}

void frmDocument::PropFindMenu(const QString& key) {
  int mode = 0;
  if (key == QLatin1String("FindHttp")) mode = 1;
  // The dialog build keeps its grid choice as 3: shown as the grid, but the
  // grid's rename and delete ask for 列表模式 (2) chosen on the page bar.
  else if (key == QLatin1String("FindGrid")) mode = config_.mdiChild ? 2 : 3;
  else return;
  params::gImgBrowMode = QString::number(mode);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), mode);
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size()) loadProp(curPropPage_, curID_, true);
}

void frmDocument::propButton(const QString& key) {
  if (key == QStringLiteral("Design") && curPropPage_ >= 0 && curPropPage_ < colProp_.size()) {
    // The entry form of the tab's record type.
    shell::DesignerRequest design;
    design.objID = colProp_[curPropPage_].GridType;
    design.softID = config_.cfgTable.isEmpty() ? config_.softID : core::gSoftID;
    design.dftRptTable = QStringLiteral("DBTblDftRpt");
    shell::OpenDesigner(this, design);
    return;
  }
  const QString k = key.toLower();
  if (k == QLatin1String("add")) return WinCmdMsg(1124, QString(), QString());
  if (k == QLatin1String("edit")) return WinCmdMsg(1125, QString(), QString());
  if (k == QLatin1String("delete")) return WinCmdMsg(1126, QString(), QString());
  if (k == QLatin1String("export")) return WinCmdMsg(1129, QString(), QString());
  if (k == QLatin1String("rename") && curPropPage_ >= 0 && curPropPage_ < colProp_.size() &&
      colProp_[curPropPage_].ControlType == kPropPictures && params::gImgSaveMode == 0) {
    if (!IsReadOnlyList(config_)) lstProp_->RenameSelected();
    return;
  }
  if (k == QLatin1String("find")) {
    // The chosen file: from the grid page in the grid browse mode, else as
    // a double click on the thumbnails opens it.
    if (params::gImgBrowMode.toInt() == 2) WinCmdMsg(1131, QString(), QString());
    else lstProp_->OpenSelected();
    return;
  }
  if (k == QLatin1String("import") && curPropPage_ >= 0 && curPropPage_ < colProp_.size()) {
    importPropRows(colProp_[curPropPage_]);
    return;
  }
  const QAction* a = tbrPropEx_->findChild<QAction*>(key);
  shell::CommandRegistry::ShowFunctionNotAvailable(a ? a->text() : key);
}

void frmDocument::importPropRows(const clsProp& tab) {
  // A list opened to look at or to approve writes nothing of its records.
  if (IsReadOnlyList(config_)) return;
  if (params::mdlSystem::IsWriteDeniedMsg(PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_)), 2)) return;
  if (currentRowId() <= 0) {
    platform::Warn(QStringLiteral("没有选择主表内容！"));
    return;
  }
  curID_ = currentRowId();
  grid::GridImportRequest r;
  r.mode = grid::GridImportRequest::Mode::Property;
  r.window = this;
  r.parentID = curID_;
  r.gridType = tab.GridType;
  r.parentTable = config_.tableName;
  r.table = tab.TableName;
  r.caption = tab.TabCaption;
  QPointer<frmDocument> self(this);
  r.imported = [self](const QList<qint64>&) {
    if (self) self->UpdateAfterOrderSave();
  };
  grid::ImportRows(r);
}

bool frmDocument::saveRemark() {
  // A record its lock keeps (audited, in its approval, another user's)
  // keeps its remark too.
  if (const std::optional<QString> refusal = recordWriter().LockRefusalOf(session_->db(), curID_)) {
    if (!refusal->isEmpty()) platform::Warn(*refusal);
    return false;
  }
  if (!SavePropRemark(session_->db(), config_.tableName, curID_, rtfProp_->toPlainText())) {
    platform::Warn(QStringLiteral("保存失败，请查看错误日志！"));
    return false;
  }
  rtfProp_->document()->setModified(false);
  return true;
}

recordeditor::RecordWriter frmDocument::recordWriter() const {
  return recordeditor::RecordWriter::Read(*session_, sys_, config_.gridType, config_.tableName, ListRight(config_));
}

recordeditor::RecordWriter frmDocument::tabWriter(const clsProp& tab, int right) const {
  return recordeditor::RecordWriter::Read(*session_, sys_, tab.GridType, tab.TableName, right);
}

void frmDocument::reloadCurrentProp() {
  if (curPropPage_ >= 0 && curPropPage_ < colProp_.size()) loadProp(curPropPage_, curID_, false);
}

void frmDocument::UpdateAfterOrderSave() {
  reloadCurrentProp();
  refreshCurRecord();
}

void frmDocument::ProcProp(int oper) {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
  const clsProp tab = colProp_[curPropPage_];
  const PropAction action = PropActionOf(tab, oper);
  if (action == PropAction::None) return;
  // A list opened to look at or to approve writes nothing of its records.
  if (IsReadOnlyList(config_)) return;
  // A bill tab's bill window and delete ask the bill type's right themselves.
  if (tab.OrderType == 0 && params::mdlSystem::IsWriteDeniedMsg(PropActionRight(tab, action, ListRight(config_)), oper))
    return;
  const int r = grdPage_->Row();
  if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || currentRowId() <= 0) {
    platform::Warn(QStringLiteral("没有选择主表内容！"));
    return;
  }
  curID_ = currentRowId();
  switch (action) {
    case PropAction::SaveForm:
      saveRecordForm();
      return;
    case PropAction::AddEditBill:
    case PropAction::AddEditRecord:
      propAddEdit(tab, oper);
      return;
    case PropAction::DeleteRows:
      propDelete(tab);
      return;
    case PropAction::Pictures:
      propPictures(tab, oper);
      return;
    case PropAction::SaveRemark:
      saveRemark();
      return;
    case PropAction::None:
      return;
  }
}

void frmDocument::propAddEdit(const clsProp& tab, int oper) {
  const int pr = grdProp_->Row();
  const bool hasPropRow = pr >= grdProp_->FixedRows() && pr < grdProp_->Rows();
  const auto propCell = [&](const QString& key) {
    const int c = grdProp_->ColIndex(key);
    return hasPropRow && c >= 0 ? grdProp_->TextMatrix(pr, c) : QString();
  };
  const auto mainCell = [&](const QString& key) {
    const int c = grdPage_->ColIndex(key);
    return c >= 1 ? grdPage_->TextMatrix(grdPage_->Row(), c) : QString();
  };
  if (tab.OrderType == 0) {
    records::AddEditRequest q;
    q.mode = static_cast<records::EditMode>(oper);
    // A new row belongs to the current record (its ObjID).
    q.groupID = curID_;
    q.grid = grdProp_->model();
    q.currentRow = pr;
    q.gridType = tab.GridType;
    q.table = tab.TableName;
    q.detailText = GetDetailInfo();
    q.msgID = PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_));
    q.parent = this;
    if (oper == 3 && !hasPropRow) return;
    if (records::ObjectAddEdit(*session_, q) == 1) UpdateAfterOrderSave();
    return;
  }
  // A bill of the tab's kind for the current record, under the bill type's own right.
  const int right = PropActionRight(tab, PropAction::AddEditBill, ListRight(config_));
  if (oper != 3 && params::mdlSystem::IsWriteDeniedMsg(right, 2)) return;
  if (oper == 3 && params::mdlSystem::IsOperDeniedMsg(right, 1)) return;
  bills::clsOrder order;
  if (oper == 3) {
    order.Code = propCell(QStringLiteral("Code"));
    if (order.Code.isEmpty()) return;
  }
  order.ObjID = int(curID_);
  order.CustomerCode = mainCell(QStringLiteral("Code"));
  const int orderType = PropBillOrderType(tab, propCell(QStringLiteral("OrderType")), hasPropRow);
  const PropBillPartner partner = PropBillPartnerOf(orderType, mainCell(QStringLiteral("Name")), order.CustomerCode);
  order.Vender = partner.vender;
  order.Customer = partner.customer;
  order.OldCode = partner.oldCode;
  order.SetOrderType(orderType);
  order.OperType = oper;
  const core::RecordsetPtr member =
      core::DbTool::IsValidIdentifier(config_.tableName)
          ? session_->db().OpenRecordset(QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"),
                                         {curID_})
          : nullptr;
  if (member && !member->Eof() && (orderType == 46 || orderType == 47)) {
    order.MemGrade = member->Text(QStringLiteral("MemGrade"));
    order.OrderCaption = MemberCaption(orderType, order.Customer, order.MemGrade, member->Text(QStringLiteral("TotalJE")),
                                       member->Text(QStringLiteral("TotalJF")));
  }
  bills::OpenBillWindow(order, orderType, true, right);
  UpdateAfterOrderSave();
}

void frmDocument::propDelete(const clsProp& tab) {
  records::DeleteRequest q;
  q.gridType = tab.GridType;
  q.msgID = PropActionRight(tab, PropAction::DeleteRows, ListRight(config_));
  q.table = tab.TableName;
  q.detailTable = PropDependentTable(tab);
  if (!core::DbTool::IsValidIdentifier(q.table)) return;
  q.afterDelete = [this, table = tab.TableName] {
    return fieldrules::UpdateTableAfterSave(*session_, {table, config_.tableName, curID_, 0});
  };
  const auto writer = std::make_shared<recordeditor::RecordWriter>(tabWriter(tab, q.msgID));
  q.lock = [this, writer](qint64 id) { return writer->LockRefusalOf(session_->db(), id); };
  const records::DeleteResult d = records::ObjectDel(*session_, q, *grdProp_->model());
  if (d.ok) UpdateAfterOrderSave();
  grid::mdlGridEx::GridUpdateFooterTotal(*grdProp_->model(), *grdPropSum_->model());
}

void frmDocument::propPictures(const clsProp& tab, int oper) {
  if (params::gImgSaveMode == 0) {
    switch (oper) {
      case 2:
        lstProp_->AddPics();
        return;
      case 3:
        lstProp_->RenameSelected();
        return;
      case 4:
        lstProp_->DeleteSelected();
        return;
      default:
        return;
    }
  }
  // Files for the server: copied into the picture folder (the shared
  // folder while sharing is on) and listed; edited in the grid page only.
  if (oper == 2) {
    records::PicListTarget t;
    t.table = tab.TableName;
    t.objId = curID_;
    t.groupId = curPicGroup_;
    t.tag = tab.Key();
    if (!records::AddPictures(session_->db(), records::FoldersOf(*session_), t).isEmpty()) reloadCurrentProp();
    return;
  }
  if (params::gImgBrowMode.toInt() != 2) {
    platform::Warn(QStringLiteral("请切换预览模式为列表模式执行此操作！"));
    return;
  }
  if (oper == 3) records::FtpEditFile(*grdPropPic_->model(), grdPropPic_->Row(), session_->db(), tab.TableName);
  else if (oper == 4) records::FtpDelFile(*grdPropPic_->model(), grdPropPic_->Row(), session_->db(), tab.TableName);
}

void frmDocument::PropPropCopy() {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size() || IsReadOnlyList(config_)) return;
  const clsProp tab = colProp_[curPropPage_];
  if (tab.ControlType != kPropGrid || !PropMayWriteRaw(tab)) return;
  const int right = PropActionRight(tab, PropAction::AddEditRecord, ListRight(config_));
  if (params::mdlSystem::IsWriteDeniedMsg(right, 2)) return;
  // Each copy is a new record of the tab's kind: it starts its own approval
  // under this user, and the kind's after-save rules run for it.
  const PropCopyRules rules = tabWriter(tab, right).CopyRules(config_.tableName);
  QList<qint64> sources, targets;
  const int propId = grdProp_->ColIndex(QStringLiteral("ID"));
  for (int i = 0; propId >= 0 && i < grdProp_->SelectedRows(); ++i)
    if (const qint64 id = grdProp_->TextMatrix(grdProp_->SelectedRow(i), propId).toLongLong(); id > 0) sources << id;
  for (const PickRow& row : pickInput().selected)
    if (row.id > 0) targets << row.id;
  PropCopyResult c;
  {
    const core::Progress::Scope progress(QStringLiteral("开始拷贝属性内容"));
    c = CopyPropRows(session_->db(), tab.TableName, sources, targets, currentRowId(), rules);
  }
  if (!c.ok) {
    platform::Warn(QStringLiteral("拷贝失败：") + c.error);
    return;
  }
  if (c.written > 0) platform::Info(QStringLiteral("拷贝成功!"));
}

void frmDocument::execPlan() {
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size() || !PropMayAddEdit(colProp_[curPropPage_])) return;
  const int r = grdProp_->Row();
  if (r < grdProp_->FixedRows() || r >= grdProp_->Rows()) {
    platform::Warn(QStringLiteral("请选择要执行的计划！"));
    return;
  }
  if (records::ObjectAddExec(*session_, grdProp_->model(), r, colProp_[curPropPage_].TableName, curID_, GetDetailInfo(),
                             this) == 1)
    UpdateAfterOrderSave();
}

}  // namespace doclist
