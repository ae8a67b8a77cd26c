/*
 * Builds the finder's search statement from the filter, binding typed values and writing only
 * checked names and integers into the text. FinderQuery joins table, order type, period and
 * conditions in that order; each condition begins with " And" and so needs a test before it. In
 * authMode the order type and the conditions, the FlagE test among them, are left out.
 */
#include "finder/OrderSearch.h"

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "grid/LikeMatch.h"

namespace finder {

namespace {

SqlPiece Period(const FinderFilter& f) {
  // The end day counts up to 23:59:59, so equal start and end dates cover that day. FinderQuery
  // writes the " And" in front.
  return {QStringLiteral(" BillDate >= ? And BillDate <= ? "),
          {QDateTime(f.start, QTime(0, 0, 0)), QDateTime(f.end, QTime(23, 59, 59))}};
}

// A typed number: the whole text must be one ("1 or 1=1" is none).
std::optional<core::Decimal> WholeNumber(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  // The text must be a number from start to end: "12.5" passes and "12 kg" is refused, where
  // LeadingNumber alone would take the 12.
  t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return core::Decimal::LeadingNumber(t);
}

}  // namespace

PickerLines PickerLinesOf(int orderType) {
  if (orderType == 31 || orderType == 36) return {QStringLiteral("v_cjStock"), 204};
  return {QStringLiteral("v_cjSale"), 319};
}

PanelPicker PanelPickerOf(const QString& fieldName, int softID) {
  PanelPicker p;
  const QString field = fieldName.toLower();
  if (field == QLatin1String("vender")) {
    p.kind = PanelPicker::Kind::Record;
    p.pickField = QStringLiteral("Vender");
    p.list = records::PickVender(0, QString());
  } else if (field == QLatin1String("customer")) {
    p.kind = PanelPicker::Kind::Record;
    p.pickField = QStringLiteral("Customer");
    p.list = records::PickCustomer(softID == 22, 0, QString());
  } else if (field == QLatin1String("clcode")) {
    p.kind = PanelPicker::Kind::Goods;
    p.pickField = QStringLiteral("clcode");
  }
  return p;
}

bool IsNumericPanelField(const QString& field) {
  // Entries must stay in lower case, because the field is lowered before the lookup. Fields listed
  // here are compared with "=", others by a contains pattern.
  static const QStringList numeric{"fktype", "sktype", "tktype", "sfktimelimit", "agio",
                                   "cess",   "inouttype", "invoicetype", "zzcxtype"};
  return numeric.contains(field.toLower());
}

SqlPiece FinderConditions(const FinderFilter& f) {
  SqlPiece r;
  if (f.auditIndex == 1) r.add(QStringLiteral(" And CheckFlag>0"));
  if (f.auditIndex == 2) r.add(QStringLiteral(" And CheckFlag=0"));
  if (!f.billMan.isEmpty() && f.billMan != QStringLiteral("所有")) r.add(QStringLiteral(" And BillMan = ?"), {f.billMan});
  if (!f.code.isEmpty()) r.add(QStringLiteral(" And Code = ?"), {f.code.trimmed()});
  if (f.unpaidOnly && f.table.toUpper() == QLatin1String("JXC_IOCK"))
    r.add(QStringLiteral(" And (TotalPrice-YSFMoney-YTMoney)>0"));
  // One of the two tests is always added, so void bills are never mixed with the others.
  r.add(f.voidOnly ? QStringLiteral(" And FlagE=-1") : QStringLiteral(" And FlagE>-1"));
  if (!f.showPanel) return r;
  for (const PanelInput& p : f.panel) {
    // The field name is joined into the statement, so one that is no plain identifier loses its
    // condition.
    if (!core::DbTool::IsValidIdentifier(p.field)) continue;
    const bool numeric = IsNumericPanelField(p.field);
    if (p.kind == PanelInput::Kind::TextBox && !p.text.isEmpty()) {
      if (numeric) {
        if (const auto n = WholeNumber(p.text))
          r.add(QStringLiteral(" And ") + p.field + QStringLiteral(" = ?"), {QVariant::fromValue(*n)});
        else
          r.add(QStringLiteral(" And 1=0"));  // a text that is no number finds nothing
      } else {
        r.add(QStringLiteral(" And ") + p.field + QStringLiteral(" like ?") + grid::LikeEscapeClause(), {grid::LikeContainsPattern(p.text)});
      }
    } else if (p.kind == PanelInput::Kind::ComboBox) {
      if (numeric) {
        // The chosen value is compared, not the text shown. Text without a choice adds no
        // condition, while a bad number in a text box finds nothing.
        if (p.chosen && !p.text.isEmpty())
          r.add(QStringLiteral(" And ") + p.field + QStringLiteral(" = ?"), {*p.chosen});
      } else if (!p.text.isEmpty()) {
        r.add(QStringLiteral(" And ") + p.field + QStringLiteral(" like ?") + grid::LikeEscapeClause(), {grid::LikeContainsPattern(p.text)});
      }
    }
  }
  return r;
}

SqlPiece FinderQuery(const FinderFilter& f) {
  SqlPiece q;
  if (!core::DbTool::IsValidIdentifier(f.table)) return q;
  q.add(QStringLiteral("Select * From ") + f.table + QStringLiteral(" Where"));
  if (f.authMode) {
    q += Period(f);
    q.add(QStringLiteral(" Order By BillDate Desc"));
    return q;
  }
  q.add(QStringLiteral(" OrderType = ") + QString::number(f.orderType) + QStringLiteral(" And"));
  q += Period(f);
  q += FinderConditions(f);
  // FinderPages sets msgId to 0 for the statement it sums over, which needs no such order.
  if (f.msgId != 0) q.add(QStringLiteral(" Order By CustomerCode, Customer, Vender, BillDate"));
  return q;
}

}  // namespace finder
