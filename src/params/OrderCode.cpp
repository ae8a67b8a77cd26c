#include "params/OrderCode.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QDateTime>
#include <QRegularExpression>

#include "core/DbGlobals.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/ModuleLog.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"

namespace params {

// Named, not anonymous: OrderCodeDraw's plan keeps a pattern and a window
// count.
namespace codedraw {

enum class Pattern { Day, DayUnderscore, YyMmDd, DayDash, Year, Month, MonthDash, Master, Other };

Pattern Classify(const QString& format, bool masterPatterns) {
  const QString f = format.toLower();
  if (f.isEmpty() || f == QLatin1String("yyyymmdd")) return Pattern::Day;
  if (f == QLatin1String("_yyyymmdd_")) return Pattern::DayUnderscore;
  if (f == QLatin1String("yymmdd")) return Pattern::YyMmDd;
  if (f == QLatin1String("yyyymmdd-0000")) return Pattern::DayDash;
  if (f == QLatin1String("yyyy0000")) return Pattern::Year;
  if (f == QLatin1String("yyyymm0000")) return Pattern::Month;
  if (f == QLatin1String("yyyymm-0000")) return Pattern::MonthDash;
  if (masterPatterns &&
      (f == QLatin1String("main000") || f == QLatin1String("main0000") || f == QLatin1String("main00000")))
    return Pattern::Master;
  return Pattern::Other;
}

// A number through a picture of "0" (padding digit) and "#" (optional digit)
// placeholders with literal text around them; at least the padding digits,
// more when the number needs them. A picture without placeholders is
// followed by the number, so the code still changes with it.
QString FormatNumber(qint64 n, const QString& picture) {
  // A plain scan: a pattern compiled per call cost more than the statements
  // of a checkout's code walk.
  const auto digit = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < picture.size(); ++i) {
    if (!digit(picture.at(i))) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return picture + QString::number(n);
  const QString span = picture.mid(first, last - first + 1);
  const int zeros = int(span.count(QLatin1Char('0')));
  return picture.left(first) + QStringLiteral("%1").arg(n, zeros, 10, QLatin1Char('0')) + picture.mid(last + 1);
}

QString LoginPart() { return QStringLiteral("%1").arg(gLoginID, 2, 10, QLatin1Char('0')); }

QString WithDepartment(const QString& prefix) {
  if (!prefix.contains(QLatin1String("[deptcode]"), Qt::CaseInsensitive)) return prefix;
  QString p = prefix;
  p.replace(QLatin1String("[deptcode]"), gUserDeptCode);
  p.replace(QLatin1String("[DeptCode]"), gUserDeptCode);
  return p;
}

QString BuildCode(Pattern pattern, const QString& prefix, const QDate& d, qint64 n, const QString& format,
                  int masterID, bool withLogin) {
  switch (pattern) {
    case Pattern::Day: return prefix + d.toString(QStringLiteral("yyyyMMdd")) + LoginPart() + FormatNumber(n, QStringLiteral("00"));
    case Pattern::DayUnderscore:
      return prefix + QLatin1Char('_') + d.toString(QStringLiteral("yyyyMMdd")) + LoginPart() + QLatin1Char('_') +
             FormatNumber(n, QStringLiteral("00"));
    case Pattern::YyMmDd: return prefix + d.toString(QStringLiteral("yyMMdd")) + LoginPart() + FormatNumber(n, QStringLiteral("00"));
    case Pattern::DayDash: return prefix + d.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + FormatNumber(n, QStringLiteral("0000"));
    case Pattern::Year: return prefix + d.toString(QStringLiteral("yyyy")) + FormatNumber(n, QStringLiteral("0000"));
    case Pattern::Month: return prefix + d.toString(QStringLiteral("yyyyMM")) + FormatNumber(n, QStringLiteral("0000"));
    case Pattern::MonthDash: return prefix + d.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-') + FormatNumber(n, QStringLiteral("0000"));
    case Pattern::Master: return prefix + QString::number(masterID) + QLatin1Char('-') + FormatNumber(n, format.mid(4));
    case Pattern::Other: return prefix + (withLogin ? LoginPart() : QString()) + FormatNumber(n, format);
  }
  return QString();
}

bool NeedsDate(Pattern p) { return p != Pattern::Master && p != Pattern::Other; }

// The digits of the running number at the end of a code of the pattern (a
// fixed picture, zero-padded to at least this many); 0 where the picture is
// the user's own.
int NumberWidth(Pattern p) {
  switch (p) {
    case Pattern::Day:
    case Pattern::DayUnderscore:
    case Pattern::YyMmDd: return 2;
    case Pattern::DayDash:
    case Pattern::Year:
    case Pattern::Month:
    case Pattern::MonthDash: return 4;
    case Pattern::Master:
    case Pattern::Other: return 0;
  }
  return 0;
}

// A count or max query: its first value as a whole number (null as 0);
// nullopt when the query failed. Inside a caller's transaction it runs in a
// savepoint, so a failure does not spoil the caller's work.
std::optional<qint64> FirstNumber(core::DbTool& db, const QString& sql, const QVariantList& params) {
  std::optional<core::ScopedTransaction> guard;
  if (db.TransDepth() > 0) guard.emplace(db);
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) return std::nullopt;
  const qint64 n = rs->Eof() ? 0 : WholeNumber(rs->Field(0));
  if (guard) guard->Commit();
  return n;
}

// The procedures below log under the module names they had.
const core::ModuleLog kSystemLog(QStringLiteral("mdlSystem"));
const core::ModuleLog kDocLog(QStringLiteral("mdlDoc"));
const core::ModuleLog kJxcLog(QStringLiteral("mdlJXC"));

// Candidate codes checked in one statement.
constexpr int kCodeBatch = 16;

struct Window {
  QDate start, end;  // end excluded
};

// The count of a dated window (the day's settlements, say) grows with the
// rows the window holds, and a desk draws a code for every bill it opens.
// So each connection keeps what it counted of the window up to a boundary
// ID a little behind the table's highest, and counts only the rows above it
// (through the key's index): the same count, at the cost of the last few
// hundred rows. IDs are drawn as a bill is saved, so a row still being saved
// lands above the boundary; rows that arrive below it or go later (a save
// held up while hundreds of others committed, a settlement taken back) are
// caught when the window is counted whole again, every few minutes or when
// the clock goes back.
struct WindowCount {
  static constexpr int kBehind = 256;          // the boundary's distance below the highest ID
  static constexpr int kRecountSeconds = 600;  // the whole window counted again after this

