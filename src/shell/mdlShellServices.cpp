/*
 * Opens things outside the application for menu commands: web addresses, the manual, the companion
 * tool, programs from the settings and desktop utilities. The command functions work out a target
 * and hand it to platform::ShellService; they do not depend on a call order and keep no state
 * between calls. A missing manual, tool or desktop utility is reported in a prompt, a failed web
 * address in the error log.
 */
#include "shell/mdlShellServices.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/WaitCursor.h"
#include "core/mdlFile.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"

namespace shell::mdlSystem {

namespace {

const core::ModuleLog kMdlSystemLog(QStringLiteral("mdlSystem"));
// A web address or mail link as a URL; a plain path as a local file.
QUrl toUrl(const QString& address) {
  const QUrl url(address);
  // A scheme of one letter is taken for a drive, so C:/a.txt becomes a local file while mailto
  // addresses stay URLs.
  if (url.isValid() && url.scheme().size() > 1) return url;
  return QUrl::fromLocalFile(address);
}

// The number becomes the tool's single argument; 0 means the command has no mode and nothing is
// started.
int toolMode(int commandId) {
  switch (commandId) {
    case 1104: return 1;
    case 1027: return 2;
    case 1030: return 3;
    case 1028: return 4;
    case 1160: return 5;
    default: return 0;
  }
}
}  // namespace

// Trims the caller's string in place, which the const overload avoids by working on a copy. An
// empty address is logged without reaching the shell.
void GoWebURL(QString& address) {
  address = address.trimmed();
  core::WaitCursor wait;
  if (address.isEmpty() || !platform::ShellService::instance().openUrl(toUrl(address)))
    kMdlSystemLog.Error(QStringLiteral("GoWebURL"), address,
                                 QStringLiteral("无法打开"));
}

void GoWebURL(const QString& address) {
  QString a = address;
  // The argument is a non-const lvalue, so this picks the other overload and does not call itself.
  GoWebURL(a);
}

QString HelpFilePath() {
  return platform::ProgramFolder() + QLatin1Char('/') + core::gAppTitle + QStringLiteral("软件操作手册.CHM");
}

void ShowHelp() {
  const QString file = HelpFilePath();
  if (!QFileInfo::exists(file)) {
    platform::MsgBox(QStringLiteral("无法显示帮助文件[") + file + QStringLiteral("]，该工程没有相关联的帮助。"),
                     platform::Buttons::Ok, platform::Icon::Information, core::gAppTitle);
    return;
  }
  if (!platform::ShellService::instance().openPath(file))
    platform::MsgBox(QStringLiteral("无法打开帮助文件[") + file + QStringLiteral("]"), platform::Buttons::Ok,
                     platform::Icon::Information, core::gAppTitle);
}

QString ToolProgramPath() { return platform::ProgramFolder() + QStringLiteral("/TvTool"); }

void RunToolProgram(int commandId) {
  const QString path = ToolProgramPath();
  if (!QFileInfo(path).isFile()) {
    platform::MsgBox(QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！"),
                     platform::Buttons::Ok, platform::Icon::Warning);
    return;
  }
  const int mode = toolMode(commandId);
  if (mode > 0) platform::ShellService::instance().startProgram(path, {QString::number(mode)}, platform::ProgramFolder());
}

void RunExternExe(int commandId) {
  // Commands from 1651 upwards index gExternExe: 1651 is entry 0, 1653 entry 2. Ids outside the
  // list do nothing.
  const int i = commandId - 1651;
  if (i < 0 || i >= int(core::gExternExe.size())) return;
  const QString entry = core::gExternExe[size_t(i)];
  if (entry.isEmpty()) return;
  // The target is the text before the first bar: "/opt/app|Name" gives "/opt/app".
  const QString target = entry.section(QLatin1Char('|'), 0, 0).trimmed();
  if (target.isEmpty()) return;
  const QUrl url(target);
  if (url.isValid() && url.scheme().size() > 1) {
    platform::ShellService::instance().openUrl(url);
    return;
  }
  // A program or file of the settings: only an absolute path is taken, so
  // nothing depends on the folder the program was started from.
  const QFileInfo info(target);
  if (!info.isAbsolute()) {
    platform::Warn(QStringLiteral("外部程序【") + target + QStringLiteral("】必须是绝对路径，请在SysInfo.ini中修改！"));
    return;
  }
  // An executable runs in its own folder; anything else is left to the desktop to open.
  if (info.isFile() && info.isExecutable())
    platform::ShellService::instance().startProgram(info.absoluteFilePath(), {}, info.absolutePath());
  else
    platform::ShellService::instance().openPath(info.absoluteFilePath());
}

// Command 1026 looks for a calculator, any other id for a text editor.
void RunDesktopTool(int commandId) {
  const QStringList candidates =
      commandId == 1026
          ? QStringList{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                        QStringLiteral("mate-calc"), QStringLiteral("xcalc")}
          : QStringList{QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                        QStringLiteral("mousepad"), QStringLiteral("pluma"), QStringLiteral("xed"),
                        QStringLiteral("leafpad")};
  // The first program found wins, so the order of the names is the order of preference.
  for (const QString& name : candidates) {
    const QString path = platform::FindProgram(name);
    if (!path.isEmpty()) {
      platform::ShellService::instance().startProgram(path, {}, QDir::homePath());
      return;
    }
  }
  platform::Warn(commandId == 1026 ? QStringLiteral("没有找到计算器程序，请先安装！")
                                   : QStringLiteral("没有找到记事本程序，请先安装！"));
}

}  // namespace shell::mdlSystem
