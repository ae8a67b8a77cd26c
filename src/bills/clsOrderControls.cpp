// The bill header and the header controls of the bill window: values into
// the controls (with the fixed lists of seven selection fields) and back
// (with the header's selection checks and the warehouse and account rules of
// some order types).

#include <QRegularExpression>

#include "bills/BillsContext.h"
#include "bills/HeaderControls.h"
#include "bills/OrderTypes.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcLookup.h"
#include "core/db/Recordset.h"
#include "goods/GoodsValues.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"
#include "platform/PromptService.h"

namespace bills {

using core::Decimal;

namespace {

// A typed number: plain, or grouped by thousands ("1,200" is 1200, never 1).
QString ungrouped(const QString& text) {
  // The pattern must match the whole text, with exactly three digits after each comma.
  // "-1,234,567.5" therefore becomes -1234567.5, while "12,34" does not match and goes to the
  // parser with its comma still in place.
  static const QRegularExpression grouped(QStringLiteral("^\\s*[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?\\s*$"));
  QString t = text;
  if (grouped.match(t).hasMatch()) t.remove(QLatin1Char(','));
  return t;
}
// Rule V: the leading number, 0 for none.
Decimal leading(const QString& text) { return Decimal::LeadingNumber(ungrouped(text)); }
// Rule C: the whole text must be a number; nullopt leaves the field as it is.
std::optional<Decimal> strict(const QString& text) { return Decimal::Parse(ungrouped(text)); }

// ---- Load rules -----------------------------------------------------------------

void loadT(HeaderControl& c, const QString& v) { c.SetText(v); }
void loadN(HeaderControl& c, Decimal v) { c.SetText(v.toString()); }
// Writes only where the control has a text box; a control without one keeps what it shows.
void loadB(HeaderControl& c, const QString& v) {
  if (c.HasTextBox()) c.SetTextBoxText(v);
}
// An empty date leaves the picker showing what it already had, so a picker can display a date that
// the record does not hold.
void loadD(HeaderControl& c, const QDateTime& v) {
  if (v.isValid() && c.HasDatePicker()) c.SetDateValue(v);
}
// Selects the first entry whose item data equals v. Without a match the selection stays as it was,
// so the list has to be filled before this runs.
void loadI(HeaderControl& c, qint64 v) {
  HeaderCombo* combo = c.Combo();
  if (!combo) return;
  for (int i = 0; i < combo->ListCount(); ++i)
    if (combo->ItemData(i) == v) {
      combo->SetListIndex(i);
      return;
    }
}
// Like loadI, but finds the entry by its exact text, and it too leaves the selection alone when
// nothing matches.
void loadX(HeaderControl& c, const QString& v) {
  HeaderCombo* combo = c.Combo();
  if (!combo) return;
  for (int i = 0; i < combo->ListCount(); ++i)
    if (combo->ItemText(i) == v) {
      combo->SetListIndex(i);
      return;
    }
}

// Names are in lower case because loadOne compares them with the lowered field name. A new
// fixed-list field needs an entry here, or loadOne will not fill its list.
const QStringList& listFields() {
  static const QStringList f{QStringLiteral("sktype"),    QStringLiteral("fktype"),   QStringLiteral("tktype"),
                             QStringLiteral("jstype"),    QStringLiteral("inouttype"), QStringLiteral("zzcxtype"),
                             QStringLiteral("changetype")};
  return f;
}

// These kinds carry no bill value, so both loading and saving pass over them, whatever field name
// they have.
bool skipped(const HeaderControl& c) {
  const int t = c.ControlType();
  return t == kLabel || t == kButton || t == kUpDown;
}

// The discount rate of a member grade (Mem_Grade.Agio by the entry's item
// data); nullopt when the grade row cannot be found.
std::optional<Decimal> gradeRate(qint64 gradeID) {
  core::RecordsetPtr rs = mdlJxc::GetRsByID(int(gradeID), nullptr, QStringLiteral("Mem_Grade"));
  // A row without an Agio column counts as not found too; loadOne then takes the rate from the
  // text of the control.
  if (!rs || rs->Eof() || !rs->HasField(QStringLiteral("Agio"))) return std::nullopt;
  return goods::values::NumberOf(rs->Field(QStringLiteral("Agio")));
}

// Last resort of loadOne and saveOne: an extension sees only those fields that no earlier branch
// has claimed. Both the flag and a filled slot are needed, and a header with both extensions
// offers the control to each.
void otherField(clsOrder& o, bool bLoad, HeaderControl& c) {
  if (o.HasSCD && o.mcSCD) o.mcSCD->SerialCtrlItem(bLoad, c);
  if (o.HasCW && o.mCW) o.mCW->SerialCtrlItem(bLoad, c);
}

// Returns a pointer into o itself, so one table serves both directions: loadOne reads through it
// and saveOne writes through it. Null means the field is not plain text and the caller goes on to
// its next rule. A field listed here never reaches the later branches, so one that needs a check
// must stay out of the table.
QString* textField(clsOrder& o, const QString& f) {
  static const QHash<QString, QString clsOrder::*> map = {
      {"oldcode", &clsOrder::OldCode},           {"htcode", &clsOrder::HTCode},
      {"projname", &clsOrder::ProjName},         {"relbillcode", &clsOrder::RelBillCode},
      {"checkcode", &clsOrder::CheckCode},       {"moneytype", &clsOrder::MoneyType},
      {"fkmode", &clsOrder::FKMode},             {"shtype", &clsOrder::SHType},
      {"invoicetype", &clsOrder::InvoiceType},   {"branch", &clsOrder::Branch},
      {"sktypet", &clsOrder::SKTypeT},           {"fktypet", &clsOrder::FKTypeT},
      {"tktypet", &clsOrder::TKTypeT},           {"bgman", &clsOrder::BGMan},
      {"ysman", &clsOrder::YSMan},               {"remark", &clsOrder::Remark},
      {"customercode", &clsOrder::CustomerCode}, {"linkman", &clsOrder::LinkMan},
      {"corpaddress", &clsOrder::CorpAddress},   {"corpfax", &clsOrder::CorpFax},
      {"headship", &clsOrder::HeadShip},         {"linkcall", &clsOrder::LinkCall},
      {"jhaddress", &clsOrder::JHAddress},       {"indepartment", &clsOrder::InDepartMent},
      {"outdepartment", &clsOrder::OutDepartMent}, {"ddstate", &clsOrder::DDState},
      {"custom1", &clsOrder::Custom1},           {"custom2", &clsOrder::Custom2},
      {"custom3", &clsOrder::Custom3},           {"custom4", &clsOrder::Custom4},
      {"custom5", &clsOrder::Custom5},           {"custom6", &clsOrder::Custom6},
      {"custom7", &clsOrder::Custom7},           {"custom8", &clsOrder::Custom8},
      {"custom9", &clsOrder::Custom9},           {"custom10", &clsOrder::Custom10}};
  const auto it = map.constFind(f);
  return it == map.constEnd() ? nullptr : &(o.*it.value());
}

// Fields that saveOne reads by their leading number, so an emptied control stores 0. The totals
// are kept out because they must be whole numbers to be accepted.
Decimal* numberField(clsOrder& o, const QString& f) {
  if (f == QLatin1String("cess")) return &o.Cess;
  if (f == QLatin1String("agio")) return &o.Agio;
  if (f == QLatin1String("totaljf")) return &o.TotalJF;
  if (f == QLatin1String("yusfk")) return &o.YUSFK;
  return nullptr;
}

// The selection fields read by item data, with their messages.
struct Selection {
  int clsOrder::*field;
  const char16_t* message;
};
// One table holds the member and its message, so loading by item data and the "must be selected"
// check on saving cover the same four fields.
const Selection* selectionField(const QString& f) {
  static const QHash<QString, Selection> map = {
      {"sktype", {&clsOrder::SKType, u"请选择收款类型"}},
      {"fktype", {&clsOrder::FKType, u"请选择付款类型"}},
      {"tktype", {&clsOrder::TKType, u"请选择退款类型"}},
      {"jstype", {&clsOrder::JSType, u"请选择结算类型"}}};
  const auto it = map.constFind(f);
  return it == map.constEnd() ? nullptr : &*it;
}

void loadOne(clsOrder& o, HeaderControl& c, HeaderControls& all) {
  const QString f = c.FieldName().toLower();
  // The list is filled before any value is loaded, because loadI and loadX can only select entries
  // that exist. A list that came back empty is not marked as loaded, so the next load tries again.
  if (listFields().contains(f) && c.ControlType() == kComboBox && !c.IsLoadList()) {
    params::mdlSystem::LoadCmbList(c.Combo(), c.FieldName(), true, o.InOutType);
    if (c.Combo()->ListCount() > 0) c.SetIsLoadList(true);
  }
  // The bill code is not moved by the controls in either direction; saveOne skips it as well.
  if (f == QLatin1String("code")) return;
  if (QString* t = textField(o, f)) return loadT(c, *t);
  if (Decimal* n = numberField(o, f)) return loadN(c, *n);
  if (const Selection* s = selectionField(f)) return loadI(c, o.*s->field);
  if (f == QLatin1String("inaccount")) return loadT(c, o.InAccount);
  if (f == QLatin1String("outaccount")) return loadT(c, o.OutAccount);
  // The text is set first and then the matching entry is selected, so a mode that is not in the
  // list still has its text set.
  if (f == QLatin1String("skmode")) {
    loadT(c, o.SKMode);
    return loadX(c, o.SKMode);
  }
  if (f == QLatin1String("inouttype")) return loadI(c, o.InOutType);
  if (f == QLatin1String("inck")) {
    // A bill of type 55 shows its one warehouse here whichever way it goes.
    loadT(c, o.OrderType() == OrderType::StockChange && o.InOutType == -1 ? o.OutCK : o.InCK);
    return;
  }
  if (f == QLatin1String("outck")) return loadT(c, o.OutCK);
  if (f == QLatin1String("changetype")) return loadX(c, o.ChangeType);
  if (f == QLatin1String("agiotype")) return loadT(c, o.AgioType);
  // Loading a member grade also changes the record: Agio is taken from the grade row of the
  // selected entry or, failing that, from the number at the start of the text, so "0.95" gives
  // 0.95. An agio control later in the collection then shows the new rate. YHAgio shows it as
  // well, and both it and the grade list are locked against editing.
  if (f == QLatin1String("memgrade")) {
    HeaderCombo* combo = c.Combo();
    c.SetText(o.MemGrade);
    loadX(c, o.MemGrade);
    std::optional<Decimal> rate;
    if (combo && combo->ListIndex() >= 0) rate = gradeRate(combo->ItemData(combo->ListIndex()));
    o.Agio = rate ? *rate : leading(c.Text());
    if (HeaderControl* yh = all.GetItem(QStringLiteral("YHAgio"))) {
      yh->SetText(o.Agio.toString());
      yh->SetTextBoxEnabled(false);
    }
    if (combo) combo->SetEnabled(false);
    return;
  }
  if (f == QLatin1String("totalprice")) return loadN(c, o.TotalPrice);
  if (f == QLatin1String("totalsumhk")) return loadN(c, o.TotalSumHK);
  if (f == QLatin1String("yhmoney")) return loadN(c, o.YHMoney());
  if (f == QLatin1String("realsfmoney")) return loadB(c, o.RealSFMoney.toString());
  if (f == QLatin1String("billman")) return loadB(c, o.BillMan);
  if (f == QLatin1String("billdate")) return loadD(c, o.BillDate);
  if (f == QLatin1String("authman")) return loadB(c, o.AuthMan);
  if (f == QLatin1String("authdate")) return loadD(c, o.AuthDate);
  if (f == QLatin1String("empcode")) return loadT(c, o.EmpCode);
  if (f == QLatin1String("empman")) return loadT(c, o.EmpMan);
  if (f == QLatin1String("vender")) return loadT(c, o.Vender);
  if (f == QLatin1String("customer")) return loadT(c, o.Customer);
  // The list position stands for the value: 0 selects the first entry and any other value the
  // second. A list with a single entry always gets its first.
  if (f == QLatin1String("zzcxtype")) {
    if (HeaderCombo* combo = c.Combo(); combo && combo->ListCount() > 0)
      combo->SetListIndex(o.ZZCXType != 0 && combo->ListCount() > 1 ? 1 : 0);
    return;
  }
  // Displays the same JHDate as the jhdate field below.
  if (f == QLatin1String("sfkdate")) return loadD(c, o.JHDate);
  if (f == QLatin1String("sfktimelimit")) return loadT(c, QString::number(o.SFKTimeLimit));
  if (f == QLatin1String("dhdate")) return loadD(c, o.DHDate);
  if (f == QLatin1String("jhdate")) return loadD(c, o.JHDate);
  otherField(o, true, c);
}

// One control back into the header; false after a failed check (its message
// shown and the focus given).
bool saveOne(clsOrder& o, HeaderControl& c) {
  const QString f = c.FieldName().toLower();
  // Always returns false, so a failed check can warn, set the focus and leave saveOne in one
  // statement.
  auto fail = [&](const QString& message, bool focusCombo) {
    platform::Warn(message);
    if (focusCombo && c.Combo()) c.Combo()->SetFocus();
    else c.SetFocus();
    return false;
  };
  auto selected = [&]() { return c.Combo() && c.Combo()->ListIndex() >= 0; };
  // Call only after selected() has returned true, since neither the combo nor its index is checked
  // here.
  auto selectedData = [&]() { return c.Combo()->ItemData(c.Combo()->ListIndex()); };

  if (f == QLatin1String("code")) return true;
  if (QString* t = textField(o, f)) {
    *t = c.Text();
    return true;
  }
  if (Decimal* n = numberField(o, f)) {
    *n = leading(c.Text());
    return true;
  }
  // The check comes before the write, so a missing selection leaves the record's old type in
  // place. For jstype the shown text is kept in JSTypeEx next to the numeric type.
  if (const Selection* s = selectionField(f)) {
    if (!selected()) return fail(QString::fromUtf16(s->message), f != QLatin1String("jstype"));
    o.*s->field = int(selectedData());
    if (f == QLatin1String("jstype")) o.JSTypeEx = c.Text();
    return true;
  }
  // An empty account is refused only when TKType is not 0. TKType is whatever the record holds at
  // this moment: the new selection if the tktype control came earlier in the collection, otherwise
  // the previous value. The account is written before the check, so it stays empty after a
  // refusal.
  if (f == QLatin1String("inaccount") || f == QLatin1String("outaccount")) {
    const bool in = f == QLatin1String("inaccount");
    (in ? o.InAccount : o.OutAccount) = c.Text();
    if ((in ? o.InAccount : o.OutAccount).isEmpty() && o.TKType != 0)
      return fail(in ? QStringLiteral("请选择收款帐户！") : QStringLiteral("请选择付款帐户！"), false);
    return true;
  }
  if (f == QLatin1String("skmode")) {
    o.SKMode = c.Text();
    return true;
  }
  if (f == QLatin1String("inouttype")) {
    // No selection is not an error here; the direction already in the record stands.
    if (selected()) o.InOutType = int(selectedData());
    return true;
  }
  if (f == QLatin1String("inck") || f == QLatin1String("outck")) {
    // Unlike the accounts, an empty warehouse is refused before anything is written, so the record
    // keeps its former one.
    const QString v = c.Text();
    if (v.isEmpty()) return fail(QStringLiteral("请选择仓库！"), false);
    (f == QLatin1String("inck") ? o.InCK : o.OutCK) = v;
    return true;
  }
  if (f == QLatin1String("changetype")) {
    if (!selected()) return fail(QStringLiteral("请选择变动类型"), true);
    o.ChangeType = c.Combo()->Text();
    return true;
  }
  if (f == QLatin1String("agiotype")) {
    // Without a selection the factor becomes 1 and AgioType keeps its old text.
    if (!selected()) {
      o.Agio = Decimal(1);
      return true;
    }
    o.AgioType = c.Combo()->Text();
    core::RecordsetPtr rs = mdlJxc::GetRsByID(int(selectedData()), nullptr, QStringLiteral("Pub_TypeDetail"));
    // Four outcomes: no recordset takes the number at the start of the entry's text, no row gives
    // 1, a row with an Agio column gives its leading number, and a row without that column leaves
    // Agio unchanged. An agio control later in the collection overwrites the result.
    if (!rs) o.Agio = leading(c.Combo()->Text());
    else if (rs->Eof()) o.Agio = Decimal(1);
    else if (rs->HasField(QStringLiteral("Agio"))) o.Agio = leading(rs->Text(QStringLiteral("Agio")));
    return true;
  }
  if (f == QLatin1String("totalprice") || f == QLatin1String("totalsumhk") || f == QLatin1String("yhmoney")) {
    // Text that is not wholly a number leaves the amount untouched and is no error. A discount
    // works through TotalPrice: with TotalSumHK 100, a yhmoney of 8 gives TotalPrice 92. If
    // totalprice and yhmoney are both present, the later control decides TotalPrice.
    const auto v = strict(c.Text());
    if (!v) return true;
    if (f == QLatin1String("totalprice")) o.TotalPrice = *v;
    else if (f == QLatin1String("totalsumhk")) o.TotalSumHK = *v;
    else o.SetYHMoney(*v);
    return true;
  }
  if (f == QLatin1String("realsfmoney")) {
    o.RealSFMoney = leading(c.Text());
    return true;
  }
  if (f == QLatin1String("billman")) {
    // The maker stays the maker: only a bill without one takes the user.
    if (o.BillMan.isEmpty()) o.BillMan = params::gUserName;
    return true;
  }
  // Display-only fields: they are accepted without being read, so edits in these controls never
  // reach the record.
  if (f == QLatin1String("billdate") || f == QLatin1String("authman") || f == QLatin1String("authdate")) return true;
  if (f == QLatin1String("empman")) {
    o.EmpMan = c.Text();
    HeaderCombo* combo = c.Combo();
    // EmpCode always follows the name. A typed name is looked up by its text, a picked entry by
    // its item data.
    o.EmpCode = !combo || combo->ListIndex() < 0
                    ? mdlJxc::GetValueByNameEx(o.EmpMan, QStringLiteral("RS_Employee"), QStringLiteral("Code"))
                    : mdlJxc::GetValueByName(int(selectedData()), QStringLiteral("RS_Employee"), QStringLiteral("Code"));
    return true;
  }
  if (f == QLatin1String("vender")) {
    o.Vender = c.Text();
    // The code is looked up on every save and replaces whatever CustomerCode held, including the
    // value of an earlier customercode control.
    o.CustomerCode = mdlJxc::GetValueByNameEx(o.Vender, QStringLiteral("Pub_Vender"), QStringLiteral("Code"));
    return true;
  }
  if (f == QLatin1String("customer")) {
    const QString v = c.Text();
    if (v.isEmpty()) return fail(QStringLiteral("请选择客户！"), false);
    o.Customer = v;
    // Here a CustomerCode already present wins over the lookup, whether it came from the record or
    // from an earlier customercode control.
    if (o.CustomerCode.isEmpty())
      o.CustomerCode = mdlJxc::GetValueByNameEx(o.Customer, QStringLiteral("Pub_Customer"), QStringLiteral("Code"));
    return true;
  }
  if (f == QLatin1String("zzcxtype")) {
    // The stored value is the list index, the counterpart of the selection made in loadOne.
    o.ZZCXType = c.Combo() ? c.Combo()->ListIndex() : -1;
    return true;
  }
  if (f == QLatin1String("sfktimelimit")) {
    o.SFKTimeLimit = goods::values::WholeOr0(leading(c.Text()));
    return true;
  }
  if (f == QLatin1String("dhdate") || f == QLatin1String("jhdate")) {
    // A control without a date picker leaves the record's date as it is.
    if (c.HasDatePicker()) (f == QLatin1String("dhdate") ? o.DHDate : o.JHDate) = c.DateValue();
    return true;
  }
  otherField(o, false, c);
  return true;
}

// The warehouse and account rules of some order types.
bool orderTypeRule(clsOrder& o) {
  // Runs once all controls are written, because the rules compare or move fields that come from
  // different controls.
  switch (OrderType(o.OrderType())) {
    case OrderType::PointsRedeem: o.TotalPrice = Decimal(); return true;
    case OrderType::StockChange:
      // The window offers one warehouse in the inck control, so an outgoing bill has it moved:
      // InCK "A" becomes OutCK "A" with InCK empty. loadOne reverses this by showing OutCK in that
      // control. Each save must read the inck control again before this step, as the move leaves
      // InCK empty.
      if (o.InOutType == -1) {
        o.OutCK = o.InCK;
        o.InCK.clear();
      } else if (o.InOutType == 1) {
        o.OutCK.clear();
      }
      return true;
    case OrderType::Transfer:
      // Two empty warehouses count as equal too and are refused.
      if (o.InCK == o.OutCK) {
        platform::Warn(QStringLiteral("调入仓库同调出仓库相同，请重新选择！"));
        return false;
      }
      return true;
    case OrderType::AssemblyDisassembly:
      // Both sides end up with the same warehouse, and InCK has priority: "A" and "B" become "A"
      // twice, while an empty InCK with OutCK "B" becomes "B" twice. The order of the two lines
      // decides this.
      if (!o.InCK.isEmpty()) o.OutCK = o.InCK;
      if (!o.OutCK.isEmpty()) o.InCK = o.OutCK;
      return true;
    case OrderType::AccountTransfer:
      // Two empty accounts are equal as well, so this also stops a transfer whose accounts passed
      // saveOne empty because TKType was 0.
      if (o.InAccount == o.OutAccount) {
        platform::Warn(QStringLiteral("转入帐户跟转出帐户不能相同，请重新选择！"));
        return false;
      }
      return true;
    default: return true;
  }
}

}  // namespace

bool clsOrder::SerilaControl(bool bLoad, HeaderControls* controls) {
  if (!controls) return false;
  return bLoad ? LoadControls(*controls) : SaveControls(controls);
}

bool clsOrder::LoadControls(HeaderControls& controls) {
  // The collection counts from 1. Its order matters, since some fields change the record while
  // they are shown and later controls then display the changed values.
  for (int i = 1; i <= controls.Count(); ++i) {
    HeaderControl* c = controls.Item(i);
    if (c && !skipped(*c)) loadOne(*this, *c, controls);
  }
  return true;
}

bool clsOrder::SaveControls(HeaderControls* controls) {
  if (!controls) return false;
  for (int i = 1; i <= controls->Count(); ++i) {
    HeaderControl* c = controls->Item(i);
    if (c && !skipped(*c) && !saveOne(*this, *c)) return false;
  }
  // Reached only when every control passed its check. A refusal here leaves all control values
  // already written to the record.
  return orderTypeRule(*this);
}

}  // namespace bills