  QString key;
  qint64 from = 0;      // the rows above this ID are counted
  qint64 before = 0;    // the window's rows at or below it, counted before
  QDateTime countedAt;  // when the window was last counted whole

  // Nullopt where the table has no ID to go by.
  static std::optional<WindowCount> Plan(core::DbTool& db, const QString& table, const QString& column,
                                         const QDateTime& start, const QDateTime& end) {
    if (!db.TableColumns(table).contains(QStringLiteral("ID"), Qt::CaseInsensitive)) return std::nullopt;
    WindowCount c;
    c.key = QStringLiteral("OrderCode.window|%1|%2|%3|%4")
                .arg(table.toLower(), column.toLower(), start.toString(Qt::ISODate), end.toString(Qt::ISODate));
    const QDateTime now = platform::Now();
    c.from = std::numeric_limits<qint64>::min();
    c.countedAt = now;
    const QVariantList kept = db.Note(c.key).toList();
    if (kept.size() == 3) {
      const QDateTime keptAt = kept[2].toDateTime();
      if (keptAt <= now && keptAt.secsTo(now) < kRecountSeconds) {
        c.from = kept[0].toLongLong();
        c.before = kept[1].toLongLong();
        c.countedAt = keptAt;
      }
    }
    return c;
  }

  // Keeps the tail's rows at or below the new boundary (`rowsBelow`), the
  // table's highest ID being `highest`.
  void Keep(core::DbTool& db, qint64 rowsBelow, qint64 highest) const {
    const qint64 boundary = std::max(from, highest - kBehind);
    db.SetNote(key, QVariantList{boundary, before + rowsBelow, countedAt});
  }
};

}  // namespace codedraw

using namespace codedraw;

QDate ParseBillDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T].*)?\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return {};
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

std::optional<bool> IsCodeTaken(core::DbTool& db, const QString& table, const QString& column, const QString& code) {
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(column)) return std::nullopt;
  // SQLite reads a quoted name that is no column as text; such a check
  // would find every code free.
  if (!db.TableColumns(table).contains(column, Qt::CaseInsensitive)) return std::nullopt;
  const auto n = FirstNumber(db,
                             QStringLiteral("Select Count(*) From %1 Where %2 =?")
                                 .arg(core::DbTool::QuoteIdentifier(table), core::DbTool::QuoteIdentifier(column)),
                             {code});
  if (!n) return std::nullopt;
  return *n > 0;
}

