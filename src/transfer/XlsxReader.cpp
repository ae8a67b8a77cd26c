/*
 * Turns the XML parts of a zipped .xlsx workbook into sheets, sheet texts or a list of sheet
 * names. LoadParts comes first in each public function's work and fills a BookParts with the open
 * zip, the sheet list, the shared strings and the date styles. LoadSheet then streams one sheet's
 * part through XlsxSheetReader, which looks things up in that state and hands finished cells to an
 * XlsxCellStore, so the same pass can fill a Sheet or a SheetTexts. A failure on the way ends the
 * read with no result.
 */
#include "transfer/XlsxReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include <expat.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QXmlStreamReader>  // the small parts: workbook, relations, styles

#include "transfer/ZipArchive.h"

namespace transfer {

namespace {

bool XlsxReadFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

QString NotAWorkbook() { return DamagedWorkbookText(); }

struct SheetRef {
  QString name;
  QString member;  // zip member name of its XML
};

struct BookParts {
  ZipArchive zip;
  QList<SheetRef> sheets;
  QStringList shared;
  QList<bool> dateStyles;  // per cell style index
  bool date1904 = false;
  QList<std::pair<QString, QString>> definedNames;  // name, "Sheet!$C$12"
};

// A defined name's reference "'Sheet'!$C$12" as its sheet and "C12".
std::pair<QString, QString> SplitReference(const QString& reference) {
  // The last '!' divides sheet and address, since a quoted sheet name may hold one itself.
  // "='It''s'!$C$12" gives "It's" and "C12"; a reference without '!', such as a numeric constant,
  // gives two empty texts.
  const int bang = reference.lastIndexOf(QLatin1Char('!'));
  if (bang < 0) return {};
  QString sheet = reference.left(bang);
  if (sheet.startsWith(QLatin1Char('=')) ) sheet.remove(0, 1);
  if (sheet.size() >= 2 && sheet.startsWith(QLatin1Char('\'')) && sheet.endsWith(QLatin1Char('\'')))
    sheet = sheet.mid(1, sheet.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
  QString address = reference.mid(bang + 1);
  address.remove(QLatin1Char('$'));
  return {sheet, address};
}

// "worksheets/sheet1.xml" is relative to the workbook's folder and becomes
// "xl/worksheets/sheet1.xml"; a target with a leading slash starts at the package root, and zip
// member names carry no such slash.
QString MemberPath(const QString& target) {
  if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
  return QStringLiteral("xl/") + target;
}

// A custom number format shows a date when, outside quoted texts and
// [...] sections, it names a date or time part.
bool IsDateFormat(const QString& code) {
  // The skipped parts matter: "[Red]0" holds a d and a quoted " days" a d and a y, yet both belong
  // to plain number formats, while "yyyy-mm-dd" is a date at its first letter. A backslash makes
  // the next character literal, so ++i steps over it. A stray ']' cannot take the bracket count
  // below zero.
  bool quoted = false;
  int bracket = 0;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    else if (quoted) continue;
    else if (c == QLatin1Char('\\')) ++i;
    else if (c == QLatin1Char('[')) ++bracket;
    else if (c == QLatin1Char(']')) bracket = std::max(0, bracket - 1);
    else if (bracket == 0 && QStringLiteral("yYmMdDhHsS").contains(c)) return true;
  }
  return false;
}

// Built-in formats are known by id alone: the styles part need not carry a format code for them,
// so IsDateFormat would have nothing to look at.
bool IsBuiltinDate(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Well-formedness is known only at the end, so onStart may already have stored values when this
// fails. The callback may move the reader on itself, as LoadParts does with readElementText.
bool ParseXml(const QByteArray& xml, QString* error, const std::function<void(QXmlStreamReader&)>& onStart) {
  QXmlStreamReader x(xml);
  while (!x.atEnd()) {
    if (x.readNext() == QXmlStreamReader::StartElement) onStart(x);
  }
  if (x.hasError()) return XlsxReadFailed(error, NotAWorkbook());
  return true;
}

// Expat over one part's bytes. The sheet and the shared strings are the big
// parts of a workbook: a SAX pass over them costs a fraction of the stream
// reader's, and the handlers keep only what a sheet needs. A document that
// declares entities is refused (no workbook part declares any).
class XlsxSax {
 public:
  XlsxSax() = default;
  XlsxSax(const XlsxSax&) = delete;
  XlsxSax& operator=(const XlsxSax&) = delete;
  virtual ~XlsxSax() = default;

  // False when the part is not well-formed or a handler refused it.
  bool Parse(const QByteArray& xml) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, kXlsxNsSeparator);
    if (!parser) return false;
    parser_ = parser;
    // Expat calls plain C functions, so the lambdas capture nothing and get the object back
    // through the user data.
    XML_SetUserData(parser, this);
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
          static_cast<XlsxSax*>(self)->Start(LocalName(name), atts);
        },
        [](void* self, const XML_Char* name) { static_cast<XlsxSax*>(self)->End(LocalName(name)); });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int len) {
      static_cast<XlsxSax*>(self)->Text(s, len);
    });
    XML_SetEntityDeclHandler(parser, [](void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
      static_cast<XlsxSax*>(self)->Refuse();
    });
    // In pieces: expat copies what it is given into a buffer of its own, and
    // a whole sheet at once would be a second copy of it.
    constexpr qsizetype kPiece = 256 * 1024;
    bool ok = true;
    for (qsizetype at = 0; ok; at += kPiece) {
      // A 600 KiB part goes in as 256, 256 and 88 KiB, the third marked last. An empty part is a
      // single last piece of 0 bytes, which expat fails because there is no root element.
      const qsizetype n = std::min(kPiece, xml.size() - at);
      const bool last = at + n >= xml.size();
      ok = XML_Parse(parser, xml.constData() + at, int(n), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK && !refused_;
      if (last) break;
    }
    XML_ParserFree(parser);
    parser_ = nullptr;
    return ok;
  }

 protected:
  virtual void Start(std::string_view name, const XML_Char** atts) = 0;
  virtual void End(std::string_view name) = 0;
  // Expat may hand one text over in several calls, so an override has to append, not assign.
  virtual void Text(const XML_Char*, int) {}
  // The part is damaged or hostile: parsing stops and Parse fails.
  void Refuse() {
    // Nothing resets refused_, so an object that has refused fails any later Parse too; the
    // readers here are made afresh for each part. XML_FALSE makes the stop final rather than a
    // pause.
    refused_ = true;
    if (parser_) XML_StopParser(parser_, XML_FALSE);
  }
  // An attribute without a namespace prefix, as the stream reader matched
  // them; nullptr when absent.
  static const char* Attribute(const XML_Char** atts, std::string_view name) {
    // The array alternates name and value and ends with a null name. A prefixed attribute arrives
    // with its namespace in front, so "id" does not match an r:id.
    for (; *atts; atts += 2)
      if (name == atts[0]) return atts[1];
    return nullptr;
  }

 private:
  // Elements come as "namespace<separator>local"; only local names matter.
  static constexpr XML_Char kXlsxNsSeparator = '\x01';
  // A name in no namespace has no separator and is returned whole. The view points into expat's
  // text and holds for the handler call only.
  static std::string_view LocalName(const XML_Char* name) {
    const char* local = std::strrchr(name, kXlsxNsSeparator);
    return local ? local + 1 : name;
  }

  XML_Parser parser_ = nullptr;
  bool refused_ = false;
};

