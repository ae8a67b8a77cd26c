/*
 * Turns one scan in anti-counterfeit mode into a booking: a detail row holding the code and its
 * pieces, and a matching quantity on a goods line. InsertMtlByAntiCode chooses the path from the
 * direction, the scheme and the code's length. The detail grid doubles as the record of codes
 * already used, so the box paths search it before they book. Goods lookups and the insertion of
 * new lines go through the callbacks in the context, and a missing callback ends the scan or skips
 * that lookup.
 */
#include "billwindow/AntiCode.h"

#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"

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

// An empty optional and 0 mean different things: the first makes the callers refuse the scan,
// while 0 is an ordinary count for a length outside the scheme.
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
      // Ten characters are judged by the first two: 11 or 21 gives 36, 12 or 22 gives 24, and any
      // other start, digits or not, gives 12.
      if (code.startsWith(QLatin1String("11")) || code.startsWith(QLatin1String("21"))) return 36;
      if (code.startsWith(QLatin1String("12")) || code.startsWith(QLatin1String("22"))) return 24;
      return 12;
    case 12: {
      // Only a code ending in 00 stands for a carton; its first digit then decides between 5 and
      // 12 pieces. Other endings are single items and need no leading digit.
      if (!code.endsWith(QLatin1String("00"))) return 1;
      const std::optional<int> d = firstDigit();
      if (!d) return std::nullopt;
      return *d == 9 ? 5 : 12;
    }
    default:
      return 0;
  }
}

namespace {

QString AntiCell(const goods::LineGrid& g, int row, const char* key) {
  const int c = g.ColIndex(QLatin1String(key));
  return c >= 0 ? g.TextMatrix(row, c) : QString();
}

QStringList ListedAntiCodes(const goods::LineGrid& detail) {
  QStringList out;
  for (int r = detail.FixedRows(); r < detail.Rows(); ++r) out << AntiCell(detail, r, "AntiCode");
  return out;
}

// Appends one row to the detail grid. Columns the grid lacks are skipped, so a layout without
// BarCode, for instance, still records the rest.
void BookAntiCode(goods::LineGrid& detail, const QString& billCode, const goods::clsMtl& line, const QString& code,
                  int pieces) {
  const int row = detail.Rows();
  detail.setRows(row + 1);
  const auto put = [&detail, row](const char* key, const QString& text) {
    if (const int c = detail.ColIndex(QLatin1String(key)); c >= 0) detail.setTextMatrix(row, c, text);
  };
  put("BillCode", billCode);
  put("CLCode", line.Code);
  put("AntiCode", code);
  put("BarCode", line.BarCode);
  put("Amount", QString::number(pieces));
}

// Gives the first matching row, or -1. An empty value matches nothing; otherwise a lookup without
// a barcode would land on the first line that has none.
int RowOfLine(const goods::LineGrid& lines, const QString& value, bool byBarcode) {
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r) {
    const goods::MtlPtr l = lines.RowMtl(r);
    if (l && (byBarcode ? l->BarCode : l->Code) == value && !value.isEmpty()) return r;
  }
  return -1;
}

bool IsBoxCode(int length, bool mixed) {
  return mixed ? (length == 8 || length == 10 || length == 12) : (length >= 8 && length <= 11);
}

// A goods barcode scanned in anti-counterfeit mode: its line becomes
// current, or its goods come in as a new line of quantity 0.
bool TakeGoodsBarcode(goods::LineGrid& lines, const QString& code, const AntiCodeContext& ctx, int& currentRow) {
  // The row changes here although the result is false, so callers must take over currentRow
  // whatever is returned.
  if (const int r = RowOfLine(lines, code, true); r >= 0) {
    currentRow = r;
    return false;
  }
  goods::MtlPtr g = ctx.goodsByBarcode ? ctx.goodsByBarcode(code) : nullptr;
  if (!g || g->Code.isEmpty() || !ctx.insert) return false;
  // The quantity starts at 0 because the pieces come from the box codes scanned afterwards.
  g->SetAmount(core::Decimal(0));
  ctx.insert(g);
  // Relies on insert appending at the end; a line placed elsewhere would leave the wrong row
  // current.
  currentRow = lines.Rows() - 1;
  return true;
}

bool IncomingBox(goods::LineGrid& lines, goods::LineGrid& detail, const QString& code, const AntiCodeContext& ctx,
                 int& currentRow) {
  const goods::MtlPtr line = currentRow >= lines.FixedRows() && currentRow < lines.Rows() ? lines.RowMtl(currentRow)
                                                                                          : nullptr;
  // A box code names no goods itself on incoming bills, so a line with a goods barcode has to be
  // current first.
  if (!line || line->BarCode.isEmpty()) return false;
  if (ListedAntiCodes(detail).contains(code)) return false;
  const std::optional<int> pieces = ctx.mixed ? MixedPieces(code, true) : std::optional<int>(StandardPieces(int(code.size())));
  if (!pieces) return false;
  BookAntiCode(detail, ctx.billCode, *line, code, *pieces);
  // The pieces go to the first line with these goods, not necessarily the current one. If rows 1
  // and 3 hold the same goods and row 3 is current, a 48-piece box raises row 1 and makes it
  // current.
  const int r = RowOfLine(lines, line->Code, false);
  if (r < 0) return true;
  const goods::MtlPtr first = lines.RowMtl(r);
  first->SetAmount(first->Amount() + core::Decimal(*pieces));
  goods::mdlMtl::UpdateMtlToGrid(lines, first, r, true);
  currentRow = r;
  return true;
}

