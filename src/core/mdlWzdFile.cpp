/*
 * Keeps the DBList table in step with the account sets it names: a set is a file when gDBType is 0
 * and a database on the server otherwise. The window's procedures take their prompts and the
 * management connection from a Context. Creating, importing and deleting work on the file or
 * database first and on the DBList row last, so a step that fails early leaves the list as it was.
 * OpenSet connects and logs in on a local connection before it replaces the shared globals
 * (gDbAdo, gDBName and the rest); DeleteSet ends the running session when its target is the open
 * set.
 */
#include "core/mdlWzdFile.h"

#include <QFile>
#include <QFileInfo>

#include "core/Globals.h"
#include "core/WaitCursor.h"
#include "core/db/DbFileTool.h"
#include "core/db/DbPasswords.h"
#include "core/db/DbServerTool.h"
#include "core/db/DbTool.h"
#include "core/db/Dialect.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlAccountSetFile.h"
#include "core/mdlBackRestore.h"
#include "core/mdlFile.h"
#include "core/mdlSystemConnect.h"
#include "core/mdlSystemInitMtl.h"
#include "core/mdlSystemServer.h"
#include "core/mdlSystemSysDb.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace core::mdlWzdFile {

namespace {
const QString kSource = QStringLiteral("dlgWzdFile.");
// Bounds the searches for a free number, so that they end even when every candidate is reported as
// taken.
constexpr int kMaxProposals = 100000;

void warn(const QString& text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Warning); }
void inform(const QString& text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information); }

// Any type other than 0 counts as a server here.
bool serverMode() { return gDBType != 0; }

// ProposeCode and DeleteSet build this in file mode too, but call it only in server mode.
DbServerTool serverOf(const Context& ctx) { return DbServerTool::For(*ctx.mng); }

// The grid's question before a row leaves the list.
bool confirmRemoveRow(const DbListRow& row) {
  // Rows from ListSetFile and from a file import have no display name, so the code stands in.
  const QString shown = row.ChineseName.isEmpty() ? row.DBName : row.ChineseName;
  return platform::MsgBox(QStringLiteral("删除下列行：") + QLatin1Char('\n') + shown, platform::Buttons::YesNo,
                          platform::Icon::Question) == platform::Yes;
}

// Adds the row and reports a failure both in the log and to the user. ListSetFile calls
// AddDbListRow directly instead and shows no message. The row returned is the one built here, not
// one read back from the table.
std::optional<DbListRow> addRow(Context& ctx, const QString& code, const QString& name, const QString& source) {
  DbListRow row{code, name, source, platform::Now(), 0};
  if (!AddDbListRow(*ctx.mng, row)) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcAddDelFile"), code, ctx.mng->LastError());
    warn(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") + ctx.mng->LastError());
    return std::nullopt;
  }
  return row;
}

// The typed code, or nothing (its message shown) when it cannot name a set.
std::optional<QString> acceptedCode(const QString& code) {
  // An empty code ends the procedure silently; only a malformed one gets the message.
  if (code.isEmpty()) return std::nullopt;
  if (!IsValidCode(code)) {
    warn(InvalidCodeMessage());
    return std::nullopt;
  }
  return code;
}

// Builds the connection settings from the row and the current mode. In server mode an empty
// DBSource, as an imported set has, falls back to the server of the management connection, whose
// FileName() holds the server's name.
mdlSystem::ConnectSettings settingsOf(const Context& ctx, const DbListRow& row) {
  if (!serverMode()) return {0, row.DBSource, row.DBName, gDBUser, QString()};
  const QString server = row.DBSource.isEmpty() ? ctx.mng->FileName() : row.DBSource;
  return {1, server, row.DBName, gDBUser, gDBPwd};
}

// In file mode absolute paths are compared, so a relative and a full spelling of one path match.
// In server mode the folded database names are compared, so both sides must go through FoldName.
bool isOpenSet(const DbListRow& row, const mdlSystem::ConnectSettings& s) {
  if (!gDbAdo) return false;
  if (s.type == 0)
    return gDbAdo->DbType() == 0 &&
           QFileInfo(gDbAdo->FileName()).absoluteFilePath() == QFileInfo(s.source).absoluteFilePath();
  return gDbAdo->DbType() == 1 && Dialect::FoldName(gDbAdo->DBName()) == Dialect::FoldName(row.DBName);
}

