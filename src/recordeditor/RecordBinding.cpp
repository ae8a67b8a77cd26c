// The record editor's binding rules beyond the generic transfer between
// the form and the record: what the load shows of the parent object, what
// the save takes from hidden values and the record type, and the defaults
// of a new record by record type.

#include <QFile>

#include "bills/mdlJxcLookup.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "modules/EquipStats.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "recordeditor/DetailCalc.h"
#include "recordeditor/EntryForm.h"
#include "recordeditor/RecordEditor.h"
#include "records/FileStore.h"

namespace recordeditor {

namespace {

void SetIfPresentOnForm(EntryForm& form, const char* field, const QString& text) {
  const QString f = QString::fromLatin1(field);
  if (form.Has(f)) form.SetText(f, text);
}

// The user's department row: its id, its parent department's name and the
// name of its first leader (AuthGrade above 0).
struct UserGroup {
  qint64 id = 0;
  QString parentName;
  QString leader;
};

UserGroup UserGroupOf(core::DbTool& db, int loginId) {
  UserGroup g;
  const QVariant group = db.Scalar(QStringLiteral("Select GroupID From Sys_Users Where ID=?"), {loginId});
  g.id = group.isNull() ? 0 : group.toLongLong();
  if (g.id == 0) return g;
  const QVariant parent = db.Scalar(QStringLiteral("Select ParentID From Sys_UGroup Where ID=?"), {g.id});
  if (!parent.isNull())
    g.parentName = db.Scalar(QStringLiteral("Select Name From Sys_UGroup Where ID=?"), {parent}).toString();
  g.leader = db.Scalar(QStringLiteral("Select Name From Sys_Users Where GroupID=? And AuthGrade>0 Order By ID"),
                       {g.id})
                 .toString();
  return g;
}

}  // namespace

std::shared_ptr<core::Recordset> RecordEditor::ParentRow() const {
  if (mlngParentID <= 0 || !core::DbTool::IsValidIdentifier(type_.tableGroup)) return nullptr;
  core::RecordsetPtr rs = session_.db().OpenRecordset(
      QStringLiteral("Select * From ") + type_.tableGroup + QStringLiteral(" Where ID=?"), {mlngParentID});
  return rs && !rs->Eof() ? rs : nullptr;
}

std::optional<qint64> RecordEditor::ParentRowId() const {
  if (!ParentRow()) return std::nullopt;
  return mlngParentID;
}

LeaveContext RecordEditor::LeaveRules() const {
  LeaveContext ctx;
  ctx.hasParentRow = ParentRow() != nullptr;
  ctx.runningHours = [this]() {
    const QDate today = platform::Today();
    return modules::CalcEquipTJByID(session_.db(), modules::EquipTJBases::From(session_.params()),
                                    QStringLiteral("ljyzhours"), mlngParentID, today.year(), today.month(),
                                    mlngOperType == kModeModify ? mlngID : 0);
  };
  return ctx;
}

void RecordEditor::LoadBindings(EntryForm& form) {
  if (!rs_ || rs_->Eof()) return;
  core::Recordset& rs = *rs_;
  const qint64 parent = rs.HasField(QStringLiteral("ObjID")) ? rs.Int(QStringLiteral("ObjID")) : 0;
  std::shared_ptr<core::Recordset> parentRow;
  if (parent > 0 && core::DbTool::IsValidIdentifier(type_.tableGroup)) {
    parentRow = session_.db().OpenRecordset(
        QStringLiteral("Select * From ") + type_.tableGroup + QStringLiteral(" Where ID=?"), {parent});
    if (parentRow && parentRow->Eof()) parentRow.reset();
  }
  // The parent object's name beside its id.
  if (parentRow && form.Has(QStringLiteral("ObjName")) && parentRow->HasField(QStringLiteral("Name")))
    form.SetText(QStringLiteral("ObjName"), parentRow->Text(QStringLiteral("Name")));
  // The picked project's id behind its shown name.
  if (rs.HasField(QStringLiteral("XMID")) && form.Has(QStringLiteral("XMName")))
    form.SetTagOf(QStringLiteral("XMName"), rs.Int(QStringLiteral("XMID")));
  if (type_.id == 4002 && rs.HasField(QStringLiteral("HTSFType")) && form.Has(QStringLiteral("SFKName")))
    form.SetTagOf(QStringLiteral("SFKName"), rs.Int(QStringLiteral("HTSFType")));
  // The object summary: an asset record describes its asset; a record of a
  // type whose parents have a layout describes its parent by that layout.
  if (!rs.HasField(QStringLiteral("ObjID")) || !parentRow) return;
  if (type_.id >= 5101 && type_.id <= 5107) objSummary = bills::mdlJxc::GetTextFromRs(5101, *parentRow, 0);
  if (type_.showSelObj == 1 || (parent > 0 && type_.gridTypeG > 0)) {
    objSummaryId = parent;
    objSummary = bills::mdlJxc::GetTextFromRs(type_.gridTypeG, *parentRow, 0);
  }
}

void RecordEditor::SaveBindings(EntryForm& form, core::Recordset& rs) {
  const auto has = [&](const char* f) { return rs.HasField(QString::fromLatin1(f)); };
  if (has("XMID") && form.Has(QStringLiteral("XMName")) && form.TagOf(QStringLiteral("XMName")).isValid())
    rs.SetField(QStringLiteral("XMID"), form.TagOf(QStringLiteral("XMName")).toLongLong());
  if (type_.id == 4002 && has("HTSFType") && !form.Has(QStringLiteral("HTSFType")) &&
      form.Has(QStringLiteral("SFKName")) && form.TagOf(QStringLiteral("SFKName")).isValid())
    rs.SetField(QStringLiteral("HTSFType"), form.TagOf(QStringLiteral("SFKName")).toLongLong());
  // A main asset and a registration register what they hold.
  if (has("IsMain") && type_.id == 5106) {
    rs.SetField(QStringLiteral("AmountDJ"), rs.Field(QStringLiteral("Amount")));
    rs.SetField(QStringLiteral("IsMain"), 1);
  }
  if ((type_.id == 5101 || type_.id == 5301) && has("AmountDJ") && has("Amount"))
    rs.SetField(QStringLiteral("AmountDJ"), rs.Field(QStringLiteral("Amount")));
  // A movement row carries what it brings in and takes out, and the
  // department group of its asset, for the in / out registries.
  if ((type_.id == 5102 || type_.id == 5103) && has("AmountEx")) {
    const core::Decimal moved = rs.Dec(QStringLiteral("AmountEx"));
    const core::Decimal price = has("Price") ? rs.Dec(QStringLiteral("Price")) : core::Decimal();
    const MovedInOut io = MovementInOut(has("ZCIOType") ? rs.Text(QStringLiteral("ZCIOType")) : QString(), moved);
    for (const auto& [field, value] : {std::pair{"Amount1", io.in}, std::pair{"Amount2", io.out},
                                       std::pair{"SumP1", price * io.in}, std::pair{"SumP2", price * io.out}})
      if (has(field)) rs.SetField(QString::fromLatin1(field), QVariant::fromValue(value));
    if (has("GroupID"))
      if (const std::shared_ptr<core::Recordset> asset = ParentRow(); asset && asset->HasField(QStringLiteral("GroupID")))
        rs.SetField(QStringLiteral("GroupID"), asset->Field(QStringLiteral("GroupID")));
  }
  if (type_.id == 5115) {
    if (has("AuthMan")) rs.SetField(QStringLiteral("AuthMan"), session_.user().name);
    if (has("AuthTime")) rs.SetField(QStringLiteral("AuthTime"), platform::Now());
  }
  // The object picked with the editor's object picker.
  if (type_.showSelObj == 1 && has("ObjID") && objSummaryId > 0) rs.SetField(QStringLiteral("ObjID"), objSummaryId);
  // The chosen file's content kept in the record where files live in the
  // database (network edition).
  if (!mstrFileName.isEmpty() && has("ContB") && session_.db().DbType() == 1 &&
      records::FoldersOf(session_).saveToDb) {
    QFile file(mstrFileName);
    if (file.open(QIODevice::ReadOnly)) rs.SetField(QStringLiteral("ContB"), file.readAll());
  }
}

void RecordEditor::SetMtl(EntryForm& form, const goods::clsMtl& line) {
  SetIfPresentOnForm(form, "CLCode", line.Code);
  SetIfPresentOnForm(form, "CLName", line.name);
  SetIfPresentOnForm(form, "Unit", line.Unit);
  SetIfPresentOnForm(form, "XHType", line.XHType);
  SetIfPresentOnForm(form, "JGAmount", line.Amount().toString());
  SetIfPresentOnForm(form, "Amount", line.Amount().toString());
  SetIfPresentOnForm(form, "ProductArea", line.ProductArea);
  SetIfPresentOnForm(form, "CostPrice", line.CostPrice.toString());
}

void RecordEditor::TypeDefaults(EntryForm& form) {
  switch (type_.id) {
    case 4077:
      SetIfPresentOnForm(form, "JCState", QStringLiteral("进行中"));
      break;
    case 4108:
      SetIfPresentOnForm(form, "ZCIOType", QStringLiteral("出库"));
      SetIfPresentOnForm(form, "JCState", QStringLiteral("进行中"));
      break;
    case 5008:
    case 6008:
    case 7002: {
      // Where the asset or the employee stands before the move the record
      // describes.
      const std::shared_ptr<core::Recordset> parent = ParentRow();
      if (!parent) break;
      const auto from = [&](const char* field) {
        const QString f = QString::fromLatin1(field);
        return parent->HasField(f) ? parent->Text(f) : QString();
      };
      if (type_.id == 7002) {
        SetIfPresentOnForm(form, "OldDepartMent", from("NewDepartMent"));
        SetIfPresentOnForm(form, "OldHeadShip", from("HeadShip"));
      } else {
        SetIfPresentOnForm(form, "OldDepartMent", from("UseDepartMent"));
        SetIfPresentOnForm(form, "OldEmpMan", from("EmpMan"));
        SetIfPresentOnForm(form, "OldBGMan", from("BGMan"));
        SetIfPresentOnForm(form, "OldAddress", from("Address"));
        SetIfPresentOnForm(form, "OldTeam", from("UseTeam"));
      }
      break;
    }
    case 5102:
    case 5103: {
      // A movement of the asset the list shows: in or out by the record
      // type, and the asset's own description, which the registries key by
      // (the movement's code is its own).
      SetIfPresentOnForm(form, "ZCIOType", type_.id == 5102 ? QStringLiteral("入库") : QStringLiteral("出库"));
      const std::shared_ptr<core::Recordset> asset = ParentRow();
      if (!asset) break;
      for (const char* field : {"Name", "XHType", "EquipType", "Unit", "Price", "EquipAddType", "LYType",
                                "DepartMent", "UseDepartMent"})
        if (asset->HasField(QString::fromLatin1(field)))
          SetIfPresentOnForm(form, field, asset->Text(QString::fromLatin1(field)));
      break;
    }
    case 5101:
    case 5106: {
      // An asset registered by a user belongs to the user's department.
      const UserGroup group = UserGroupOf(session_.db(), session_.user().loginID);
      mlngParentID = group.id;
      if (form.Has(QStringLiteral("GroupID"))) {
        form.SetText(QStringLiteral("GroupID"), session_.user().dept);
        form.ChooseId(QStringLiteral("GroupID"), mlngParentID);
      }
      SetIfPresentOnForm(form, "UseDepartMent", session_.user().dept);
      SetIfPresentOnForm(form, "DepartMent", group.parentName);
      SetIfPresentOnForm(form, "BGMan", group.leader);
      break;
    }
    case 6038:
      // A direct issue is its own kind of movement: bought and handed out at once.
      SetIfPresentOnForm(form, "ZCIOType", QStringLiteral("直接领用"));
      break;
    case 6107:
      SetIfPresentOnForm(form, "Amount", QStringLiteral("1"));
      break;
    default:
      break;
  }
}

}  // namespace recordeditor
