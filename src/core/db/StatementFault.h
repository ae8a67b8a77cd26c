#pragma once
// Seams for tests. A fault: a hook asked before every statement sent inside
// a transaction, on any connection; when it answers true the statement fails
// as if the engine had refused it (the transaction is marked failed, nothing
// of the statement is done). A step: work run before each statement a
// connection sends on its own, in a transaction or not (another
// workstation's work put between two statements of a road). Nothing in the
// program installs either.

#include <functional>

#include <QString>

namespace core::StatementFault {

// sql: the engine's text of the statement about to be sent.
using Hook = std::function<bool(const QString& sql)>;

// Installs the hook (an empty one removes it).
void Install(Hook hook);
// True when an installed hook fails this statement.
bool Strikes(const QString& sql);

// sql: the engine's text of the statement about to be sent. Statements the
// step's own work sends (on any connection of its thread) do not run it
// again; statements a server transaction queues to send together are not
// shown to it.
using Step = std::function<void(const QString& sql)>;

// Installs the step (an empty one removes it).
void InstallStep(Step step);
// Runs the installed step, if any, for this statement.
void RunStep(const QString& sql);

}  // namespace core::StatementFault
