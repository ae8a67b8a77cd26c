// The room record and its two outside forms: the current row of a recordset
// (a tile view, a tile table, Hotel_BKKD, Hotel_Order, the front desk's
// payment rows) and the header controls of the bill window. One table of
// fields, keyed by the lower-case column or field name, serves both: the row
// form through the record mapper built from it.

#include <QHash>

#include "bills/HeaderControls.h"
#include "core/db/DbTool.h"
#include "core/db/DbValue.h"
#include "core/db/FieldMap.h"
#include "core/db/Recordset.h"
#include "goods/GoodsValues.h"
#include "params/ValueLists.h"
#include "platform/Clock.h"
#include "rooms/HotelLog.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"

namespace rooms {

using core::Decimal;
namespace values = goods::values;

namespace {

// Tells which member pointer of an Entry is in use. Special uses none of them, so its code goes by
// the column key instead.
enum class Kind { Int, Num, Text, Special };

// How a field goes into and out of controls.
enum class Ctl {
  None,           // not handled in that direction
  Skip,           // recognised, left alone
  Text,           // the text as it stands
  ListText,       // text, then the list rule of combo boxes
  Digits,         // an integer's digits
  NumberText,     // a decimal's plain text
  Rounded2Text,   // a decimal rounded to 2 decimals, as plain text
  Leading,        // leading number of the text
  Strict,         // the whole text must be a number
};

// At most one of i, n and t is set, the one that fits kind; for Special all three stay null and
// must not be dereferenced. load and save steer the row form alone, toCtl and fromCtl the controls
// alone, so cusarea, with both flags false, still passes through controls but not through a row.
struct Entry {
  Kind kind = Kind::Text;
  int clsHotel::*i = nullptr;
  Decimal clsHotel::*n = nullptr;
  QString clsHotel::*t = nullptr;
  bool load = true;   // row -> record
  bool save = true;   // record -> row
  Ctl toCtl = Ctl::None;
  Ctl fromCtl = Ctl::None;
};

// One entry: the field (by its member), its directions and control rules.
Entry make(Kind kind, Ctl to, Ctl from, bool load, bool save) {
  Entry e;
  e.kind = kind;
  e.toCtl = to;
  e.fromCtl = from;
  e.load = load;
  e.save = save;
  return e;
}
// I, N and T each tie the kind to the type of the member pointer, so the compiler refuses a text
// field entered as a number.
Entry I(int clsHotel::*m, Ctl to, Ctl from, bool load = true, bool save = true) {
  Entry e = make(Kind::Int, to, from, load, save);
  e.i = m;
  return e;
}
Entry N(Decimal clsHotel::*m, Ctl to, Ctl from, bool load = true, bool save = true) {
  Entry e = make(Kind::Num, to, from, load, save);
  e.n = m;
  return e;
}
Entry T(QString clsHotel::*m, Ctl to, Ctl from, bool load = true, bool save = true) {
  Entry e = make(Kind::Text, to, from, load, save);
  e.t = m;
  return e;
}
// Fields with rules of their own (dates with defaults, the money rules).
Entry S(Ctl to = Ctl::None, Ctl from = Ctl::None) { return make(Kind::Special, to, from, true, true); }

// Built once, on the first call, and shared by all records afterwards. Keys must be entered in
// lower case, because the hash compares case exactly and SerialControls lowers a control's field
// name before looking it up. The hash has no fixed iteration order, so no rule may count on one
// column being handled before another.
const QHash<QString, Entry>& columnMap() {
  static const QHash<QString, Entry> map = [] {
    using H = clsHotel;
    QHash<QString, Entry> m;
    m.insert("id", I(&H::ID, Ctl::Skip, Ctl::Strict));
    m.insert("ordertype", I(&H::OrderType, Ctl::Skip, Ctl::Skip));
    m.insert("objid", I(&H::ObjID, Ctl::Skip, Ctl::Skip));
    m.insert("parentid", I(&H::ParentID, Ctl::None, Ctl::None));
    m.insert("parentcode", T(&H::ParentCode, Ctl::Skip, Ctl::Text));
    m.insert("billcode", T(&H::BillCode, Ctl::Text, Ctl::Skip));
    m.insert("code", T(&H::Code, Ctl::Text, Ctl::Text));
    m.insert("name", T(&H::name, Ctl::Text, Ctl::Text));
    m.insert("groupname", T(&H::GroupName, Ctl::Text, Ctl::Text));
    m.insert("state", I(&H::State, Ctl::Digits, Ctl::Skip));
    m.insert("roomtel", T(&H::RoomTel, Ctl::None, Ctl::None));
    // Read from a row but not written back by the row mapper, since save is false; skmoney and
    // bkzfmoney below work the same way.
    m.insert("gatekeycode", T(&H::GateKeyCode, Ctl::None, Ctl::None, true, false));
    m.insert("address", T(&H::Address, Ctl::Text, Ctl::Text));
    m.insert("begindate", S(Ctl::Text, Ctl::Text));
    m.insert("enddate", S(Ctl::Text, Ctl::Text));
    // Special because a typed count of days also moves YDLKDate, for this key and for xzdays. In
    // the row form both are plain integers.
    m.insert("yzdays", S(Ctl::Digits, Ctl::Leading));
    m.insert("xzdays", S(Ctl::None, Ctl::Leading));
    m.insert("ydlkdate", S(Ctl::Text, Ctl::Text));
    m.insert("billman", T(&H::BillMan, Ctl::Text, Ctl::None));
    m.insert("billdate", S(Ctl::Text, Ctl::Skip));
    // No control rule is given, because both control functions handle this key before they look at
    // the table's rule.
    m.insert("remaintimes", S());
    m.insert("rzstate", T(&H::RZState, Ctl::None, Ctl::None));
    m.insert("autocancel", I(&H::AutoCancel, Ctl::Digits, Ctl::Strict));
    m.insert("outdepartment", T(&H::OutDepartMent, Ctl::Text, Ctl::Text));
    m.insert("indepartment", T(&H::InDepartMent, Ctl::Text, Ctl::Text));
    m.insert("remark", T(&H::Remark, Ctl::Text, Ctl::Text));
    m.insert("flagf", I(&H::FlagF, Ctl::Skip, Ctl::Skip));
    // With both row flags false and no reading rule, the amount is only ever shown in a control.
    m.insert("zlmoney", N(&H::ZLMoney, Ctl::NumberText, Ctl::None, false, false));
    m.insert("empman", T(&H::EmpMan, Ctl::Text, Ctl::Text));
    m.insert("ordercaption", T(&H::OrderCaption, Ctl::None, Ctl::None));
    m.insert("minconsume", N(&H::MinConsume, Ctl::NumberText, Ctl::Strict));
    m.insert("maxmans", N(&H::MaxMans, Ctl::NumberText, Ctl::Strict));
    m.insert("priceday", N(&H::PriceDay, Ctl::NumberText, Ctl::Skip));
    m.insert("pricehalf", N(&H::PriceHalf, Ctl::NumberText, Ctl::Skip));
    m.insert("pricehour", N(&H::PriceHour, Ctl::NumberText, Ctl::Skip));
    m.insert("priceyj", N(&H::PriceYJ, Ctl::None, Ctl::None));
    m.insert("originprice", N(&H::OriginPrice, Ctl::None, Ctl::None));
    m.insert("price", N(&H::Price, Ctl::NumberText, Ctl::Leading));
    m.insert("amountbed", I(&H::AmountBed, Ctl::Digits, Ctl::Skip));
    m.insert("canhourjf", I(&H::CanHourJF, Ctl::Digits, Ctl::Leading));
    // The control shows two decimals and a later read takes that text back, so further digits are
    // lost: 12.3456 is shown as 12.35 and returns as 12.35.
    m.insert("totalsumhk", N(&H::TotalSumHK, Ctl::Rounded2Text, Ctl::Strict));
    m.insert("totalprice", N(&H::TotalPrice, Ctl::NumberText, Ctl::Leading));
    m.insert("invoiceflag", T(&H::InvoiceFlag, Ctl::None, Ctl::None));
    m.insert("yjmoney", N(&H::YJMoney, Ctl::NumberText, Ctl::Leading));
    m.insert("djqmoney", N(&H::DJQMoney, Ctl::NumberText, Ctl::Strict));
    // The entry has no member pointer: the figure comes from the SSMoney method whenever it is
    // saved or shown, and nothing is stored from a row or a control. yhmoney works the same way.
    m.insert("ssmoney", S(Ctl::NumberText, Ctl::Skip));
    m.insert("qdmoney", N(&H::QDMoney, Ctl::NumberText, Ctl::Strict));
    m.insert("skmoney", N(&H::SKMoney, Ctl::NumberText, Ctl::Strict, true, false));
    m.insert("yhmoney", S(Ctl::NumberText, Ctl::None));
    m.insert("bkzfmoney", N(&H::BKZFMoney, Ctl::NumberText, Ctl::Leading, true, false));
    m.insert("jsstate", T(&H::JSState, Ctl::Skip, Ctl::Skip));
    m.insert("hourjf", I(&H::HourJF, Ctl::Digits, Ctl::Leading));
    m.insert("skmode", S(Ctl::Text, Ctl::Text));
    m.insert("fkmode", T(&H::FKMode, Ctl::Text, Ctl::Text));
    m.insert("sex", T(&H::Sex, Ctl::ListText, Ctl::Text));
    m.insert("cussource", T(&H::CusSource, Ctl::ListText, Ctl::Text));
    m.insert("custype", T(&H::CusType, Ctl::ListText, Ctl::Text));
    m.insert("cusgrade", T(&H::CusGrade, Ctl::ListText, Ctl::Text));
    m.insert("cusarea", T(&H::CusArea, Ctl::ListText, Ctl::Text, false, false));
    m.insert("customercode", T(&H::CustomerCode, Ctl::Text, Ctl::Text));
    m.insert("customer", T(&H::Customer, Ctl::Text, Ctl::Text));
    m.insert("corpname", T(&H::CorpName, Ctl::Text, Ctl::Text));
    m.insert("cuscount", I(&H::CusCount, Ctl::Digits, Ctl::Leading));
    m.insert("cusaddress", T(&H::CusAddress, Ctl::Text, Ctl::Text));
    m.insert("tel", T(&H::Tel, Ctl::Text, Ctl::Text));
    m.insert("idclass", T(&H::IDClass, Ctl::ListText, Ctl::Text));
    m.insert("idnumber", T(&H::IDNumber, Ctl::Text, Ctl::Text));
    m.insert("agio", N(&H::Agio, Ctl::NumberText, Ctl::Leading));
    m.insert("cess", N(&H::Cess, Ctl::None, Ctl::None));
    m.insert("inck", T(&H::InCK, Ctl::Text, Ctl::Text));
    m.insert("outck", T(&H::OutCK, Ctl::Text, Ctl::Text));
    m.insert("inaccount", T(&H::InAccount, Ctl::Text, Ctl::Text));
    m.insert("outaccount", T(&H::OutAccount, Ctl::Text, Ctl::Text));
    m.insert("ratetype", I(&H::RateType, Ctl::None, Ctl::None));
    m.insert("ishotel", I(&H::IsHotel, Ctl::None, Ctl::None));
    QString H::*custom[5] = {&H::Custom1, &H::Custom2, &H::Custom3, &H::Custom4, &H::Custom5};
    // k runs from 0 while the columns count from 1, so custom[0] goes to custom1 and custom[4] to
    // custom5.
    for (int k = 0; k < 5; ++k) m.insert(QStringLiteral("custom%1").arg(k + 1), T(custom[k], Ctl::Text, Ctl::Text));
    m.insert("realsfmoney", S(Ctl::None, Ctl::Skip));
    return m;
  }();
  return map;
}

// The date-time field of a column key; null for any other key.
QDateTime* dateField(clsHotel& h, const QString& key) {
  // A new date column entered as Special needs a line here as well; without one its Text rule
  // finds no date and writes an empty text to the control.
  if (key == QLatin1String("begindate")) return &h.BeginDate;
  if (key == QLatin1String("enddate")) return &h.EndDate;
  if (key == QLatin1String("ydlkdate")) return &h.YDLKDate;
  if (key == QLatin1String("billdate")) return &h.BillDate;
  if (key == QLatin1String("remaintimes")) return &h.RemainTimes;
  return nullptr;
}

// Counts from the present moment, not from BeginDate, and keeps the time of day: 3 on 10 May at
// 14:00 gives 13 May at 14:00.
QDateTime plusDays(int days) { return platform::Now().addDays(days); }

// ---- The row form: a record mapper built from the same table ----------------------

using Map = core::FieldMap<clsHotel>;

Map::Loader dateInto(QDateTime clsHotel::*member) {
  // The member pointer is captured by value, so the function stays usable inside the long-lived
  // mapper after dateInto has returned.
  return [member](clsHotel& h, const QVariant& v) {
    h.*member = core::fieldvalue::DateOf(v);
    return true;
  };
}
// A date stored only when it is set (the column keeps its value otherwise).
Map::Saver dateIfSet(QDateTime clsHotel::*member) {
  return [member](clsHotel& h) { return (h.*member).isValid() ? QVariant(h.*member) : QVariant(); };
}

// The columns with rules of their own: dates with defaults, the money rules.
void addSpecial(Map& m, const QString& key) {
  using H = clsHotel;
  if (key == QLatin1String("begindate")) {
    m.Custom(key, dateInto(&H::BeginDate), [](H& h) {
      // The default goes into the record as well as the row, so saving can change the record, and
      // a later save repeats the same date. The savers of remaintimes and ydlkdate do likewise.
      if (!h.BeginDate.isValid()) h.BeginDate = platform::Now();
      return QVariant(h.BeginDate);
    });
  } else if (key == QLatin1String("remaintimes")) {
    // A reservation holds its tile for a day from the expected arrival, not
    // from the moment the booking was typed.
    m.Custom(key, dateInto(&H::RemainTimes), [](H& h) {
      // With BeginDate 10 May 14:00 the hold ends 11 May 14:00. If this runs before the begindate
      // saver has filled an empty BeginDate, the present time stands in, which is the same
      // default, so the order of the two columns does not matter.
      if (!h.RemainTimes.isValid()) h.RemainTimes = (h.BeginDate.isValid() ? h.BeginDate : platform::Now()).addDays(1);
      return QVariant(h.RemainTimes);
    });
  } else if (key == QLatin1String("ydlkdate")) {
    m.Custom(key, dateInto(&H::YDLKDate), [](H& h) {
      // A valid date is kept even if YZDays has changed since. Only an unset one is derived, so
      // YZDays 2 gives two days from now.
      if (!h.YDLKDate.isValid()) h.YDLKDate = plusDays(h.YZDays);
      return QVariant(h.YDLKDate);
    });
  } else if (key == QLatin1String("enddate")) {
    m.Custom(key, dateInto(&H::EndDate), dateIfSet(&H::EndDate));
  } else if (key == QLatin1String("billdate")) {
    m.Custom(key, dateInto(&H::BillDate), dateIfSet(&H::BillDate));
  } else if (key == QLatin1String("yzdays")) {
    m.Int(key, &H::YZDays);
  } else if (key == QLatin1String("xzdays")) {
    m.Int(key, &H::XZDays, core::FieldDir::SaveOnly);  // never read from a row
  } else if (key == QLatin1String("ssmoney")) {
    // No loader is given: the figure is derived from the record, so a row's value would have no
    // field to go to.
    m.Custom(key, {}, [](H& h) { return h.SSMoney().toVariant(); });
  } else if (key == QLatin1String("yhmoney")) {
    m.Custom(key, {}, [](H& h) { return h.YHMoney().toVariant(); });
  } else if (key == QLatin1String("skmode")) {
    m.Text(key, &H::SKMode);
  }
  // realsfmoney belongs to the controls only.
}

Map makeRowMap() {
  Map m;
  for (auto it = columnMap().cbegin(); it != columnMap().cend(); ++it) {
    const Entry& e = *it;
    // Special entries branch off before the flags are tested, so addSpecial alone decides their
    // directions. A Special key without a branch there gets no column in the mapper.
    if (e.kind == Kind::Special) {
      addSpecial(m, it.key());
      continue;
    }
    // Drops zlmoney and cusarea, which live only in controls; the next step would otherwise map
    // them as LoadOnly.
    if (!e.load && !e.save) continue;
    const core::FieldDir dir =
        !e.save ? core::FieldDir::LoadOnly : (!e.load ? core::FieldDir::SaveOnly : core::FieldDir::Both);
    switch (e.kind) {
      case Kind::Int: m.Int(it.key(), e.i, dir); break;
      case Kind::Num: m.Number(it.key(), e.n, dir); break;
      case Kind::Text: m.Text(it.key(), e.t, dir); break;
      // Not reached, because of the continue above; it keeps the switch complete over Kind.
      case Kind::Special: break;
    }
  }
  return m;
}

const Map& rowMap() {
  static const Map m = makeRowMap();
  return m;
}

}  // namespace

void clsHotel::Serial(bool bLoad, core::Recordset& rs) {
  if (bLoad)
    rowMap().Load(*this, rs);
  else
    rowMap().Save(*this, rs);
}

bool clsHotel::InsertRow(core::DbTool& db, const QString& table) { return rowMap().Insert(db, table, *this); }

// Only prepares the insert and runs nothing, so a caller can extend the text first, as
// InsertRowUnlessTaken does. Columns and values come from one InsertValues call, which keeps the
// two lists in step.
bool clsHotel::InsertStatement(core::DbTool& db, const QString& table, QString& sql, QVariantList& values) {
  QStringList columns;
  if (!InsertValues(db, table, columns, values)) return false;
  sql = core::fieldmap::InsertSql(table, columns);
  return true;
}

// The mapper is given the table's own columns, so one record can go into tables of different
// shape. If no column comes back, the result is false and both output lists keep their old
// content.
bool clsHotel::InsertValues(core::DbTool& db, const QString& table, QStringList& columns, QVariantList& values) {
  auto row = rowMap().Values(*this, db.TableColumns(table));
  if (row.columns.isEmpty()) return false;
  columns = std::move(row.columns);
  values = std::move(row.values);
  return true;
}

// The return value tells whether the statement ran, inserted whether a row was added. A row whose
// unique key is already taken therefore gives true with inserted false.
bool clsHotel::InsertRowUnlessTaken(core::DbTool& db, const QString& table, bool& inserted) {
  inserted = false;
  QString sql;
  QVariantList values;
  if (!InsertStatement(db, table, sql, values)) return false;
  // The clause makes the database pass over a row that would break a unique constraint instead of
  // raising an error, which leaves the affected count at 0.
  if (!db.Execute(sql + QStringLiteral(" On Conflict Do Nothing"), values)) return false;
  inserted = db.RowsAffected() > 0;
  return true;
}

// ---- Header controls ------------------------------------------------------------

namespace {

// These kinds are passed over even when their field name matches a column, so a caption or a
// button keeps its text.
bool skippedControl(const bills::HeaderControl& c) {
  const int t = c.ControlType();
  return t == bills::kLabel || t == bills::kButton || t == bills::kUpDown;
}

// An empty value falls back to the first list entry, in the control only; the record gets it when
// the controls are read back. Without a combo or with an empty list nothing changes.
void listRule(bills::HeaderControl& c) {
  bills::HeaderCombo* combo = c.Combo();
  if (combo && c.Text().isEmpty() && combo->ListCount() > 0) combo->SetListIndex(0);
}

void fieldToControl(clsHotel& h, const QString& key, const Entry& e, bills::HeaderControl& c) {
  if (key == QLatin1String("remaintimes")) {
    // A date picker holds the hold's end; a text box the hours from the start.
    if (c.ControlType() == bills::kDatePicker) {
      c.SetText(dates::Text(h.RemainTimes));
    } else if (c.ControlType() == bills::kTextBox) {
      // With either date missing there is no span to count, and the text box keeps its present
      // text.
      if (h.BeginDate.isValid() && h.RemainTimes.isValid())
        c.SetText(QString::number(dates::Hours(h.BeginDate, h.RemainTimes)));
    }
    return;
  }
  QString text;
  switch (e.toCtl) {
    case Ctl::None:
    case Ctl::Skip:
    case Ctl::Leading:
    // Leading and Strict are rules for reading only, so as showing rules they leave the control
    // alone, just like None and Skip.
    case Ctl::Strict: return;
    case Ctl::Text:
    case Ctl::ListText:
      if (e.kind == Kind::Text) text = h.*e.t;
      else if (const QDateTime* date = dateField(h, key)) text = dates::Text(*date);
      else if (key == QLatin1String("skmode")) {
        // Leaving early keeps the control's present text, for instance the entry selected when its
        // list was loaded; carrying on would blank it.
        if (h.SKMode.isEmpty()) return;
        text = h.SKMode;
      }
      break;
    // yzdays is the only Special entry with this rule, which is why a kind other than Int is taken
    // to mean YZDays. Another Special key given Digits would show YZDays too.
    case Ctl::Digits: text = QString::number(e.kind == Kind::Int ? h.*e.i : h.YZDays); break;
    case Ctl::NumberText:
      // These two keys must be tested first: their entries have a null n, which the last branch
      // would dereference.
      if (key == QLatin1String("ssmoney")) text = values::NumberText(h.SSMoney());
      else if (key == QLatin1String("yhmoney")) text = values::NumberText(h.YHMoney());
      else text = values::NumberText(h.*e.n);
      break;
    case Ctl::Rounded2Text: text = values::RoundedText(h.*e.n, 2); break;
  }
  c.SetText(text);
  // Comes after SetText because the rule looks at the text now in the control.
  if (e.toCtl == Ctl::ListText) listRule(c);
}

// False with the reason when a strict conversion refused the text.
bool controlToField(clsHotel& h, const QString& key, const Entry& e, bills::HeaderControl& c, QString& error) {
  const QString text = c.Text();
  if (key == QLatin1String("remaintimes")) {
    if (c.ControlType() == bills::kDatePicker) {
      h.RemainTimes = dates::Parse(text);
    } else if (c.ControlType() == bills::kTextBox) {
      const auto hours = Decimal::Parse(text.trimmed());
      // The hours count from the start, so without a valid BeginDate even a good number is
      // refused. Controls are read in header order, and BeginDate is whatever the record holds at
      // that moment.
      if (!hours || !h.BeginDate.isValid()) {
        error = QStringLiteral("类型不匹配: remaintimes");
        return false;
      }
      // Whole seconds of the typed hours, so a fraction of an hour counts too.
      const qint64 secs = (*hours * Decimal(3600)).round(0, Decimal::Rounding::HalfEven).toInt64();
      // 1.5 typed with BeginDate at 10:00 makes 5400 seconds and an end at 11:30.
      h.RemainTimes = h.BeginDate.addSecs(secs);
    }
    return true;
  }
  switch (e.fromCtl) {
    case Ctl::None:
    case Ctl::Skip: return true;
    case Ctl::Text:
    case Ctl::ListText:
      if (e.kind == Kind::Text) h.*e.t = text;
      else if (QDateTime* date = dateField(h, key)) *date = dates::Parse(text);
      else if (key == QLatin1String("skmode")) h.SKMode = text;
      return true;
    case Ctl::Leading: {
      const Decimal d = Decimal::LeadingNumber(text);
      if (key == QLatin1String("yzdays") || key == QLatin1String("xzdays")) {
        int days = 0;
        // A count that cannot be taken as a whole number becomes 0 days instead of an error, and
        // YDLKDate below then becomes the present moment.
        if (!values::WholeNumber(d, days)) days = 0;
        if (key == QLatin1String("yzdays")) h.YZDays = days;
        else h.XZDays = days;
        // Either count resets YDLKDate from now, so 2 gives two days from this moment. If controls
        // for both counts are present, the one read last decides.
        h.YDLKDate = plusDays(days);
      } else if (e.kind == Kind::Int) {
        int v = 0;
        // A number that WholeNumber refuses leaves the field as it was, unlike the day counts
        // above, which drop to 0.
        if (values::WholeNumber(d, v)) h.*e.i = v;
      } else {
        h.*e.n = d;
      }
      return true;
    }
    case Ctl::Strict: {
      // Blanks around the number are allowed, but text that is no number as a whole is refused and
      // the field keeps its value.
      const auto d = Decimal::Parse(text.trimmed());
      if (!d) {
        error = QStringLiteral("类型不匹配: ") + key;
        return false;
      }
      if (e.kind == Kind::Int) {
        int v = 0;
        // A well-formed number can still fail to become an int; that is reported as an overflow,
        // not as a type mismatch.
        if (!values::WholeNumber(*d, v)) {
          error = QStringLiteral("溢出: ") + key;
          return false;
        }
        h.*e.i = v;
      } else {
        h.*e.n = *d;
      }
      return true;
    }
    // Covers the rules meant for showing, such as Digits, which no entry uses as its reading rule.
    default: return true;
  }
}

}  // namespace

// Here bLoad true fills the controls from the record, while in Serial true fills the record from
// the row. Without controls there is nothing to do, which counts as success.
bool clsHotel::SerialControls(bool bLoad, bills::HeaderControls* mCtrlItems) {
  if (!mCtrlItems) return true;
  const auto& map = columnMap();
  for (int i = 1; i <= mCtrlItems->Count(); ++i) {
    bills::HeaderControl* c = mCtrlItems->Item(i);
    if (!c || skippedControl(*c)) continue;
    // Lists are filled before the field lookup, so a combo whose name is no known field gets its
    // list too. It must also come before fieldToControl, whose list rule picks from the entries.
    if (bLoad && c->ControlType() == bills::kComboBox && !c->IsLoadList() && c->Combo()) {
      params::mdlSystem::LoadCmbList(c->Combo(), c->FieldName(), true, 0);
      if (c->Combo()->ListCount() > 0) {
        c->Combo()->SetListIndex(0);
        // Set only once entries have arrived, so a list that came back empty is asked for again at
        // the next load.
        c->SetIsLoadList(true);
      }
    }
    const QString key = c->FieldName().toLower();
    const auto it = map.constFind(key);
    if (it == map.constEnd()) continue;
    if (bLoad) {
      fieldToControl(*this, key, *it, *c);
    } else {
      QString error;
      if (!controlToField(*this, key, *it, *c, error)) {
        // The first refused text ends the pass: fields from earlier controls keep their new
        // values, and later controls are not read.
        kHotelRecordLog.Error(QStringLiteral("SerialControls"), error);
        return true;
      }
    }
  }
  return true;
}

}  // namespace rooms