double XlsxDouble(const char* text) { return text ? QByteArrayView(text).toDouble() : 0.0; }
int XlsxInt(const char* text) { return text ? QByteArrayView(text).toInt() : 0; }

// Shared strings: each <si>'s <t> texts, without phonetic runs.
class XlsxSharedStrings final : public XlsxSax {
 public:
  explicit XlsxSharedStrings(QStringList& out) : out_(out) {}

 protected:
  void Start(std::string_view name, const XML_Char**) override {
    if (collecting_) return Refuse();  // a text holds no elements
    if (name == "si") {
      inSi_ = true;
      current_.clear();
    } else if (name == "rPh") {
      // Counted so that texts inside a phonetic run, a reading aid beside the real text, are
      // passed over.
      ++phonetic_;
    } else if (name == "t" && inSi_ && phonetic_ == 0) {
      collecting_ = true;
    }
  }
  void End(std::string_view name) override {
    if (name == "t") {
      collecting_ = false;
    } else if (name == "si") {
      // An entry without text is stored as well; leaving it out would shift the index of each
      // string after it.
      out_.append(QString::fromUtf8(current_));
      inSi_ = false;
    } else if (name == "rPh") {
      --phonetic_;
    }
  }
  void Text(const XML_Char* s, int len) override {
    if (collecting_) current_.append(s, size_t(len));
  }

