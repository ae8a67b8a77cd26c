#pragma once
// The system's one way to read and write INI files (SysInfo.ini, Config.ini,
// web.ini). It keeps no file open and caches nothing: every call goes to the
// file, so several instances bound to one file see each other's writes.
// Values are limited the way the classic profile functions limit them:
// ReadString gives at most 255 bytes, ReadStringEx at most 511 bytes (UTF-8
// bytes here; a character is never cut in half).

#include <QString>
#include <QVariant>

namespace core {

class clsIniFile {
 public:
  // Text of the last refusal or failure; callers read it right after a failed call.
  QString ErrorMsg;

  // Binds to the path (blanks at both ends removed). The file need not exist.
  void SpecifyIni(const QString& path, bool allowWrite);
  // key=value in the section, creating file, section and key as needed.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  // The value, or "" when the key is missing; at most 255 bytes.
  QString ReadString(const QString& section, const QString& key);
  // The trimmed value, or `dft` unchanged in type when the key is missing or
  // empty; at most 511 bytes. Unbound: "" whatever the default.
  QVariant ReadStringEx(const QString& section, const QString& key, const QVariant& dft);
  // The value read as a whole number; 0 with ErrorMsg "不能读取" when missing.
  qint32 ReadInt(const QString& section, const QString& key);

  QString path() const { return path_; }

  // The longest head of `text` whose UTF-8 form fits in `maxBytes`.
  static QString CutToBytes(const QString& text, int maxBytes);

 private:
  bool CheckFile();

  QString path_;
  bool allowWrite_ = false;
};

}  // namespace core
