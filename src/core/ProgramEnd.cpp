#include "core/ProgramEnd.h"

#include <QCoreApplication>

namespace core {

namespace {
bool gEnded = false;
int gExitCode = 0;
bool gLoopRunning = false;
}  // namespace

void EndProgram(int exitCode) {
  if (!gEnded) gExitCode = exitCode;
  gEnded = true;
  // Only a running loop is told: before it starts, the flag would make every
  // later event loop return at once.
  if (gLoopRunning && QCoreApplication::instance()) QCoreApplication::exit(gExitCode);
}

bool ProgramEnded() { return gEnded; }
int ProgramExitCode() { return gExitCode; }
void SetMessageLoopRunning(bool running) { gLoopRunning = running; }

void ResetProgramEnd() {
  gEnded = false;
  gExitCode = 0;
}

}  // namespace core
