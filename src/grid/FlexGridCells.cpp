// FlexGridModel: cell texts, values and per-cell properties.

#include <algorithm>

#include <QGuiApplication>

#include "grid/CellFormat.h"
#include "grid/CellText.h"
#include "grid/ColorCode.h"
#include "grid/FlexGridModel.h"

namespace grid {

// A row's text vector may be shorter than the column count; cells past its end read as empty, just
// like invalid positions.
QString FlexGridModel::TextMatrix(int r, int c) const {
  const Row* row = rowAt(r);
  if (!row || c < 0 || size_t(c) >= row->text.size()) return QString();
  return row->text[size_t(c)];
}

void FlexGridModel::setTextMatrix(int r, int c, const QString& text) {
  Row* row = rowAt(r);
  if (!row || !IsValidCol(c)) return;
  if (size_t(c) >= row->text.size()) {
    // The cell already reads as empty, so the row need not grow to store an empty text.
    if (text.isEmpty()) {
      clearValue(r, c);
      return;
    }
    // Grow to the full width once, so filling a row left to right allocates once.
    row->text.resize(size_t(Cols()));
  }
  row->text[size_t(c)] = text;
  // A typed value left from an earlier setValueMatrix would otherwise still win over the new text
  // in ValueMatrix and DecimalMatrix.
  clearValue(r, c);
  cellChanged(r, c);
}

// The typed value comes first, then the text. A text of "True" in any letter case counts as -1.
double FlexGridModel::ValueMatrix(int r, int c) const {
  if (const CellExtra* e = extra(r, c); e && e->value.isValid()) {
    if (e->value.metaType() == QMetaType::fromType<core::Decimal>()) return e->value.value<core::Decimal>().toDouble();
    bool ok = false;
    const double v = e->value.toDouble(&ok);
    if (ok) return v;
  }
  const QString t = TextMatrix(r, c);
  if (t.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
  return TextNumber(t);
}

core::Decimal FlexGridModel::DecimalMatrix(int r, int c) const {
  if (const CellExtra* e = extra(r, c); e && e->value.isValid()) return core::Decimal::FromVariant(e->value);
  return core::Decimal::LeadingNumber(TextMatrix(r, c));
}

void FlexGridModel::setValueMatrix(int r, int c, const QVariant& value) {
  if (!IsValidRow(r) || !IsValidCol(c)) return;
  // The text must be set before the value is stored, because setTextMatrix clears the stored
  // value.
  setTextMatrix(r, c, CellTextOf(value));
  const int id = value.metaType().id();
  // Only numbers keep their typed value beside the text; for other types, such as strings, the
  // text alone remains.
  const bool keep = value.metaType() == QMetaType::fromType<core::Decimal>() || id == QMetaType::Double ||
                    id == QMetaType::Float || id == QMetaType::Int || id == QMetaType::LongLong ||
                    id == QMetaType::UInt || id == QMetaType::ULongLong;
  if (keep) extraFor(r, c).value = value;
}

QString FlexGridModel::DisplayText(int r, int c) const {
  QString t = TextMatrix(r, c);
  if (t.contains(QLatin1Char('\r'))) {
    // Pairs are replaced before single returns; the other way round "\r\n" would end up as two
    // line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  // Fixed cells show their own text: the column's type, list and format apply to data cells only.
  if (r < fixedRows_ || c < fixedCols_ || !IsValidCol(c)) return t;
  const Column& col = cols_[size_t(c)];
  if (col.dataType == TypeBoolean) return QString();  // shown as a check box
  // Codes take precedence over the format, so a column with both shows the item text unformatted.
  if (col.combo.hasCodes()) return col.combo.textFor(t);
  if (!col.format.isEmpty()) return FormatCellText(t, col.dataType, col.format);
  return t;
}

QVariant FlexGridModel::cellProperty(int property, int r, int c) const {
  const CellExtra* e = extra(r, c);
  switch (property) {
    case CellText: return TextMatrix(r, c);
    case CellAlignment: return e && e->alignment >= 0 ? int(e->alignment) : ColAlignment(c);
    case CellPicture: return e ? e->picture : QVariant();
    case CellChecked:
      if (ColDataType(c) == TypeBoolean) {
        const auto b = TextBool(TextMatrix(r, c));
        // A boolean column derives its state from the text: 1 for true, 2 for false, 0 when the
        // text is not a boolean. Other columns return the stored state.
        return b ? (*b ? 1 : 2) : 0;
      }
      return e ? int(e->checked) : 0;
    // An invalid variant means that the cell has no colour of its own, which differs from colour
    // number 0, black.
    case CellBackColor: return e && e->hasBack ? QVariant(uint(e->back)) : QVariant();
    case CellForeColor: return e && e->hasFore ? QVariant(uint(e->fore)) : QVariant();
    case CellFontBold: return e && e->bold > 0;
    case CellValue: return ValueMatrix(r, c);
    case CellTextDisplay: return DisplayText(r, c);
    case CellData: return e ? e->data : QVariant();
    default: return {};
  }
}

// Expects a valid cell, since rows_ is indexed unchecked, and sends no signal. setCell clips the
// range first and notifies once for the whole block.
void FlexGridModel::setCellProperty(int property, int r, int c, const QVariant& value) {
  switch (property) {
    case CellText: {
      Row& row = rows_[size_t(r)];
      const QString t = value.toString();
      if (size_t(c) >= row.text.size()) {
        if (t.isEmpty()) break;
        row.text.resize(size_t(Cols()));
      }
      row.text[size_t(c)] = t;
      clearValue(r, c);
      break;
    }
    // An invalid variant stores -1, which makes cellProperty fall back to the column's alignment.
    case CellAlignment: extraFor(r, c).alignment = qint8(value.isValid() ? value.toInt() : -1); break;
    case CellPicture: extraFor(r, c).picture = value; break;
    case CellChecked:
      if (ColDataType(c) == TypeBoolean) {
        Row& row = rows_[size_t(r)];
        if (size_t(c) >= row.text.size()) row.text.resize(size_t(Cols()));
        row.text[size_t(c)] = value.toInt() == 1 ? QStringLiteral("True") : QStringLiteral("False");
      } else {
        extraFor(r, c).checked = qint8(value.toInt());
      }
      break;
    case CellBackColor:
    case CellForeColor: {
      bool ok = false;
      const quint32 code = ColorCodeFromVariant(value, &ok);
      // Clearing a colour on a cell without extras changes nothing, so no entry is created for it.
      if (!ok && !extra(r, c)) break;
      CellExtra& e = extraFor(r, c);
      (property == CellBackColor ? e.hasBack : e.hasFore) = ok;
      (property == CellBackColor ? e.back : e.fore) = code;
      break;
    }
    case CellFontBold: extraFor(r, c).bold = value.toBool() ? 1 : 0; break;
    // Unlike setValueMatrix, this keeps the value whatever its type. The text is written directly,
    // so no signal goes out per cell.
    case CellValue: {
      Row& row = rows_[size_t(r)];
      if (size_t(c) >= row.text.size()) row.text.resize(size_t(Cols()));
      row.text[size_t(c)] = CellTextOf(value);
      extraFor(r, c).value = value;
      break;
    }
    case CellData: extraFor(r, c).data = value; break;
    default: break;  // CellTextDisplay is read only
  }
}

// Orders the corners, then clips them to the grid; false means that nothing is left. In a grid of
// 10 rows, 12 to -1 becomes 0 to 9. The swap has to come first, as clipping works on ordered
// corners.
bool FlexGridModel::clipRange(int& r1, int& c1, int& r2, int& c2) const {
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  r1 = std::max(r1, 0);
  c1 = std::max(c1, 0);
  r2 = std::min(r2, Rows() - 1);
  c2 = std::min(c2, Cols() - 1);
  return r1 <= r2 && c1 <= c2;
}

QVariant FlexGridModel::Cell(int property, int r1, int c1, int r2, int c2) const {
  if (!clipRange(r1, c1, r2, c2)) return {};
  // Only the text is read as a block, with tabs between cells and a carriage return between rows.
  // Other properties come from the top left cell.
  if (property == CellText && (r1 != r2 || c1 != c2)) {
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
      QStringList cells;
      for (int c = c1; c <= c2; ++c) cells << TextMatrix(r, c);
      lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
  }
  return cellProperty(property, r1, c1);
}

void FlexGridModel::setCell(int property, int r1, int c1, int r2, int c2, const QVariant& value) {
  if (property == CellTextDisplay || !clipRange(r1, c1, r2, c2)) return;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) setCellProperty(property, r, c, value);
  // A block may span fixed and data rows, so both flags can be set by one call.
  if (bulkDepth_ > 0) {
    (r1 < fixedRows_ ? bulkHeader_ : bulkData_) = true;
    if (r2 >= fixedRows_) bulkData_ = true;
    return;
  }
  if (r1 < fixedRows_) Q_EMIT headerChanged();
  if (r2 >= fixedRows_) {
    // Fixed rows have no model index, so the reported block starts at the first data row at the
    // earliest.
    Q_EMIT dataChanged(IndexOf(std::max(r1, fixedRows_), c1), IndexOf(r2, c2));
    if (property == CellText && mergeCells_ >= MergeFree && mergeCells_ <= MergeRestrictAll)
      Q_EMIT mergeInputChanged();
  }
}

// A negative col searches the row data instead of a cell, and a negative startRow starts below the
// fixed rows. Starting at 0 includes them. An empty text without fullMatch matches the first row
// looked at.
int FlexGridModel::FindRow(const QString& text, int col, int startRow, bool caseSensitive, bool fullMatch) const {
  if (col >= Cols()) return -1;
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int r = startRow < 0 ? fixedRows_ : startRow; r < Rows(); ++r) {
    const QString cell = col < 0 ? CellTextOf(RowData(r)) : TextMatrix(r, col);
    if (fullMatch ? cell.compare(text, cs) == 0 : cell.contains(text, cs)) return r;
  }
  return -1;
}

}  // namespace grid
