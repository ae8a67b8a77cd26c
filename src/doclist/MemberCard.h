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

// The member card check of the card commands and the checkout: an empty
// entry never passes; the entry passes on the member's password hash, or,
// for a member without a card password, on the hash of the logged-in
// operator (`operatorID`, a Sys_Users.ID). The member is read by ID.
enum class CardPassword { Passed, Wrong, NoMember, ReadFailed };
CardPassword CheckMemberPassword(core::DbTool& db, qint64 memberId, const QString& entry, int operatorID);

// `lost` true: "不可用" (lost), false: "可用" (found). A password that
// fails CheckMemberPassword, a member deleted meanwhile, a card already in that state, or a
// state changed by someone else meanwhile write nothing.
CardChange ChangeCardState(core::DbTool& db, qint64 memberId, bool lost, const QString& password, int operatorID = 0);

}  // namespace doclist
