/*
 * Switches a member card between two UseFlag values once a password has been accepted.
 * ChangeCardState reads the member row, hands the typed entry to CheckMemberPassword and goes on
 * only when that answers Passed. It then compares the flag with the wanted one and writes it. The
 * flag read before the password check is the one the update tests, so a change made in between is
 * noticed. Refusals come back as a CardChange with a message for the user; database failures are
 * logged as well.
 */
#include "doclist/MemberCard.h"

#include "core/ModuleLog.h"
#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace doclist {

namespace {

const core::ModuleLog kMemberCardLog("frmDocument");

CardChange RefusedInMemberCard(const QString& why) {
  CardChange c;
  c.message = why;
  return c;
}

}  // namespace

QString CardPasswordPrompt(const QString& code, const QString& name) {
  return QStringLiteral("会员卡号:") + code + QStringLiteral("  会员姓名：") + name +
         QStringLiteral("\r\n\r\n注意密码为空则默认是当前登陆操作员的密码");
}

CardPassword CheckMemberPassword(core::DbTool& db, qint64 memberId, const QString& entry, int operatorID) {
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Pwd From Member Where ID=?"), {memberId});
  if (!rs) {
    kMemberCardLog.Error(QStringLiteral("CheckMemPwd"), QString::number(memberId), db.LastError());
    return CardPassword::ReadFailed;
  }
  if (rs->Eof()) return CardPassword::NoMember;
  // An empty entry is refused before either stored hash is looked at, so a card without a password
  // still needs the operator's password typed in.
  if (entry.isEmpty()) return CardPassword::Wrong;
  const QString stored = rs->Text(QStringLiteral("Pwd")).trimmed();
  if (!stored.isEmpty()) return core::PasswordHash::Verify(entry, stored) ? CardPassword::Passed : CardPassword::Wrong;
  // A card without password: the operator's own password stands for it.
  const core::RecordsetPtr op = db.OpenRecordset(QStringLiteral("Select Pwd From Sys_Users Where ID=?"), {operatorID});
  if (!op) {
    kMemberCardLog.Error(QStringLiteral("CheckMemPwd"), QStringLiteral("Sys_Users"), db.LastError());
    return CardPassword::ReadFailed;
  }
  if (op->Eof()) return CardPassword::Wrong;
  const QString opStored = op->Text(QStringLiteral("Pwd")).trimmed();
  // An operator whose own stored password is blank cannot stand in for the card: the answer is
  // Wrong whatever was typed.
  return !opStored.isEmpty() && core::PasswordHash::Verify(entry, opStored) ? CardPassword::Passed
                                                                             : CardPassword::Wrong;
}

CardChange ChangeCardState(core::DbTool& db, qint64 memberId, bool lost, const QString& password, int operatorID) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID, UseFlag, Pwd From Member Where ID=?"), {memberId});
  if (!rs) {
    kMemberCardLog.Error(QStringLiteral("CheckMemPwd"), QString::number(memberId), db.LastError());
    return RefusedInMemberCard(QStringLiteral("读取会员记录失败，请查看错误日志！"));
  }
  if (rs->Eof()) return RefusedInMemberCard(QStringLiteral("该会员已经不存在，没有修改任何记录！"));
  switch (CheckMemberPassword(db, memberId, password, operatorID)) {
    case CardPassword::Passed: break;
    case CardPassword::Wrong: return RefusedInMemberCard(QStringLiteral("密码错误，请重新输入！"));
    case CardPassword::NoMember: return RefusedInMemberCard(QStringLiteral("该会员已经不存在，没有修改任何记录！"));
    case CardPassword::ReadFailed: return RefusedInMemberCard(QStringLiteral("读取会员记录失败，请查看错误日志！"));
  }
  const QString was = rs->Text(QStringLiteral("UseFlag"));
  const QString now = lost ? QStringLiteral("不可用") : QStringLiteral("可用");
  // Asking for the state the card already has is refused without a write: with `lost` true and
  // UseFlag "不可用" the user is told that the card is already reported lost.
  if (was == now) return RefusedInMemberCard(lost ? QStringLiteral("该卡已经挂失!") : QStringLiteral("该卡还未挂失!"));
  // A null flag needs its own statement, because in SQL "UseFlag=?" does not match a null and the
  // row would be missed.
  const bool ok = rs->IsNull(QStringLiteral("UseFlag"))
                      ? db.Execute(QStringLiteral("Update Member Set UseFlag=? Where ID=? And UseFlag Is Null"),
                                   {now, memberId})
                      : db.Execute(QStringLiteral("Update Member Set UseFlag=? Where ID=? And UseFlag=?"),
                                   {now, memberId, was});
  if (!ok) {
    kMemberCardLog.Error(QStringLiteral("CheckMemPwd"), QString::number(memberId), db.LastError());
    return RefusedInMemberCard(QStringLiteral("修改会员卡状态失败，请查看错误日志！"));
  }
  // The statement ran but matched no row: the member was deleted or its flag changed after the
  // read above.
  if (db.RowsAffected() != 1) return RefusedInMemberCard(QStringLiteral("该会员已被他人修改或删除，请刷新后重试！"));
  CardChange c;
  c.changed = true;
  c.useFlag = now;
  return c;
}

}  // namespace doclist
