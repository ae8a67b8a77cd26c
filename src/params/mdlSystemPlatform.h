#pragma once
// What the program runs on, and two record helpers: a file into a binary
// field, and a row count. The font lists of the font combo boxes are in
// params/ui/FontLists.h.

#include <QString>
#include <QVariantList>

namespace core {
class DbTool;
class Recordset;
}

namespace params::mdlSystem {

// The classic 32-bit-on-64-bit question: never the case here.
bool IsWow64();
// 1 on the Windows 9x platform, the major version on NT, 0 otherwise (here).
int GetWinMajorVer();
// The name of the operating system ("Debian GNU/Linux 12 (bookworm)").
QString GetWinVerName();
// The classic table of Windows version names: "Windows XP" for NT 5.1,
// empty for an unlisted version of platforms 1 and 2, "Failed" otherwise.
QString WinVerName(int platformId, int major, int minor);

// Stores the file's bytes in a binary field of the current row. An empty or
// missing file: the message path + " 无 内 容 或 不 存 在 !" for an empty one,
// the field unchanged; true. False when the file cannot be read or the
// recordset has no such field.
bool SavePicToField(core::Recordset& rs, const QString& field, const QString& path);

// Rows of a table of the account set `db`; 0 on any failure. The classic
// form takes "Table [Where ...]" composed by code; values belong in the
// bound form.
int GetRecCount(core::DbTool& db, const QString& tableAndWhere);
int GetRecCount(core::DbTool& db, const QString& table, const QString& where, const QVariantList& params);

}  // namespace params::mdlSystem
