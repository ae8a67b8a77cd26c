/*
 * Builds the session object of an opened account set. OpenAccountSession runs the login loads,
 * which fill the classic globals, then CurrentParts copies those globals into a Parts value,
 * LoadStateColors adds the colours, and the session takes it all over. Later changes to the
 * globals do not reach a session already built.
 */
#include "params/AccountSession.h"

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "params/LoginLog.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "params/mdlSysSetting.h"
#include "params/mdlSoftParm.h"

namespace params {

namespace {
const core::ModuleLog kLog(QStringLiteral("AccountSession"));

// The setting is read as 64-bit text and then narrowed, so 2147483653 and -2147483643 give the
// same system colour. Text that is no number gives the default.
qint32 settingColor(const QString& name, qint32 dft) {
  bool ok = false;
  const qint64 v = core::mdlReg::ReadAppSetting(name, dft).toString().trimmed().toLongLong(&ok);
  return ok ? qint32(v) : dft;
}
}  // namespace

bool LoadStateColors(core::DbTool& db, const QString& table, int objID, StateColors& colors, QString* error) {
  const auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  // A table name cannot be bound as a parameter, so it is checked and quoted before it enters the
  // SQL text; the object ID is bound.
  if (!core::DbTool::IsValidIdentifier(table)) return fail(QStringLiteral("颜色表名无效：") + table);
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From %1 Where ObjID=? Order By OrderNo").arg(core::DbTool::QuoteIdentifier(table)),
      {objID});
  if (!rs) return fail(db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    // IDs start at -1, so they are shifted by one: ID 0 fills element 1 and ID 20 the last
    // element, 21.
    const qint64 i = rs->Int(QStringLiteral("ID")) + 1;
    if (i < 0 || i >= StateColors::kCount) return fail(QStringLiteral("下标越界：ID=") + rs->Text(QStringLiteral("ID")));
    colors.fore[size_t(i)] = qint32(rs->Int(QStringLiteral("ForeColor")));
    colors.back[size_t(i)] = qint32(rs->Int(QStringLiteral("BackColor")));
  }
  // This comes after the loop, so the setting wins over a row with ID 9.
  colors.back[10] = settingColor(QStringLiteral("ObjBackColor9"), kWindowBackgroundColor);
  return true;
}

AccountSession::AccountSession(core::DbToolPtr db, Parts parts)
    : db_(std::move(db)), parts_(std::move(parts)),
      changes_(std::make_unique<core::ChangeHub>()) {}

AccountSession::~AccountSession() = default;

AccountSession::Parts CurrentParts() {
  AccountSession::Parts parts;
  parts.user = gUser;
  parts.params = gSystemParams;
  // The minutes per hour come from their own global, which replaces the value inside the copied
  // parameters.
  parts.params.charging.HourMinutes = gHourMinutes;
  parts.softID = core::gSoftID;
  return parts;
}

AccountSessionPtr OpenAccountSession(const core::DbToolPtr& db, const core::LoginUser& user) {
  if (!db || !db->IsOpen()) return nullptr;
  // In this order: the set's version gates columns the later loads read.
  core::mdlSystem::GetDBVer(*db);
  gUserName = user.name;
  gLoginID = user.loginID;
  mdlSystem::InitSysComboList(*db);
  mdlSystem::InitUserPermAll(0);
  mdlSystem::InitYHType(*db);
  mdlSystem::InitUserDept(*db, user.name);

  AccountSession::Parts parts = CurrentParts();
  QString error;
  // Colours are not essential: a failed read is logged and the session opens with whatever was
  // loaded.
  if (gColorObjID != 0 && !LoadStateColors(*db, gTableColor, gColorObjID, parts.colors, &error))
    kLog.Error(QStringLiteral("OpenAccountSession"), error);
  return std::make_shared<AccountSession>(db, std::move(parts));
}

}  // namespace params
