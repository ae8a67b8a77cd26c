#pragma once
// The reactions of configured fields to a click, keyed by the kind of the
// control and the field's name: a check box by its own name, a combo box or
// a field button by the name of the list it shares (params::BaseFieldName).
// Every form, search panel and bill header with a field of such a name gets
// the rule. The rules are registered at start-up by the modules that own
// them; the table itself knows no widget.

#include <functional>
#include <optional>

#include <QString>

namespace fields {
class ControlItem;
class ControlItems;
}  // namespace fields

namespace fieldrules {

enum class ClickKind { CheckBox, Combo, Button };

struct ClickKey {
  ClickKind kind = ClickKind::Combo;
  QString key;  // lower case
};

// The key of a click on a control of the given fields::CtrlType; nullopt for
// the kinds no rule reacts to (text boxes, date pickers, pictures, up-downs).
std::optional<ClickKey> KeyOfClick(int controlType, const QString& fieldName);

using ClickRule = std::function<void(fields::ControlItems& items, fields::ControlItem& clicked)>;

// A later registration of the same key replaces the earlier one.
void RegisterClickRule(ClickKind kind, const QString& key, ClickRule rule);
// Null when no rule has the key.
const ClickRule* FindClickRule(ClickKind kind, const QString& key);
void ClearClickRules();

}  // namespace fieldrules
