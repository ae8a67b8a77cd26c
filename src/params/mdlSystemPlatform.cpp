/*
 * Answers questions about the operating system with fixed values or Qt's system information, and
 * offers two independent database helpers. SavePicToField changes only the recordset's current
 * row, so the caller positions it first.
 */
#include "params/mdlSystemPlatform.h"

#include <QFile>
#include <QSysInfo>

#include "core/DbGlobals.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"

namespace params::mdlSystem {

bool IsWow64() { return false; }

int GetWinMajorVer() { return 0; }

QString GetWinVerName() { return QSysInfo::prettyProductName(); }

QString WinVerName(int platformId, int major, int minor) {
  // On this platform only the minor number counts: major 4, minor 10 gives "Windows 98".
  if (platformId == 1) {
    switch (minor) {
      case 0: return QStringLiteral("Windows 95");
      case 10: return QStringLiteral("Windows 98");
      case 90: return QStringLiteral("Windows Mellinnium");
      default: return {};
    }
  }
  if (platformId != 2) return QStringLiteral("Failed");
  if (major == 3) return QStringLiteral("Windows NT 3.51");
  if (major == 4) return QStringLiteral("Windows NT 4.0");
  static const char* const five[] = {"Windows 2000", "Windows XP", "Windows 2003"};
  static const char* const six[] = {"Windows Vista", "Windows 7", "Windows 8"};
  // The minor number is the array index, so its range is tested first; 6.1 gives "Windows 7",
  // while 6.3 falls through to the empty name.
  if (major == 5 && minor >= 0 && minor <= 2) return QString::fromLatin1(five[minor]);
  if (major == 6 && minor >= 0 && minor <= 2) return QString::fromLatin1(six[minor]);
  return {};
}

bool SavePicToField(core::Recordset& rs, const QString& field, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  f.close();
  if (bytes.isEmpty()) {
    platform::MsgBox(path + QStringLiteral(" 无 内 容 或 不 存 在 !"));
    // True here means no failure, not that the field was set.
    return true;
  }
  return rs.SetField(field, bytes);
}

// The whole text goes in as the table, so a Where inside it passes through unchanged.
int GetRecCount(core::DbTool& db, const QString& tableAndWhere) { return GetRecCount(db, tableAndWhere, QString(), {}); }

int GetRecCount(core::DbTool& db, const QString& table, const QString& where, const QVariantList& params) {
  QString sql = QStringLiteral("Select Count(*) From ") + table;
  if (!where.isEmpty()) sql += QStringLiteral(" Where ") + where;
  const QVariant v = db.Scalar(sql, params);
  return v.isValid() ? v.toInt() : 0;
}

}  // namespace params::mdlSystem
