/*
 * Turns a text into Code 128 bar and space widths and paints them into a cell. Code128Widths
 * strings together the start symbol, one symbol per character, a check symbol and the stop symbol;
 * PaintBarcodeCell scales those widths to the cell and writes the text underneath. When the text
 * cannot be encoded, the painter writes it centred instead and returns false.
 */
#include "reports/templates/Barcode.h"

#include <QFontMetricsF>

namespace reports {

namespace {

// Bar and space widths of the 106 symbols (value 0 … 105), six digits each.
const char* const kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr int kStartB = 104;
// Seven widths instead of six, 13 modules instead of 11: the extra last bar closes the code.
const char* const kCode128Stop = "2331112";
constexpr int kQuietModules = 10;

void appendWidths(std::vector<int>& out, const char* pattern) {
  for (const char* c = pattern; *c; ++c) out.push_back(*c - '0');
}

}  // namespace

std::optional<std::vector<int>> Code128Widths(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  std::vector<int> out;
  appendWidths(out, kCode128[kStartB]);
  int check = kStartB;
  int position = 1;
  for (const QChar ch : text) {
    const int code = ch.unicode();
    // Keeps the table index between 0 and 94, the symbols of the printable characters.
    if (code < 32 || code > 126) return std::nullopt;
    appendWidths(out, kCode128[code - 32]);
    // Each symbol value is weighted by its position, counted from 1. "AB" gives 104 + 33 × 1 + 34
    // × 2 = 205, and 205 % 103 = 102 is the check symbol.
    check += (code - 32) * position++;
  }
  appendWidths(out, kCode128[check % 103]);
  appendWidths(out, kCode128Stop);
  return out;
}

bool PaintBarcodeCell(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color) {
  const auto widths = Code128Widths(text.trimmed());
  p.save();
  p.setFont(font);
  p.setPen(color);
  const double textHeight = QFontMetricsF(font, p.device()).height();
  if (!widths) {
    p.drawText(rect, Qt::AlignCenter, text);
    p.restore();
    return false;
  }
  // The blank margins on both sides count towards the width. "AB" takes four symbols of 11
  // modules, the stop of 13 and 20 blank ones, 77 in all, so a cell 154 wide gets modules of 2.
  int modules = 2 * kQuietModules;
  for (int w : *widths) modules += w;
  const double module = rect.width() / modules;
  const QRectF bars(rect.left(), rect.top() + 1, rect.width(), std::max(1.0, rect.height() - textHeight - 2));
  double x = rect.left() + module * kQuietModules;
  for (size_t i = 0; i < widths->size(); ++i) {
    const double w = module * (*widths)[i];
    // Even entries are bars: the symbols before the stop have six widths each, so every symbol
    // begins with a bar again.
    if (i % 2 == 0) p.fillRect(QRectF(x, bars.top(), w, bars.height()), color);
    x += w;
  }
  p.drawText(QRectF(rect.left(), bars.bottom(), rect.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, text.trimmed());
  p.restore();
  return true;
}

}  // namespace reports