 private:
  QStringList& out_;
  std::string current_;
  bool inSi_ = false;
  bool collecting_ = false;
  int phonetic_ = 0;
};

// Order matters here: the sheet list names relationship ids that can be resolved only once the
// relations are read. Shared strings and styles are optional parts; without them their lists stay
// empty. On failure p may be partly filled.
bool LoadParts(const QString& path, BookParts& p, QString* error) {
  if (!p.zip.Open(path, error)) return false;
  QByteArray xml;
  if (!p.zip.Read(QStringLiteral("xl/workbook.xml"), &xml, error)) return false;
  QList<std::pair<QString, QString>> named;  // name, relationship id
  if (!ParseXml(xml, error, [&](QXmlStreamReader& x) {
        if (x.name() == QLatin1String("sheet")) {
          QString rid;
          // The id is written with a prefix, as in r:id, and the prefix is up to the file, so the
          // local name is compared instead of the full one.
          for (const QXmlStreamAttribute& a : x.attributes())
            if (a.name() == QLatin1String("id")) rid = a.value().toString();
          named.append({x.attributes().value(QLatin1String("name")).toString(), rid});
        } else if (x.name() == QLatin1String("definedName")) {
          // The attributes are taken before readElementText, which moves the reader on to the end
          // element.
          const QString name = x.attributes().value(QLatin1String("name")).toString();
          const QString reference = x.readElementText();
          if (!name.isEmpty() && p.definedNames.size() < 4096) p.definedNames.append({name, reference});
        } else if (x.name() == QLatin1String("workbookPr")) {
          const QString v = x.attributes().value(QLatin1String("date1904")).toString();
          p.date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
      }))
    return false;
  if (!p.zip.Read(QStringLiteral("xl/_rels/workbook.xml.rels"), &xml, error)) return false;
  QHash<QString, QString> targets;
  if (!ParseXml(xml, error, [&](QXmlStreamReader& x) {
        if (x.name() == QLatin1String("Relationship"))
          targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                         x.attributes().value(QLatin1String("Target")).toString());
      }))
    return false;
  for (const auto& [name, rid] : named) {
    const QString target = targets.value(rid);
    // One sheet whose id or member is missing fails the whole book, so every SheetRef kept here
    // points at a member the zip has.
    if (target.isEmpty() || !p.zip.Has(MemberPath(target))) return XlsxReadFailed(error, NotAWorkbook());
    p.sheets.append({name, MemberPath(target)});
  }
  if (p.zip.Has(QStringLiteral("xl/sharedStrings.xml"))) {
    if (!p.zip.Read(QStringLiteral("xl/sharedStrings.xml"), &xml, error)) return false;
    XlsxSharedStrings strings(p.shared);
    if (!strings.Parse(xml)) return XlsxReadFailed(error, NotAWorkbook());
  }
  if (p.zip.Has(QStringLiteral("xl/styles.xml"))) {
    if (!p.zip.Read(QStringLiteral("xl/styles.xml"), &xml, error)) return false;
    // Number formats precede the cell formats in a styles part, so customDates is filled by the
    // time the xf elements look their ids up.
    QSet<int> customDates;
    bool inCellXfs = false;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::StartElement) {
        if (x.name() == QLatin1String("numFmt")) {
          if (IsDateFormat(x.attributes().value(QLatin1String("formatCode")).toString()))
            customDates.insert(x.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (x.name() == QLatin1String("cellXfs")) {
          inCellXfs = true;
        } else if (x.name() == QLatin1String("xf") && inCellXfs) {
          // Styles hold xf elements outside cellXfs too; counting those would shift the list, and
          // a cell's style number is a position in cellXfs alone.
          const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
          p.dateStyles.append(IsBuiltinDate(id) || customDates.contains(id));
        }
      } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
        inCellXfs = false;
      }
    }
    if (x.hasError()) return XlsxReadFailed(error, NotAWorkbook());
  }
  return true;
}

