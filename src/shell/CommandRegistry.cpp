/*
 * Keeps one handler table per id space and runs the handler stored under a command's id. It also
 * words the messages for commands and functions that cannot be served. Run tells a missing handler
 * (nullopt) from one that answered false, so the caller can choose between the message and further
 * routing.
 */
#include "shell/CommandRegistry.h"

#include <QHash>

#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace shell::CommandRegistry {

namespace {
// The tables are built on first use, so a registration made during static initialisation finds
// them ready.
QHash<int, CommandHandler>& table(Space space) {
  static QHash<int, CommandHandler> main;
  static QHash<int, CommandHandler> module;
  return space == Space::Main ? main : module;
}
}  // namespace

void Register(int id, CommandHandler handler, Space space) {
  // An empty handler removes the entry, so Run never calls an empty std::function, which would
  // throw. A second registration under the same id replaces the first.
  if (handler) table(space).insert(id, std::move(handler));
  else table(space).remove(id);
}

void Unregister(int id, Space space) { table(space).remove(id); }

bool Has(int id, Space space) { return table(space).contains(id); }

std::optional<bool> Run(const CommandContext& context, Space space) {
  const auto it = table(space).constFind(context.id);
  if (it == table(space).constEnd()) return std::nullopt;
  // A copy: the handler may register or unregister commands while it runs.
  const CommandHandler handler = *it;
  return handler(context);
}

void Clear() {
  table(Space::Main).clear();
  table(Space::Module).clear();
}

QString DeniedMessage() { return params::mdlSystem::OperDeniedMessage(); }

void ShowDenied() { params::mdlSystem::ShowOperDenied(); }

QString NotAvailableMessage(int id, const QString& caption) {
  QString name = caption;
  // Menu captions carry mnemonic marks: "退出(&C)" is shown as "退出(C)". Without a caption the number
  // stands in, so 1161 becomes "命令1161".
  name.remove(QLatin1Char('&'));
  if (name.isEmpty()) name = QStringLiteral("命令") + QString::number(id);
  return QStringLiteral("【") + name + QStringLiteral("】功能暂不可用：本版本尚未安装该功能模块（命令号 ") +
         QString::number(id) + QStringLiteral("）。");
}

void ShowNotAvailable(int id, const QString& caption) {
  platform::MsgBox(NotAvailableMessage(id, caption), platform::Buttons::Ok, platform::Icon::Information);
}

QString FunctionNotAvailableMessage(const QString& function) {
  return QStringLiteral("【") + function + QStringLiteral("】功能暂不可用：本版本尚未安装该功能模块。");
}

void ShowFunctionNotAvailable(const QString& function) {
  platform::MsgBox(FunctionNotAvailableMessage(function), platform::Buttons::Ok, platform::Icon::Information);
}

}  // namespace shell::CommandRegistry
