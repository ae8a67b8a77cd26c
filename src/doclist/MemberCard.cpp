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
  return QStringLiteral("会员卡号:") + code + QStringLiteral("  会员姓名：") + name + QStringLiteral("\n\n请输入会员卡密码");
}

CardChange ChangeCardState(core::DbTool& db, qint64 memberId, bool lost, const QString& password) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID, UseFlag, Pwd From Member Where ID=?"), {memberId});
  if (!rs) {
    kMemberCardLog.Error(QStringLiteral("CheckMemPwd"), QString::number(memberId), db.LastError());
    return RefusedInMemberCard(QStringLiteral("读取会员记录失败，请查看错误日志！"));
  }
  if (rs->Eof()) return RefusedInMemberCard(QStringLiteral("该会员已经不存在，没有修改任何记录！"));
  // An empty entry never passes, whatever the card holds.
  if (password.isEmpty() || !core::PasswordHash::Verify(password, rs->Text(QStringLiteral("Pwd"))))
    return RefusedInMemberCard(QStringLiteral("密码错误，请重新输入！"));
  const QString was = rs->Text(QStringLiteral("UseFlag"));
  const QString now = lost ? QStringLiteral("不可用") : QStringLiteral("可用");
  if (was == now) return RefusedInMemberCard(lost ? QStringLiteral("该卡已经挂失!") : QStringLiteral("该卡还未挂失!"));
  const bool ok = rs->IsNull(QStringLiteral("UseFlag"))
                      ? db.Execute(QStringLiteral("Update Member Set UseFlag=? Where ID=? And UseFlag Is Null"),
                                   {now, memberId})
                      : db.Execute(QStringLiteral("Update Member Set UseFlag=? Where ID=? And UseFlag=?"),
                                   {now, memberId, was});
  if (!ok) {
    kMemberCardLog.Error(QStringLiteral("CheckMemPwd"), QString::number(memberId), db.LastError());
    return RefusedInMemberCard(QStringLiteral("修改会员卡状态失败，请查看错误日志！"));
  }
  if (db.RowsAffected() != 1) return RefusedInMemberCard(QStringLiteral("该会员已被他人修改或删除，请刷新后重试！"));
  CardChange c;
  c.changed = true;
  c.useFlag = now;
  return c;
}

}  // namespace doclist
