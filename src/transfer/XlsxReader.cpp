#include "transfer/XlsxReader.h"

#include <functional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QXmlStreamReader>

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

QString MemberPath(const QString& target) {
  if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
  return QStringLiteral("xl/") + target;
}

// A custom number format shows a date when, outside quoted texts and
// [...] sections, it names a date or time part.
bool IsDateFormat(const QString& code) {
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

bool IsBuiltinDate(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool ParseXml(const QByteArray& xml, QString* error, const std::function<void(QXmlStreamReader&)>& onStart) {
  QXmlStreamReader x(xml);
  while (!x.atEnd()) {
    if (x.readNext() == QXmlStreamReader::StartElement) onStart(x);
  }
  if (x.hasError()) return XlsxReadFailed(error, NotAWorkbook());
  return true;
}

bool LoadParts(const QString& path, BookParts& p, QString* error) {
  if (!p.zip.Open(path, error)) return false;
  QByteArray xml;
  if (!p.zip.Read(QStringLiteral("xl/workbook.xml"), &xml, error)) return false;
  QList<std::pair<QString, QString>> named;  // name, relationship id
  if (!ParseXml(xml, error, [&](QXmlStreamReader& x) {
        if (x.name() == QLatin1String("sheet")) {
          QString rid;
          for (const QXmlStreamAttribute& a : x.attributes())
            if (a.name() == QLatin1String("id")) rid = a.value().toString();
          named.append({x.attributes().value(QLatin1String("name")).toString(), rid});
        } else if (x.name() == QLatin1String("definedName")) {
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
    if (target.isEmpty() || !p.zip.Has(MemberPath(target))) return XlsxReadFailed(error, NotAWorkbook());
    p.sheets.append({name, MemberPath(target)});
  }
  if (p.zip.Has(QStringLiteral("xl/sharedStrings.xml"))) {
    if (!p.zip.Read(QStringLiteral("xl/sharedStrings.xml"), &xml, error)) return false;
    QXmlStreamReader x(xml);
    QString current;
    bool inSi = false;
    int phonetic = 0;
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::StartElement) {
        if (x.name() == QLatin1String("si")) {
          inSi = true;
          current.clear();
        } else if (x.name() == QLatin1String("rPh")) {
          ++phonetic;
        } else if (x.name() == QLatin1String("t") && inSi && phonetic == 0) {
          current += x.readElementText();
        }
      } else if (t == QXmlStreamReader::EndElement) {
        if (x.name() == QLatin1String("si")) {
          p.shared.append(current);
          inSi = false;
        } else if (x.name() == QLatin1String("rPh")) {
          --phonetic;
        }
      }
    }
    if (x.hasError()) return XlsxReadFailed(error, NotAWorkbook());
  }
  if (p.zip.Has(QStringLiteral("xl/styles.xml"))) {
    if (!p.zip.Read(QStringLiteral("xl/styles.xml"), &xml, error)) return false;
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
bool CellPlace(QStringView ref, int* row, int* col) {
  int c = 0, i = 0;
  for (; i < ref.size() && i < 4 && ref[i].isLetter(); ++i) {
    const char16_t letter = ref[i].toUpper().unicode();
    if (letter < u'A' || letter > u'Z') return false;
    c = c * 26 + (letter - u'A' + 1);
  }
  if (c == 0 || c > kMaxSheetCols || i >= ref.size() || ref.size() - i > 7) return false;
  bool ok = false;
  const int r = ref.mid(i).toInt(&ok);
  if (!ok || r < 1 || r > kMaxSheetRows) return false;
  *row = r - 1;
  *col = c - 1;
  return true;
}

QString SerialDateText(double serial, bool date1904) {
  const QDateTime base(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
  const qint64 seconds = qRound64(serial * 86400.0);
  return base.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool LoadSheet(const BookParts& p, const SheetRef& ref, Sheet& s, QString* error) {
  QByteArray xml;
  if (!p.zip.Read(ref.member, &xml, error)) return false;
  s.name = ref.name;
  QXmlStreamReader x(xml);
  int nextRow = 0;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView tag = x.name();
    if (tag == QLatin1String("row")) {
      const auto a = x.attributes();
      const int r = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() - 1 : nextRow;
      if (r < 0 || r >= kMaxSheetRows) return XlsxReadFailed(error, NotAWorkbook());
      nextRow = r + 1;
      if (a.hasAttribute(QLatin1String("ht")) && r >= 0) s.rowHeights.insert(r, a.value(QLatin1String("ht")).toDouble());
    } else if (tag == QLatin1String("c")) {
      const auto a = x.attributes();
      int row = nextRow - 1, col = 0;
      if (a.hasAttribute(QLatin1String("r")) && !CellPlace(a.value(QLatin1String("r")), &row, &col))
        return XlsxReadFailed(error, NotAWorkbook());
      if (!a.hasAttribute(QLatin1String("r"))) col = row >= 0 && row < s.RowCount() ? int(s.rows[size_t(row)].size()) : 0;
      const QString type = a.value(QLatin1String("t")).toString();
      const int style = a.value(QLatin1String("s")).toInt();
      QString v;
      bool haveValue = false;
      // The cell's children: <v>, <is><t>, <f>.
      while (!(x.readNext() == QXmlStreamReader::EndElement && x.name() == QLatin1String("c"))) {
        if (x.atEnd() || x.hasError()) break;
        if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
          v += x.readElementText();
          haveValue = true;
        }
      }
      if (!haveValue || row < 0) continue;
      QVariant value;
      if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = v.toInt(&ok);
        if (!ok || i < 0 || i >= p.shared.size()) return XlsxReadFailed(error, NotAWorkbook());
        value = p.shared[i];
      } else if (type.isEmpty() || type == QLatin1String("n")) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) value = v;
        else if (style >= 0 && style < p.dateStyles.size() && p.dateStyles[style]) value = SerialDateText(d, p.date1904);
        else value = d;
      } else {
        value = v;  // inline and formula texts, booleans, errors
      }
      if (!s.SetValue(row, col, value)) return XlsxReadFailed(error, NotAWorkbook());
    } else if (tag == QLatin1String("col")) {
      const auto a = x.attributes();
      const int first = a.value(QLatin1String("min")).toInt(), last = a.value(QLatin1String("max")).toInt();
      if (a.hasAttribute(QLatin1String("width")) && first >= 1 && last >= first && last <= kMaxSheetCols)
        for (int c = first; c <= last; ++c) s.colWidths.insert(c - 1, a.value(QLatin1String("width")).toDouble());
    } else if (tag == QLatin1String("pageMargins")) {
      const auto a = x.attributes();
      PageMargins m;
      m.left = a.value(QLatin1String("left")).toDouble();
      m.right = a.value(QLatin1String("right")).toDouble();
      m.top = a.value(QLatin1String("top")).toDouble();
      m.bottom = a.value(QLatin1String("bottom")).toDouble();
      m.header = a.value(QLatin1String("header")).toDouble();
      m.footer = a.value(QLatin1String("footer")).toDouble();
      s.margins = m;
    } else if (tag == QLatin1String("colBreaks")) {
      while (!(x.readNext() == QXmlStreamReader::EndElement && x.name() == QLatin1String("colBreaks"))) {
        if (x.atEnd() || x.hasError()) break;
        if (x.isStartElement() && x.name() == QLatin1String("brk")) {
          const int at = x.attributes().value(QLatin1String("id")).toInt();
          if (at > 0 && at < kMaxSheetCols && !s.colBreaks.contains(at) && s.colBreaks.size() < 1026)
            s.colBreaks.append(at);
        }
      }
    } else if (tag == QLatin1String("rowBreaks")) {
      while (!(x.readNext() == QXmlStreamReader::EndElement && x.name() == QLatin1String("rowBreaks"))) {
        if (x.atEnd() || x.hasError()) break;
        if (x.isStartElement() && x.name() == QLatin1String("brk")) {
          const int at = x.attributes().value(QLatin1String("id")).toInt();
          if (at > 0 && at < kMaxSheetRows && !s.rowBreaks.contains(at) && s.rowBreaks.size() < 1026)
            s.rowBreaks.append(at);
        }
      }
    }
  }
  if (x.hasError()) return XlsxReadFailed(error, NotAWorkbook());
  for (const auto& [name, reference] : p.definedNames) {
    const auto [sheet, address] = SplitReference(reference);
    if (sheet.compare(ref.name, Qt::CaseInsensitive) == 0 && !address.isEmpty()) s.names.insert(name, address);
  }
  return true;
}

}  // namespace

std::optional<Workbook> ReadXlsx(const QString& path, QString* error) {
  BookParts p;
  if (!LoadParts(path, p, error)) return std::nullopt;
  Workbook book;
  for (const SheetRef& ref : p.sheets) {
    Sheet s;
    if (!LoadSheet(p, ref, s, error)) return std::nullopt;
    book.sheets.append(std::move(s));
  }
  return book;
}

std::optional<Sheet> ReadXlsxSheet(const QString& path, const QString& sheetName, QString* error) {
  BookParts p;
  if (!LoadParts(path, p, error)) return std::nullopt;
  for (const SheetRef& ref : p.sheets) {
    if (!sheetName.isEmpty() && ref.name.compare(sheetName, Qt::CaseInsensitive) != 0) continue;
    Sheet s;
    if (!LoadSheet(p, ref, s, error)) return std::nullopt;
    return s;
  }
  XlsxReadFailed(error, sheetName.isEmpty() ? QStringLiteral("工作簿中没有工作表")
                                            : QStringLiteral("工作簿中没有名为") + sheetName + QStringLiteral("的工作表"));
  return std::nullopt;
}

std::optional<QStringList> XlsxSheetNames(const QString& path, QString* error) {
  BookParts p;
  if (!LoadParts(path, p, error)) return std::nullopt;
  QStringList names;
  for (const SheetRef& ref : p.sheets) names << ref.name;
  return names;
}

}  // namespace transfer
