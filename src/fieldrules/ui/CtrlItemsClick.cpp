/*
 * Reacts to clicks and choices on run-time forms by filling, enabling or reloading other fields of
 * the same form. The Register functions put handlers into the click rule table under control kind
 * and field name; CtrlItems_Click finds the handler for the clicked control and runs it.
 * Registration therefore has to come before the first click. Handlers share no state of their own:
 * they find sibling fields through ControlItems, and since forms differ in their fields, a missing
 * one is skipped.
 */
#include "fieldrules/ui/CtrlItemsClick.h"

#include <QComboBox>
#include <QWidget>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fieldrules/ClickRules.h"
#include "fieldrules/FileUpload.h"
#include "fieldrules/MemberRules.h"
#include "fieldrules/PlanRules.h"
#include "fieldrules/ui/ControlFields.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "platform/PromptService.h"

namespace fieldrules::ui {

namespace {

void DiscountTypeRule(fields::ControlItems&, fields::ControlItem& yhtype) {
  // A type the login's list does not hold leaves the rate as it was.
  if (const auto agio = DiscountTypeAgioText(ChosenEntryId(yhtype))) yhtype.SetTag(*agio);
}

// The clicked card kind itself is not read here: LoadDiscountTypes gets the whole item set and
// refills the yhtype combo from it.
void CardKindRule(fields::ControlItems& items, fields::ControlItem&) {
  fields::ControlItem* yhtype = items.GetItem(QStringLiteral("yhtype"));
  if (!yhtype || !yhtype->cmbBox) return;
  fields::mdlControl::LoadDiscountTypes(items, yhtype);
  // Filling the list chose a type: its rate follows as after a choice.
  if (yhtype->cmbBox->currentIndex() >= 0) DiscountTypeRule(items, *yhtype);
}

void GradeRule(fields::ControlItems& items, fields::ControlItem& grade) {
  core::DbTool* const db = items.AccountDb();
  // Without a database the rate is "1". Unlike the discount type rule, this one writes the tag on
  // every call, so a rate from an earlier grade cannot remain.
  const QString agio = db ? GradeAgioText(*db, ChosenEntryId(grade)) : QStringLiteral("1");
  grade.SetTag(agio);
  if (fields::ControlItem* rate = items.GetItem(QStringLiteral("yhagio"))) rate->SetText(agio);
}

// The record editor holding the form, when it is one.
FileUploadHost* UploadHostOf(fields::ControlItems& items) {
  // Tries the form itself first, then the top-level window around the items' frame. The cast of a
  // null pointer is null, so a missing form or frame needs no separate test.
  for (QWidget* w : {items.mForm.data(), items.FrameParent() ? items.FrameParent()->window() : nullptr})
    if (auto* host = dynamic_cast<FileUploadHost*>(w)) return host;
  return nullptr;
}

// Runs in a fixed order: ask for a file, tell the host, choose the folders, upload, then fill the
// fields. The fields are written only after a successful upload, so a failure leaves the form
// showing its earlier document.
void FileUploadRule(fields::ControlItems& items, fields::ControlItem& clicked) {
  platform::FileRequest request;
  request.title = UploadDialogTitle();
  request.filter = UploadDialogFilter();
  // value(0) gives an empty string when the dialog returns no file, so a cancelled choice needs no
  // index check.
  const QString chosen = platform::PromptService::instance().files(request).value(0);
  FileUploadHost* host = UploadHostOf(items);
  // Done before the empty check on purpose: on a cancelled dialog the host receives an empty name,
  // which replaces any file it was given earlier.
  if (host) host->SetUploadedFile(chosen);
  if (chosen.isEmpty()) return;
  // An editor supplies its own folders; elsewhere they are put together from the global settings.
  // The share setting is text and counts as on only when it is "1" after trimming, so " 1 " is on
  // and "true" is off.
  const records::FileFolders folders =
      host ? host->UploadFolders()
           : records::FileFolders{core::gDftPathPhoto, params::gServerSharePath,
                                  params::gUseServerShare.trimmed() == QLatin1String("1"), params::gFileSaveToDB == 1};
  const FileUpload up = UploadChosenFile(folders, chosen, host ? host->GetRelPath() : QString());
  // The error text is shown to the user and no field changes.
  if (!up.ok) {
    platform::MsgBox(up.error);
    return;
  }
  // The field is the box beside the button (the first item of that name).
  if (fields::ControlItem* field = items.GetItem(clicked.FieldName)) field->SetText(up.fieldText);
  if (fields::ControlItem* ext = items.GetItem(QStringLiteral("FileExt"))) ext->SetText(up.fileExt);
  if (fields::ControlItem* name = items.GetItem(QStringLiteral("FileName"))) name->SetText(up.fileName);
  if (fields::ControlItem* rel = items.GetItem(QStringLiteral("RelPath"))) rel->SetText(up.relPath);
}

void EnableIfPresent(fields::ControlItems& items, const char* field, bool enabled) {
  // Forms carry different subsets of these fields, so an absent one is passed over.
  if (fields::ControlItem* item = items.GetItem(QLatin1String(field))) item->SetEnabled(enabled);
}

int CheckValue(const fields::ControlItem& box) { return box.Value().toInt(); }

void EndDateSwitchRule(fields::ControlItems& items, fields::ControlItem& box) {
  EnableIfPresent(items, "EndDate", CheckValue(box) != 0);
}

// The box swaps two groups of fields. At value 1 the seven listed fields are disabled and
// JHEndDate is enabled; at any other value it is the other way round. WXEndDate is also switched
// by the repair state and repair type rules, so its state follows whichever of the three ran last.
void RepairKindSwitchRule(fields::ControlItems& items, fields::ControlItem& box) {
  const bool outside = CheckValue(box) == 1;
  for (const char* f : {"PZMan", "SendDate", "WXCust1", "WXDate", "WXCust3", "ReqMan", "WXEndDate"})
    EnableIfPresent(items, f, !outside);
  EnableIfPresent(items, "JHEndDate", outside);
}

void RepairStateRule(fields::ControlItems& items, fields::ControlItem& state) {
  // The text means "finished" and must match the stored list entry exactly; any other state locks
  // the end date.
  EnableIfPresent(items, "wxenddate", state.Text() == QStringLiteral("已结束"));
}

void RepairTypeRule(fields::ControlItems& items, fields::ControlItem& type) {
  // The text means "maintenance". Only this type opens both fields, and switching to another type
  // disables them but keeps their contents.
  const bool upkeep = type.Text() == QStringLiteral("保养");
  EnableIfPresent(items, "BYType", upkeep);
  EnableIfPresent(items, "WXEndDate", upkeep);
}

void PlanTypeRule(fields::ControlItems& items, fields::ControlItem& type) {
  // A one-off plan has no period.
  const bool once = type.ListIndex() >= 0 && ChosenEntryId(type) == 2;
  for (const char* f : {"DateL", "PeriodUnit", "Period"}) EnableIfPresent(items, f, !once);
}

// Shared by the period and its unit: either change recalculates the date from all the inputs, so
// the order in which they are filled does not matter.
void PlanPeriodRule(fields::ControlItems& items, fields::ControlItem&) { CalcNextDateN(items); }

void SetIfPresent(fields::ControlItems& items, const char* field, const QString& text) {
  if (fields::ControlItem* item = items.GetItem(QLatin1String(field))) item->SetText(text);
}

void LeaveStateRule(fields::ControlItems& items, fields::ControlItem& state) {
  // The combo's 离职 (item data 1), or a ticked check box. A combo with
  // nothing chosen says nothing about leaving: the leave date stays as it is.
  if (!state.chkBox && state.ListIndex() < 0) return;
  // The check box takes precedence when the control has one: ticked means left. For a combo only
  // entry id 1 does, so id 2 disables the leave date.
  const bool left = state.chkBox ? CheckValue(state) != 0 : ChosenEntryId(state) == 1;
  EnableIfPresent(items, "LZDate", left);
}

void StaffPickedRule(fields::ControlItems& items, fields::ControlItem& person) {
  core::DbTool* const db = items.AccountDb();
  if (!db || person.Text().isEmpty()) return;
  // The lookup goes by name, as the field may hold typed text. Of several people with the same
  // name, the one with the lowest ID supplies the values.
  const core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("Select NewDepartMent, Tel From RS_Employee Where Name=? Order By ID"), {person.Text()});
  // An unknown name leaves both fields as they were instead of clearing them.
  if (!rs || rs->Eof()) return;
  SetIfPresent(items, "custom3", rs->Text(QStringLiteral("Tel")));
  SetIfPresent(items, "NewDepartMent", rs->Text(QStringLiteral("NewDepartMent")));
}

void DepartmentPickedRule(fields::ControlItems& items, fields::ControlItem& dept) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  // The code is queried only if the form shows it. A failed or empty lookup keeps the old code and
  // does not stop the keeper list below.
  if (items.GetItem(QStringLiteral("deptcode"))) {
    const core::RecordsetPtr rs = db->OpenRecordset(
        QStringLiteral("Select Code From Pub_TypeDetail Where Name=? Order By ID"), {dept.Text()});
    if (rs && !rs->Eof()) SetIfPresent(items, "deptcode", rs->Text(QStringLiteral("Code")));
  }
  // The people list depends on the department only when user groups are switched on.
  if (params::gUseGroup != 1) return;
  fields::ControlItem* keeper = items.GetItem(QStringLiteral("BGMan"));
  if (!keeper) return;
  // Filters by the department's entry id, not its name; a department typed without choosing an
  // entry passes 0.
  ReloadDependentCombo(*keeper, db,
                       QStringLiteral("Select * From v_RS_Employee Where GroupID=? And AuthGrade>0"),
                       QStringLiteral("Name"), true, {ChosenEntryId(dept)});
}