QString CodeCandidateRows(const QStringList& codes, QVariantList& values) {
  QStringList rows;
  for (qsizetype i = 0; i < codes.size(); ++i) {
    rows << QStringLiteral("(%1, ?)").arg(i);
    values << codes[i];
  }
  return rows.join(QStringLiteral(", "));
}

std::optional<int> FirstFreeCode(core::DbTool& db, const QString& table, const QString& column, const QStringList& codes) {
  if (codes.isEmpty()) return -1;
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(column)) return std::nullopt;
  if (!db.TableColumns(table).contains(column, Qt::CaseInsensitive)) return std::nullopt;
  QVariantList values;
  const QString rows = CodeCandidateRows(codes, values);
  // Each candidate looked up on its own through the code's index: a plain
  // Not Exists lets the planner hash the whole table instead, which it
  // prefers while its statistics still think the table small.
  const QString sql = QStringLiteral("Select Top 1 column1 From (Values %1) As c Where "
                                     "(Select Top 1 1 From %2 Where %3 = c.column2) Is Null Order By column1")
                          .arg(rows, core::DbTool::QuoteIdentifier(table),
                               core::DbTool::QuoteIdentifier(column));
  std::optional<core::ScopedTransaction> guard;
  if (db.TransDepth() > 0) guard.emplace(db);
  core::RecordsetPtr rs = db.OpenRecordset(sql, values);
  if (!rs) return std::nullopt;
  const int first = rs->Eof() ? -1 : int(WholeNumber(rs->Field(0)));
  if (guard) guard->Commit();
  return first;
}

CodedSave SaveWithUniqueCode(core::DbTool& db, const QString& table, const QString& codeColumn, QString code,
                             const std::function<QString()>& drawCode,
                             const std::function<bool(const QString& code)>& insert, int maxAttempts) {
  CodedSave r;
  for (int attempt = 0; attempt < maxAttempts; ++attempt) {
    if (code.isEmpty()) {
      if (r.error.isEmpty()) r.error = QStringLiteral("no free code could be drawn");
      return r;
    }
    {
      core::ScopedTransaction tx(db);
      if (!tx.ok()) {
        r.error = db.LastError();
        return r;
      }
      if (insert(code) && tx.Commit()) {
        r.ok = true;
        r.code = code;
        r.error.clear();
        return r;
      }
      r.error = db.LastError();
    }
    // Only a code that another save took meanwhile is worth another draw.
    const auto taken = IsCodeTaken(db, table, codeColumn, code);
    if (!taken || !*taken) return r;
    const QString next = drawCode ? drawCode() : QString();
    if (next == code) {
      r.error = QStringLiteral("the code %1 is taken and no other was drawn").arg(code);
      return r;
    }
    code = next;
  }
  r.error = QStringLiteral("no free code after %1 attempts").arg(maxAttempts);
  return r;
}

}  // namespace params

