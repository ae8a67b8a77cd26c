/*
 * Turns a report sheet into line-based text and back, and moves that text to and from files. Write
 * walks the sheet, numbers styles and pictures at their first use, and joins the collected lines
 * in a fixed group order. Read cuts each line into an Item through parseLine and fills a local
 * sheet, holding cells, floats and charts back until the last line, when their style and picture
 * numbers can be resolved. The name tables and the quote, colour and style helpers form one
 * vocabulary for both directions, so a change on one side needs its counterpart on the other.
 */
#include "reports/templates/TabFormat.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

namespace reports::tabformat {

namespace {

// ---- writing

QString quote(const QString& s) {
  // A raw line break must not reach the output, because Read splits the text at '\n' before it
  // looks at quotes. The five escaped characters are the ones parseLine turns back; anything else
  // passes through unchanged.
  QString out = QStringLiteral("\"");
  for (const QChar ch : s) {
    switch (ch.unicode()) {
      case '"': out += QStringLiteral("\\\""); break;
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\r': out += QStringLiteral("\\r"); break;
      case '\t': out += QStringLiteral("\\t"); break;
      default: out += ch;
    }
  }
  return out + '"';
}

// Opaque colours drop their alpha and take six digits, others keep it in front and take eight:
// 0xff0000ff becomes #0000ff, 0x80ff0000 becomes #80ff0000. readColor tells the two forms apart by
// length, so the zero padding matters.
QString colorText(QRgb c) {
  return qAlpha(c) == 255 ? QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QChar('0'))
                          : QStringLiteral("#%1").arg(c, 8, 16, QChar('0'));
}

// Ten significant digits without trailing zeros, so 12.50 is written as 12.5. QString::number
// ignores the user's locale, so a decimal comma cannot get mixed up with the commas that separate
// sizes and margins.
QString num(double v) { return QString::number(v, 'g', 10); }

// In these tables the position of a word is the integer value of its enumerator, used for writing
// and, through indexOf, for reading. Reordering a table or its enum changes what stored templates
// mean, and a new word also needs the literal count at the indexOf call raised.
const char* const kLineNames[] = {"thin", "medium", "thick", "dot", "dash", "dash-dot", "dash-dot-dot"};
const char* const kSideNames[] = {"border-left", "border-top", "border-right", "border-bottom"};
const char* const kHAlignNames[] = {"general", "left", "center", "right"};
// Index 0 has no word of its own; readStyle raises a 0 to 1, so a style that was read never has
// it.
const char* const kVAlignNames[] = {"", "top", "center", "bottom"};
const char* const kChartKindNames[] = {"column", "line", "pie"};
const char* const kCellKindNames[] = {"normal", "finance-head", "finance"};

QString rangeText(const CellRange& r) { return CellAddress(r.r1, r.c1) + ':' + CellAddress(r.r2, r.c2); }

// The id is the number within the file, handed out by Write, and not the sheet's own style id.
// Flags such as bold are bare words whose presence means true.
QString styleLine(int id, const CellStyle& s) {
  QStringList parts{QStringLiteral("style"), QString::number(id)};
  if (!s.fontName.isEmpty()) parts << QStringLiteral("font=") + quote(s.fontName);
  parts << QStringLiteral("size=") + num(s.fontSize);
  if (s.bold) parts << QStringLiteral("bold");
  if (s.italic) parts << QStringLiteral("italic");
  if (s.underline) parts << QStringLiteral("underline");
  if (s.wrap) parts << QStringLiteral("wrap");
  parts << QStringLiteral("align=") + QLatin1String(kHAlignNames[int(s.hAlign)]);
  parts << QStringLiteral("valign=") + QLatin1String(kVAlignNames[int(s.vAlign)]);
  // The number style is stored as its enum value, not as a word, so renumbering NumberStyle would
  // change the look of templates already saved.
  if (s.numberStyle != NumberStyle::General)
    parts << QStringLiteral("number=%1,%2").arg(int(s.numberStyle)).arg(s.decimals);
  if (!s.dateFormat.isEmpty()) parts << QStringLiteral("date-format=") + quote(s.dateFormat);
  // Opaque black text and a back colour with alpha 0 are left out. readStyle passes the same two
  // values as fallbacks to readColor, so both places have to change together.
  if (s.textColor != 0xff000000) parts << QStringLiteral("color=") + colorText(s.textColor);
  if (qAlpha(s.backColor) != 0) parts << QStringLiteral("back=") + colorText(s.backColor);
  for (int k = 0; k < 4; ++k) {
    const BorderLine& b = s.borders[size_t(k)];
    // LineStyle::None has no entry in kLineNames, so it has to be skipped before the lookup below.
    if (b.style == LineStyle::None) continue;
    parts << QLatin1String(kSideNames[k]) + '=' + QLatin1String(kLineNames[int(b.style)]) + ',' + colorText(b.color);
  }
  if (s.diagonal == Diagonal::Down) parts << QStringLiteral("diagonal=down");
  if (s.diagonal == Diagonal::Up) parts << QStringLiteral("diagonal=up");
  if (s.kind != CellKind::Normal) parts << QStringLiteral("cell-type=") + QLatin1String(kCellKindNames[int(s.kind)]);
  return parts.join(' ');
}

QString paperLine(const PageSetup& p) {
  QStringList parts{QStringLiteral("page"), QStringLiteral("paper=") + p.paper};
  // The measures are written for the paper "Custom" alone; for other papers the name has to be
  // enough.
  if (p.paper == QLatin1String("Custom")) parts << QStringLiteral("size=%1,%2").arg(num(p.paperWidth), num(p.paperHeight));
  parts << QStringLiteral("landscape=%1").arg(p.landscape ? 1 : 0)
        << QStringLiteral("margins=%1,%2,%3,%4")
               .arg(num(p.marginLeft), num(p.marginTop), num(p.marginRight), num(p.marginBottom))
        << QStringLiteral("fit-width=%1").arg(p.fitWidth ? 1 : 0)
        << QStringLiteral("center=%1").arg(p.centerHorizontally ? 1 : 0)
        << QStringLiteral("detail-rows-per-page=%1").arg(p.detailRowsPerPage)
        << QStringLiteral("footer-rows=%1").arg(p.footerRows)
        << QStringLiteral("pre-footer-rows=%1").arg(p.preFooterRows);
  return parts.join(' ');
}

// PNG keeps the pixels without loss, and Base64 has neither spaces nor quotes, so the result can
// stand unquoted on a line. Its padding '=' does no harm, as parseLine cuts a pair at the first
// '='.
QByteArray pictureData(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toBase64();
}

// ---- reading

struct Item {
  // First word of the line; Read chooses its branch by it.
  QString keyword;
  QStringList positional;
  // Key=value pairs, plus the bare flags bold, italic, underline and wrap with the value "1". A
  // key given twice keeps its last value.
  QHash<QString, QString> values;
  // Separates a missing key from one with an empty value, which get alone cannot do.
  bool has(const QString& k) const { return values.contains(k); }
  QString get(const QString& k) const { return values.value(k); }
};

// Splits one line into bare words, quoted texts and key=value pairs. False
// on an unclosed quote.
bool parseLine(const QString& line, Item& item) {
  QStringList words;
  QList<bool> quotedValue;
  qsizetype i = 0;
  const qsizetype n = line.size();
  QString word;
  bool inWord = false;
  // Runs one step past the end, where a space is made up, so that the last word is flushed by the
  // same branch as the others. For cell A1 text="a b" the words are cell, A1 and text=a b.
  while (i <= n) {
    const QChar ch = i < n ? line[i] : QChar(' ');
    // A quote may open in the middle of a word: the quoted part is appended to what is already
    // there, which is how key="some text" stays one word despite its spaces.
    if (ch == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        QChar c = line[i++];
        if (c == '\\' && i < n) {
          const QChar e = line[i++];
          switch (e.unicode()) {
            case 'n': word += '\n'; break;
            case 'r': word += '\r'; break;
            case 't': word += '\t'; break;
            default: word += e;
          }
          continue;
        }
        if (c == '"') {
          closed = true;
          break;
        }
        word += c;
      }
      if (!closed) return false;
      // Makes an empty pair of quotes count as a word, although it added no characters.
      inWord = true;
      continue;
    }
    if (ch.isSpace()) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    word += ch;
    inWord = true;
    ++i;
  }
  if (words.isEmpty()) return false;
  item.keyword = words.takeFirst();
  // Words were split with their quotes removed; a key=value pair keeps
  // its "=" in the word (a quoted value cannot hold the key).
  static const QRegularExpression key(QStringLiteral("^[a-z][a-z0-9-]*$"));
  static const QStringList flags{QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("underline"),
                                 QStringLiteral("wrap")};
  for (const QString& w : words) {
    const qsizetype eq = w.indexOf('=');
    // The key has to be lower-case letters, digits and hyphens, beginning with a letter. A word
    // such as A=1 is therefore no pair and lands among the positional words.
    if (eq > 0 && key.match(w.left(eq)).hasMatch()) item.values.insert(w.left(eq), w.mid(eq + 1));
    else if (flags.contains(w)) item.values.insert(w, QStringLiteral("1"));
    else item.positional << w;
  }
  return true;
}

