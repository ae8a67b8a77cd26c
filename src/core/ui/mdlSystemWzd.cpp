/*
 * Opens the management database that lists the account sets and carries the program from there to
 * an open, logged-in set. ShowWzdFile picks the file road or the server road by gDBType; both
 * leave their connection in gDbMng and finish through openFile or the account-set window. The
 * single-user functions further down instead point gDBSource at a file, connect it as gDbAdo and
 * ask for a login. These globals are the shared state, so the order in which they are set matters.
 * SetOpenFileHandler has to run first, because without a handler the hand-over to the main window
 * returns false.
 */
#include "core/ui/mdlSystemWzd.h"

#include <QApplication>
#include <QFileInfo>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/ProgramEnd.h"
#include "core/Progress.h"
#include "core/SeamRegistry.h"
#include "core/ShippedData.h"
#include "core/WaitCursor.h"
#include "core/db/DbPasswords.h"
#include "core/ui/dlgWzdFile.h"
#include "core/ui/frmLogin.h"
#include "core/ui/frmLoginDB.h"
#include "core/mdlAccountSetFile.h"
#include "core/mdlFile.h"
#include "core/mdlSystemConnect.h"
#include "core/mdlSystemInitMtl.h"
#include "core/mdlSystemServer.h"
#include "core/mdlSystemSysDb.h"
#include "core/mdlWzdFile.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"

namespace core::mdlSystem {

namespace {
// The main window's opening of a set, installed by the program.
Seam<OpenFileHandler> gOpenFile("core", "SetOpenFileHandler");

QWidget* ownerOr(QWidget* owner) { return owner ? owner : QApplication::activeWindow(); }

// The soft ID goes in as 0 and by reference; whatever the handler writes back is dropped here, and
// only its success counts.
bool openFile() {
  int softID = 0;
  const OpenFileHandler* open = gOpenFile.Use();
  return open && (*open)(softID);
}

// fileRoad and OpenSetAgain both take the path from here, so they work on the same list of sets.
QString workingManagementFile() {
  if (gRunInfo == 1) return mdlFile::JoinPath(DataFolder(), QStringLiteral("dbmngtest.sys"));
  return mdlFile::JoinPath(mdlFile::JoinPath(gDftPathWork, QStringLiteral("Data")), QStringLiteral("dbmng.sys"));
}

// An account set is open in this program (chosen, connected).
bool accountSetOpen() { return gDbAdo && gDbAdo->IsOpen(); }

// ModalResult 2 means a set was opened in the window; every other result is treated as a cancel.
bool showAccountSetWindow(QWidget* owner) {
  dlgWzdFile dlg(gDbSys.get(), ownerOr(owner));
  Modal::Exec(dlg);
  if (dlg.ModalResult == 2) return openFile();
  // Opened from the running program (打开帐套), a cancel keeps the account
  // set that is open; only a start without any set ends the program.
  if (accountSetOpen()) return false;
  EndProgram(0);
  return false;
}

bool fileRoad(int mode, QWidget* owner) {
  const QString path = workingManagementFile();
  // The shipped file is copied only when no working file exists, so an existing list of sets is
  // not overwritten.
  if (!QFileInfo::exists(path)) {
    mdlFile::CreateFolderTree(mdlFile::ParentFolderOf(path));
    CopyDatabaseFile(mdlFile::JoinPath(DataFolder(), QStringLiteral("dbmng.sys")), path);
  }
  // The result of the copy is not looked at; this second test is what catches a failed one.
  if (!QFileInfo::exists(path)) {
    platform::Error(path + QStringLiteral(" 文件丢失，请修复或重新安装！"));
    return false;
  }
  platform::ResetFileAttributes(path);
  gDbMng = std::make_shared<DbTool>();
  gDbMng->SetDbType(0);
  gDbMng->SetFileName(path);
  const bool opened = gDbMng->Open();
  // At start-up the main window's OpenFile runs whether or not the list could be opened. Only the
  // account-set window (mode -1) depends on it, so the result of Open is tested after this line.
  if (mode != -1) return openFile();
  if (!opened) {
    platform::Warn(QStringLiteral("打开系统文件失败,请确认是否安装好！"));
    EndProgram(1);
    return false;
  }
  return showAccountSetWindow(owner);
}

// Works in stages: connect, create the project database if it is missing, open it, show the
// account-set window. The mode matters only when the user falls back to the file road.
bool serverRoad(int mode, QWidget* owner) {
  gDbMng = std::make_shared<DbTool>();
  gDbMng->SetDbType(1);
  Progress::On(QStringLiteral("正在连接远程数据库，请稍后！"));
  if (gShowDebug == 1)
    mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("ShowWzdFile"),
                           QStringLiteral("开始连接 ConnectDBMng"), QString());
  // The stored settings are tried silently first; the server dialog appears only after they fail.
  bool connected = ConnectDBMng(false, owner);
  if (!connected) {
    gDbMng->SetDBName(gDBProj);
    connected = ConnectDBMng(true, owner);
  }
  if (!connected) {
    platform::MsgBox(QStringLiteral("连接服务器错误，请确定SQLServer服务器是否开启以及网络连接是否正确!") +
                         QStringLiteral("\n\n错误信息：") + gDbMng->LastError(),
                     platform::Buttons::Ok, platform::Icon::Warning, gAppTitle);
    if (platform::MsgBox(QStringLiteral("系统可以自动切换到单机版模式下运行,您是否愿意将本次运行自动切换到单机版模式下运行? ") +
                             QStringLiteral("\n\n") +
                             QStringLiteral("如果您想永久转化为单机版模式，可以在【工具】-【系统选项】-【版本设置】里面重新设置成为单机版！") +
                             QStringLiteral("\n\n") + QStringLiteral("单击是自动转为单机版，单击否将退出程序"),
                         platform::Buttons::YesNo, platform::Icon::Question) != platform::Yes) {
      EndProgram(0);
      return false;
    }
    // Changed in memory only, so the switch holds for this run. fileRoad then replaces the
    // server's gDbMng with a new file-based one.
    gDBType = 0;
    return fileRoad(mode, owner);
  }

