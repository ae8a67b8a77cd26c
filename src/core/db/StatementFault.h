#pragma once
// A seam for tests that break a unit of work on purpose: a hook asked before
// every statement sent inside a transaction, on any connection. When it
// answers true the statement fails as if the engine had refused it (the
// transaction is marked failed, nothing of the statement is done). Nothing
// in the program installs one.

#include <functional>

#include <QString>

namespace core::StatementFault {

// sql: the engine's text of the statement about to be sent.
using Hook = std::function<bool(const QString& sql)>;

// Installs the hook (an empty one removes it).
void Install(Hook hook);
// True when an installed hook fails this statement.
bool Strikes(const QString& sql);

}  // namespace core::StatementFault