QRgb readColor(const QString& text, QRgb fallback) {
  QString t = text.trimmed();
  // A missing key arrives here as empty text and so gives the fallback, as does text that is no
  // hexadecimal number.
  if (!t.startsWith('#')) return fallback;
  bool ok = false;
  const uint v = t.mid(1).toUInt(&ok, 16);
  if (!ok) return fallback;
  // Seven characters, the '#' included, mean a colour without alpha, which is made opaque: #ff0000
  // gives 0xffff0000. Longer forms carry their alpha themselves.
  return t.size() == 7 ? (0xff000000u | v) : v;
}

// The position of the text in a name table, compared case-sensitively, or the fallback. Callers
// that must notice an unknown word pass -1.
int indexOf(const char* const* names, int count, const QString& text, int fallback) {
  for (int i = 0; i < count; ++i)
    if (text == QLatin1String(names[i])) return i;
  return fallback;
}

CellStyle readStyle(const Item& it) {
  CellStyle s;
  s.fontName = it.get(QStringLiteral("font"));
  // A size that is no number converts to 0 and is raised to 1; without the key the default size of
  // CellStyle stays.
  if (it.has(QStringLiteral("size"))) s.fontSize = std::clamp(it.get(QStringLiteral("size")).toDouble(), 1.0, 400.0);
  s.bold = it.has(QStringLiteral("bold"));
  s.italic = it.has(QStringLiteral("italic"));
  s.underline = it.has(QStringLiteral("underline"));
  s.wrap = it.has(QStringLiteral("wrap"));
  s.hAlign = HAlign(indexOf(kHAlignNames, 4, it.get(QStringLiteral("align")), 0));
  s.vAlign = VAlign(std::max(1, indexOf(kVAlignNames, 4, it.get(QStringLiteral("valign")), 2)));
  if (it.has(QStringLiteral("number"))) {
    const QStringList p = it.get(QStringLiteral("number")).split(',');
    s.numberStyle = NumberStyle(p.value(0).toInt());
    // A missing or unreadable second part gives 0 decimals, and larger numbers are cut to 6.
    s.decimals = std::clamp(p.value(1).toInt(), 0, 6);
  }
  s.dateFormat = it.get(QStringLiteral("date-format"));
  s.textColor = readColor(it.get(QStringLiteral("color")), 0xff000000);
  s.backColor = readColor(it.get(QStringLiteral("back")), 0);
  // Sides come in the order of kSideNames, the same index styleLine uses for borders. The value
  // thin,#ff0000 gives a thin red line; without a colour the line is black, and an unknown line
  // word leaves the side at its default.
  for (int k = 0; k < 4; ++k) {
    const QString v = it.get(QLatin1String(kSideNames[k]));
    if (v.isEmpty()) continue;
    const QStringList p = v.split(',');
    const int line = indexOf(kLineNames, 7, p.value(0), -1);
    if (line >= 0) s.borders[size_t(k)] = {LineStyle(line), readColor(p.value(1), 0xff000000)};
  }
  const QString d = it.get(QStringLiteral("diagonal"));
  s.diagonal = d == QLatin1String("down") ? Diagonal::Down : d == QLatin1String("up") ? Diagonal::Up : Diagonal::None;
  s.kind = CellKind(std::max(0, indexOf(kCellKindNames, 3, it.get(QStringLiteral("cell-type")), 0)));
  return s;
}

}  // namespace