// "B12" → row 11, column 1; false for no address, or one past the limits
// of a sheet (at most three letters, XFD, and row 1048576).
bool CellPlace(std::string_view ref, int* row, int* col) {
  // Letters work as base 26 digits without a zero: "AB3" gives 1 * 26 + 2 = 28, so column 27, row
  // 2. The loop stops after four letters, which is enough to exceed the column limit and keeps c
  // far from overflow.
  int c = 0;
  size_t i = 0;
  for (; i < ref.size() && i < 4 && std::isalpha(static_cast<unsigned char>(ref[i])); ++i)
    c = c * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
  // No letters, nothing after them, or more characters than the seven of 1048576 all end here. The
  // results are written only on success.
  if (c == 0 || c > kMaxSheetCols || i >= ref.size() || ref.size() - i > 7) return false;
  bool ok = false;
  const int r = QByteArrayView(ref.substr(i)).toInt(&ok);
  if (!ok || r < 1 || r > kMaxSheetRows) return false;
  *row = r - 1;
  *col = c - 1;
  return true;
}

QString SerialDateText(double serial, bool date1904) {
  // Day 0 is 1899-12-30 because Excel counts a 29 February 1900 that never was; from serial 61, 1
  // March 1900, the day counts agree. Rounding to whole seconds takes up the error of a fraction
  // no double holds exactly: a third of a day gives 28800.
  const QDateTime base(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
  const qint64 seconds = qRound64(serial * 86400.0);
  return base.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A cell's value as read: a number, or a text (shared, inline, formula,
// a date's text).
struct XlsxCell {
  bool isNumber = false;
  double number = 0;
  QString text;
};

// Where a sheet's cells go as they are read.
class XlsxCellStore {
 public:
  virtual ~XlsxCellStore() = default;
  // The places a row holds so far (a cell without address comes next).
  virtual qsizetype RowSize(int row) const = 0;
  // False when the place is past the sheet's limits.
  virtual bool Put(int row, int col, XlsxCell&& cell) = 0;
};

// A worksheet in one pass: cells go to the store as their element ends;
// rows' heights, columns' widths, margins and page breaks to the sheet.
class XlsxSheetReader final : public XlsxSax {
 public:
  XlsxSheetReader(const BookParts& p, XlsxCellStore& cells, Sheet& s) : p_(p), cells_(cells), s_(s) {}

 protected:
  void Start(std::string_view name, const XML_Char** atts) override {
    if (collecting_) return Refuse();  // a value holds no elements
    if (inCell_) {
      // The cell's children: <v>, <is><t>, <f>.
      if (name == "v" || name == "t") collecting_ = haveValue_ = true;
      return;
    }
    if (name == "row") {
      const char* r = Attribute(atts, "r");
      // A row without a number follows the one before: after r="5" (index 4) nextRow_ is 5, so the
      // next row gets index 5. A number that cannot be read turns into -1 and is refused.
      const int row = r ? XlsxInt(r) - 1 : nextRow_;
      if (row < 0 || row >= kMaxSheetRows) return Refuse();
      nextRow_ = row + 1;
      if (const char* ht = Attribute(atts, "ht")) s_.rowHeights.insert(row, XlsxDouble(ht));
    } else if (name == "c") {
      // Without an address the cell belongs to the latest row and goes after the places that row
      // holds. Before any row element row_ is -1, and End drops such a cell. An address, when
      // there is one, wins over the enclosing row.
      row_ = nextRow_ - 1;
      col_ = 0;
      if (const char* r = Attribute(atts, "r")) {
        if (!CellPlace(r, &row_, &col_)) return Refuse();
      } else {
        col_ = row_ >= 0 ? int(cells_.RowSize(row_)) : 0;
      }
      const std::string_view type = Attribute(atts, "t") ? Attribute(atts, "t") : "";
      // No type means a number. What is left, such as inline texts, formula texts, booleans and
      // errors, is kept as written, so a true comes out as the text "1".
      kind_ = type == "s" ? Kind::Shared : type.empty() || type == "n" ? Kind::Number : Kind::Text;
      style_ = XlsxInt(Attribute(atts, "s"));
      value_.clear();
      haveValue_ = false;
      inCell_ = true;
    } else if (name == "col") {
      // Both ends count from 1 and are included: 2 to 4 sets keys 1, 2 and 3. The column limit
      // also bounds the loop.
      const int first = XlsxInt(Attribute(atts, "min")), last = XlsxInt(Attribute(atts, "max"));
      const char* width = Attribute(atts, "width");
      if (width && first >= 1 && last >= first && last <= kMaxSheetCols)
        for (int c = first; c <= last; ++c) s_.colWidths.insert(c - 1, XlsxDouble(width));
    } else if (name == "pageMargins") {
      PageMargins m;
      m.left = XlsxDouble(Attribute(atts, "left"));
      m.right = XlsxDouble(Attribute(atts, "right"));
      m.top = XlsxDouble(Attribute(atts, "top"));
      m.bottom = XlsxDouble(Attribute(atts, "bottom"));
      m.header = XlsxDouble(Attribute(atts, "header"));
      m.footer = XlsxDouble(Attribute(atts, "footer"));
      s_.margins = m;
    } else if (name == "colBreaks" || name == "rowBreaks") {
      breaks_ = name == "colBreaks" ? &s_.colBreaks : &s_.rowBreaks;
    } else if (name == "brk" && breaks_) {
      const int at = XlsxInt(Attribute(atts, "id"));
      const int limit = breaks_ == &s_.colBreaks ? kMaxSheetCols : kMaxSheetRows;
      if (at > 0 && at < limit && !breaks_->contains(at) && breaks_->size() < 1026) breaks_->append(at);
    }
  }

  void End(std::string_view name) override {
    // Start refuses any element inside a value, so the element ending here can only be the value
    // itself.
    if (collecting_) {
      collecting_ = false;
      return;
    }
    if (name == "colBreaks" || name == "rowBreaks") breaks_ = nullptr;
    if (!inCell_ || name != "c") return;
    inCell_ = false;
    // A cell with a style but no value never reaches the store.
    if (!haveValue_ || row_ < 0) return;
    XlsxCell cell;
    if (kind_ == Kind::Shared) {
      bool ok = false;
      const int i = QByteArrayView(value_).toInt(&ok);
      // An index outside the shared strings, which means any index when the book has none, fails
      // the whole sheet.
      if (!ok || i < 0 || i >= p_.shared.size()) return Refuse();
      cell.text = p_.shared[i];
    } else if (kind_ == Kind::Number) {
      bool ok = false;
      const double d = QByteArrayView(value_).toDouble(&ok);
      if (!ok) cell.text = QString::fromUtf8(value_);
      else if (style_ >= 0 && style_ < p_.dateStyles.size() && p_.dateStyles[style_]) cell.text = SerialDateText(d, p_.date1904);
      else {
        cell.isNumber = true;
        cell.number = d;
      }
    } else {
      cell.text = QString::fromUtf8(value_);  // inline and formula texts, booleans, errors
    }
    if (!cells_.Put(row_, col_, std::move(cell))) Refuse();
  }

  void Text(const XML_Char* s, int len) override {
    if (collecting_) value_.append(s, size_t(len));
  }

 private:
  enum class Kind { Shared, Number, Text };
  const BookParts& p_;
  XlsxCellStore& cells_;
  Sheet& s_;
  int nextRow_ = 0;
  bool inCell_ = false;
  bool collecting_ = false;
  bool haveValue_ = false;
  int row_ = -1, col_ = 0, style_ = 0;
  Kind kind_ = Kind::Number;
  std::string value_;
  QList<int>* breaks_ = nullptr;
};

// Fills cells and s side by side: the store gets the values, s the name, layout and defined names.
// The store may therefore write somewhere other than s.
bool LoadSheet(const BookParts& p, const SheetRef& ref, XlsxCellStore& cells, Sheet& s, QString* error) {
  QByteArray xml;
  if (!p.zip.Read(ref.member, &xml, error)) return false;
  s.name = ref.name;
  XlsxSheetReader reader(p, cells, s);
  if (!reader.Parse(xml)) return XlsxReadFailed(error, NotAWorkbook());
  for (const auto& [name, reference] : p.definedNames) {
    const auto [sheet, address] = SplitReference(reference);
    if (sheet.compare(ref.name, Qt::CaseInsensitive) == 0 && !address.isEmpty()) s.names.insert(name, address);
  }
  return true;
}

// The cells as values of the sheet itself.
class XlsxValueStore final : public XlsxCellStore {
 public:
  explicit XlsxValueStore(Sheet& s) : s_(s) {}
  qsizetype RowSize(int row) const override { return row < s_.RowCount() ? s_.rows[size_t(row)].size() : 0; }
  bool Put(int row, int col, XlsxCell&& cell) override {
    return s_.SetValue(row, col, cell.isNumber ? QVariant(cell.number) : QVariant(std::move(cell.text)));
  }

 private:
  Sheet& s_;
};

// The cells as the texts a grid shows.
class XlsxTextStore final : public XlsxCellStore {
 public:
  explicit XlsxTextStore(SheetTexts& t) : t_(t) {}
  qsizetype RowSize(int row) const override { return row < t_.RowCount() ? qsizetype(t_.rows[size_t(row)].size()) : 0; }
  bool Put(int row, int col, XlsxCell&& cell) override {
    return t_.SetText(row, col, cell.isNumber ? NumberText(cell.number) : std::move(cell.text));
  }

 private:
  SheetTexts& t_;
};

std::optional<Sheet> ReadNamedSheet(const QString& path, const QString& sheetName, QString* error,
                                    const std::function<bool(const BookParts&, const SheetRef&, Sheet&)>& load) {
  // Only the first sheet that fits is loaded, so load runs at most once. It has to set the error
  // itself when it gives false, because nothing is added here.
  BookParts p;
  if (!LoadParts(path, p, error)) return std::nullopt;
  for (const SheetRef& ref : p.sheets) {
    if (!sheetName.isEmpty() && ref.name.compare(sheetName, Qt::CaseInsensitive) != 0) continue;
    Sheet s;
    if (!load(p, ref, s)) return std::nullopt;
    return s;
  }
  XlsxReadFailed(error, sheetName.isEmpty() ? QStringLiteral("工作簿中没有工作表")
                                            : QStringLiteral("工作簿中没有名为") + sheetName + QStringLiteral("的工作表"));
  return std::nullopt;
}

}  // namespace

std::optional<Workbook> ReadXlsx(const QString& path, QString* error) {
  BookParts p;
  if (!LoadParts(path, p, error)) return std::nullopt;
  Workbook book;
  for (const SheetRef& ref : p.sheets) {
    Sheet s;
    XlsxValueStore cells(s);
    if (!LoadSheet(p, ref, cells, s, error)) return std::nullopt;
    book.sheets.append(std::move(s));
  }
  return book;
}

std::optional<Sheet> ReadXlsxSheet(const QString& path, const QString& sheetName, QString* error) {
  return ReadNamedSheet(path, sheetName, error, [&](const BookParts& p, const SheetRef& ref, Sheet& s) {
    XlsxValueStore cells(s);
    return LoadSheet(p, ref, cells, s, error);
  });
}

std::optional<SheetTexts> ReadXlsxSheetTexts(const QString& path, const QString& sheetName, QString* error) {
  // The lambda can fill this without clearing it, because load runs once at most. The Sheet filled
  // along the way takes the layout, of which only the name is passed on.
  SheetTexts texts;
  const auto layout = ReadNamedSheet(path, sheetName, error, [&](const BookParts& p, const SheetRef& ref, Sheet& s) {
    XlsxTextStore cells(texts);
    return LoadSheet(p, ref, cells, s, error);
  });
  if (!layout) return std::nullopt;
  texts.name = layout->name;
  return texts;
}

std::optional<QStringList> XlsxSheetNames(const QString& path, QString* error) {
  BookParts p;
  if (!LoadParts(path, p, error)) return std::nullopt;
  QStringList names;
  // LoadParts has checked each sheet's member by now, so a listed sheet is one the zip really has.
  for (const SheetRef& ref : p.sheets) names << ref.name;
  return names;
}

}  // namespace transfer