namespace params::mdlSystem {

QString GetOrderCode(core::DbTool& db, int orderType, const QString& prefix, const QString& format, QString& billDate) {
  const auto fail = [](const QString& text) {
    kSystemLog.Error(QStringLiteral("GetOrderCode"), text);
    return QString();
  };
  if (billDate.isEmpty()) billDate = platform::Today().toString(QStringLiteral("yyyy-MM-dd"));
  const QString p = WithDepartment(prefix);
  if (!billDate.at(0).isDigit()) {
    int pos = 5;  // 0-based position 5 = the sixth character
    for (int i = 0; i < 5 && i < billDate.size(); ++i)
      if (billDate.at(i).isDigit()) {
        pos = i;
        break;
      }
    const QDate rewritten = ParseBillDate(billDate.mid(pos));
    if (!rewritten.isValid()) return fail(QStringLiteral("invalid bill date: ") + billDate);
    billDate = rewritten.toString(QStringLiteral("yyyy-MM-dd"));
  }
  const BillCodeStore store = BillCodeStoreOf(orderType);
  if (store.isEmpty()) return fail(QStringLiteral("bill kind %1 has no header table").arg(orderType));
  // The front desk numbers its bills in their own tables, as it does itself.
  if (!store.byOrderType)
    return GetOrderCodeEx(db, 0, store.table, store.codeColumn, prefix, format, billDate, store.dateColumn);
  const QString table = store.table;
  const Pattern pattern = Classify(format, false);
  const QDate d = ParseBillDate(billDate);
  if (NeedsDate(pattern) && !d.isValid()) return fail(QStringLiteral("invalid bill date: ") + billDate);

  std::optional<Window> w;
  const QDate month(d.year(), d.month(), 1);
  switch (pattern) {
    case Pattern::Day:
    case Pattern::DayUnderscore: w = Window{d, d.addDays(1)}; break;
    case Pattern::YyMmDd:
    case Pattern::Month:
    case Pattern::MonthDash: w = Window{month, month.addMonths(1)}; break;
    case Pattern::DayDash: w = Window{d, d.addMonths(1)}; break;
    case Pattern::Year: w = Window{QDate(d.year(), 1, 1), QDate(d.year() + 1, 1, 1)}; break;
    default: break;
  }
  std::optional<qint64> count;
  if (w)
    count = FirstNumber(db,
                        QStringLiteral("Select Count(*) From %1 Where OrderType =? And BillDate>= ?  And BillDate< ?").arg(table),
                        {orderType, w->start.startOfDay(), w->end.startOfDay()});
  else
    count = FirstNumber(db, QStringLiteral("select max(ID) from %1 ").arg(table), {});
  if (!count) return fail(db.LastError());

  for (qint64 n = *count + 1;; ++n) {
    const QString code = BuildCode(pattern, p, d, n, format, 0, true);
    const auto taken = IsCodeTaken(db, table, QStringLiteral("Code"), code);
    if (!taken) return fail(db.LastError());
    if (!*taken) return code;
  }
}

// The draw of GetOrderCodeEx, planned: what it counts and checks, and the
// statement that does both at once where it can.
struct OrderCodeDraw::Plan {
  core::DbTool& db;
  QString error;  // the draw cannot be made (logged when taken)
  Pattern pattern = Pattern::Other;
  QString p, format, table, codeColumn;
  QDate d;
  int masterID = 0;
  QString counted, from;
  QVariantList params;
  std::optional<WindowCount> windowCount;
  bool maxID = false;
  qint64 base = 0;
  params::CodePicker pick;
  QString fast;
  QVariantList fastParams;

  explicit Plan(core::DbTool& tool) : db(tool) {}
};

OrderCodeDraw::OrderCodeDraw(core::DbTool& db, int masterID, const QString& table, const QString& codeColumn,
                             const QString& prefix, const QString& format, QString& date, const QString& dateColumn,
                             const params::CodePicker& pick)
    : plan_(std::make_unique<Plan>(db)) {
  Plan& pl = *plan_;
  pl.masterID = masterID;
  pl.table = table;
  pl.codeColumn = codeColumn;
  pl.format = format;
  pl.pick = pick;
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(codeColumn) ||
      (!dateColumn.isEmpty() && !core::DbTool::IsValidIdentifier(dateColumn))) {
    pl.error = QStringLiteral("invalid table or column name: %1.%2/%3").arg(table, codeColumn, dateColumn);
    return;
  }
  if (!db.TableColumns(table).contains(codeColumn, Qt::CaseInsensitive)) {
    pl.error = QStringLiteral("no column %1.%2: %3").arg(table, codeColumn, db.LastError());
    return;
  }
  pl.p = WithDepartment(prefix);
  if (date.isEmpty()) date = platform::Today().toString(QStringLiteral("yyyy-MM-dd"));
  pl.pattern = Classify(format, true);
  pl.d = ParseBillDate(date);
  const QDate d = pl.d;
  if (NeedsDate(pl.pattern) && !d.isValid()) {
    pl.error = QStringLiteral("invalid date: ") + date;
    return;
  }

