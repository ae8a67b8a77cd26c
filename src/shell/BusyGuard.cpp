/*
 * Counts live guards, so overlapping holds keep Active() true until the last ends.
 */
#include "shell/BusyGuard.h"

namespace shell {

namespace {
int gBusy = 0;
}  // namespace

BusyGuard::BusyGuard() { ++gBusy; }
BusyGuard::~BusyGuard() { --gBusy; }
bool BusyGuard::Active() { return gBusy > 0; }


}  // namespace shell