QByteArray Write(const Sheet& sheet) {
  QStringList lines;
  // This must stay the first item, since Read refuses a text whose first item does not begin with
  // kMagic.
  lines << QStringLiteral("%1 %2").arg(QLatin1String(kMagic)).arg(kVersion);
  // The size goes out before columns, rows, cells and merges, because Read applies column widths,
  // row heights and merges as it meets them.
  QStringList head{QStringLiteral("sheet"), QStringLiteral("rows=%1").arg(sheet.Rows()),
                   QStringLiteral("cols=%1").arg(sheet.Cols()), QStringLiteral("header-rows=%1").arg(sheet.HeaderRows())};
  if (sheet.HasDetailZone()) head << QStringLiteral("detail=%1-%2").arg(sheet.DetailFirst()).arg(sheet.DetailLast());
  head << QStringLiteral("default-font=") + quote(sheet.DefaultFont());
  lines << head.join(' ');
  lines << paperLine(sheet.Page());
  for (int c = 1; c <= sheet.Cols(); ++c)
    if (sheet.ColWidth(c) != Sheet::kDefaultColWidth) lines << QStringLiteral("col %1 width=%2").arg(c).arg(sheet.ColWidth(c));
  for (int r = 1; r <= sheet.Rows(); ++r)
    if (sheet.RowHeight(r) != Sheet::kDefaultRowHeight)
      lines << QStringLiteral("row %1 height=%2").arg(r).arg(sheet.RowHeight(r));

  // Only the looks in use are written, numbered afresh.
  QHash<int, int> styleIds;
  // Keyed by address, so cells that share one picture object share one picture line, while equal
  // images held in separate objects are written separately.
  QHash<const CellPicture*, int> pictureIds;
  QStringList styleLines, cellLines, pictureLines;
  // Gives a sheet style its number in the file and, on first use, appends its line. Cells with the
  // styles 7, 3, 7 get 1, 2, 1. Style 0 stays 0 and is never written, matching the 0 that Read
  // falls back to for an unknown number.
  auto styleRef = [&](int id) {
    if (id == 0) return 0;
    auto it = styleIds.constFind(id);
    if (it != styleIds.constEnd()) return it.value();
    const int n = int(styleIds.size()) + 1;
    styleIds.insert(id, n);
    styleLines << styleLine(n, sheet.StyleById(id));
    return n;
  };
  // Works like styleRef for pictures. The pointer is dereferenced, so callers check it for null
  // first.
  auto pictureRef = [&](const PicturePtr& p) {
    auto it = pictureIds.constFind(p.get());
    if (it != pictureIds.constEnd()) return it.value();
    const int n = int(pictureIds.size()) + 1;
    pictureIds.insert(p.get(), n);
    // The two-argument arg fills %2 and %3 in one pass; with chained calls a source text
    // containing %3 would itself be replaced.
    pictureLines << QStringLiteral("picture %1 source=%2 png=%3")
                        .arg(n)
                        .arg(quote(p->source), QString::fromLatin1(pictureData(p->image)));
    return n;
  };
  for (int r = 1; r <= sheet.Rows(); ++r)
    for (int c = 1; c <= sheet.Cols(); ++c) {
      // A cell with nothing but defaults gets no line, which keeps sparse sheets small; Read
      // leaves such cells as SetRows and SetCols made them.
      const Cell& cell = sheet.At(r, c);
      if (cell.text.isEmpty() && cell.formula.isEmpty() && cell.userString.isEmpty() && cell.userNumber == 0 &&
          cell.style == 0 && !cell.picture)
        continue;
      QStringList parts{QStringLiteral("cell"), CellAddress(r, c)};
      if (cell.style != 0) parts << QStringLiteral("style=%1").arg(styleRef(cell.style));
      if (!cell.text.isEmpty()) parts << QStringLiteral("text=") + quote(cell.text);
      if (!cell.formula.isEmpty()) parts << QStringLiteral("formula=") + quote(cell.formula);
      if (cell.userNumber != 0) parts << QStringLiteral("user-number=%1").arg(cell.userNumber);
      if (!cell.userString.isEmpty()) parts << QStringLiteral("user-string=") + quote(cell.userString);
      if (cell.picture) parts << QStringLiteral("picture=%1").arg(pictureRef(cell.picture));
      cellLines << parts.join(' ');
    }
  QStringList floatLines;
  // Runs before the lines are joined, because pictureRef may still add picture lines for pictures
  // that no cell uses.
  for (const FloatingPicture& f : sheet.FloatingPictures())
    if (f.picture) floatLines << QStringLiteral("float %1 picture=%2").arg(CellAddress(f.row, f.col)).arg(pictureRef(f.picture));
  QStringList mergeLines;
  for (const CellRange& m : sheet.Merges())
    mergeLines << QStringLiteral("merge %1:%2").arg(CellAddress(m.r1, m.c1), CellAddress(m.r2, m.c2));
  QStringList chartLines;
  for (const SheetChart& ch : sheet.Charts()) {
    QStringList parts{QStringLiteral("chart"), rangeText(ch.place),
                      QStringLiteral("kind=") + QLatin1String(kChartKindNames[int(ch.kind)]),
                      QStringLiteral("data=") + rangeText(ch.data)};
    if (!ch.title.isEmpty()) parts << QStringLiteral("title=") + quote(ch.title);
    chartLines << parts.join(' ');
  }
  // Definitions come before the items that refer to them, though the loops above collected them
  // side by side. An empty group adds nothing.
  lines << styleLines << pictureLines << cellLines << floatLines << mergeLines << chartLines;
  return (lines.join('\n') + '\n').toUtf8();
}

