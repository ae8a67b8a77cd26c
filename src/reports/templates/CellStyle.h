#pragma once
// The look of one template cell: font, alignment, wrapping, number display,
// colours and the four border lines. A sheet keeps each distinct look once
// and its cells refer to it by number, so a large filled report costs one
// small integer per cell for its formats.

#include <array>
#include <optional>

#include <QRgb>
#include <QString>

namespace reports {

// Number display styles of the sheet (the codes templates store).
enum class NumberStyle {
  General = 0,    // as the value comes
  Plain = 1,      // fixed decimals
  Currency = 2,   // fixed decimals with a "¥" in front
  Scientific = 3,
  Percent = 4,    // value × 100, decimals, "%"
  Thousands = 5,  // fixed decimals with thousands separators
  Date = 6,       // the cell's date format
  Text = 8,       // shown as written, never as a number
};

// Line styles of border lines, in the order of the designer's line-style
// box: 细线, 中线, 粗线, 点线, 虚线, 点划线, 点点划线.
enum class LineStyle { None = -1, Thin = 0, Medium = 1, Thick = 2, Dot = 3, Dash = 4, DashDot = 5, DashDotDot = 6 };

// Border kinds of the draw and clear menus, counted from 0.
enum class BorderKind {
  All = 0, Outer = 1, Top = 2, Bottom = 3, Left = 4, Right = 5,
  TopBottom = 6, LeftRight = 7, Inner = 8, InnerHorizontal = 9, InnerVertical = 10,
};

enum class HAlign { General = 0, Left = 1, Center = 2, Right = 3 };
enum class VAlign { Top = 1, Center = 2, Bottom = 3 };
enum class Diagonal { None = 0, Down = 1, Up = 2 };  // "\" and "/"

// Cells of an account-book sheet: the header names the digit places (分, 角,
// 元, 十 … from the right), the amount cell writes one digit per place; the
// places are divided by lines (red between 元 and 角).
enum class CellKind { Normal = 0, FinanceHead = 1, Finance = 2 };

struct BorderLine {
  LineStyle style = LineStyle::None;
  QRgb color = 0xff000000;
  bool operator==(const BorderLine&) const = default;
};

enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

struct CellStyle {
  QString fontName;  // empty: the sheet's default font
  double fontSize = 10.5;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Center;
  bool wrap = false;
  NumberStyle numberStyle = NumberStyle::General;
  int decimals = 0;
  QString dateFormat;  // NumberStyle::Date; empty: "yyyy-MM-dd"
  QRgb textColor = 0xff000000;
  QRgb backColor = 0;  // alpha 0: no fill
  std::array<BorderLine, 4> borders{};  // left, top, right, bottom
  Diagonal diagonal = Diagonal::None;
  CellKind kind = CellKind::Normal;

  bool operator==(const CellStyle&) const = default;
};

size_t qHash(const CellStyle& style, size_t seed = 0);

// The text a number shows in a number style ("1,234.50", "12.5%"); nullopt
// when the style leaves the text as it is.
QString FormatNumber(double value, NumberStyle style, int decimals);
// A shown number read back ("1,234.50" gives 1234.5); nullopt for other texts.
std::optional<double> ParseShownNumber(const QString& text);

}  // namespace reports
