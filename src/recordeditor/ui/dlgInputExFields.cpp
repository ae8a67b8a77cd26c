// The record editor's form fields: their events (change, key, validate,
// focus, click) handed to the field rules, the check and button rules, the
// pickers' hand-backs, and the object the record belongs to picked.

#include "recordeditor/ui/dlgInputEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ModuleLog.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "recordeditor/ui/ControlItemsForm.h"
#include "records/ListPickers.h"
#include "records/ui/dlgTree.h"

namespace recordeditor::ui {

namespace {

const core::ModuleLog kInputExLog("dlgInputEx");

}  // namespace

fields::PickAnswer dlgInputEx::SetControlText(const QString& code, const QString& text, qint64 id) {
  if (authPickTarget_ >= 1 && authPickTarget_ <= 3) {
    // A user picked for an approver list goes there only.
    AddAuthManToList(authPickTarget_, code, text);
    return fields::PickAnswer::Done;
  }
  if (editor_->ViewOnly()) return fields::PickAnswer::NotHandled;
  const PickContext ctx{editor_->Type().id, pickField_, params::gUseGroup == 1};
  const PickOutcome out = PickRow(editor_->Session().db(), *form_, ctx, code, text, id);
  if (!out.handled && grdPage_) {
    // No field waits for the pick: it is a detail row of the related table.
    const AssetRow added = InsertSBByID(editor_->Session().db(), *grdPage_->model(), grdPage_->Row(),
                                        editor_->Type().tableRel, code, id, DetailCtx(), platform::Now());
    if (!added.refusal.isEmpty()) platform::Warn(added.refusal);
    if (added.row > 0) editor_->mbChanged = true;
    RecalcTotals();
    return fields::PickAnswer::Done;
  }
  if (!out.handled) return fields::PickAnswer::NotHandled;
  ApplyPick(out);
  return fields::PickAnswer::Done;
}

fields::PickAnswer dlgInputEx::SetSelGroup(qint64 id, const QString& text, const QString& table) {
  if (authPickTarget_ >= 1 && authPickTarget_ <= 3) {
    AddAuthManToList(authPickTarget_, QString(), text);
    return fields::PickAnswer::Done;
  }
  const PickContext ctx{editor_->Type().id, pickField_, params::gUseGroup == 1};
  ApplyPick(PickGroupNode(editor_->Session().db(), *form_, ctx, id, text, table));
  return fields::PickAnswer::Done;
}

void dlgInputEx::ApplyPick(const PickOutcome& out) {
  if (out.parentId >= 0) editor_->mlngParentID = out.parentId;
  if (out.detailObjId != 0) {
    detailObjId_ = out.detailObjId;
    detailText_ = out.detailText;
    // The object summary follows the picked object; the save stores it.
    editor_->objSummaryId = out.detailObjId;
    editor_->objSummary = out.detailText;
    txtDetail_->setPlainText(out.detailText);
  }
  if (out.reloadCustodiansOf > 0) ReloadKeepers(out.reloadCustodiansOf);
  editor_->mbChanged = true;
}

void dlgInputEx::OnChange(fields::ControlItem* item) {
  // Values the load puts into the fields run no rule.
  if (!ready_ || !item) return;
  const ChangeRuleResult r = RunChangeRule(*form_, item->FieldName, item->ControlType == fields::ctDTPicker,
                                           editor_->Type().id, editor_->Session().db());
  if (!r.ok) {
    kInputExLog.Error(QStringLiteral("mCtrlItems_Change"), QString(), r.error);
    return;
  }
  // A plan's next date follows its last date and period.
  if (r.nextDate) fieldrules::ui::CalcNextDateN(*items_);
  editor_->mbChanged = true;
}

void dlgInputEx::OnKeyPress(fields::ControlItem* item, int& keyAscii) {
  if (!item) return;
  if (keyAscii == 13) {
    if (!RunEnterRule(*form_, item->FieldName, editor_->Session().db()))
      fields::mdlControl::CtrlItems_KeyPress(*items_, item, keyAscii);
    // Enter moves on to the next field, whatever the rule did.
    if (item->mCtrl)
      QCoreApplication::postEvent(item->mCtrl, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  }
  const bool numberBox = item->ControlType == fields::ctTextBox && item->DateType == 1;
  keyAscii = FilterTypedCharacter(item->FieldName, numberBox, item->Text(), keyAscii);
}

void dlgInputEx::OnValidate(fields::ControlItem* item, bool& cancel) {
  if (!ready_ || !item) return;
  const LeaveRuleResult r = RunLeaveRule(*form_, item->FieldName, editor_->LeaveRules());
  if (!r.ok) {
    kInputExLog.Error(QStringLiteral("mCtrlItems_Validate"), QString(), r.error);
    return;
  }
  if (!r.message.isEmpty()) platform::MsgBox(r.message);
  if (r.cancel) cancel = true;
  // Leaving a field marks the record changed, edited or not.
  editor_->mbChanged = true;
}

void dlgInputEx::OnGotFocus(fields::ControlItem* item) {
  if (!item) return;
  const QString field = item->FieldName.toLower();
  // The group list was read with the record; without a group table there is none.
  if (field == QLatin1String("groupid")) return;
  if (field == QLatin1String("sfkname")) {
    if (item->IsLoadList || !item->cmbBox) return;
    // The payment plans of the record's contract.
    const std::optional<qint64> contract = editor_->ParentRowId();
    if (!contract) {
      kInputExLog.Error(QStringLiteral("mCtrlItems_GotFocus"), QString(), QStringLiteral("no contract row"));
      return;
    }
    QString key;
    fields::mdlControl::LoadComboListBySql(item->cmbBox, &editor_->Session().db(),
                                           QStringLiteral("Select * From HT_SFJH Where ObjID=?"),
                                           QStringLiteral("SFKName"), key, false, {*contract});
    item->IsLoadList = true;
    return;
  }
  fields::mdlControl::CtrlItems_GotFocus(*items_, item, editor_->Type().id);
}

void dlgInputEx::OnClick(fields::ControlItem* item) {
  if (!ready_ || !item) return;
  const QString field = item->FieldName.toLower();
  const RecordType& type = editor_->Type();
  switch (item->ControlType) {
    case fields::ctComboBox:
      if (field == QLatin1String("jystate")) {
        // The inspection fields of the detail grid open while the record is
        // not in inspection.
        inspecting_ = item->Text() != QStringLiteral("在检");
      } else if (field == QLatin1String("groupid")) {
        editor_->mlngGroupID = item->cmbBox ? params::WholeNumber(item->cmbBox->currentData()) : 0;
        if (type.id == 5107 && params::gUseGroup == 1) ReloadKeepers(editor_->mlngGroupID);
      } else if (field == QLatin1String("zciotype") && type.id == 6027) {
        // An issue is confirmed with OK; a receipt with 入库确定.
        const bool issue = item->Text() == QStringLiteral("出库");
        cmdAddLike_->setVisible(!issue);
        cmdOK_->setEnabled(issue);
      } else if (field == QLatin1String("jffrom") || field == QLatin1String("lytype")) {
        RecalcTotals();
      }
      {
        // A shared rule that hands a chosen record back (a contract by its
        // name) fills this combo's fields; the button's pick field stays.
        const QString buttonPick = pickField_;
        pickField_ = item->FieldName;
        fieldrules::ui::CtrlItems_Click(*items_, *item);
        pickField_ = buttonPick;
      }
      break;
    case fields::ctCheckBox:
      if (!OnCheckRule(*item, field)) return;
      break;
    case fields::ctCommandButton:
      // A picker the rule opens hands its pick back to this field.
      pickField_ = item->FieldName;
      OnButtonRule(*item, field);
      break;
    default:
      break;
  }
  editor_->mbChanged = true;
}

bool dlgInputEx::OnCheckRule(fields::ControlItem& box, const QString& field) {
  // Ticked or not, whatever state the box shows a tick with.
  const int value = box.chkBox && box.chkBox->checkState() != Qt::Unchecked ? 1 : 0;
  const auto setTicked = [&box](bool on) {
    if (box.chkBox) box.chkBox->setChecked(on);
  };
  if (field == QLatin1String("dbtype")) {
    // A transfer between departments moves one asset.
    if (value == 1 && grdPage_ && grdPage_->Rows() > 2) {
      platform::Warn(QStringLiteral("多台设备不能做部门级之间调拨！"));
      setTicked(false);
      return false;
    }
  } else if (field == QLatin1String("dbtype1")) {
    if (value == 1) {
      if (fields::ControlItem* group = items_->GetItem(QStringLiteral("groupid"))) {
        group->SetText(QString());
        group->SetEnabled(false);
      }
    } else {
      platform::MsgBox(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"));
      fields::ControlItem* to = items_->GetItem(QStringLiteral("newdepartment"));
      fields::ControlItem* from = items_->GetItem(QStringLiteral("olddepartment"));
      if (to && from) to->SetText(from->Text());
    }
  } else if (field == QLatin1String("delflag")) {
    if (value == 1 && grdPage_) {
      const int col = grdPage_->ColIndex(QStringLiteral("UseState"));
      for (int r = grdPage_->FixedRows(); col > 0 && r < grdPage_->Rows(); ++r)
        grdPage_->setTextMatrix(r, col, QStringLiteral("已报废"));
    }
  } else if (field == QLatin1String("cwflag")) {
    // Taking a posted record back out of the books is a finance right.
    const core::Recordset* record = editor_->Record();
    const bool posted = record && !record->Eof() && record->HasField(QStringLiteral("CWFlag")) &&
                        record->Int(QStringLiteral("CWFlag")) == 1;
    if (value == 0 && posted && editor_->OperDenied(6)) {
      setTicked(true);
      platform::Warn(QStringLiteral("需要取得财务核销执行权限，才能反核销操作!"));
      return false;
    }
  } else if (field == QLatin1String("flage")) {
    if (value == 1 && editor_->OperDenied(6)) {
      platform::Warn(QStringLiteral("需要取得财务付款执行权限，才能执行付款执行操作!"));
      box.SetEnabled(false);
      setTicked(false);
      return false;
    }
  } else {
    fieldrules::ui::CtrlItems_Click(*items_, box);
  }
  return true;
}

void dlgInputEx::OnButtonRule(fields::ControlItem& button, const QString& field) {
  const RecordType& type = editor_->Type();
  if (field == QLatin1String("objid") || field == QLatin1String("objname")) {
    OpenObjectPicker();
  } else if (field == QLatin1String("filepathopen")) {
    if (editor_->mlngID > 0 && !records::OpenRecordFile(editor_->Session().db(), records::FoldersOf(editor_->Session()),
                                                         type.tableName, editor_->mlngID))
      kInputExLog.Error(QStringLiteral("OpenCtrlFile"), type.tableName, QString::number(editor_->mlngID));
  } else if (field == QLatin1String("authmanlist") || field == QLatin1String("userlistsee") ||
             field == QLatin1String("userlistperm")) {
    records::OpenListPicker(this, *this, records::PickUsers(params::gUseGroup, 1));
  } else if (field == QLatin1String("groupid") || field == QLatin1String("oldgroupid")) {
    records::ui::PickTreeNode(this, *this, editor_->Session().db(), type.msgId, editor_->mlngParentID,
                              type.tableGroup, 0);
  } else if (field == QLatin1String("lbsubject")) {
    records::OpenListPicker(this, *this, records::PickUsersEx(params::gUseGroup));
  } else {
    fieldrules::ui::CtrlItems_Click(*items_, button);
  }
}

void dlgInputEx::OpenObjectPicker() {
  // The list the record's objects come from, by the record type.
  const int type = editor_->Type().id;
  records::ListPick pick;
  if (type >= 2001 && type <= 2998) {
    pick.id = 2;
  } else if (type >= 3001 && type <= 3998) {
    pick.id = 3;
  } else if (type >= 7001 && type <= 7998) {
    pick.id = 7;
  } else if ((type >= 4001 && type <= 4999) || (type >= 5001 && type <= 6999)) {
    pick.source = records::ListPick::Source::TableRow;
    pick.id = type <= 4999 ? 4247 : 5011;
    pick.showNav = true;
    pick.showProp = false;
    pick.hideToolBar = true;
  } else {
    return;
  }
  records::OpenListPicker(this, *this, pick);
}

void dlgInputEx::OnSelectObject() {
  pickField_ = QStringLiteral("objid");
  // By the group table: the asset list, the staff files of the parent
  // type's list, the contracts through the object picker.
  const QString group = editor_->Type().tableGroup.toLower();
  if (group == QLatin1String("equipment") || group == QLatin1String("v_equipment"))
    records::OpenListPicker(this, *this, records::PickEquipment(0, QString()));
  else if (group == QLatin1String("rs_dab") || group == QLatin1String("v_rs_dab"))
    records::OpenListPicker(this, *this, records::PickByObjList(editor_->Type().gridTypeG, 0));
  else if (group == QLatin1String("htb") || group == QLatin1String("ht_sb") || group == QLatin1String("v_htb"))
    OpenObjectPicker();
}

void dlgInputEx::ReloadKeepers(qint64 group) {
  fields::ControlItem* keeper = items_->GetItem(QStringLiteral("BGMan"));
  if (!keeper || !keeper->cmbBox) return;
  QString key;
  keeper->cmbBox->clear();
  fields::mdlControl::LoadComboListBySql(keeper->cmbBox, &editor_->Session().db(),
                                         QStringLiteral("Select * From v_Sys_users Where GroupID=? And AuthGrade>0"),
                                         QStringLiteral("Name"), key, true, {group});
  keeper->IsLoadList = true;
}

}  // namespace recordeditor::ui
