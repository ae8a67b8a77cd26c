#pragma once

namespace app {
// Installs the report browser's openers (once per run; safe again).
void InstallReports();
}  // namespace app