bool OutgoingStandard(goods::LineGrid& lines, goods::LineGrid& detail, const QString& code,
                      const AntiCodeContext& ctx, int& currentRow) {
  const int len = int(code.size());
  if (len < 8 || len > 11 || ListedAntiCodes(detail).contains(code) || !ctx.received) return false;
  QString barcode;
  goods::MtlPtr incoming;
  // The callback also fills barcode and incoming, which are used below to find the line and to
  // copy its custom texts. The second try shortens 11 characters to 9 and 10 to 8.
  QString goodsCode = ctx.received(code, barcode, incoming);
  // A carton's single code may be booked under its carton: the code without its last two characters.
  if (goodsCode.isEmpty() && len >= 10) goodsCode = ctx.received(code.left(len - 2), barcode, incoming);
  if (goodsCode.isEmpty()) return false;
  const int pieces = StandardPieces(len);
  // The match is by the barcode the box was received under. An unknown or empty one gives -1 and
  // leads to a new line.
  int r = RowOfLine(lines, barcode, true);
  goods::MtlPtr line;
  if (r < 0) {
    line = ctx.goodsByCode ? ctx.goodsByCode(goodsCode) : nullptr;
    if (!line || line->Code.isEmpty() || !ctx.insert) return false;
    line->SetAmount(core::Decimal(pieces));
    if (incoming) {
      line->CusText1 = incoming->CusText1;
      line->CusText2 = incoming->CusText2;
      line->CusText3 = incoming->CusText3;
    }
    ctx.insert(line);
    r = lines.Rows() - 1;
    // Read back from the grid, so the booking below uses the line the row really holds.
    line = lines.RowMtl(r);
  } else {
    line = lines.RowMtl(r);
    line->SetAmount(line->Amount() + core::Decimal(pieces));
    goods::mdlMtl::UpdateMtlToGrid(lines, line, r, true);
  }
  currentRow = r;
  if (line) BookAntiCode(detail, ctx.billCode, *line, code, pieces);
  return true;
}

bool OutgoingMixed(goods::LineGrid& lines, goods::LineGrid& detail, const QString& code, const AntiCodeContext& ctx,
                   int& currentRow) {
  if (!IsBoxCode(int(code.size()), true)) return false;
  // Without a valid current row the scan goes to the last line; an empty grid is refused just
  // below.
  if (currentRow < lines.FixedRows() || currentRow >= lines.Rows()) currentRow = lines.Rows() - 1;
  const goods::MtlPtr line = currentRow >= lines.FixedRows() ? lines.RowMtl(currentRow) : nullptr;
  if (!line) return false;
  if (MixedRefused(code, ListedAntiCodes(detail))) return false;
  const std::optional<int> pieces = MixedPieces(code, false);
  if (!pieces) return false;
  BookAntiCode(detail, ctx.billCode, *line, code, *pieces);
  // The quantity is rebuilt from the detail rows of these goods, including the one just booked,
  // rather than added to. Rows of 48 and 20 plus a new 12 give 80, and a quantity typed by hand is
  // replaced.
  core::Decimal sum(0);
  for (int r = detail.FixedRows(); r < detail.Rows(); ++r)
    if (AntiCell(detail, r, "CLCode") == line->Code) sum = sum + core::Decimal::LeadingNumber(AntiCell(detail, r, "Amount"));
  line->SetAmount(sum);
  goods::mdlMtl::UpdateMtlToGrid(lines, line, currentRow, true);
  return true;
}

}  // namespace

bool InsertMtlByAntiCode(goods::LineGrid& lines, goods::LineGrid& detail, const QString& code,
                         const AntiCodeContext& ctx, int& currentRow) {
  const int len = int(code.size());
  if (ctx.incoming) {
    if (IsBoxCode(len, ctx.mixed)) return IncomingBox(lines, detail, code, ctx, currentRow);
    // In the mixed scheme any length that is not a box code is tried as a goods barcode; the
    // standard scheme accepts only 13 characters.
    if (ctx.mixed || len == 13) return TakeGoodsBarcode(lines, code, ctx, currentRow);
    return false;
  }
  return ctx.mixed ? OutgoingMixed(lines, detail, code, ctx, currentRow)
                   : OutgoingStandard(lines, detail, code, ctx, currentRow);
}

bool MixedRefused(const QString& code, const QStringList& listed) {
  // For 10 or 12 characters the first 8 name the enclosing box; for an 8-character code both tests
  // are the same.
  if (listed.contains(code) || listed.contains(code.left(8))) return true;
  return code.size() == 12 && !code.endsWith(QLatin1String("00")) &&
         listed.contains(code.left(10) + QStringLiteral("00"));
}

}  // namespace billwindow
