#pragma once
// Anti-counterfeit codes on boxes and cartons: how many pieces a code
// stands for in the standard and the mixed scheme, and when a scanned code
// is refused because it, its box or its carton is already booked.

#include <optional>

#include <QString>
#include <QStringList>

namespace billwindow {

// Standard scheme: 8 characters 48 pieces, 9 → 96, 10 or 11 → 12; 0 for
// any other length (not a box code).
int StandardPieces(int length);

// Mixed scheme (8, 10 or 12 characters; 0 for other lengths). Nothing when
// the first character must be read as a digit and is none: the scan is
// refused.
std::optional<int> MixedPieces(const QString& code, bool incoming);

// Mixed scheme, outgoing: the code, or the box of its first 8 characters,
// is already listed; or a single item of a carton (12 characters not ending
// in "00") whose carton code (first 10 + "00") is listed.
bool MixedRefused(const QString& code, const QStringList& listed);

}  // namespace billwindow
