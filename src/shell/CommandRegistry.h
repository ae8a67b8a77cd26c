#pragma once
// Handlers of commands whose windows live in other subsystems. The router of
// the main window (and the module dispatcher) runs the check of the user's
// right first, then looks here. A window of a later subsystem registers its
// opener once at start-up:
//
//   shell::CommandRegistry::Register(1029, [](const shell::CommandContext& c) {
//     dlgSysSet::Show(...);
//     return false;  // go on: the id is still passed to the active list window
//   });
//
// An id with neither an own case nor a handler tells the user that the
// function is not available, instead of doing nothing.

#include <functional>
#include <optional>

#include <QString>

namespace shell {

struct CommandContext {
  int id = 0;
  QString caption;  // of the control that was chosen (empty for function keys without one)
  QString wParam;   // module commands: the icon's tag; absent = empty
  QString lParam;
};

// Returns true when the routing ends with this handler (nothing is passed on
// to the active document list window).
using CommandHandler = std::function<bool(const CommandContext&)>;

namespace CommandRegistry {

// The main window's ids and the module-page ids are two number spaces.
enum class Space { Main, Module };

void Register(int id, CommandHandler handler, Space space = Space::Main);
void Unregister(int id, Space space = Space::Main);
bool Has(int id, Space space = Space::Main);
// The handler's answer, or nullopt when none is registered.
std::optional<bool> Run(const CommandContext& context, Space space = Space::Main);
void Clear();

// The refusal the permission window's commands show when the user is no
// administrator (operation 1 of 1073 and of 1249 are both needed).
QString DeniedMessage();
void ShowDenied();

// "【caption】功能暂不可用：..." shown for a command nobody serves.
QString NotAvailableMessage(int id, const QString& caption);
void ShowNotAvailable(int id, const QString& caption);
// The same for a service of a window not there yet ("【批量修改】功能暂不可用：…").
QString FunctionNotAvailableMessage(const QString& function);
void ShowFunctionNotAvailable(const QString& function);

}  // namespace CommandRegistry
}  // namespace shell