// A file that is already missing counts as removed, so the caller can still drop its row.
bool removeSetFile(const QString& path, QString* error) {
  if (!QFileInfo::exists(path)) return true;
  if (!QFile::remove(path)) {
    *error = QFile(path).errorString();
    return false;
  }
  // The journal files go only after the set file itself: if that cannot be removed, the set keeps
  // everything that belongs to it.
  DbFileTool::RemoveJournalFiles(path);
  return true;
}

// Registers an imported set; `target` is only for the message.
std::optional<DbListRow> registerImport(Context& ctx, const QString& code, const QString& name, const QString& source,
                                        const QString& target) {
  // Checked before the insert, so that a code already in the list is refused with its own message
  // instead of a database error.
  if (IsListed(*ctx.mng, code)) {
    warn(QStringLiteral("帐套") + target + QStringLiteral(" 已经存在,请重新输入!"));
    return std::nullopt;
  }
  return addRow(ctx, code, name, source);
}
}  // namespace

// ---- DBList -------------------------------------------------------------------

QList<DbListRow> LoadDbList(DbTool& mng) {
  QList<DbListRow> rows;
  const RecordsetPtr rs = mng.OpenRecordset(QStringLiteral("Select * From DBList"));
  // A failed read is logged and gives an empty list, which callers cannot tell from an empty
  // table.
  if (!rs) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("LoadDbList"), QString(), mng.LastError());
    return rows;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
    rows.append({rs->Text(QStringLiteral("DBName")), rs->Text(QStringLiteral("ChineseName")),
                 rs->Text(QStringLiteral("DBSource")), rs->Date(QStringLiteral("CreateTime")),
                 int(rs->Int(QStringLiteral("IsDft")))});
  return rows;
}

// The database's own text comparison decides whether codes differing only in case are equal.
bool IsListed(DbTool& mng, const QString& code) {
  return mng.Scalar(QStringLiteral("Select Count(*) From DBList Where DBName=?"), {code}).toInt() > 0;
}

// Walks the whole list and returns the first match; rows without a source, as imported server sets
// have, are passed over.
std::optional<DbListRow> RowOfFile(DbTool& mng, const QString& file) {
  const auto same = [](const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // canonicalFilePath resolves links and ".." but is empty for a missing file. Without the
    // existence test any two missing files would compare as equal.
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
  };
  for (const DbListRow& row : LoadDbList(mng))
    if (!row.DBSource.isEmpty() && same(row.DBSource, file)) return row;
  return std::nullopt;
}

std::optional<DbListRow> ListSetFile(DbTool& mng, const QString& file) {
  // A file that is already listed keeps its row, so repeated calls add nothing.
  if (const auto listed = RowOfFile(mng, file)) return listed;
  const QString own = QFileInfo(file).completeBaseName();
  // For example, "abc.sys" proposes "abc", while "my-set.sys" cannot be a code because of the
  // hyphen and takes the executable's name.
  const QString stem = IsValidCode(own) ? own : platform::ExeName();
  QString code = stem;
  // Tries the stem itself, then the stem with 1, 2 and so on. With "abc" and "abc1" listed the
  // result is "abc2"; once the stem with 99999 is taken too, it gives up.
  for (int n = 1; IsListed(mng, code); ++n) {
    if (n >= kMaxProposals) return std::nullopt;
    code = stem + QString::number(n);
  }
  const DbListRow row{code, QString(), file, platform::Now(), 0};
  if (!AddDbListRow(mng, row)) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("ListSetFile"), file, mng.LastError());
    return std::nullopt;
  }
  return row;
}

// IsDft is not among the columns written, so a mark set in `row` is not stored; SetDefaultMark is
// the way to set it.
bool AddDbListRow(DbTool& mng, const DbListRow& row) {
  return mng.Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime) Values (?, ?, ?, ?)"),
                     {row.DBName, row.ChineseName, row.DBSource, row.CreateTime});
}

// Removes only the list entry; the file or database is DeleteSet's concern.
bool DeleteDbListRow(DbTool& mng, const QString& code) {
  return mng.Execute(QStringLiteral("Delete From DBList Where DBName=?"), {code});
}

// The values are bound in the order of the question marks, so the name comes before the code, the
// reverse of the parameters.
bool RenameDbListRow(DbTool& mng, const QString& code, const QString& name) {
  return mng.Execute(QStringLiteral("Update DBList Set ChineseName=? Where DBName=?"), {name, code});
}

