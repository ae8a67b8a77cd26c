/*
 * Works out the cells of a filled template on demand: a report row is only a pointer to a template
 * row and a detail record. Source and RowOf convert between the two row numberings, and the
 * readers of styles, merges and pictures build on them. Value, DisplayText, IsNumeric and NumberAt
 * end in compute, which looks for an override, then a formula, then plain text. A formula reads
 * other cells through ReportFormulaContext, which calls compute again one level deeper. Parsed
 * formulas and some results are kept in mutable hashes, so even const calls write shared state.
 */
#include "reports/templates/Report.h"

#include <QDate>

namespace reports {

using core::Decimal;

namespace {

// The row fills the upper half and the column the lower, so no two cells share a key. Overrides
// and values are keyed by report row, parsed formulas by template row; the two must not be mixed.
quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

// Limit on nested formula evaluation. It ends circles such as A1 to B1 and back to A1, which the
// own-cell test in Cell does not notice.
constexpr int kMaxDepth = 64;

FValue fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  // The type id of Decimal is given at run time, so it cannot be a case label and is tested before
  // the switch.
  if (v.metaType() == QMetaType::fromType<Decimal>()) return FValue::Num(v.value<Decimal>());
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return FValue::Num(Decimal::FromVariant(v));
    case QMetaType::QDateTime:
      return FValue::When(v.toDateTime());
    case QMetaType::QDate:
      return FValue::When(v.toDate().startOfDay());
    default:
      return FValue::Str(ValueText(v));
  }
}

}  // namespace

// Gives one formula in one report cell its view of the report. It keeps a reference to the report
// and a pointer to the page, so both must outlive it. source_ says whether the formula stands in
// the zone and for which record, which decides how references and fields are read.
class ReportFormulaContext final : public FormulaContext {
 public:
  ReportFormulaContext(const Report& report, int row, int col, const PageInfo* page, int depth)
      : r_(report), row_(row), col_(col), page_(page), depth_(depth), source_(report.Source(row)) {}

  // The report row a template row reads from this formula.
  int map(int templateRow, bool rangeEnd) const {
    if (!r_.zoneSize_ || templateRow < r_.zoneFirst_ || templateRow >= r_.zoneFirst_ + r_.zoneSize_)
      return r_.RowOf(templateRow, -1);
    if (r_.records_ == 0) return 0;
    if (source_.record >= 0) return r_.RowOf(templateRow, source_.record);
    // Seen from outside, a zone row stands for all records. With zone rows 3 to 4 and 10 records,
    // a range over them starts at report row 3 and ends at 3 + 9 * 2 + 1 = 22.
    return r_.RowOf(templateRow, rangeEnd ? r_.records_ - 1 : 0);
  }

  FValue Cell(int row, int col) override {
    const int target = map(row, false);
    if (target <= 0 || col < 1 || col > r_.Cols()) return {};
    // A cell that names itself is an error at once, without running down to the depth limit.
    if (target == row_ && col == col_) return FValue::Err();
    return r_.compute(target, col, page_, depth_ + 1);
  }

  void ForRange(int row1, int col1, int row2, int col2, const std::function<void(const FValue&)>& visit) override {
    int first = map(row1, false);
    // A zone row has no report row when there are no records, so the range starts behind the zone.
    // With zone rows 3 to 4 and a total in template row 5, the total and the start both land on
    // report row 3; an open range then ends at row 2 and visits nothing.
    if (first <= 0) first = r_.RowOf(row1, -1) > 0 ? r_.RowOf(row1, -1) : nextRowAfterZone(row1);
    int last = row2 == 0 ? row_ - 1 : map(row2, true);
    if (first <= 0 || last <= 0) return;
    if (row2 == 0 && first > last) return;  // "down to the row above" from below the formula: nothing
    if (first > last) std::swap(first, last);
    for (int r = first; r <= last; ++r)
      for (int c = std::max(1, std::min(col1, col2)); c <= std::min(r_.Cols(), std::max(col1, col2)); ++c) {
        // The formula's own cell is passed over, not turned into an error, so a range may enclose
        // the cell that sums it.
        if (r == row_ && c == col_) continue;
        visit(r_.compute(r, c, page_, depth_ + 1));
      }
  }

  FValue Field(const QString& name) override {
    if (source_.record >= 0) return fromVariant(r_.detail_.Value(source_.record, name));
    if (!r_.header_.IsNull()) return fromVariant(r_.header_.Value(0, name));
    return fromVariant(r_.detail_.Value(0, name));
  }

