/*
 * Implements the tv_ functions as SQLite callbacks and registers them on a connection. A callback
 * reads its values through arg or dateArg, works on them with Qt, Decimal or datefn, and sets one
 * result, often through resultText, resultDate or resultNumber. Nulls are handled per function:
 * tv_cstr and tv_right answer null, tv_concat skips them, and tv_val still gives a number. No
 * callback here keeps state between calls.
 */
#include "core/db/SqliteFunctions.h"

#include <cmath>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "core/Decimal.h"
#include "core/db/DateFuncs.h"
#include "platform/Clock.h"

namespace core {

namespace {

// Goes by the type of the value itself. Null becomes an invalid QVariant, which callers test with
// isValid(), and integers always become LongLong, which cstr, fnVal and fnInt rely on when they
// compare type ids.
QVariant arg(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return QVariant();
  }
}

void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is gone when this
  // function returns.
  sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Access CStr: plain number text (no trailing zeros), text as it is.
QString cstr(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    case QMetaType::Double: {
      const double d = v.toDouble();
      // From 1e12 up the number is written with 15 significant digits: 1e12 gives 1000000000000,
      // but 1e15 gives 1e+15.
      return std::fabs(d) < 1e12 ? Decimal::FromDouble(d).toString() : QString::number(d, 'g', 15);
    }
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
  }
}

// Only text can be a date. A number or null gives an invalid QDateTime, so tv_year(2024) is null.
QDateTime dateArg(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_TEXT ? datefn::Parse(arg(v).toString()) : QDateTime();
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt) {
  if (dt.isValid()) resultText(ctx, datefn::ToStored(dt));
  else sqlite3_result_null(ctx);
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) { resultDate(ctx, platform::Now()); }
void fnDate(sqlite3_context* ctx, int, sqlite3_value**) { resultDate(ctx, QDateTime(platform::Today(), QTime(0, 0))); }
void fnTime(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, platform::Now().time().toString(QStringLiteral("HH:mm:ss")));
}