bool SetDefaultMark(DbTool& mng, const QString& code, bool marked) {
  // Clearing one mark is a single statement and needs no transaction.
  if (!marked) return mng.Execute(QStringLiteral("Update DBList Set IsDft= 0 Where DBName=?"), {code});
  ScopedTransaction tx(mng);
  // All marks are cleared before the one is set, since the other order would wipe the new mark as
  // well. Only the commit below makes the two updates count, so a failure between them does not
  // leave the list without its default.
  if (!tx.ok() || !mng.Execute(QStringLiteral("Update DBList Set IsDft= 0")) ||
      !mng.Execute(QStringLiteral("Update DBList Set IsDft= 1 Where DBName=?"), {code}))
    return false;
  return tx.Commit();
}

// ---- Codes and paths ----------------------------------------------------------

bool IsValidCode(const QString& code) { return DbTool::IsValidIdentifier(code); }

QString InvalidCodeMessage() {
  return QStringLiteral("帐套代号只能由字母、数字和下划线组成，并以字母开头，请重新输入!");
}

// OpenSet also opens this file, in place of the row's own, when gRunInfo is 1.
QString TemplateFile() { return mdlFile::JoinPath(mdlSystem::DataFolder(), QStringLiteral("tmptv.sys")); }

// Puts the code into the path unchecked, so a typed code must have passed acceptedCode first. Rows
// store the full path, so a later change of gDftPathWork affects new sets only.
QString SetFilePath(const QString& code) { return mdlFile::JoinPath(gDftPathWork, code) + QStringLiteral(".sys"); }

// The result is a suggestion: the searches also stop at kMaxProposals, whether or not the last
// candidate is free. CreateSet and ImportSet therefore test the code again before they use it.
QString ProposeCode(Context& ctx, const QString& importedFile) {
  const QString exe = platform::ExeName();
  int n = 0;
  QString candidate;
  do {
    candidate = exe + QString::number(n++);
  } while (n < kMaxProposals && IsListed(*ctx.mng, candidate));
  DbServerTool server = serverOf(ctx);
  auto free = [&](const QString& c) {
    if (serverMode()) return !server.Exists(c);
    const QString path = SetFilePath(c);
    // The path must equal `importedFile` character for character. This lets a file that already
    // lies in the work folder under a proposed name be registered where it is.
    return !QFileInfo::exists(path) || (!importedFile.isEmpty() && path == importedFile);
  };
  do {
    candidate = exe + QString::number(n++);
  } while (n < kMaxProposals && !free(candidate));
  return candidate;
}

// ---- Create -----------------------------------------------------------------------