  FValue Call(const QString& name, const std::vector<FValue>& args, bool& known) override {
    known = true;
    if (name == QLatin1String("now")) return FValue::When(r_.now_);
    if (name == QLatin1String("today")) return FValue::When(r_.now_.date().startOfDay());
    if (name == QLatin1String("page")) return FValue::Num(Decimal(page_ ? page_->page : 1));
    if (name == QLatin1String("maxpage")) return FValue::Num(Decimal(page_ ? page_->pageCount : 1));
    if (name == QLatin1String("fieldpagecount")) {
      QString field = args.empty() ? QString() : args[0].AsText().trimmed();
      if (field.startsWith('@')) field.remove(0, 1);
      const int mode = args.size() > 1 ? int(args[1].AsNumber().toInt64()) : 0;
      // Without a page the sum covers all records. On a page with records 20 to 39, mode 1 adds
      // records 0 to 39, a running total, and other modes add 20 to 39.
      int first = page_ ? page_->firstRecord : 0;
      const int last = page_ ? page_->lastRecord : r_.records_ - 1;
      if (mode == 1) first = 0;
      return FValue::Num(r_.FieldSum(field, first, last));
    }
    known = false;
    return {};
  }

 private:
  // A range that starts on a zone row of a report without records starts after the zone.
  int nextRowAfterZone(int templateRow) const {
    if (!r_.zoneSize_ || templateRow < r_.zoneFirst_) return 0;
    return r_.RowOf(r_.zoneFirst_ + r_.zoneSize_, -1);
  }

  const Report& r_;
  int row_, col_;
  const PageInfo* page_;
  int depth_;
  Report::RowSource source_;
};

Report::Report(Sheet sheet, DataTable header, DataTable detail, QDateTime now)
    : sheet_(std::move(sheet)), header_(std::move(header)), detail_(std::move(detail)), now_(std::move(now)) {
  // The zone's single copy in the template gives way to one per record: 10 template rows with a
  // zone of 2 and 5 records make 10 - 2 + 10 = 18. Without a zone records_ stays 0, however many
  // detail rows were handed over.
  if (sheet_.HasDetailZone()) {
    zoneFirst_ = sheet_.DetailFirst();
    zoneSize_ = sheet_.DetailLast() - sheet_.DetailFirst() + 1;
    records_ = detail_.RecordCount();
    rows_ = sheet_.Rows() - zoneSize_ + records_ * zoneSize_;
  } else {
    rows_ = sheet_.Rows();
  }
}

// With zone rows 3 to 4 and 5 records, report row 8 has offset 5, which gives template row 3 + 5 %
// 2 = 4 and record 5 / 2 = 2, counted from 0. Row 13 lies behind the ten zone rows and reads
// template row 13 - 10 + 2 = 5.
Report::RowSource Report::Source(int row) const {
  if (!zoneSize_ || row < zoneFirst_) return {row, -1};
  const int zoneRows = records_ * zoneSize_;
  if (row < zoneFirst_ + zoneRows) {
    const int offset = row - zoneFirst_;
    return {zoneFirst_ + offset % zoneSize_, offset / zoneSize_};
  }
  return {row - zoneRows + zoneSize_, -1};
}

int Report::RowOf(int templateRow, int record) const {
  if (templateRow < 1 || templateRow > sheet_.Rows()) return 0;
  if (!zoneSize_ || templateRow < zoneFirst_) return templateRow;
  if (templateRow < zoneFirst_ + zoneSize_) {
    if (record < 0 || record >= records_) return 0;
    return zoneFirst_ + record * zoneSize_ + (templateRow - zoneFirst_);
  }
  // The inverse of the last case in Source: with 5 records template row 5 becomes 5 + 4 * 2 = 13.
  // Without records the factor is -1 and the row moves up to 3, closing the gap.
  return templateRow + (records_ - 1) * zoneSize_;
}

int Report::DetailFirstRow() const { return zoneSize_ && records_ ? zoneFirst_ : 0; }

int Report::DetailRowCount() const { return zoneSize_ * records_; }

// A zone row leads to the same template cell for each record, so whatever differs by record has to
// be a formula or an override.
const Cell& Report::TemplateCell(int row, int col) const { return sheet_.At(Source(row).templateRow, col); }

