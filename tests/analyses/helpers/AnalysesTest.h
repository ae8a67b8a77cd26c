#pragma once
// Reading analysis results in tests.

#include "analyses/ResultTable.h"

namespace analysestest {

// The row whose Name is the text, -1 when none.
inline int Row(const analyses::ResultTable& t, const QString& name) { return t.FindRow(QStringLiteral("Name"), name); }

}  // namespace analysestest