void ProvincePickedRule(fields::ControlItems& items, fields::ControlItem& province) {
  fields::ControlItem* city = items.GetItem(QStringLiteral("CorpCity"));
  if (!city) return;
  // Areas live in the system database, not the account's. The final false asks for no remembered
  // selection, since a city remembered from elsewhere need not lie in this province.
  ReloadDependentCombo(*city, items.SystemDb(),
                       QStringLiteral("Select * From AreaCity Where ObjID=? Order By OrderNo, ID"),
                       QStringLiteral("City"), false, {ChosenEntryId(province)});
}

void CityPickedRule(fields::ControlItems& items, fields::ControlItem& city) {
  fields::ControlItem* post = items.GetItem(QStringLiteral("CorpPost"));
  fields::ControlItem* province = items.GetItem(QStringLiteral("CorpProvince"));
  core::DbTool* sys = items.SystemDb();
  // The province has only to be filled in; its value does not enter the query, which finds the
  // city by its entry id alone.
  if (!post || !province || province->Text().isEmpty() || city.Text().isEmpty() || !sys) return;
  const core::RecordsetPtr rs =
      sys->OpenRecordset(QStringLiteral("Select PostCode From AreaCity Where ID=?"), {ChosenEntryId(city)});
  if (rs && !rs->Eof()) post->SetText(rs->Text(QStringLiteral("PostCode")));
}

}  // namespace