const CellStyle& Report::Style(int row, int col) const { return sheet_.Style(Source(row).templateRow, col); }

CellRange Report::MergedRange(int row, int col) const {
  const RowSource s = Source(row);
  const CellRange m = sheet_.MergedRange(s.templateRow, col);
  if (m.IsSingle()) return CellRange::Single(row, col);
  auto mapRow = [&](int tr, bool last) {
    const bool inZone = zoneSize_ && tr >= zoneFirst_ && tr < zoneFirst_ + zoneSize_;
    if (!inZone) return RowOf(tr, -1);
    // From a zone row, a corner inside the zone stays with that row's record; from outside, the
    // block stretches to the last record.
    if (s.record >= 0) return RowOf(tr, s.record);
    return RowOf(tr, last ? records_ - 1 : 0);
  };
  int r1 = mapRow(m.r1, false), r2 = mapRow(m.r2, true);
  // A corner in a zone without records has no report row, so the asking row stands in for it.
  if (r1 <= 0) r1 = row;
  if (r2 <= 0) r2 = row;
  return {r1, m.c1, r2, m.c2};
}

std::vector<CellRange> Report::Merges() const {
  std::vector<CellRange> out;
  auto inZone = [&](int tr) { return zoneSize_ && tr >= zoneFirst_ && tr < zoneFirst_ + zoneSize_; };
  for (const CellRange& m : sheet_.Merges()) {
    // A block wholly inside the zone is repeated per record. One that crosses the zone's edge
    // becomes a single block over all records, and is dropped when there are none.
    if (inZone(m.r1) && inZone(m.r2)) {
      for (int k = 0; k < records_; ++k) out.push_back({RowOf(m.r1, k), m.c1, RowOf(m.r2, k), m.c2});
      continue;
    }
    const int r1 = inZone(m.r1) ? RowOf(m.r1, 0) : RowOf(m.r1, -1);
    const int r2 = inZone(m.r2) ? RowOf(m.r2, records_ - 1) : RowOf(m.r2, -1);
    if (r1 > 0 && r2 > 0 && !(r1 == r2 && m.c1 == m.c2)) out.push_back({r1, m.c1, r2, m.c2});
  }
  return out;
}

// Parses each template cell once, however many records show it. A cell without a formula is
// remembered as a null pointer. Entries are not refreshed, so the sheet must stay as it was when
// the report was built.
std::shared_ptr<const Formula> Report::formulaOf(int templateRow, int col) const {
  const quint64 k = key(templateRow, col);
  auto it = formulas_.constFind(k);
  if (it != formulas_.constEnd()) return it.value();
  const QString text = sheet_.Formula(templateRow, col);
  std::shared_ptr<const Formula> f = text.isEmpty() ? nullptr : Formula::Parse(text);
  formulas_.insert(k, f);
  return f;
}

bool Report::UsesPage(int row, int col) const {
  const auto f = formulaOf(Source(row).templateRow, col);
  return f && f->UsesPage();
}

FValue Report::compute(int row, int col, const PageInfo* page, int depth) const {
  if (row < 1 || row > rows_ || col < 1 || col > Cols()) return {};
  const quint64 k = key(row, col);
  const auto ov = overrides_.constFind(k);
  if (ov != overrides_.constEnd() && ov->hasText) return FValue::Str(ov->text);
  const RowSource s = Source(row);
  const auto f = formulaOf(s.templateRow, col);
  if (!f) {
    const QString& text = sheet_.At(s.templateRow, col).text;
    if (text.isEmpty()) return {};
    return FValue::Str(text);
  }
  // Tested after the override and plain text, so only formulas are cut off by the limit.
  if (depth > kMaxDepth) return FValue::Err();
  // Zone cells are left out because there is one per record, and page formulas because their
  // result changes with the page.
  const bool cacheable = s.record < 0 && !f->UsesPage();
  if (cacheable) {
    const auto cached = values_.constFind(k);
    if (cached != values_.constEnd()) return cached.value();
  }
  ReportFormulaContext ctx(*this, row, col, page, depth);
  FValue v = f->Evaluate(ctx);
  // Kept only when the cell was asked for directly: a value reached deep inside another formula
  // may hold a depth error that the cell does not have on its own.
  if (cacheable && depth == 0) values_.insert(k, v);
  return v;
}

FValue Report::Value(int row, int col, const PageInfo* page) const { return compute(row, col, page, 0); }