std::optional<DbListRow> CreateSet(Context& ctx) {
  const QString caption = QStringLiteral("新建") + ctx.listCaption;
  if (!serverMode()) {
    const QString templ = TemplateFile();
    // Tested before the prompt, so that nobody types a code that could not be used anyway.
    if (!QFileInfo(templ).isFile()) {
      warn(QStringLiteral("模板文件[") + templ + QStringLiteral("]不存在!请修复之后再运行！"));
      return std::nullopt;
    }
    const QString proposal = ProposeCode(ctx);
    // A window that supplies no prompt is treated like a cancelled one.
    const auto typed = ctx.ui.inputCodeName ? ctx.ui.inputCodeName(caption, proposal, QString()) : std::nullopt;
    if (!typed) return std::nullopt;
    const auto code = acceptedCode(typed->code);
    if (!code) return std::nullopt;
    const QString path = SetFilePath(*code);
    // Stops here so that the template is not copied onto a file that may hold another set's data.
    if (QFileInfo::exists(path)) {
      warn(QStringLiteral("帐套") + path + QStringLiteral(" 已经存在,请重新输入!"));
      return std::nullopt;
    }
    QString error;
    // The work folder may not exist yet, and the copy needs it.
    mdlFile::CreateFolderTree(gDftPathWork);
    if (!mdlSystem::CopyDatabaseFile(templ, path, &error)) {
      mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcAddDelFile"), path, error);
      warn(QStringLiteral("帐套") + *code + QStringLiteral("未成功增加!错误原因:") + error);
      return std::nullopt;
    }
    // The new file is initialised before it is listed. File mode passes the path alone; server
    // mode below passes server, user and database name.
    mdlSystem::DBInitMtl(path, QString(), QString());
    return addRow(ctx, *code, typed->name, path);
  }

  DbServerTool server = serverOf(ctx);
  // The right to create databases is checked before the code is asked for.
  if (!server.CanCreateDatabases()) {
    warn(QStringLiteral("只有具有创建数据库权限的数据库用户才能创建帐套！") + QLatin1Char('\n') +
         QStringLiteral("数据库服务器 [") + ctx.mng->FileName() + QStringLiteral("],用户[") + ctx.mng->UserName() +
         QStringLiteral("],请使用具有创建数据库权限的用户连接服务器后再创建帐套！"));
    return std::nullopt;
  }
  QString proposal = ProposeCode(ctx);
  // When gRunInfo is 1 this fixed name is proposed first, as long as no such database exists; the
  // user can still type another.
  if (gRunInfo == 1 && !server.Exists(QStringLiteral("tv_tmpdata"))) proposal = QStringLiteral("tv_tmpdata");
  const auto typed = ctx.ui.inputCodeName ? ctx.ui.inputCodeName(caption, proposal, QString()) : std::nullopt;
  if (!typed) return std::nullopt;
  const auto code = acceptedCode(typed->code);
  if (!code) return std::nullopt;
  if (IsListed(*ctx.mng, *code)) {
    warn(QStringLiteral("帐套") + *code + QStringLiteral(" 已经存在,请重新输入!"));
    return std::nullopt;
  }
  const QString source = ctx.mng->FileName();
  // A database that exists but is not listed can be adopted: after a yes only the row is added,
  // and the database is neither created nor initialised.
  if (server.Exists(*code)) {
    if (platform::MsgBox(QStringLiteral("数据库中已经存在帐套[") + *code + QStringLiteral("],是否添加到帐套列表！"),
                         platform::Buttons::YesNo, platform::Icon::Question) != platform::Yes)
      return std::nullopt;
    return addRow(ctx, *code, typed->name, source);
  }
  WaitCursor busy;
  QString error;
  // Creates the database over the management connection, whose user has just been found to have
  // the right.
  if (!mdlSystem::CreateServerAccountSet(*ctx.mng, *code, &error)) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcAddDelFile"), *code, error);
    inform(QStringLiteral("帐套") + *code + QStringLiteral("未成功增加!错误原因:") + error);
    return std::nullopt;
  }
  inform(QStringLiteral("帐套") + *code + QStringLiteral("增加成功"));
  mdlSystem::DBInitMtl(source, ctx.mng->UserName(), *code);
  return addRow(ctx, *code, typed->name, source);
}

// ---- Import -----------------------------------------------------------------------

std::optional<DbListRow> ImportSet(Context& ctx) {
  if (!serverMode()) {
    const QString chosen = mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("sys"));
    if (chosen.isEmpty()) return std::nullopt;
    // A separate connection tries the chosen file, so the open set and the management database are
    // not involved.
    DbTool test;
    test.SetDbType(0);
    test.SetFileName(chosen);
    test.SetUserName(gDBUser);
    test.SetPassword(AccountSetDbPassword());
    if (!test.Open()) {
      warn(QStringLiteral("数据库 不是一个有效的数据库！请检查后再导入！"));
      return std::nullopt;
    }
    // Opening proves only that the file is a readable database; the table Sys_DBInfo marks it as
    // one of this program's sets.
    if (!test.OpenRecordset(QStringLiteral("Select * From Sys_DBInfo"))) {
      warn(QStringLiteral("数据库 不是") + gSoftCorpName + QStringLiteral("系列的数据库！请检查后再导入！"));
      return std::nullopt;
    }
    // The test connection must let go of the file before it is copied.
    test.Close();
    const QString code = ProposeCode(ctx, chosen);
    const QString target = SetFilePath(code);
    // The target can exist already because it is the chosen file itself, which then needs no copy.
    // For example, choosing App3.sys in the work folder when the proposal is App3 registers that
    // file in place.
    if (!QFileInfo::exists(target)) {
      QString error;
      mdlFile::CreateFolderTree(gDftPathWork);
      if (!mdlSystem::CopyDatabaseFile(chosen, target, &error)) {
        mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcImportDB"), chosen, error);
        warn(QStringLiteral("导入数据库失败 失败原因[") + error + QLatin1Char(']'));
        return std::nullopt;
      }
    }
    // No name is asked for in file mode, so the row gets an empty one and the window can rename it
    // later.
    return registerImport(ctx, code, QString(), target, target);
  }

  const QString chosen = mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("bak"));
  if (chosen.isEmpty()) return std::nullopt;
  const QString proposal = ProposeCode(ctx);
  const auto typed =
      ctx.ui.inputCodeName ? ctx.ui.inputCodeName(QStringLiteral("导入") + ctx.listCaption, proposal, QString())
                           : std::nullopt;
  if (!typed) return std::nullopt;
  const auto code = acceptedCode(typed->code);
  if (!code) return std::nullopt;
  // Checked before the restore, so that a backup is not written over an existing database.
  if (serverOf(ctx).Exists(*code)) {
    warn(QStringLiteral("帐套") + *code + QStringLiteral(" 已经存在,请重新输入!"));
    return std::nullopt;
  }
  WaitCursor busy;
  // The restore returns an error text, so an empty result means success.
  if (!mdlSystem::DBRestoreDatabase(chosen, *code, QString(), 1, true).isEmpty()) {
    warn(QStringLiteral("导入数据库失败 失败原因!"));
    return std::nullopt;
  }
  // The source stays empty; settingsOf later fills in the server of the management connection.
  return registerImport(ctx, *code, typed->name, QString(), QString());
}

