/*
 * Recomputes fields of the entry form from one another as the user works in it. The enter, leave
 * and change rules each pick their case by the lower-cased field name, read their inputs through
 * small helpers and write results back into the form, while a separate filter judges single typed
 * characters. Forms differ in the fields they have, so the number helpers read a lacking field as
 * 0 and the setters skip a lacking target. The enter and leave rules calculate in Decimal; the
 * change rules use double and format through RuleNumberText. Nothing in these rules' own code
 * writes to the database; a payment plan is only read.
 */
#include "recordeditor/FieldRules.h"

#include <QDate>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fieldrules/LookupFills.h"
#include "recordeditor/EntryForm.h"

namespace recordeditor {

namespace {

// The numeric value of a field's text (its leading number; 0 when absent).
double RuleFieldNumber(const EntryForm& form, const char* field) {
  const QString f = QString::fromLatin1(field);
  return form.Has(f) ? core::Decimal::LeadingNumber(form.Text(f)).toDouble() : 0.0;
}

// A whole text that is a number.
bool RuleStrictNumber(const QString& text, double& value) {
  // Stricter than LeadingNumber: a blank text or one with trailing characters, such as "12x", is
  // refused.
  bool ok = false;
  value = text.trimmed().toDouble(&ok);
  return ok;
}

// The date a field shows; invalid when absent or not a date.
QDate RuleFieldDate(const EntryForm& form, const char* field) {
  const QString f = QString::fromLatin1(field);
  if (!form.Has(f)) return {};
  const QString text = form.Text(f).trimmed();
  // Ten characters hold the date alone, so "2024-03-05 08:30:00" is read as 2024-03-05.
  QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
  return d;
}

QString RuleDateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

void SetRuleField(EntryForm& form, const char* field, const QString& text) {
  const QString f = QString::fromLatin1(field);
  if (form.Has(f)) form.SetText(f, text);
}

ChangeRuleResult RuleFail(const QString& why) {
  ChangeRuleResult r;
  r.ok = false;
  r.error = why;
  return r;
}

// Days from `from` to `to`, both required to be dates.
ChangeRuleResult DayCount(EntryForm& form, const char* from, const char* to, const char* target, int extra) {
  // The target is tested before the dates, so a form that does not show the count gets no date
  // error.
  if (!form.Has(QString::fromLatin1(target))) return {};
  const QDate a = RuleFieldDate(form, from);
  const QDate b = RuleFieldDate(form, to);
  if (!a.isValid() || !b.isValid()) return RuleFail(QStringLiteral("日期无效"));
  // From 2024-03-01 to 2024-03-31 gives 30, or 31 when `extra` is 1 and both end days count. The
  // result is negative when the second date is the earlier one.
  form.SetText(QString::fromLatin1(target), QString::number(a.daysTo(b) + extra));
  return {};
}

// The balance of the payment plan chosen in SFKName after this receipt.
ChangeRuleResult PlanBalance(EntryForm& form, core::DbTool& db) {
  const std::optional<qint64> plan = form.ChosenId(QStringLiteral("SFKName"));
  if (!plan) return RuleFail(QStringLiteral("SFKName"));
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From HT_SFJH Where ID=?"), {*plan});
  // A failed query reports the database's error, while a plan that no longer exists is reported by
  // table and ID.
  if (!rs || rs->Eof()) return RuleFail(rs ? QStringLiteral("HT_SFJH ") + QString::number(*plan) : db.LastError());
  // YSMoney is rewritten as a plain number, but YiShouMoney is copied as stored, so it has to be a
  // whole number text to pass the strict test below.
  if (form.Has(QStringLiteral("YSMoney")))
    form.SetText(QStringLiteral("YSMoney"),
                 RuleNumberText(core::Decimal::LeadingNumber(rs->Text(QStringLiteral("YSMoney"))).toDouble()));
  if (form.Has(QStringLiteral("YiShouMoney")))
    form.SetText(QStringLiteral("YiShouMoney"), rs->Text(QStringLiteral("YiShouMoney")));
  double planned = 0, received = 0;
  // Both amounts are read back from the form and not from the row, so the form must have both
  // fields as well as the target.
  if (!form.Has(QStringLiteral("WSFMoney")) || !form.Has(QStringLiteral("YSMoney")) ||
      !form.Has(QStringLiteral("YiShouMoney")) || !RuleStrictNumber(form.Text(QStringLiteral("YSMoney")), planned) ||
      !RuleStrictNumber(form.Text(QStringLiteral("YiShouMoney")), received))
    return RuleFail(QStringLiteral("WSFMoney"));
  // With 1000 planned, 300 received before and 200 in ssmoney, 500 remains.
  form.SetText(QStringLiteral("WSFMoney"), RuleNumberText(planned - received - RuleFieldNumber(form, "ssmoney")));
  return {};
}

// The leading number of a field's text as money; 0 when the form lacks it.
core::Decimal RuleFieldMoney(const EntryForm& form, const char* field) {
  const QString f = QString::fromLatin1(field);
  return form.Has(f) ? core::Decimal::LeadingNumber(form.Text(f)) : core::Decimal();
}

void SetRuleMoney(EntryForm& form, const char* field, core::Decimal value) {
  SetRuleField(form, field, value.toString());
}

// Quantity and price give the settlement's lines and its total.
void SettlementTotals(EntryForm& form) {
  // The three line amounts must be stored before the total, which reads them back from the form.
  // With lines of 50, 16 and 6, sykk 12 and jcf 20, sumjs becomes 50 + 16 + 6 - 12 + 20 = 80. A
  // line amount the form does not have counts as 0 in the total, even when its price and quantity
  // are filled.
  SetRuleMoney(form, "bqsump", RuleFieldMoney(form, "bqprice") * RuleFieldMoney(form, "bqamount"));
  SetRuleMoney(form, "cqje1", RuleFieldMoney(form, "cqprice1") * RuleFieldMoney(form, "cqamount1"));
  SetRuleMoney(form, "cqje2", RuleFieldMoney(form, "cqprice2") * RuleFieldMoney(form, "cqamount2"));
  SetRuleMoney(form, "sumjs",
               RuleFieldMoney(form, "bqsump") + RuleFieldMoney(form, "cqje1") + RuleFieldMoney(form, "cqje2") -
                   RuleFieldMoney(form, "sykk") + RuleFieldMoney(form, "jcf"));
}

}  // namespace

bool RunEnterRule(EntryForm& form, const QString& field, core::DbTool& db) {
  const QString f = field.toLower();
  if (f == QLatin1String("customercode")) return true;
  if (f == QLatin1String("empcode")) {
    fieldrules::FillEmpByCode(db, form, form.Text(field));
    return true;
  }
  if (f == QLatin1String("amount") || f == QLatin1String("price")) {
    const core::Decimal product = RuleFieldMoney(form, "price") * RuleFieldMoney(form, "amount");
    // The one product goes to whichever of the three fields the form has: price 12.5 and amount 4
    // put 50 in each.
    for (const char* target : {"sump", "totalprice", "OriginValue"}) SetRuleMoney(form, target, product);
    return true;
  }
  // The names are in lower case because they are compared with the lower-cased field name; one
  // written in mixed case would never match.
  static const QStringList settlement{"bqamount", "bqprice", "cqprice1", "cqprice2",
                                      "cqamount1", "cqamount2", "sykk", "jcf"};
  if (settlement.contains(f)) {
    SettlementTotals(form);
    return true;
  }
  if (f == QLatin1String("wxdays") || f == QLatin1String("dgdays")) {
    // With zddays 30, dgdays 2 and wxdays 3, cqdays becomes 25.
    SetRuleMoney(form, "cqdays",
                 RuleFieldMoney(form, "zddays") - RuleFieldMoney(form, "dgdays") - RuleFieldMoney(form, "wxdays"));
    return true;
  }
  // False tells the caller that the field has no rule here.
  return false;
}

int FilterTypedCharacter(const QString& field, bool numberTextBox, const QString& text, int keyAscii) {
  if (numberTextBox) {
    // Backspace (8) lies below the range tested next and has to pass first, or a number box could
    // not be corrected. A result of 0 stands for a refused key.
    if (keyAscii == 8) return keyAscii;
    if (keyAscii < 46 || keyAscii > 58) return 0;
  }
  // A period takes at most four typed characters. In a number box backspace has already returned
  // above, so a full one can still be shortened.
  if (field.compare(QLatin1String("period"), Qt::CaseInsensitive) == 0 && text.size() >= 4) return 0;
  return keyAscii;
}

LeaveRuleResult RunLeaveRule(EntryForm& form, const QString& field, const LeaveContext& ctx) {
  const QString f = field.toLower();
  LeaveRuleResult r;
  if (f == QLatin1String("jfprice")) {
    // The amount is carried over as its leading number, and only when the context reports a parent
    // row.
    if (ctx.hasParentRow) SetRuleMoney(form, "JFValue", core::Decimal::LeadingNumber(form.Text(field)));
  } else if (f == QLatin1String("perexec")) {
    const core::Decimal done = core::Decimal::LeadingNumber(form.Text(field));
    // Both limits are accepted: 0 and 100 pass, 100.5 cancels. The typed text is left in the form
    // for the user to correct.
    if (done < core::Decimal() || done > core::Decimal(100)) {
      r.cancel = true;
      r.message = QStringLiteral("进度描述在0到100之间，请正确输入！");
    }
  } else if (f == QLatin1String("debitmoney")) {
    // Debit and credit exclude each other, so leaving one of the two fields blanks the other.
    SetRuleField(form, "creditmoney", QString());
  } else if (f == QLatin1String("creditmoney")) {
    SetRuleField(form, "debitmoney", QString());
  } else if (f == QLatin1String("period") && form.Has(QStringLiteral("LJYZHours"))) {
    // A context without the callback and a callback without a result end in the same error.
    const std::optional<core::Decimal> hours = ctx.runningHours ? ctx.runningHours() : std::nullopt;
    if (!hours) {
      r.ok = false;
      r.error = QStringLiteral("LJYZHours");
      return r;
    }
    // The sum starts from the callback's hours and not from the field's present text, so the
    // period is not piled onto an earlier result: 1200 hours and a period of 8 give 1208.
    form.SetText(QStringLiteral("LJYZHours"), (*hours + core::Decimal::LeadingNumber(form.Text(field))).toString());
  }
  return r;
}

// Fifteen significant digits hide the binary remainder of double arithmetic, so 0.1 + 0.2 shows as
// 0.3. Values from 1e15 upward turn to exponent notation.
QString RuleNumberText(double value) { return QString::number(value, 'g', 15); }

ChangeRuleResult RunChangeRule(EntryForm& form, const QString& field, bool isDate, int recordType, core::DbTool& db) {
  const QString f = field.toLower();
  // Each path of this branch returns, so a date field never reaches the number rules below.
  if (isDate) {
    // Record type 4171 counts both the first and the last day; the others count the difference
    // only.
    if (f == QLatin1String("begindate") || f == QLatin1String("enddate"))
      return DayCount(form, "BeginDate", "EndDate", "GCDays", recordType == 4171 ? 1 : 0);
    if (f == QLatin1String("jhkgdate") || f == QLatin1String("jhwgdate"))
      return DayCount(form, "JHKGDate", "JHWGDate", "GCDays", 0);
    // Both end days count here: 2024-02-01 to 2024-02-29 gives 29.
    if (f == QLatin1String("monthl") || f == QLatin1String("monthn"))
      return DayCount(form, "MonthL", "MonthN", "ZDDays", 1);
    if (f == QLatin1String("rzdate")) {
      const QDate start = RuleFieldDate(form, "rzdate");
      if (!start.isValid()) return RuleFail(QStringLiteral("rzdate"));
      // Adding months stops at the end of a shorter month, so 2024-11-30 leads to 2025-02-28.
      SetRuleField(form, "syenddate", RuleDateText(start.addMonths(3)));
      return {};
    }
    if (f == QLatin1String("birthday")) {
      const QDate born = RuleFieldDate(form, "birthday");
      if (!born.isValid()) return RuleFail(QStringLiteral("birthday"));
      // A form without the sex field, or with any text other than 男, takes the 50 years. A birth
      // date of 1970-05-01 gives 2030-05-01 for 男 and 2020-05-01 otherwise.
      const bool man = form.Has(QStringLiteral("sex")) && form.Text(QStringLiteral("sex")) == QStringLiteral("男");
      SetRuleField(form, "txdate", RuleDateText(born.addYears(man ? 60 : 50)));
      return {};
    }
    if (f == QLatin1String("datel")) {
      ChangeRuleResult r;
      // The rule only raises a flag; the form is not changed here, and acting on the flag is up to
      // the caller.
      r.nextDate = true;
      return r;
    }
    return {};
  }
  if (f == QLatin1String("useyears")) {
    // Years and months each rewrite the other: 5 years give 60 months, and 18 months give 1.5
    // years.
    SetRuleField(form, "usemonths", RuleNumberText(RuleFieldNumber(form, "useyears") * 12));
  } else if (f == QLatin1String("usemonths")) {
    SetRuleField(form, "useyears", RuleNumberText(RuleFieldNumber(form, "usemonths") / 12));
  } else if (f == QLatin1String("period")) {
    ChangeRuleResult r;
    r.nextDate = true;
    return r;
  } else if (f == QLatin1String("ssmoney1") || f == QLatin1String("ssmoney2")) {
    // Both parts are read again whichever one changed, so the sum does not depend on the order of
    // typing, and a part the form lacks adds 0.
    SetRuleField(form, "ssmoney", RuleNumberText(RuleFieldNumber(form, "ssmoney1") + RuleFieldNumber(form, "ssmoney2")));
  } else if (f == QLatin1String("ysmoney1") || f == QLatin1String("ysmoney2")) {
    SetRuleField(form, "ysmoney", RuleNumberText(RuleFieldNumber(form, "ysmoney1") + RuleFieldNumber(form, "ysmoney2")));
  } else if (f == QLatin1String("ycz") || f == QLatin1String("ymz")) {
    // With ycz 1200 and ymz 1500, ljyz becomes 300.
    SetRuleField(form, "ljyz", RuleNumberText(RuleFieldNumber(form, "ymz") - RuleFieldNumber(form, "ycz")));
  } else if (f == QLatin1String("rkmoney") || f == QLatin1String("yufumoney")) {
    SetRuleField(form, "YINFUMoney", RuleNumberText(RuleFieldNumber(form, "rkmoney") - RuleFieldNumber(form, "YUFUMoney")));
  } else if (f == QLatin1String("bzrate")) {
    double rate = 0;
    // The rate must be a whole number text, so a blank one is refused and bzmoney keeps its former
    // value.
    if (!RuleStrictNumber(form.Text(field), rate) || !form.Has(QStringLiteral("bzmoney")))
      return RuleFail(QStringLiteral("bzrate"));
    const double approved = RuleFieldNumber(form, "authmoney");
    // An approved amount above 0 takes precedence over the total price. With authmoney 0,
    // totalprice 2000 and a rate of 5, bzmoney becomes 100.
    const double base = approved > 0 ? approved : RuleFieldNumber(form, "totalprice");
    form.SetText(QStringLiteral("bzmoney"), RuleNumberText(rate * base / 100));
  } else if (f == QLatin1String("ssmoney")) {
    return PlanBalance(form, db);
  }
  return {};
}

}  // namespace recordeditor
