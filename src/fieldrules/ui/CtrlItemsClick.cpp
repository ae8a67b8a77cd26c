#include "fieldrules/ui/CtrlItemsClick.h"

#include <QComboBox>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "fieldrules/ClickRules.h"
#include "fieldrules/MemberRules.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "params/NumberText.h"

namespace fieldrules::ui {

namespace {

// The item data of the chosen entry; 0 with nothing chosen.
qint64 ChosenId(const fields::ControlItem& item) {
  if (!item.cmbBox || item.cmbBox->currentIndex() < 0) return 0;
  return params::WholeNumber(item.cmbBox->currentData());
}

void DiscountTypeRule(fields::ControlItems&, fields::ControlItem& yhtype) {
  // A type the login's list does not hold leaves the rate as it was.
  if (const auto agio = DiscountTypeAgioText(ChosenId(yhtype))) yhtype.SetTag(*agio);
}

void CardKindRule(fields::ControlItems& items, fields::ControlItem&) {
  fields::ControlItem* yhtype = items.GetItem(QStringLiteral("yhtype"));
  if (!yhtype || !yhtype->cmbBox) return;
  fields::mdlControl::LoadDiscountTypes(items, yhtype);
  // Filling the list chose a type: its rate follows as after a choice.
  if (yhtype->cmbBox->currentIndex() >= 0) DiscountTypeRule(items, *yhtype);
}

void GradeRule(fields::ControlItems& items, fields::ControlItem& grade) {
  const QString agio = core::gDbAdo ? GradeAgioText(*core::gDbAdo, ChosenId(grade)) : QStringLiteral("1");
  grade.SetTag(agio);
  if (fields::ControlItem* rate = items.GetItem(QStringLiteral("yhagio"))) rate->SetText(agio);
}

}  // namespace

void CtrlItems_Click(fields::ControlItems& items, fields::ControlItem& clicked) {
  const auto key = KeyOfClick(clicked.ControlType, clicked.FieldName);
  if (!key) return;
  if (const ClickRule* rule = FindClickRule(key->kind, key->key)) (*rule)(items, clicked);
}

void RegisterMemberFieldRules() {
  RegisterClickRule(ClickKind::Combo, QStringLiteral("memcardtype"), CardKindRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("yhtype"), DiscountTypeRule);
  RegisterClickRule(ClickKind::Combo, QStringLiteral("memgrade"), GradeRule);
}

}  // namespace fieldrules::ui