// ---- Delete -----------------------------------------------------------------------

bool DeleteSet(Context& ctx, const DbListRow& row) {
  const mdlSystem::ConnectSettings settings = settingsOf(ctx, row);
  DbToolPtr set;
  if (!mdlSystem::DBAdoConnect(set, settings)) {
    warn(QStringLiteral("连接数据库服务器 ") + settings.source + QStringLiteral(" 失败,无法删除！"));
    // A failed connection alone does not permit dropping the row: the file or database must really
    // be gone. A set that exists but refuses the connection stays listed, while one whose file was
    // moved away can be taken off the list after a confirmation.
    const bool gone = serverMode() ? !serverOf(ctx).Exists(row.DBName) : !QFileInfo::exists(row.DBSource);
    if (!gone || !confirmRemoveRow(row)) return false;
    return DeleteDbListRow(*ctx.mng, row.DBName);
  }
  DbServerTool server = serverOf(ctx);
  if (serverMode() && !server.CanCreateDatabases()) {
    warn(QStringLiteral("只有具有创建数据库权限的数据库用户才能删除帐套！") + QLatin1Char('\n') +
         QStringLiteral("数据库服务器 [") + settings.source + QStringLiteral("],用户[") + settings.user +
         QStringLiteral("],请使用具有创建数据库权限的用户连接服务器后再删除帐套！"));
    return false;
  }
  warn(QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套"));
  // The backup reports no result, so the questions below follow whether or not one was made.
  if (ctx.ui.backup) ctx.ui.backup(set);
  if (platform::MsgBox(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除权限！确信要删除帐套吗？"),
                       platform::Buttons::YesNo, platform::Icon::Question) != platform::Yes)
    return false;
  // The login runs on the set to be deleted, so that set's own users decide who is an
  // administrator, not those of the set currently open.
  const auto user = ctx.ui.login ? ctx.ui.login(*set) : std::nullopt;
  if (!user) return false;
  if (!Session().IsAdministrator(*set, user->loginID)) {
    warn(QStringLiteral("用户") + user->name + QStringLiteral("没有对该操作的权限，需要具有管理员权限的才能删除帐套！") +
         QStringLiteral("\n\n") + QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
    return false;
  }
  // This connection would itself keep the file or database in use, so it is closed before the
  // removal.
  set->Close();
  set.reset();
  // The last point at which the user can stop; nothing has been removed so far.
  if (!confirmRemoveRow(row)) return false;

  WaitCursor busy;
  // The session holds its own connection in gDbAdo, separate from the one closed above, and must
  // end before its set disappears.
  if (isOpenSet(row, settings)) Session().EndAccountSet();
  QString error;
  // The data goes before the row. If the removal fails, the row is still there and the deletion
  // can be tried again.
  const bool removed = serverMode() ? server.DropDatabase(row.DBName) : removeSetFile(row.DBSource, &error);
  if (!removed) {
    if (serverMode()) error = server.LastError();
    mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcAddDelFile"), row.DBName, error);
    warn(QStringLiteral("删除帐套失败！") + QLatin1Char('\n') + error);
    return false;
  }
  // A failure here is only logged, and the result is false although the set itself is already
  // gone.
  if (!DeleteDbListRow(*ctx.mng, row.DBName)) {
    mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcAddDelFile"), row.DBName, ctx.mng->LastError());
    return false;
  }
  return true;
}

// ---- Column widths -----------------------------------------------------------------

bool SaveGridColWidth(DbTool& sys, int gridType, const QList<QPair<QString, int>>& keyWidths) {
  // Grid type 0 has no stored layout, so there is nothing to write and that counts as success.
  if (gridType == 0) return true;
  ScopedTransaction tx(sys);
  if (!tx.ok()) return false;
  // Key is a reserved word in SQL, so the column name is quoted; the values themselves are bound.
  const QString sql = QStringLiteral("Update GridDisp Set Width=? Where GridType=? And %1=?")
                          .arg(DbTool::QuoteIdentifier(QStringLiteral("Key")));
  // The first failed update leaves without a commit, so either all the widths are stored or none
  // are.
  for (const auto& [key, width] : keyWidths)
    if (!sys.Execute(sql, {width, gridType, key})) return false;
  return tx.Commit();
}

// ---- Rename and open ---------------------------------------------------------------

std::optional<QString> RenameSet(Context& ctx, const DbListRow& row) {
  const auto typed = platform::InputBox(QStringLiteral("请输入新的帐套名称"), gAppTitle, QString());
  const QString name = typed ? typed->trimmed() : QString();
  // A cancelled prompt and a name of blanks alone both end here without a message.
  if (name.isEmpty()) return std::nullopt;
  // Only the display name changes; the code, and with it the file or database name, stays the
  // same.
  if (!RenameDbListRow(*ctx.mng, row.DBName, name)) {
    const QString error = ctx.mng->LastError();
    mdlFile::WriteErrorLog(kSource, QStringLiteral("ProcRenameFile"), row.DBName, error);
    warn(QStringLiteral("帐套名称修改失败！\n") + error);
    return std::nullopt;
  }
  return name;
}

bool OpenSet(Context& ctx, const DbListRow& row) {
  mdlSystem::ConnectSettings settings = settingsOf(ctx, row);
  if (!serverMode()) {
    // With gRunInfo at 1 the template is opened whichever row was chosen; server mode does the
    // same below with the template database's name.
    if (gRunInfo == 1) settings.source = TemplateFile();
    if (!QFileInfo(settings.source).isFile()) {
      warn(QStringLiteral("文件") + settings.source + QStringLiteral("不存在！请删掉该帐套后新建一个帐套！"));
      return false;
    }
  } else {
    // Asked before connecting, so that a missing database gets its own message rather than a
    // general connection failure.
    if (!serverOf(ctx).Exists(row.DBName)) {
      warn(QStringLiteral("数据库") + row.DBName + QStringLiteral(" 不存在！请联系系统管理员删掉该帐套后新建一个帐套！"));
      return false;
    }
    // Replaces the source that settingsOf took from the row, so the connection goes to the server
    // in gDBSource.
    settings.source = gDBSource;
    if (gRunInfo == 1) settings.name = mdlSystem::ServerTemplateName();
  }
  // The new connection stays local until the login is confirmed. A failed connection or a
  // cancelled login returns with the previous set still open and its globals untouched.
  DbToolPtr set;
  if (!mdlSystem::DBAdoConnect(set, settings)) {
    warn(QStringLiteral("连接数据库 ") + settings.source + QStringLiteral(" 失败！"));
    return false;
  }
  const auto user = ctx.ui.login ? ctx.ui.login(*set) : std::nullopt;
  if (!user) return false;

  // The set open until now goes with its windows before the new one takes
  // its place.
  if (gDbAdo) Session().EndAccountSet();
  gDbAdo = set;
  gDBCaption = row.ChineseName;
  // Taken from the settings, not the row, because the name may have been switched to the
  // template's above.
  gDBName = settings.name;
  if (!serverMode()) {
    // In file mode gDBSource names the open file and no password is kept. In server mode both
    // describe the server and must survive, since settingsOf reads gDBPwd for the next connection.
    gDBSource = settings.source;
    gDBPwd.clear();
  }
  mdlSystem::GetDBVer(*gDbAdo);
  Session().SetCurrentUser(*user);
  if (!serverMode()) mdlSystem::NoteOpenedSetFile(gDBSource);
  return true;
}

}  // namespace core::mdlWzdFile
