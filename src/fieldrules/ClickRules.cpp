/*
 * Keeps a process-wide table of click handlers, found by kind of control and lower-cased name.
 * KeyOfClick turns a clicked control into such a key, which the caller passes to FindClickRule.
 */
#include "fieldrules/ClickRules.h"

#include <map>
#include <utility>

#include "fields/CtrlType.h"
#include "params/ValueLists.h"

namespace fieldrules {

namespace {

std::map<std::pair<int, QString>, ClickRule>& RulesInClickRules() {
  static std::map<std::pair<int, QString>, ClickRule> rules;
  return rules;
}

}  // namespace

std::optional<ClickKey> KeyOfClick(int controlType, const QString& fieldName) {
  const QString lower = fieldName.toLower();
  switch (controlType) {
    case fields::ctCheckBox: return ClickKey{ClickKind::CheckBox, lower};
    // Combos and buttons are keyed by their base field name, check boxes by the full name, so
    // rules must be registered in the same form.
    case fields::ctComboBox: return ClickKey{ClickKind::Combo, params::BaseFieldName(lower).toLower()};
    case fields::ctCommandButton: return ClickKey{ClickKind::Button, params::BaseFieldName(lower).toLower()};
    default: return std::nullopt;
  }
}

void RegisterClickRule(ClickKind kind, const QString& key, ClickRule rule) {
  // A second registration under the same key replaces the first.
  RulesInClickRules()[{int(kind), key.toLower()}] = std::move(rule);
}

const ClickRule* FindClickRule(ClickKind kind, const QString& key) {
  const auto it = RulesInClickRules().find({int(kind), key.toLower()});
  return it == RulesInClickRules().end() ? nullptr : &it->second;
}

void ClearClickRules() { RulesInClickRules().clear(); }

}  // namespace fieldrules