void RegisterStaffFieldRules() {
  // One handler serves both kinds because the leaving state appears as a combo on some forms and
  // as a check box on others.
  RegisterClickRule(ClickKind::Combo, QStringLiteral("zzstate"), LeaveStateRule);
  RegisterClickRule(ClickKind::CheckBox, QStringLiteral("zzstate"), LeaveStateRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("empman"), StaffPickedRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("department"), DepartmentPickedRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("corpprovince"), ProvincePickedRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("corpcity"), CityPickedRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("flowid"),
                    [](fields::ControlItems& items, fields::ControlItem& flow) { SetIfPresent(items, "flowname", flow.Text()); });
  RegisterClickRule(ClickKind::Combo, QStringLiteral("dbid"),
                    [](fields::ControlItems& items, fields::ControlItem& db) { SetIfPresent(items, "DBName", db.Text()); });
}

void CalcNextDateN(fields::ControlItems& items) {
  fields::ControlItem* next = items.GetItem(QStringLiteral("DateN"));
  if (!next) return;
  // A field the form lacks reads as empty text, which leaves it to NextDueDate to decide whether
  // the rest still gives a date.
  const auto text = [&](const char* f) {
    const fields::ControlItem* item = items.GetItem(QLatin1String(f));
    return item ? item->Text() : QString();
  };
  // Without a due date the text in DateN is kept, including one typed by hand.
  if (const auto due = NextDueDate(text("DateL"), text("Period"), text("PeriodUnit"))) next->SetText(DueDateText(*due));
}

void RegisterEquipmentFieldRules() {
  RegisterClickRule(ClickKind::CheckBox, QStringLiteral("usedaysflag"), EndDateSwitchRule);
  RegisterClickRule(ClickKind::CheckBox, QStringLiteral("wxcorptype"), RepairKindSwitchRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("wxstate"), RepairStateRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("wxtype"), RepairTypeRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("jhtype"), PlanTypeRule);
  // Both combos lead to the same recalculation, so DateN follows a change in either.
  RegisterClickRule(ClickKind::Combo, QStringLiteral("period"), PlanPeriodRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("periodunit"), PlanPeriodRule);
}

void CtrlItems_Click(fields::ControlItems& items, fields::ControlItem& clicked) {
  // KeyOfClick turns control type and field name into the lookup key; a control type it has no key
  // for ends the click here.
  const auto key = KeyOfClick(clicked.ControlType, clicked.FieldName);
  if (!key) return;
  // The pointer refers to the registered rule itself, so it is called in place and not kept beyond
  // this click.
  const ClickRule* rule = FindClickRule(key->kind, key->key);
  // A button without a rule of its own opens its field's dictionary.
  if (!rule && key->kind == ClickKind::Button) rule = FindClickRule(ClickKind::Button, QString());
  if (rule) (*rule)(items, clicked);
}

void RegisterMemberFieldRules() {
  // The card kind rule also runs the yhtype handler directly, so a change to DiscountTypeRule
  // affects both paths.
  RegisterClickRule(ClickKind::Combo, QStringLiteral("memcardtype"), CardKindRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("yhtype"), DiscountTypeRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("memgrade"), GradeRule);
}

void RegisterFileUploadRules() {
  // Both buttons share one handler; it writes the result to the field named by the clicked button,
  // so they do not overwrite each other's path.
  RegisterClickRule(ClickKind::Button, QStringLiteral("filepath"), FileUploadRule);
  RegisterClickRule(ClickKind::Button, QStringLiteral("gdpath"), FileUploadRule);
}

}  // namespace fieldrules::ui
