/*
 * Connects combo choices on contract and equipment forms to the fills that look up related data.
 * RegisterContractFieldRules stores the handlers under a field name, and the click dispatcher
 * later calls them with the form's items and the chosen control. Most handlers wrap the items in a
 * ControlFields adapter and pass it to a widget-free fill, while the equipment type refills a
 * second combo directly. The database is fetched anew on each call, and the fills are skipped when
 * there is none.
 */
#include "fieldrules/ui/ContractFieldRules.h"

#include <QComboBox>
#include <QWidget>

#include "core/db/DbTool.h"
#include "fieldrules/ClickRules.h"
#include "fieldrules/ContractClicks.h"
#include "fieldrules/LookupFills.h"
#include "fieldrules/ui/ControlFields.h"
#include "fields/PickerTarget.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"

namespace fieldrules::ui {

namespace {

void PlanChosenRule(fields::ControlItems& items, fields::ControlItem& plan) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  ControlFields form(items);
  // FillFromPlan writes the form's fields itself and hands back a text for the plan's tag; without
  // one the tag keeps its old value.
  if (const auto kind = FillFromPlan(*db, form, ChosenEntryId(plan))) plan.SetTag(*kind);
}

void AccountCodeRule(fields::ControlItems& items, fields::ControlItem& account) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  ControlFields form(items);
  FillAccountByCode(*db, form, account.Text());
}

void AccountNameRule(fields::ControlItems& items, fields::ControlItem& account) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  ControlFields form(items);
  FillAccountByName(*db, form, account.Text());
}

// The record editor that holds the form takes a chosen contract as the
// master of the record it edits, as after a pick from the contract list.
fields::PickerTarget* RecordEditorOf(fields::ControlItems& items) {
  QWidget* form = items.mForm.data();
  // Both tests must pass: the object name limits this to the one dialog, and the cast yields null
  // if that widget is not a PickerTarget.
  if (!form || form->objectName() != QLatin1String("dlgInputEx")) return nullptr;
  return dynamic_cast<fields::PickerTarget*>(form);
}

void ContractChosenRule(fields::ControlItems& items, fields::ControlItem& contract) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  ControlFields form(items);
  qint64 id = 0;
  // The name is copied before the fill runs, because the fill may write to the form's fields and
  // the same name is handed to the editor afterwards.
  const QString name = contract.Text();
  // The fill reports the contract's id through its last argument. If it fails, the editor is not
  // touched and the record keeps its present master.
  if (!FillContractCtrls(*db, QStringLiteral("HTB"), form, name, id)) return;
  // htcode is read only now, after the fill, so that the editor gets the chosen contract's code
  // and not the one shown before.
  if (fields::PickerTarget* editor = RecordEditorOf(items))
    editor->SetControlText(form.Text(QStringLiteral("htcode")), name, id);
}

void CategoryRule(fields::ControlItems& items, fields::ControlItem& category) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  ControlFields form(items);
  // Both the text and the entry id are passed; the id is 0 when the category was typed and matches
  // no chosen entry.
  FillCategoryCode(*db, form, category.Text(), ChosenEntryId(category));
}

void EquipTypeRule(fields::ControlItems& items, fields::ControlItem& type) {
  fields::ControlItem* sub = items.GetItem(QStringLiteral("equiptypex"));
  if (!sub) return;
  // Without a type the sub-type combo loads its whole list on its next focus.
  sub->IsLoadList = false;
  const QString chosen = type.Text();
  if (chosen.isEmpty()) return;
  // On success this sets IsLoadList back to true, so the next focus keeps the filtered list.
  // Without a database it returns early and the flag stays false.
  ReloadDependentCombo(*sub, items.AccountDb(), QStringLiteral("Select * From Equip_TypeX Where EquipType=? Order By ID"),
                       QStringLiteral("Name"), true, {chosen});
}

}  // namespace

void RegisterContractFieldRules() {
  // These names are the lookup keys for clicks, so the function has to run before a form expects
  // its combos to react.
  RegisterClickRule(ClickKind::Combo, QStringLiteral("sfkname"), PlanChosenRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("accountcode"), AccountCodeRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("accountname"), AccountNameRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("projname"), ContractChosenRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("gclb"), CategoryRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("equiptype"), EquipTypeRule);
}

}  // namespace fieldrules::ui
