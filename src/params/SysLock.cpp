/*
 * Toggles and tests an account set's lock, one stored number that counts as locked when above
 * zero. ProcSysLock works on the open set through GetParm and SetParm, while IsLoginLockedFor gets
 * its connection as an argument and leaves the global parameters alone.
 */
#include "params/SysLock.h"

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace params::mdlSystem {

void ProcSysLock() {
  // A parameter not yet stored reads as "0", so a new account set starts unlocked and the command
  // offers to lock it.
  const qint64 current = WholeNumber(GetParm(QStringLiteral("SysLock"), QStringLiteral("0")));
  if (current > 0) {
    if (platform::MsgBox(QStringLiteral("当前系统已经锁定，是否确定解锁？"), platform::Buttons::OkCancel,
                         platform::Icon::Question) != platform::Ok)
      return;
    QString error;
    if (!SetParm(QStringLiteral("SysLock"), QStringLiteral("0"), &error)) {
      platform::Warn(QStringLiteral("系统解锁失败！\n") + error);
      return;
    }
    platform::Info(QStringLiteral("系统已解锁！"));
    return;
  }
  if (platform::MsgBox(QStringLiteral("是否确定锁定系统？") + QLatin1Char('\n') +
                           QStringLiteral("锁定之后，将只有具有系统锁定功能的人进入帐套哦，其他用户均无法进入帐套操作？"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return;
  QString error;
  if (!SetParm(QStringLiteral("SysLock"), QStringLiteral("1"), &error)) {
    platform::Warn(QStringLiteral("系统锁定失败！\n") + error);
    return;
  }
  platform::Info(QStringLiteral("系统已锁定！"));
}

QString LoginLockedMessage() {
  return QStringLiteral("当前帐套已经锁定，只有具有系统锁定功能的人才能进入帐套！");
}

bool IsLoginLockedFor(core::DbTool& db, int userID, int softID, const QString& roleStrIndex, int dbVer) {
  // Read, not GetParm: a missing row must not be written by a refused login.
  if (WholeNumber(GetParmFromDB(db, QStringLiteral("SysLock"), QStringLiteral("0"))) <= 0) return false;
  // UsePermGroup is read from the same database because it decides whose rights ResolveHolder
  // picks; the global copy may not be loaded yet.
  const int usePermGroup = int(WholeNumber(GetParmFromDB(db, QStringLiteral("UsePermGroup"), QStringLiteral("0"))));
  PermSource src;
  src.db = &db;
  src.holder = ResolveHolder(db, userID, dbVer, usePermGroup);
  src.softID = softID;
  src.roleStrIndex = roleStrIndex;
  PermDict dict;
  LoadHolderRights(src, dict);
  // The dictionary lives only for this call, so the test leaves no rights behind for the session.
  return IsDenied(dict, src.holder, kSysLockCommand, 1);
}

}  // namespace params::mdlSystem
