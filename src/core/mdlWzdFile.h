#pragma once
// The list of account sets (table DBList of the management database) and
// what the account-set window does with it: open a set, create one from the
// template, import one, delete one, rename one, mark the default (Wzd:
// wizard, the account-set window; IsDft: the default mark). The window
// hands in the three prompts it owns (code and name, login, backup); every
// message goes through the prompt service, so all of it runs without a
// window in tests.
//
// Codes become file and database names, so a code must be letters, digits
// and "_" (starting with a letter or "_"); codes and names reach SQL only as
// bound values.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/DbGlobals.h"
#include "core/SessionServices.h"

namespace core::mdlWzdFile {

struct DbListRow {
  QString DBName;       // the code
  QString ChineseName;  // the display name
  QString DBSource;     // file mode: the file; server mode: the server (empty for an imported set)
  QDateTime CreateTime;
  int IsDft = 0;
};

// ---- DBList -------------------------------------------------------------------
QList<DbListRow> LoadDbList(DbTool& mng);
bool IsListed(DbTool& mng, const QString& code);
// The row whose set is the file `file` (the same file, however its path is
// written); nothing when no row names it.
std::optional<DbListRow> RowOfFile(DbTool& mng, const QString& file);
// A single-user set the program opens stands in the list, so the window
// offers the set in use: a file no row names gets one, coded by its own name
// (or, when that cannot be a code or is taken, the executable's name or that
// name followed by the first free number) and without a name, as an imported
// file's. The row that names the file; nothing when it could not be added.
std::optional<DbListRow> ListSetFile(DbTool& mng, const QString& file);
bool AddDbListRow(DbTool& mng, const DbListRow& row);
bool DeleteDbListRow(DbTool& mng, const QString& code);
bool RenameDbListRow(DbTool& mng, const QString& code, const QString& name);
// Marked: this row only (every other mark is cleared in the same
// transaction). Not marked: this row's mark is cleared.
bool SetDefaultMark(DbTool& mng, const QString& code, bool marked);

// ---- The window's procedures ----------------------------------------------------
struct Ui {
  // The code-and-name prompt; nothing when not confirmed.
  std::function<std::optional<CodeName>(const QString& caption, const QString& code, const QString& name)>
      inputCodeName;
  // The login window on that set; nothing when not confirmed.
  std::function<std::optional<LoginUser>(DbTool& set)> login;
  // The backup window for that set, modal.
  std::function<void(DbToolPtr& set)> backup;
};

struct Context {
  DbTool* mng = nullptr;                        // gDbMng
  QString listCaption = QStringLiteral("帐套");  // mstrListCaption
  Ui ui;
};

bool IsValidCode(const QString& code);
QString InvalidCodeMessage();
// File mode: the template file new sets are copied from (mstrTmpFile).
QString TemplateFile();
// File mode: where the set of a code lies.
QString SetFilePath(const QString& code);

// The executable's name followed by the first number that is neither listed
// nor taken by a file (file mode) or database (server mode). An import's
// chosen file counts as free.
QString ProposeCode(Context& ctx, const QString& importedFile = {});

// Each returns the row it added to DBList; nothing when it stopped (its
// message has been shown).
std::optional<DbListRow> CreateSet(Context& ctx);
std::optional<DbListRow> ImportSet(Context& ctx);
// True when the set and its row are gone. Its login only confirms the right
// to delete: who is logged in does not change.
bool DeleteSet(Context& ctx, const DbListRow& row);
// The widths (twips) of the list's columns by key into the layout of
// `gridType` in the system database, as the window had them when it closed.
// Nothing for grid type 0; false when the layout could not be written.
bool SaveGridColWidth(DbTool& sys, int gridType, const QList<QPair<QString, int>>& keyWidths);

// The new name (without outer blanks) when it was stored; a refused one is
// reported to the user.
std::optional<QString> RenameSet(Context& ctx, const DbListRow& row);
// Connects the set and logs in; only a confirmed login makes it the open
// set (its connection, gDBName, gDBSource, gDBCaption) and the user current.
bool OpenSet(Context& ctx, const DbListRow& row);

}  // namespace core::mdlWzdFile