  // A connection made through the dialog leaves the name at "master", so the project name must be
  // put back before DBExists and Open.
  gDbMng->SetDBName(gDBProj);
  if (!gDbMng->DBExists(gDBProj)) {
    if (platform::MsgBox(QStringLiteral("已经连接上远程SQL Server服务器，但是未创建项目库,单击确定创建项目库!"),
                         platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok) {
      EndProgram(0);
      return false;
    }
    const auto typed = Session().InputCodeName(ownerOr(owner), QStringLiteral("创建项目库"), gDBProj, QString());
    if (!typed) return false;
    // Tested before the name reaches the settings or gDBProj, so a rejected name leaves the
    // previous one in place.
    if (!mdlWzdFile::IsValidCode(typed->code)) {
      platform::Warn(mdlWzdFile::InvalidCodeMessage());
      return false;
    }
    gDbMng->SetDBName(typed->code);
    gSysIni.WriteString(QStringLiteral("DBSet"), QStringLiteral("DBProj"), typed->code);
    gDBProj = typed->code;
    QString error;
    bool made;
    {
      // The block ends the wait cursor before any message box below appears.
      WaitCursor busy;
      made = EnsureServerDatabase(*gDbMng, typed->code, ShippedData::kManagement, &error);
    }
    if (!made) {
      platform::Info(error + QStringLiteral("创建项目库出现错误，请联系系统管理员！"));
      EndProgram(1);
      return false;
    }
    platform::Info(QStringLiteral("已经成功创建项目库！"));
  }
  if (!gDbMng->Open()) {
    platform::MsgBox(QStringLiteral("数据库可能处于装载状态中,请先删除") + gDbMng->DBName() +
                     QStringLiteral("再重新创建项目库！") + QLatin1Char('\n') + gDbMng->LastError());
    EndProgram(1);
    return false;
  }
  return showAccountSetWindow(owner);
}
}  // namespace

void SetOpenFileHandler(OpenFileHandler handler) { gOpenFile.Install(std::move(handler)); }

bool ShowWzdFile(int mode, QWidget* owner) {
  const Progress::Scope progress(QStringLiteral("正在连接数据库，请稍候..."));
  return gDBType == 0 ? fileRoad(mode, owner) : serverRoad(mode, owner);
}

bool ConnectDBMng(bool ask, QWidget* owner) {
  if (!gDbMng) gDbMng = std::make_shared<DbTool>();
  gDbMng->SetDbType(1);
  bool ok;
  if (ask) {
    frmLoginDB dlg(ownerOr(owner));
    dlg.Init(*gDbMng);
    Modal::Exec(dlg);
    if (dlg.Modal != 1) {
      // serverRoad switches the progress display on before calling, so a cancelled dialog must
      // switch it off as well.
      Progress::Off();
      return false;
    }
    gDbMng->SetFileName(dlg.ServerText().trimmed());
    gDbMng->SetUserName(dlg.UserText().trimmed());
    gDbMng->SetPassword(dlg.PasswordText().trimmed());
    // The project database may not exist yet, so the connection goes to "master", which every SQL
    // Server has.
    gDbMng->SetDBName(QStringLiteral("master"));
    gDBPwd = gDbMng->Password();
    gDBUser = gDbMng->UserName();
    gDBSource = gDbMng->FileName();
    ok = gDbMng->Open();
  } else {
    gDbMng->SetFileName(gDBSource);
    gDbMng->SetUserName(gDBUser);
    gDbMng->SetPassword(gDBPwd);
    ok = gDbMng->Open();
  }
  Progress::Off();
  return ok;
}

// ---- Single-user edition ---------------------------------------------------------

bool OpenAccountSetFile(QWidget* owner, bool refusedLoginEnds) {
  // A set opened through the account-set window keeps its own settings.
  if (accountSetOpen()) return true;
  // Each step needs the one before it: the path, the file, the connection, then the login, which
  // works on gDbAdo. A failure before the login returns false without ending the program.
  gDBPwd.clear();
  gDBSource = StartAccountSetFile();
  if (!EnsureAccountSetFile(gDBSource)) return false;
  if (!DBAdoConnect(gDbAdo)) return false;
  GetDBVer(*gDbAdo);
  if (LoginToOpenSet(owner)) {
    // The set's name chosen in the account-set window heads the caption, as
    // when it is opened there.
    if (gDbMng && gDbMng->IsOpen())
      if (const auto row = mdlWzdFile::RowOfFile(*gDbMng, gDBSource)) gDBCaption = row->ChineseName;
    // Reached only after a confirmed login, so a set whose login was refused is not noted as
    // opened.
    NoteOpenedSetFile(gDBSource);
    return true;
  }
  if (refusedLoginEnds) {
    EndProgram(0);
    return false;
  }
  // Dropping the connection makes accountSetOpen false again, so that OpenSetAgain can make
  // another attempt.
  gDbAdo->Close();
  gDbAdo.reset();
  return false;
}

bool OpenSetAgain(QWidget* owner) {
  if (accountSetOpen()) return false;
  if (gDBType != 0) return ShowWzdFile(-1, owner);
  if (!gDbMng || !gDbMng->IsOpen()) {
    // The list the start road opened; the set is opened without it when it cannot be.
    gDbMng = std::make_shared<DbTool>();
    gDbMng->SetDbType(0);
    gDbMng->SetFileName(workingManagementFile());
    gDbMng->Open();
  }
  // If the main window's OpenFile calls OpenAccountSetFile again, that call finds the set open and
  // returns true at once, without a second login.
  return OpenAccountSetFile(owner, false) && openFile();
}

std::optional<LoginUser> ShowLogin(DbTool& db, QWidget* owner) {
  frmLogin dlg(db, ownerOr(owner));
  Modal::Exec(dlg);
  if (dlg.Modal != 1) return std::nullopt;
  return LoginUser{dlg.mstrUserName, dlg.LoginID()};
}

bool LoginToOpenSet(QWidget* owner) {
  if (!gDbAdo) return false;
  const auto user = ShowLogin(*gDbAdo, owner);
  // A cancelled login leaves the current user as it was, so switching users can be abandoned.
  if (!user) return false;
  Session().SetCurrentUser(*user);
  return true;
}

}  // namespace core::mdlSystem