  const QString t = core::DbTool::QuoteIdentifier(table);
  const QString f = dateColumn.isEmpty() ? QString() : core::DbTool::QuoteIdentifier(dateColumn);
  std::optional<Window> w;
  QString& from = pl.from;  // what the count statement counts: "<table> Where ..."
  QVariantList& params = pl.params;
  const QDate month(d.year(), d.month(), 1);
  switch (pl.pattern) {
    case Pattern::Day:
    case Pattern::DayUnderscore:
    case Pattern::YyMmDd: w = Window{d, d.addDays(1)}; break;
    case Pattern::Year:
      date = QDate(d.year(), 1, 1).toString(QStringLiteral("yyyy-MM-dd"));
      w = Window{QDate(d.year(), 1, 1), QDate(d.year() + 1, 1, 1)};
      break;
    case Pattern::Month:
    case Pattern::MonthDash:
      date = month.toString(QStringLiteral("yyyy-MM-dd"));
      w = Window{month, month.addMonths(1)};
      break;
    case Pattern::DayDash:
      date = d.toString(QStringLiteral("yyyy-MM-dd"));
      w = Window{d, d.addMonths(1)};
      break;
    case Pattern::Master:
      from = QStringLiteral("%1 Where ObjID =?").arg(t);
      params << masterID;
      break;
    case Pattern::Other: break;
  }
  if (dateColumn.isEmpty()) {
    w.reset();
    from = t;
    params.clear();
  }
  // A dated window is counted by its tail: what this connection counted of
  // it before plus the rows since (WindowCount).
  std::optional<WindowCount>& windowCount = pl.windowCount;
  if (w) {
    from = QStringLiteral("%1 Where %2>= ?  And %2< ?").arg(t, f);
    params = {w->start.startOfDay(), w->end.startOfDay()};
    windowCount = WindowCount::Plan(db, table, dateColumn, w->start.startOfDay(), w->end.startOfDay());
    if (windowCount && windowCount->from != std::numeric_limits<qint64>::min()) {
      // The tail goes by the key: SQLite would rather walk the whole window
      // through the date's index, unless the date is kept from it ("+").
      if (db.engine() == core::Engine::Sqlite)
        from = QStringLiteral("%1 Where +%2>= ?  And +%2< ?").arg(t, f);
      from += QStringLiteral(" And ID>?");
      params << windowCount->from;
    }
  }
  // The count's select list: the rows, and (for a window) those of them at
  // or below the next boundary, and the table's highest ID.
  pl.counted = QStringLiteral("Count(*) As c, 0 As b, 0 As x");
  if (windowCount) {
    const QString highest = QStringLiteral("(Select Max(ID) From %1)").arg(t);
    pl.counted = QStringLiteral("Count(*) As c, Sum(Case When ID <= %1 - %2 Then 1 Else 0 End) As b, %1 As x")
                     .arg(highest)
                     .arg(WindowCount::kBehind);
  }
  pl.maxID = from.isEmpty();
  // On a server the count and the first batch of candidates go as one
  // statement (one round trip instead of two) where the number is the code's
  // fixed-picture end: the server builds each candidate from the count, the
  // code's start with the number zero-padded to the picture's width.
  // Outside a transaction only, so that a statement the server refuses
  // spoils nothing; every other case, and a batch all taken, walk (Take).
  const int width = NumberWidth(pl.pattern);
  pl.base = windowCount ? windowCount->before : 0;
  if (!pick && width > 0 && db.engine() == core::Engine::Postgres && db.TransDepth() == 0 && !pl.maxID) {
    const QString zero = BuildCode(pl.pattern, pl.p, d, 0, format, masterID, false);
    // The text is the same at every call (the count kept and the boundary
    // are values), so a connection prepares it once and the server plans it
    // once for every boundary. That one plan must walk the tail by the key:
    // the tail is a range of IDs, and the window's dates are kept from their
    // index ("+ Interval"), else a plan made without the values counts the
    // whole day by its date (1.76 ms a call against 0.22 ms on a busy
    // evening).
    QString tail = from;
    QVariantList tailParams = params;
    if (windowCount && windowCount->from != std::numeric_limits<qint64>::min()) {
      tail = QStringLiteral("%1 Where ID> ?  And ID<= ?  And %2 + Interval '0 second'>= ?  And %2 + Interval '0 second'< ?")
                 .arg(t, f);
      tailParams = {windowCount->from, std::numeric_limits<qint32>::max(), w->start.startOfDay(), w->end.startOfDay()};
    }
    QStringList steps;
    for (int k = 1; k <= kCodeBatch; ++k) steps << QStringLiteral("(%1)").arg(k);
    const QString number = QStringLiteral("Cast(n.c + ? + k.column1 As Text)");
    pl.fast =
        QStringLiteral("Select n.c, n.b, n.x, k.column1 From (Select %1 From %2) As n, (Values %3) As k Where "
                       "(Select 1 From %4 Where %5 = ? || lpad(%6, greatest(%7, length(%6)), '0') Limit 1) Is Null "
                       "Order By k.column1 Limit 1")
            .arg(pl.counted, tail, steps.join(QStringLiteral(", ")), t, core::DbTool::QuoteIdentifier(codeColumn),
                 number)
            .arg(width);
    pl.fastParams = tailParams + QVariantList{zero.left(zero.size() - width), pl.base, pl.base};
  }
}

