#include "billwindow/AntiCode.h"

namespace billwindow {

int StandardPieces(int length) {
  switch (length) {
    case 8:
      return 48;
    case 9:
      return 96;
    case 10:
    case 11:
      return 12;
    default:
      return 0;
  }
}

std::optional<int> MixedPieces(const QString& code, bool incoming) {
  const auto firstDigit = [&code]() -> std::optional<int> {
    if (code.isEmpty() || !code.at(0).isDigit()) return std::nullopt;
    return code.at(0).digitValue();
  };
  switch (code.size()) {
    case 8: {
      const std::optional<int> d = firstDigit();
      if (!d) return std::nullopt;
      // Incoming a leading 9 is the small box, outgoing a leading 8.
      if (*d == (incoming ? 9 : 8)) return 20;
      return 48;
    }
    case 10:
      if (code.startsWith(QLatin1String("11")) || code.startsWith(QLatin1String("21"))) return 36;
      if (code.startsWith(QLatin1String("12")) || code.startsWith(QLatin1String("22"))) return 24;
      return 12;
    case 12: {
      if (!code.endsWith(QLatin1String("00"))) return 1;
      const std::optional<int> d = firstDigit();
      if (!d) return std::nullopt;
      return *d == 9 ? 5 : 12;
    }
    default:
      return 0;
  }
}

bool MixedRefused(const QString& code, const QStringList& listed) {
  if (listed.contains(code) || listed.contains(code.left(8))) return true;
  return code.size() == 12 && !code.endsWith(QLatin1String("00")) &&
         listed.contains(code.left(10) + QStringLiteral("00"));
}

}  // namespace billwindow
