#pragma once
// Colour numbers as the grid routines and the configuration tables store
// them: red + 256 * green + 65536 * blue, or a system colour 0x80000000 + index
// (0x80000018 is the information background). Cells keep the number itself,
// so a routine that painted 0x80000018 reads back exactly that number.

#include <QColor>
#include <QPalette>
#include <QVariant>

namespace grid {

inline constexpr quint32 kSystemColorFlag = 0x80000000u;

// Colour number of a QColor (alpha ignored).
quint32 ColorCodeOf(const QColor& c);
// Colour number from a QVariant holding a QColor or a number; nullopt-like
// false in ok when the variant is neither.
quint32 ColorCodeFromVariant(const QVariant& v, bool* ok = nullptr);
// The QColor to paint for a colour number; system colours come from the palette.
QColor ColorFromCode(quint32 code, const QPalette& palette);

}  // namespace grid