bool Report::IsNumeric(int row, int col, const PageInfo* page) const {
  const FValue v = Value(row, col, page);
  if (v.kind == FValue::Number) return true;
  // Template text arrives as Text even when it is all digits, so it is parsed here; the text
  // number style opts a cell out.
  return v.kind == FValue::Text && Style(row, col).numberStyle != NumberStyle::Text &&
         Decimal::Parse(v.text.trimmed()).has_value();
}

std::optional<double> Report::NumberAt(int row, int col, const PageInfo* page) const {
  const FValue v = Value(row, col, page);
  if (v.kind == FValue::Number) return v.number.toDouble();
  if (v.kind == FValue::Text) return ParseShownNumber(v.text);
  return std::nullopt;
}

QString Report::DisplayText(int row, int col, const PageInfo* page) const {
  const FValue v = Value(row, col, page);
  const CellStyle& s = Style(row, col);
  switch (v.kind) {
    case FValue::Empty:
      return {};
    case FValue::Error:
      return v.AsText();
    case FValue::Date:
      if (s.numberStyle == NumberStyle::Date && !s.dateFormat.isEmpty()) return v.date.toString(s.dateFormat);
      return v.AsText();
    case FValue::Number:
    case FValue::Text: {
      if (s.numberStyle == NumberStyle::General || s.numberStyle == NumberStyle::Text ||
          s.numberStyle == NumberStyle::Date)
        return v.AsText();
      // Text in a cell with a number format is formatted if it parses as a number and shown
      // unchanged if not.
      if (v.kind == FValue::Text) {
        const auto d = Decimal::Parse(v.text.trimmed());
        if (!d) return v.text;
        return FormatNumber(d->toDouble(), s.numberStyle, s.decimals);
      }
      return FormatNumber(v.number.toDouble(), s.numberStyle, s.decimals);
    }
  }
  return {};
}

PicturePtr Report::Picture(int row, int col) const {
  const auto ov = overrides_.constFind(key(row, col));
  // A null override picture does not count, so SetPicture with null brings the template's picture
  // back.
  if (ov != overrides_.constEnd() && ov->picture) return ov->picture;
  return TemplateCell(row, col).picture;
}

std::vector<FloatingPicture> Report::FloatingPictures() const {
  std::vector<FloatingPicture> out;
  for (FloatingPicture f : sheet_.FloatingPictures()) {
    // A floating picture on a zone row is placed once, with the first record, and left out when
    // there are no records.
    const int row = RowOf(f.row, 0);
    if (row <= 0) continue;
    f.row = row;
    out.push_back(f);
  }
  return out;
}

// Changes this one report row; the other records of a zone cell keep their text. compute returns
// it ahead of any formula, and an empty text counts too.
void Report::SetText(int row, int col, const QString& text) {
  Override& o = overrides_[key(row, col)];
  o.hasText = true;
  o.text = text;
  values_.remove(key(row, col));
}

void Report::SetPicture(int row, int col, PicturePtr picture) { overrides_[key(row, col)].picture = std::move(picture); }

std::vector<std::pair<int, int>> Report::CellsWithUserNumber(int number) const {
  std::vector<std::pair<int, int>> out;
  for (int tr = 1; tr <= sheet_.Rows(); ++tr)
    for (int c = 1; c <= sheet_.Cols(); ++c) {
      if (sheet_.At(tr, c).userNumber != number) continue;
      const bool inZone = zoneSize_ && tr >= zoneFirst_ && tr < zoneFirst_ + zoneSize_;
      if (!inZone) {
        out.emplace_back(RowOf(tr, -1), c);
        continue;
      }
      for (int k = 0; k < records_; ++k) out.emplace_back(RowOf(tr, k), c);
    }
  // Zone cells were collected column by column with all their records, so sorting is what restores
  // the order by row, then column.
  std::sort(out.begin(), out.end());
  return out;
}

Decimal Report::FieldSum(const QString& field, int first, int last) const {
  const int f = detail_.FieldIndex(field);
  if (f < 0) return {};
  Decimal sum;
  // Both ends are cut to the existing records, and a page without records (-1 to -2) runs no step.
  for (int k = std::max(0, first); k <= std::min(last, records_ - 1); ++k)
    sum += Decimal::FromVariant(detail_.Value(k, f));
  return sum;
}

}  // namespace reports