// Part is fixed by the registration table, so one body serves seven SQL functions.
template <int Part>
void fnPart(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QDateTime dt = dateArg(v[0]);
  if (!dt.isValid()) return sqlite3_result_null(ctx);
  const QDate d = dt.date();
  const QTime t = dt.time();
  int r = 0;
  switch (Part) {
    case 0: r = d.year(); break;
    case 1: r = d.month(); break;
    case 2: r = d.day(); break;
    case 3: r = t.hour(); break;
    case 4: r = t.minute(); break;
    case 5: r = t.second(); break;
    // Qt counts Monday as 1 and Sunday as 7; this makes Sunday 1, Monday 2 and Saturday 7.
    case 6: r = d.dayOfWeek() % 7 + 1; break;
  }
  sqlite3_result_int(ctx, r);
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** v) {
  const auto r = datefn::DateDiff(arg(v[0]).toString(), dateArg(v[1]), dateArg(v[2]));
  if (!r) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, *r);
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** v) {
  // SQLite reads a null as 0.0, so without this test a null amount would count as adding nothing.
  if (sqlite3_value_type(v[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  resultDate(ctx, datefn::DateAdd(arg(v[0]).toString(), sqlite3_value_double(v[1]), dateArg(v[2])));
}

void fnFormat(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QVariant x = arg(v[0]);
  if (!x.isValid()) return sqlite3_result_null(ctx);
  resultText(ctx, datefn::Format(x, arg(v[1]).toString()));
}

void fnCstr(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QVariant x = arg(v[0]);
  if (!x.isValid()) return sqlite3_result_null(ctx);
  resultText(ctx, cstr(x));
}

void fnConcat(sqlite3_context* ctx, int n, sqlite3_value** v) {
  QString s;
  for (int i = 0; i < n; ++i) {
    const QVariant x = arg(v[i]);
    // Nulls are left out: 'a', null, 'b' gives ab, and nulls alone give an empty text, not null.
    if (x.isValid()) s += cstr(x);
  }
  resultText(ctx, s);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QVariant x = arg(v[0]);
  if (!x.isValid() || sqlite3_value_type(v[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Counts code points, not UTF-16 units, so a surrogate pair is never cut in half.
  const QList<uint> cps = cstr(x).toUcs4();
  const qint64 n = std::max<qint64>(0, sqlite3_value_int64(v[1]));
  // The count is held between 0 and the length: 'abc' with 2 starts at 1 and gives bc, -1 gives an
  // empty text, and 9 gives all of abc.
  const qsizetype from = std::max<qsizetype>(0, cps.size() - qsizetype(std::min<qint64>(n, cps.size())));
  const QList<uint> tail = cps.mid(from);
  resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(tail.constData()), tail.size()));
}

// Takes the start, the text and the text sought, and answers a position counted from 1, or 0 when
// nothing is found. Both texts are lowercased, so case does not matter.
void fnInstr(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QVariant s = arg(v[1]), sub = arg(v[2]);
  if (sqlite3_value_type(v[0]) == SQLITE_NULL || !s.isValid() || !sub.isValid()) return sqlite3_result_null(ctx);
  const qint64 st = sqlite3_value_int64(v[0]);
  if (st < 1) return sqlite3_result_null(ctx);
  const QList<uint> hay = cstr(s).toLower().toUcs4();
  const QList<uint> needle = cstr(sub).toLower().toUcs4();
  // An empty search text is found at the start position itself, even past the end, so this comes
  // before the length test.
  if (needle.isEmpty()) return sqlite3_result_int64(ctx, st);
  if (st > hay.size()) return sqlite3_result_int64(ctx, 0);
  // For 'abcb' and 'b', start 1 finds index 1 and answers 2; start 3 begins at index 2 and answers
  // 4.
  for (qsizetype i = st - 1; i + needle.size() <= hay.size(); ++i) {
    if (std::equal(needle.begin(), needle.end(), hay.begin() + i)) return sqlite3_result_int64(ctx, i + 1);
  }
  sqlite3_result_int64(ctx, 0);
}

void fnCdate(sqlite3_context* ctx, int, sqlite3_value** v) { resultDate(ctx, dateArg(v[0])); }

void resultNumber(sqlite3_context* ctx, const Decimal& d) {
  // Whole values go out as integers, 12.00 as 12, and others as doubles. The type matters in later
  // arithmetic, since SQLite drops the fraction when it divides two integers.
  if (d.round(0) == d) sqlite3_result_int64(ctx, d.toInt64());
  else sqlite3_result_double(ctx, d.toDouble());
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QVariant x = arg(v[0]);
  if (!x.isValid()) return resultNumber(ctx, Decimal());
  if (x.typeId() == QMetaType::LongLong) return sqlite3_result_int64(ctx, x.toLongLong());
  if (x.typeId() == QMetaType::Double) return sqlite3_result_double(ctx, x.toDouble());
  resultNumber(ctx, Decimal::LeadingNumber(x.toString()));
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QVariant x = arg(v[0]);
  if (!x.isValid()) return sqlite3_result_null(ctx);
  if (x.typeId() == QMetaType::LongLong) return sqlite3_result_int64(ctx, x.toLongLong());
  const double d = x.typeId() == QMetaType::Double ? x.toDouble() : Decimal::LeadingNumber(x.toString()).toDouble();
  // Rounds down, not toward zero: -2.5 gives -3, where a plain cast would give -2.
  sqlite3_result_int64(ctx, qint64(std::floor(d)));
}

}  // namespace

// Stops at the first function SQLite refuses; those registered before it stay on the connection.
bool RegisterSqliteFunctions(sqlite3* db) {
  if (!db) return false;
  struct Fn {
    const char* name;
    int args;
    bool pure;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  static const Fn fns[] = {
      {"tv_now", 0, false, fnNow},          {"tv_date", 0, false, fnDate},        {"tv_time", 0, false, fnTime},
      {"tv_year", 1, true, fnPart<0>},      {"tv_month", 1, true, fnPart<1>},     {"tv_day", 1, true, fnPart<2>},
      {"tv_hour", 1, true, fnPart<3>},      {"tv_minute", 1, true, fnPart<4>},    {"tv_second", 1, true, fnPart<5>},
      {"tv_weekday", 1, true, fnPart<6>},   {"tv_datediff", 3, true, fnDateDiff}, {"tv_dateadd", 3, true, fnDateAdd},
      {"tv_format", 2, true, fnFormat},     {"tv_cstr", 1, true, fnCstr},         {"tv_concat", -1, true, fnConcat},
      {"tv_right", 2, true, fnRight},       {"tv_instr", 3, true, fnInstr},       {"tv_cdate", 1, true, fnCdate},
      {"tv_val", 1, true, fnVal},           {"tv_int", 1, true, fnInt},
  };
  for (const Fn& f : fns) {
    // The clock functions must not be marked deterministic, because SQLite may reuse the result of
    // a deterministic function instead of calling it again.
    const int flags = SQLITE_UTF8 | (f.pure ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
      return false;
  }
  return true;
}

}  // namespace core
