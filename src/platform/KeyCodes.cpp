/*
 * Translates Qt key values and modifier flags into the classic numbers. The two functions are
 * independent, so a handler needing both key and modifiers calls both.
 */
#include "platform/KeyCodes.h"

namespace platform {

int VirtualKey(int qtKey) {
  // Qt numbers letters and digits by their uppercase ASCII codes, so A is already 65.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  // The function keys are consecutive on both sides: F5 is 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    // Shift+Tab arrives as Backtab; the Shift part is visible through ShiftMask alone.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return qtKey < 256 ? qtKey : 0;
  }
}

int ShiftMask(Qt::KeyboardModifiers m) {
  // The bits add up: Ctrl with Alt gives 2 + 4 = 6.
  return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
         (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

}  // namespace platform
