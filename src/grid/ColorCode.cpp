/*
 * Converts between QColor and the grid's colour numbers, and resolves system colours against a
 * palette only when a QColor is needed.
 */
#include "grid/ColorCode.h"

namespace grid {

quint32 ColorCodeOf(const QColor& c) {
  return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

quint32 ColorCodeFromVariant(const QVariant& v, bool* ok) {
  if (ok) *ok = true;
  if (v.metaType() == QMetaType::fromType<QColor>()) return ColorCodeOf(v.value<QColor>());
  bool good = false;
  const qlonglong n = v.toLongLong(&good);
  // Masking to 32 bits lets a signed system colour through: -2147483624 becomes 0x80000018.
  if (good) return quint32(n & 0xFFFFFFFFll);
  if (ok) *ok = false;
  return 0;
}

QColor ColorFromCode(quint32 code, const QPalette& palette) {
  // The flag is tested first, because a system number holds an index in its low byte, not a red
  // value: 0x80000018 gives 24. An index without a case gets the Window colour.
  if (code & kSystemColorFlag) {
    switch (code & 0xFF) {
      case 5: return palette.color(QPalette::Base);            // window background
      case 8: return palette.color(QPalette::Text);            // window text
      case 13: return palette.color(QPalette::Highlight);
      case 14: return palette.color(QPalette::HighlightedText);
      case 15: return palette.color(QPalette::Button);         // button face
      case 16: return palette.color(QPalette::Mid);            // button shadow
      case 18: return palette.color(QPalette::ButtonText);
      case 20: return palette.color(QPalette::Light);
      case 23: return palette.color(QPalette::ToolTipText);    // information text
      case 24: return palette.color(QPalette::ToolTipBase);    // information background
      default: return palette.color(QPalette::Window);
    }
  }
  return QColor(int(code & 0xFF), int((code >> 8) & 0xFF), int((code >> 16) & 0xFF));
}

}  // namespace grid
