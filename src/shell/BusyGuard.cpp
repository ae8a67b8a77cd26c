#include "shell/BusyGuard.h"

#include <QApplication>

namespace shell {

namespace {
int gBusy = 0;
}  // namespace

BusyGuard::BusyGuard() { ++gBusy; }
BusyGuard::~BusyGuard() { --gBusy; }
bool BusyGuard::Active() { return gBusy > 0; }

bool ModalOperationRunning() { return BusyGuard::Active() || QApplication::activeModalWidget() != nullptr; }

}  // namespace shell