ReadResult Read(const QByteArray& bytes, Sheet& target) {
  ReadResult result;
  const QStringList lines = QString::fromUtf8(bytes).split('\n');
  int lineNo = 0;
  // Captures lineNo by reference, so the message names the line being read at the moment of
  // failure. A version already read stays in the result.
  auto fail = [&](const QString& why) {
    result.ok = false;
    result.error = QStringLiteral("第%1行：%2").arg(lineNo).arg(why);
    return result;
  };
  // Everything is built here and moved into target at the very end, so an early return cannot
  // leave target half filled.
  Sheet sheet(0, 0);
  // From the number in the file to the id that AddStyle returned; the two need not be equal.
  QHash<int, int> styles;
  QHash<int, PicturePtr> pictures;
  // Cells wait here with their whole Item, so a cell line may stand before the style or picture it
  // names.
  struct PendingCell { int r, c; Item item; };
  std::vector<PendingCell> cells;
  // A CellRange of a single cell serves as the position, paired with the picture's number in the
  // file.
  std::vector<std::pair<CellRange, int>> floats;
  std::vector<SheetChart> charts;
  bool seenMagic = false;
  for (const QString& raw : lines) {
    ++lineNo;
    const QString line = raw.trimmed();
    // Blank lines and lines starting with '#' are passed over but still counted, so reported
    // numbers match a text editor. They may even stand before the magic line.
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (!seenMagic) {
      const QStringList p = line.split(' ', Qt::SkipEmptyParts);
      if (p.value(0) != QLatin1String(kMagic)) return fail(QStringLiteral("不是报表模板文件"));
      result.version = p.value(1).toInt();
      if (result.version < 1) return fail(QStringLiteral("报表模板文件没有版本号"));
      // Whole-number division by 100 gives the major format. With kVersion 1, version 57 is still
      // opened and version 100 is refused.
      if (result.version / 100 > kVersion / 100 || result.version > kVersion + 99)
        return fail(QStringLiteral("报表模板文件的版本(%1)比本程序新").arg(result.version));
      seenMagic = true;
      continue;
    }
    Item it;
    if (!parseLine(line, it)) return fail(QStringLiteral("引号没有配对"));
    if (it.keyword == QLatin1String("sheet")) {
      // A missing or unreadable count gives 0, and the upper bounds keep a damaged line from
      // asking for an enormous grid.
      sheet.SetRows(std::clamp(it.get(QStringLiteral("rows")).toInt(), 0, 1000000));
      sheet.SetCols(std::clamp(it.get(QStringLiteral("cols")).toInt(), 0, 16384));
      if (it.has(QStringLiteral("default-font"))) sheet.SetDefaultFont(it.get(QStringLiteral("default-font")));
      if (it.has(QStringLiteral("detail"))) {
        // The value 3-5 gives rows 3 to 5; a single number such as 4 is used for both ends.
        const QStringList d = it.get(QStringLiteral("detail")).split('-');
        sheet.SetDetailZone(d.value(0).toInt(), d.value(1, d.value(0)).toInt());
      }
      sheet.SetHeaderRows(it.get(QStringLiteral("header-rows")).toInt());
    } else if (it.keyword == QLatin1String("page")) {
      PageSetup& p = sheet.Page();
      if (it.has(QStringLiteral("paper"))) p.paper = it.get(QStringLiteral("paper"));
      if (it.has(QStringLiteral("size"))) {
        const QStringList s = it.get(QStringLiteral("size")).split(',');
        p.paperWidth = std::clamp(s.value(0).toDouble(), 20.0, 2000.0);
        p.paperHeight = std::clamp(s.value(1).toDouble(), 20.0, 5000.0);
      }
      // Without its key landscape becomes false, whereas fit-width and center below keep their
      // defaults when missing and count as true for anything but "0".
      p.landscape = it.get(QStringLiteral("landscape")) == QLatin1String("1");
      if (it.has(QStringLiteral("margins"))) {
        const QStringList m = it.get(QStringLiteral("margins")).split(',');
        p.marginLeft = std::clamp(m.value(0).toDouble(), 0.0, 200.0);
        p.marginTop = std::clamp(m.value(1).toDouble(), 0.0, 200.0);
        p.marginRight = std::clamp(m.value(2).toDouble(), 0.0, 200.0);
        p.marginBottom = std::clamp(m.value(3).toDouble(), 0.0, 200.0);
      }
      if (it.has(QStringLiteral("fit-width"))) p.fitWidth = it.get(QStringLiteral("fit-width")) != QLatin1String("0");
      if (it.has(QStringLiteral("center"))) p.centerHorizontally = it.get(QStringLiteral("center")) != QLatin1String("0");
      p.detailRowsPerPage = std::max(0, it.get(QStringLiteral("detail-rows-per-page")).toInt());
      p.footerRows = std::max(0, it.get(QStringLiteral("footer-rows")).toInt());
      p.preFooterRows = std::max(0, it.get(QStringLiteral("pre-footer-rows")).toInt());
    } else if (it.keyword == QLatin1String("col")) {
      sheet.SetColWidth(it.positional.value(0).toInt(), it.get(QStringLiteral("width")).toInt());
    } else if (it.keyword == QLatin1String("row")) {
      sheet.SetRowHeight(it.positional.value(0).toInt(), it.get(QStringLiteral("height")).toInt());
    } else if (it.keyword == QLatin1String("style")) {
      // A style number used twice refers to the later line, whatever the order of the cells,
      // because cells are resolved at the end.
      styles.insert(it.positional.value(0).toInt(), sheet.AddStyle(readStyle(it)));
    } else if (it.keyword == QLatin1String("picture")) {
      auto pic = std::make_shared<CellPicture>();
      pic->source = it.get(QStringLiteral("source"));
      pic->image.loadFromData(QByteArray::fromBase64(it.get(QStringLiteral("png")).toLatin1()), "PNG");
      pictures.insert(it.positional.value(0).toInt(), pic);
    } else if (it.keyword == QLatin1String("cell")) {
      const auto at = ParseCellAddress(it.positional.value(0));
      if (!at) return fail(QStringLiteral("单元地址无效"));
      cells.push_back({at->first, at->second, it});
    } else if (it.keyword == QLatin1String("float")) {
      const auto at = ParseCellAddress(it.positional.value(0));
      // A float with an unreadable address is dropped, unlike a cell, where that ends the reading.
      if (at) floats.push_back({CellRange::Single(at->first, at->second), it.get(QStringLiteral("picture")).toInt()});
    } else if (it.keyword == QLatin1String("chart")) {
      const auto place = ParseCellRange(it.positional.value(0));
      const auto data = ParseCellRange(it.get(QStringLiteral("data")));
      const int kind = indexOf(kChartKindNames, 3, it.get(QStringLiteral("kind")), -1);
      // A chart of a kind this version does not draw is passed over like an unknown item.
      if (!place || !data) return fail(QStringLiteral("图表区域无效"));
      // The ranges were checked first, so even a chart of an unknown kind must have a valid place
      // and data for the file to open.
      if (kind >= 0) charts.push_back({ChartKind(kind), *place, *data, it.get(QStringLiteral("title"))});
    } else if (it.keyword == QLatin1String("merge")) {
      const auto range = ParseCellRange(it.positional.value(0));
      if (!range) return fail(QStringLiteral("合并区域无效"));
      sheet.Merge(*range);
    }
    // Items of later versions that this one does not know are passed over.
  }
  if (!seenMagic) return fail(QStringLiteral("文件是空的"));
  for (const PendingCell& pc : cells) {
    // A cell outside the size given by the sheet item is ignored rather than enlarging the grid.
    if (!sheet.IsValid(pc.r, pc.c)) continue;
    const Item& it = pc.item;
    // Keys that are absent touch nothing, so when two lines name the same cell, the later one
    // overrides just the values it carries.
    if (it.has(QStringLiteral("style"))) sheet.SetStyleId(pc.r, pc.c, styles.value(it.get(QStringLiteral("style")).toInt(), 0));
    if (it.has(QStringLiteral("text"))) sheet.SetText(pc.r, pc.c, it.get(QStringLiteral("text")));
    if (it.has(QStringLiteral("formula"))) sheet.SetFormula(pc.r, pc.c, it.get(QStringLiteral("formula")));
    if (it.has(QStringLiteral("user-number")))
      sheet.SetUserNumber(CellRange::Single(pc.r, pc.c), it.get(QStringLiteral("user-number")).toInt());
    if (it.has(QStringLiteral("user-string")))
      sheet.SetUserString(CellRange::Single(pc.r, pc.c), it.get(QStringLiteral("user-string")));
    if (it.has(QStringLiteral("picture"))) sheet.SetPicture(pc.r, pc.c, pictures.value(it.get(QStringLiteral("picture")).toInt()));
  }
  // A float whose picture number was not defined is left out.
  for (const auto& [at, id] : floats)
    if (pictures.contains(id)) sheet.FloatingPictures().push_back({at.r1, at.c1, pictures.value(id)});
  for (const SheetChart& ch : charts) sheet.AddChart(ch);
  // Comes after the setters above, so a freshly read template starts as unmodified.
  sheet.SetModified(false);
  target = std::move(sheet);
  result.ok = true;
  return result;
}

ReadResult LoadFile(const QString& path, Sheet& sheet) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ReadResult r;
    r.error = f.errorString();
    return r;
  }
  // Opened without text mode; Read trims each line, which also removes the carriage return of
  // Windows line ends.
  return Read(f.readAll(), sheet);
}

bool SaveFile(const QString& path, const Sheet& sheet, QString* error) {
  QSaveFile f(path);
  // QSaveFile writes to a temporary file that replaces the old one at commit. If a step fails, the
  // following ones are not run and errorString describes that failure.
  if (!f.open(QIODevice::WriteOnly) || f.write(Write(sheet)) < 0 || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

}  // namespace reports::tabformat
