/*
 * Copies one SoftParm row into program-wide globals. InitSoftParm opens the row of gSoftID and
 * passes each column to readText or readNumber, which write straight into the global they are
 * given. A load that can't go on leaves through endWith. Both gSoftID and gSysVer must be set
 * before the call, since one picks the row and the other decides how many columns are read.
 */
#include "params/mdlSoftParm.h"

#include "core/DataFileGlobals.h"
#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"

namespace params {

int gSoftGridType = 0;
QString gTableGroup;
QString gTableName;
QString gStrIndex;
QString gRoleStrIndex;
QString gStrGridListIndex;
QString gRptStrIndex;
QString gTableColor;
int gColorObjID = 0;
QString gDBIDIndex;
QString gCheckList;

namespace mdlSoftParm {

namespace {
const QString kModule = QStringLiteral("mdlSoftPram");
const QString kProc = QStringLiteral("InitSoftParm");

// What a database null does to a text global: Empty clears it, Keep leaves the earlier value
// standing, which shows when the row is loaded again.
enum class Null { Empty, Keep };

void readText(const core::Recordset& rs, const QString& column, QString& global, Null onNull) {
  if (!rs.HasField(column)) return;
  if (rs.IsNull(column)) {
    if (onNull == Null::Empty) global.clear();
    return;
  }
  global = rs.Text(column);
}

void readNumber(const core::Recordset& rs, const QString& column, int& global) {
  if (!rs.HasField(column) || rs.IsNull(column)) return;
  // Halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4.
  global = int(core::Decimal::LeadingNumber(rs.Text(column)).round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

// Its result is false in every case, so a failing step can log, end the program and leave
// InitSoftParm in one return statement.
bool endWith(const QString& text) {
  core::mdlFile::WriteErrorLog(kModule, kProc, QString(), text);
  core::EndProgram(1);
  return false;
}
}  // namespace

bool InitSoftParm(core::DbTool* sys) {
  using core::gSoftID;
  // Comes before the check of sys, so without a software number a null database counts as success.
  if (gSoftID == 0) return true;
  if (!sys) return endWith(QStringLiteral("gDbSys 错误数据库访问出错！") + QString::number(gSoftID));
  const core::RecordsetPtr rs =
      sys->OpenRecordset(QStringLiteral("select *  From SoftParm where SoftID= ?"), {gSoftID});
  if (!rs)
    return endWith(QStringLiteral("rs 为空 数据库访问出错！") + QString::number(gSoftID) + sys->LastError());
  if (rs->RecordCount() <= 0) return endWith(QStringLiteral("无法读取软件配置信息"));

  rs->MoveFirst();
  readText(*rs, QStringLiteral("Caption"), core::gSoftName, Null::Empty);
  readNumber(*rs, QStringLiteral("GridType"), gSoftGridType);
  readText(*rs, QStringLiteral("TableGroup"), gTableGroup, Null::Empty);
  readText(*rs, QStringLiteral("TableName"), gTableName, Null::Empty);
  readText(*rs, QStringLiteral("StrIndex"), gStrIndex, Null::Keep);
  readText(*rs, QStringLiteral("RoleStrIndex"), gRoleStrIndex, Null::Keep);
  readText(*rs, QStringLiteral("StrGridListIndex"), gStrGridListIndex, Null::Empty);
  readText(*rs, QStringLiteral("RptStrIndex"), gRptStrIndex, Null::Keep);
  readText(*rs, QStringLiteral("DftDBMtlFile"), core::gDftDBMtlFile, Null::Keep);
  readText(*rs, QStringLiteral("TableColor"), gTableColor, Null::Keep);
  readText(*rs, QStringLiteral("DftCfgFile"), core::gDftCfgFile, Null::Keep);
  readNumber(*rs, QStringLiteral("ColorObjID"), gColorObjID);
  // An older schema stops here with success, and the last two globals keep their values.
  if (core::gSysVer < 3) return true;
  readText(*rs, QStringLiteral("DBIDIndex"), gDBIDIndex, Null::Keep);
  readText(*rs, QStringLiteral("CheckList"), gCheckList, Null::Keep);
  return true;
}

}  // namespace mdlSoftParm
}  // namespace params
