#pragma once
// What the code-and-name prompt accepts: a code (may stay empty) and a name
// that is more than blanks; both are kept without their outer blanks.

#include <optional>

#include <QString>

#include "core/SessionServices.h"

namespace finder {

struct CodeNameCheck {
  std::optional<core::CodeName> accepted;  // the trimmed pair when accepted
  QString reason;                          // the message of a refusal
};

CodeNameCheck CheckCodeName(const QString& code, const QString& name);

}  // namespace finder
