/*
 * Keeps the text and background colours of the front-desk tiles in two global arrays and hands
 * them out as QColor. InitGridColorDispFromDB fills the arrays from the rows OpenColorRows
 * returns, LoadIniColor replaces part of them with one pair of defaults, and StateForeColor and
 * StateBackColor read whatever was loaded last. Before a load each element is 0, which is black in
 * this coding.
 */
#include "shell/mdlColor.h"

#include <QGuiApplication>
#include <QPalette>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "grid/ColorCode.h"
#include "params/mdlSoftParm.h"

namespace shell {

std::array<qint32, kStateColorCount> gForeColors{};
std::array<qint32, kStateColorCount> gBackColors{};

namespace {

const core::ModuleLog kMdlColorLog(QStringLiteral("mdlColor"));
qint32 settingColor(const QString& name, qint32 dft) {
  bool ok = false;
  // Read as 64 bits and then narrowed, so 2147483653 and -2147483643 both give 0x80000005; text
  // that is no whole number yields the default.
  const qint64 v = core::mdlReg::ReadAppSetting(name, dft).toString().trimmed().toLongLong(&ok);
  return ok ? qint32(v) : dft;
}
}  // namespace

QColor OleColor(qint32 value) { return grid::ColorFromCode(quint32(value), QGuiApplication::palette()); }

qint32 ToOleColor(const QColor& c) { return qint32(grid::ColorCodeOf(c)); }

// State -1 reads element 0 and state 20 element 21, the last; beyond that the answer is black
// instead of a read outside the array.
QColor StateForeColor(int state) {
  return state + 1 >= 0 && state + 1 < kStateColorCount ? OleColor(gForeColors[state + 1]) : QColor(Qt::black);
}

QColor StateBackColor(int state) {
  return state + 1 >= 0 && state + 1 < kStateColorCount ? OleColor(gBackColors[state + 1]) : QColor(Qt::white);
}

namespace mdlColor {

void InitGridColorDispFromDB(core::DbTool& db) {
  if (params::gColorObjID == 0) return;
  auto fail = [](const QString& text) {
    kMdlColorLog.Error(QStringLiteral("InitGridColorDispFromDB"), QString(),
                                 text);
  };
  // Tested here as well as in OpenColorRows, whose nullptr could not tell a bad name from a failed
  // read.
  if (!core::DbTool::IsValidIdentifier(params::gTableColor)) {
    fail(QStringLiteral("颜色表名无效：") + params::gTableColor);
    return;
  }
  core::RecordsetPtr rs = OpenColorRows(db);
  if (!rs) {
    fail(db.LastError());
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 i = rs->Int(QStringLiteral("ID")) + 1;
    if (i < 0 || i >= kStateColorCount) {
      fail(QStringLiteral("下标越界：ID=") + rs->Text(QStringLiteral("ID")));
      return;
    }
    gForeColors[i] = qint32(rs->Int(QStringLiteral("ForeColor")));
    gBackColors[i] = qint32(rs->Int(QStringLiteral("BackColor")));
  }
  // Must follow the loop: row ID 9 also lands in element 10, and the setting replaces its
  // background.
  gBackColors[10] = settingColor(QString::fromLatin1(kObjBackColorSetting), kWindowBackgroundColor);
}

core::RecordsetPtr OpenColorRows(core::DbTool& db) {
  // The table name comes from the software parameters, never from input.
  if (!core::DbTool::IsValidIdentifier(params::gTableColor)) return nullptr;
  return db.OpenRecordset(QStringLiteral("Select * From %1 Where ObjID=? Order By OrderNo")
                              .arg(core::DbTool::QuoteIdentifier(params::gTableColor)),
                          {params::gColorObjID});
}

void LoadIniColor() {
  const qint32 fore = core::gSysIni.ReadInt(QStringLiteral("Color"), QStringLiteral("ForeColor"));
  const qint32 back = core::gSysIni.ReadInt(QStringLiteral("Color"), QStringLiteral("BackColor"));
  // Element 0 and elements 12 to 21 keep their values.
  for (int i = 1; i <= 11; ++i) {
    gForeColors[i] = fore;
    gBackColors[i] = back;
  }
}

}  // namespace mdlColor
}  // namespace shell
