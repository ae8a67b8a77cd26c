#include "finder/CodeName.h"

namespace finder {

CodeNameCheck CheckCodeName(const QString& code, const QString& name) {
  // Trimmed before the test: a name of blanks is no name.
  const QString trimmedName = name.trimmed();
  if (trimmedName.isEmpty()) return {std::nullopt, QStringLiteral("名称不能为空!")};
  return {core::CodeName{code.trimmed(), trimmedName}, QString()};
}

}  // namespace finder
