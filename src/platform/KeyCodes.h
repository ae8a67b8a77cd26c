#pragma once
// The classic key codes the windows and grids compare with (8 Backspace,
// 13 Enter, 27 Esc, 65 "A", 112 F1 …) and the shift mask of key and mouse
// events (1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>

namespace platform {

// 0 for a key without a classic code.
int VirtualKey(int qtKey);
int ShiftMask(Qt::KeyboardModifiers m);

}  // namespace platform
