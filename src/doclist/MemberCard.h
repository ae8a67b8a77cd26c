#pragma once
// Reporting a member card lost and found from the member list: the card's
// password checked against its salted hash, the member read afresh by ID,
// and the state written only when it is still the one read.

#include <QString>

namespace core {
class DbTool;
}

namespace doclist {

struct CardChange {
  bool changed = false;
  QString message;  // why nothing was written (for the user)
  QString useFlag;  // the card's state after the change
};

// The password prompt of a member's card.
QString CardPasswordPrompt(const QString& code, const QString& name);

// `lost` true: "不可用" (lost), false: "可用" (found). An empty or wrong
// password, a member deleted meanwhile, a card already in that state, or a
// state changed by someone else meanwhile write nothing.
CardChange ChangeCardState(core::DbTool& db, qint64 memberId, bool lost, const QString& password);

}  // namespace doclist
