#pragma once
// Ending the program at once (the classic End): the start-up road checks after
// each step and returns the exit code instead of going on; inside the message
// loop the loop stops. Nothing calls exit(), so tests can run the road and
// look at what it left behind.

namespace core {

// Marks the program as ending with the exit code; when the message loop runs
// it is told to stop, and every modal loop with it.
void EndProgram(int exitCode = 0);
bool ProgramEnded();
int ProgramExitCode();

// The program's entry says when its message loop runs.
void SetMessageLoopRunning(bool running);

// A new run in the same process (tests run the road more than once).
void ResetProgramEnd();

}  // namespace core
