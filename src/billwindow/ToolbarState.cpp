/*
 * Derives hidden and disabled button keys from the window's modes by applying rules one after
 * another to two sets.
 */
#include "billwindow/ToolbarState.h"

namespace billwindow {

ToolbarState ToolbarFor(const WindowModes& m) {
  ToolbarState s;
  // A rule that is off removes its keys, so where two rules name the same key the later one
  // decides. Keep the order when adding rules.
  const auto set = [](QSet<QString>& in, const QStringList& keys, bool on) {
    for (const auto& k : keys) {
      if (on) in.insert(k);
      else in.remove(k);
    }
  };
  set(s.disabled, {"Oper", "Delete", "Edit", "Excel", "PrintPreview"}, !m.hasOrder);
  const QStringList modeless = {"Save", "Add", "Delete", "Audit", "Oper", "First", "Pre", "Next", "Last", "sep1", "sep2"};
  set(s.hidden, modeless, m.modal);
  set(s.hidden, {"OK"}, !m.modal);
  // This comes after the OK rule so that a modal view-only window loses its OK button too.
  if (m.seeMode == 1)
    set(s.hidden, {"OK", "Save", "Add", "Delete", "First", "Pre", "Next", "Last", "sep1", "sep2"}, true);
  if (m.voidInsteadOfDelete) s.deleteCaption = QStringLiteral("作废");
  set(s.hidden, {"Audit", "Oper"}, m.consumption);
  // 结账 goes on from adding consumption to the checkout; no other bill has it.
  set(s.hidden, {"JZ"}, !m.checkoutButtonShown);
  s.hidden.insert("Card");
  s.hidden.insert("preorder");
  s.secondBarVisible = !m.modal || m.checkoutButtonShown;
  return s;
}

QString SeeModePrefix(int seeMode) {
  if (seeMode == 1) return QStringLiteral("[查看模式]");
  if (seeMode == 2) return QStringLiteral("[查找模式]");
  return {};
}

}  // namespace billwindow
