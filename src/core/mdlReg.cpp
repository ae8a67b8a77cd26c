/*
 * Reads and writes named settings either in an INI file or in the registry, and holds the paths
 * and switches that decide which. InitSettingPaths must run before the app settings are used,
 * since they live under gRegSettingKey; UseIniSettings then moves them to the file. ReadAppSetting
 * and WriteAppSetting are the short way into ReadSettingValue and WriteSettingValue, where
 * forceRegistry bypasses the file. On the registry side dwordOf and isTextKind choose the stored
 * type, and SettingText gives the text form for both stores.
 */
#include "core/mdlReg.h"

#include <limits>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "core/Decimal.h"
#include "platform/Registry.h"

namespace core::mdlReg {

// The paths stay empty until InitSettingPaths has run; the delete functions below do nothing while
// theirs is empty.
QString gRegBaseKey;
QString gRegPostionKey;
QString gRegSettingKey;
QString gRegWzdFileKey;
QString gRegRecentFileKey;
qint32 gRegUseIni = 0;
clsIniFile gRegIni;
qint32 gRegUseDb = 0;
PositionStore* gRegDb = nullptr;

namespace {

bool fitsDword(qlonglong v) {
  return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

// Whole-number kinds go to the registry as DWORD, the way the classic store
// kept integers, bytes and booleans.
std::optional<qint32> dwordOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return static_cast<qint32>(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
      // A value out of range is not cut down: 3000000000 gives nothing here, passes isTextKind and
      // is stored as the text "3000000000".
      if (fitsDword(v.toLongLong())) return static_cast<qint32>(v.toLongLong());
      return std::nullopt;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      // Compared as unsigned, because 18446744073709551615 turned into a signed number would be -1
      // and seem to fit.
      if (v.toULongLong() <= quint64(std::numeric_limits<qint32>::max())) return static_cast<qint32>(v.toULongLong());
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Asked only after dwordOf gave nothing, so whole numbers that arrive here are the ones too large
// for it. A kind in neither list, such as a byte array, is not written to the registry.
bool isTextKind(const QVariant& v) {
  // Decimal is a registered type whose id is known only at run time, so it cannot be a case label
  // below.
  if (v.userType() == qMetaTypeId<Decimal>()) return true;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    case QMetaType::QString:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;  // 64-bit values too large for a DWORD
    default: return false;
  }
}

}  // namespace

QString SettingText(const QVariant& v) {
  if (!v.isValid()) return {};
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3".
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Float: return QString::number(v.toFloat(), 'g', 7);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
  }
}

void InitSettingPaths(const QString& root, const QString& positions, const QString& settings, const QString& wizard,
                      const QString& recentFiles) {
  gRegBaseKey = root;
  gRegPostionKey = root + '\\' + positions;
  gRegSettingKey = root + '\\' + settings;
  gRegWzdFileKey = root + '\\' + wizard;
  gRegRecentFileKey = root + '\\' + recentFiles;
}

void UseIniSettings(const QString& iniPath) {
  gRegUseIni = 1;
  // Starts from a fresh object, so nothing of a file used before carries over.
  gRegIni = clsIniFile();
  gRegIni.SpecifyIni(iniPath, true);
}

void UseDatabasePositions(PositionStore* store) {
  gRegUseDb = 1;
  // Only the pointer is kept; the caller's store must live as long as it is in use here.
  gRegDb = store;
}

void DeleteSettingKey() {
  if (!gRegSettingKey.isEmpty()) platform::Registry::DeleteKey(gRegSettingKey);
}

void DeletePositionKeys() {
  if (!gRegPostionKey.isEmpty()) DeleteKeyTree(gRegPostionKey);
}

bool DeleteKeyTree(const QString& keyPath) {
  // A key that is missing from the start gives false, so true means that this call removed it.
  if (keyPath.isEmpty() || !platform::Registry::KeyExists(keyPath)) return false;
  // The whole key is tried first; only if that is refused are the sub-keys removed one by one,
  // deepest first.
  if (platform::Registry::DeleteKey(keyPath)) return true;
  for (;;) {
    // The list is read anew after each removal and its first entry taken. A sub-key that cannot be
    // removed ends the loop, which would otherwise meet the same entry for ever.
    const QStringList subKeys = platform::Registry::SubKeys(keyPath);
    if (subKeys.isEmpty() || !DeleteKeyTree(keyPath + '\\' + subKeys.first())) break;
  }
  // A key that only existed through its sub-keys is gone with them.
  return platform::Registry::DeleteKey(keyPath) || !platform::Registry::KeyExists(keyPath);
}

QVariant ReadSettingValue(const QString& keyPath, const QString& name, const QVariant& dft, bool forceRegistry) {
  if (!forceRegistry && gRegUseIni == 1) return gRegIni.ReadStringEx(keyPath, name, SettingText(dft));
  const auto value = platform::Registry::ReadValue(keyPath, name);
  if (!value) return dft;
  if (value->type == platform::Registry::Type::Dword) return value->dword;
  // Registry texts can carry terminating NULs; the text ends at the first one.
  const qsizetype nul = value->text.indexOf(QChar(0));
  return nul < 0 ? value->text : value->text.left(nul);
}

void WriteSettingValue(const QString& keyPath, const QString& name, const QVariant& value, bool forceRegistry) {
  // A null value (a database NULL) has no text and is never stored.
  if (value.isValid() && value.isNull()) return;
  if (!forceRegistry && gRegUseIni == 1) {
    gRegIni.WriteString(keyPath, name, SettingText(value));
    return;
  }
  if (keyPath.isEmpty()) return;
  // The order matters: isTextKind also accepts whole-number kinds, so small numbers would become
  // strings if it were asked first.
  if (const auto dword = dwordOf(value)) {
    platform::Registry::WriteDword(keyPath, name, *dword);
  } else if (isTextKind(value)) {
    platform::Registry::WriteString(keyPath, name, SettingText(value));
  }
}

QVariant ReadAppSetting(const QString& name, const QVariant& dft) {
  return ReadSettingValue(gRegSettingKey, name, dft, false);
}

void WriteAppSetting(const QString& name, const QVariant& value) { WriteSettingValue(gRegSettingKey, name, value, false); }

qint32 ReadDwordValue(const QString& keyPath, const QString& name, qint32 dft) {
  // Goes straight to the registry, even when named settings are kept in the INI file.
  const auto value = platform::Registry::ReadValue(keyPath, name);
  return value && value->type == platform::Registry::Type::Dword ? value->dword : dft;
}

}  // namespace core::mdlReg