OrderCodeDraw::~OrderCodeDraw() = default;

const QString& OrderCodeDraw::sql() const { return plan_->fast; }
const QVariantList& OrderCodeDraw::params() const { return plan_->fastParams; }

QString OrderCodeDraw::Take(const core::RecordsetPtr& answer, QStringList* following) {
  const auto fail = [](const QString& text) {
    kDocLog.Error(QStringLiteral("GetOrderCodeEx"), text);
    return QString();
  };
  Plan& pl = *plan_;
  if (!pl.error.isEmpty()) return fail(pl.error);
  core::DbTool& db = pl.db;
  const auto withFollowing = [&](qint64 n) {
    if (following) {
      following->clear();
      for (qint64 k = n + 1; following->size() < kCodeBatch - 1; ++k)
        *following << BuildCode(pl.pattern, pl.p, pl.d, k, pl.format, pl.masterID, false);
    }
    return BuildCode(pl.pattern, pl.p, pl.d, n, pl.format, pl.masterID, false);
  };
  if (!pl.fast.isEmpty() && answer && !answer->Eof()) {
    answer->MoveFirst();
    if (pl.windowCount) pl.windowCount->Keep(db, WholeNumber(answer->Field(1)), WholeNumber(answer->Field(2)));
    return withFollowing(WholeNumber(answer->Field(0)) + pl.base + WholeNumber(answer->Field(3)));
  }

  // A count that cannot be taken starts the numbering at 1; the existence
  // check below still keeps the code free.
  qint64 count = 0;
  if (pl.maxID) {
    count = FirstNumber(db, QStringLiteral("select max(ID) from %1 ").arg(core::DbTool::QuoteIdentifier(pl.table)), {})
                .value_or(0);
  } else {
    std::optional<core::ScopedTransaction> guard;
    if (db.TransDepth() > 0) guard.emplace(db);
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select %1 From %2").arg(pl.counted, pl.from), pl.params);
    if (rs && !rs->Eof()) {
      count = pl.base + WholeNumber(rs->Field(0));
      if (pl.windowCount) pl.windowCount->Keep(db, WholeNumber(rs->Field(1)), WholeNumber(rs->Field(2)));
    }
    if (rs && guard) guard->Commit();
  }

  // Codes saved out of their order (or held by other desks) are passed over
  // a batch at a time: one round trip for several candidates.
  for (qint64 n = count + 1;; n += kCodeBatch) {
    QStringList codes;
    for (int i = 0; i < kCodeBatch; ++i)
      codes << BuildCode(pl.pattern, pl.p, pl.d, n + i, pl.format, pl.masterID, false);
    const std::optional<int> first =
        pl.pick ? pl.pick(codes) : FirstFreeCode(db, pl.table, pl.codeColumn, codes);
    if (!first) return fail(db.LastError());
    if (*first >= 0 && *first < codes.size()) return withFollowing(n + *first);
  }
}

QString GetOrderCodeEx(core::DbTool& db, int masterID, const QString& table, const QString& codeColumn,
                       const QString& prefix, const QString& format, QString& date, const QString& dateColumn,
                       const params::CodePicker& pick, QStringList* following) {
  OrderCodeDraw draw(db, masterID, table, codeColumn, prefix, format, date, dateColumn, pick);
  core::RecordsetPtr answer;
  if (!draw.sql().isEmpty()) answer = db.OpenRecordset(draw.sql(), draw.params());
  return draw.Take(answer, following);
}

void UpdateOrderNumber(core::DbTool& db, int orderType, int step) {
  const QString sql =
      step == 1 ? QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber+1 Where OrderNumber>0 And  OrderType =?")
                : QStringLiteral("Update TP_OrderCode Set OrderNumber = OrderNumber-1  Where OrderNumber>0 And  OrderType =?");
  if (!db.Execute(sql, {orderType})) kJxcLog.Error(QStringLiteral("GetOrderCode"), db.LastError());
}

}  // namespace params::mdlSystem
