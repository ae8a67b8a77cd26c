/*
 * Builds the SQL that lists the bills another bill can take over. RelSourceOf maps an order type
 * and source kind to a RelSource: a table, a partner condition and the table of its lines.
 * FieldConditionsOf turns the search boxes into conditions, PanelCondition puts the date range in
 * front of them, and RelSourceQuery joins the source and the panel into one statement.
 * Placeholders are positional, so each step appends its text and its values together and in the
 * same order. Nothing is kept between calls.
 */
#include "finder/RelSource.h"

#include "core/db/DbTool.h"
#include "grid/LikeMatch.h"

namespace finder {

namespace {

// The parentheses keep the Or list as one condition when it is joined with And: {31, 36} gives
// "(OrderType = 31 Or OrderType = 36)". The list needs at least one kind, since an empty one would
// leave a comparison with no right side.
SqlPiece Kinds(std::initializer_list<int> kinds) {
  QString t = QStringLiteral("(OrderType = ");
  bool first = true;
  for (int k : kinds) {
    if (!first) t += QStringLiteral(" Or OrderType = ");
    t += QString::number(k);
    first = false;
  }
  return {t + QLatin1Char(')'), {}};
}

// Binds the partner text as the only parameter, ahead of the kind list. An empty text is not
// skipped; it is compared like any other value.
SqlPiece Partner(const QString& column, const QString& value, std::initializer_list<int> kinds) {
  SqlPiece p{column + QStringLiteral(" = ? And "), {value}};
  p += Kinds(kinds);
  return p;
}

RelSource Source(const QString& table, const SqlPiece& partner, int kept) {
  RelSource s;
  s.table = table;
  s.partner = partner;
  s.keptKind = kept;
  return s;
}

const QString kOrder = QStringLiteral("JXC_Order");
const QString kIOCK = QStringLiteral("JXC_IOCK");

}  // namespace

QString NoSourceMessage() { return QStringLiteral("该类型订单无相关订单信息"); }

std::optional<RelSource> RelSourceOf(int orderType, int relKind, const QString& v, const QString& c,
                                     const QString& relationTable) {
  std::optional<RelSource> s;
  switch (orderType) {
    case 1:
      // The source kind matters only for 2, 4 and 9 here; any other value falls back to the
      // vendor's bills of kind 5.
      if (relKind == 2 || relKind == 4)
        s = Source(kOrder, Kinds({relKind}), relKind);
      else if (relKind == 9)
        s = Source(kOrder, SqlPiece{QStringLiteral("AuthStatus = ? And "), {QStringLiteral("办理审结")}} += Kinds({9}), 9);
      else
        s = Source(kOrder, Partner(QStringLiteral("Vender"), v, {5}), 5);
      break;
    case 2:
    case 48:
      s = Source(kOrder, Partner(QStringLiteral("Customer"), c, {3}), 3);
      break;
    case 4:
    case 7:
      s = Source(kOrder, Kinds({7}), 7);
      break;
    case 5:
      s = relKind == 0 ? Source(kOrder, Kinds({7}), 7) : Source(kOrder, Kinds({4}), 4);
      break;
    case 31:
      s = relKind == 4 ? Source(kOrder, Kinds({4}), 1) : Source(kOrder, Partner(QStringLiteral("Vender"), v, {1}), 1);
      break;
    case 33:
      s = Source(kIOCK, Partner(QStringLiteral("Vender"), v, {31, 36}), 31);
      s->settledToo = true;  // a return takes back settled receipts too
      break;
    case 41:
      s = Source(kOrder, Partner(QStringLiteral("Customer"), c, {2}), 2);
      break;
    case 42:
      s = Source(kIOCK, Partner(QStringLiteral("Customer"), c, {41, 44}), 41);
      s->settledToo = true;
      break;
    case 45:
      s = Source(kIOCK, Partner(QStringLiteral("Customer"), c, {43}), 43);
      break;
    case 51:
      s = relKind == 6 || relKind == 11 ? Source(kOrder, Kinds({relKind}), relKind) : Source(kOrder, Kinds({7}), 7);
      break;
    case 71:
      s = relKind == 101 ? Source(QStringLiteral("JXC_SQD"), Kinds({101}), 101)
                         : Source(kIOCK, Partner(QStringLiteral("Vender"), v, {31}), 31);
      break;
    case 81:
      s = Source(kIOCK, Partner(QStringLiteral("Customer"), c, {41, 45}), 41);
      break;
    case 101:
      s = Source(kIOCK, Kinds({31}), 31);
      break;
    case 4702:
      s = relKind == 4701 ? Source(QStringLiteral("SC_JHD"), {}, 0) : Source(QStringLiteral("JXC_OrderCJB"), {}, 0);
      break;
    case 4703:
      // The column carries the alias C because RelSourceQuery joins SC_YSD under that name; SC_JGD
      // below is read alone, so its column has no alias.
      s = Source(QStringLiteral("SC_YSD"), {QStringLiteral("C.SCCJ = ? "), {c}}, 0);
      break;
    case 4704:
      s = Source(QStringLiteral("SC_JGD"), {QStringLiteral("SCCJ = ? "), {c}}, 0);
      break;
    case -1:
      // A table name cannot be bound as a parameter and goes into the statement as text, so
      // anything but a plain identifier is answered as having no source.
      if (!core::DbTool::IsValidIdentifier(relationTable)) return std::nullopt;
      s = Source(relationTable, {}, 0);
      s->relation = true;
      break;
    default:
      return std::nullopt;
  }
  // The line table is the header's name plus CJB, so JXC_Order gives JXC_OrderCJB. A source that
  // already reads JXC_OrderCJB does not match and keeps an empty line table.
  if (s->table == kOrder || s->table == kIOCK) {
    s->lineTable = s->table + QStringLiteral("CJB");
    s->lineGridType = 120;
  } else if (s->table == QLatin1String("JXC_SQD")) {
    s->lineTable = QStringLiteral("v_JXC_SQDetail");
    s->lineGridType = 37;
  }
  return s;
}

FieldConditions FieldConditionsOf(const QList<QueryFieldInput>& fields, const FieldConditionOptions& options) {
  FieldConditions out;
  SqlPiece& r = out.condition;
  for (const QueryFieldInput& f : fields) {
    const QString t = f.text;
    if (t.isEmpty() || t == QStringLiteral("所有")) continue;
    const QString k = f.key;
    // The key becomes part of the SQL text, so a field whose key is not a valid identifier adds no
    // condition.
    if (!core::DbTool::IsValidIdentifier(k)) continue;
    const QString lower = k.toLower();
    if (f.kind == QueryFieldInput::ColumnKind::Boolean) continue;
    // The groupid column is compared by its stored number whatever its declared kind, and the
    // key's case does not matter.
    if (f.kind == QueryFieldInput::ColumnKind::Number || lower == QLatin1String("groupid")) {
      // A text that names no entry of the list finds nothing.
      if (f.chosen)
        r.add(QStringLiteral(" And ") + k + QStringLiteral(" = ? "), {*f.chosen});
      else
        r.add(QStringLiteral(" And 1=0 "));
      continue;
    }
    // The same text is bound twice, once against each end of the range. Without the option the
    // barcode is treated as an ordinary text field below.
    if (lower == QLatin1String("barcode") && options.barcodeRange) {
      r.add(QStringLiteral(" And CusText1 <= ? And CusText2 >= ?"), {t, t});
      continue;
    }
    if (lower == QLatin1String("outdepartment")) {
      QString dept = t;
      // A user limited to one department who names a different one gets the own department
      // searched instead, and the flag tells the caller about the swap.
      if (!options.allDepartments && !options.ownDepartment.isEmpty() && t != options.ownDepartment) {
        dept = options.ownDepartment;
        out.departmentRestricted = true;
      }
      r.add(QStringLiteral(" And ") + k + QStringLiteral(" like ?") + grid::LikeEscapeClause() + QLatin1Char(' '), {grid::LikeContainsPattern(dept)});
      continue;
    }
    if (!t.contains(QLatin1Char(';'))) {
      if (options.fuzzy)
        r.add(QStringLiteral(" And ") + k + QStringLiteral(" like ?") + grid::LikeEscapeClause() + QLatin1Char(' '), {grid::LikeContainsPattern(t)});
      else
        r.add(QStringLiteral(" And ") + k + QStringLiteral(" = ? "), {t});
      continue;
    }
    // "A1;B2" becomes " And (k like ? Or k like ?)" with one pattern per part, whether or not
    // fuzzy is set. Without the parentheses the Or would bypass the conditions around it.
    SqlPiece group;
    for (const QString& part : t.split(QLatin1Char(';'))) {
      if (!group.isEmpty()) group.add(QStringLiteral(" Or "));
      group.add(k + QStringLiteral(" like ?") + grid::LikeEscapeClause(), {grid::LikeContainsPattern(part)});
    }
    r.add(QStringLiteral(" And ("));
    r += group;
    r.add(QStringLiteral(")"));
  }
  return out;
}

SqlPiece PanelCondition(const QString& dateField, const QDate& start, const QDate& end, const SqlPiece& fields) {
  SqlPiece out;
  if (dateField.isEmpty() || !core::DbTool::IsValidIdentifier(dateField)) return out;
  // Starts without And, because RelSourceQuery puts one before the whole panel; the field
  // conditions bring their own.
  out.add(QLatin1Char(' ') + dateField + QStringLiteral(" >= ? And ") + dateField + QStringLiteral(" <= ? "),
          {QDateTime(start, QTime(0, 0, 0)), QDateTime(end, QTime(23, 59, 59))});
  out += fields;
  return out;
}

SqlPiece RelSourceQuery(const RelSource& s, const SqlPiece& panel, const RelQueryOptions& o) {
  SqlPiece q;
  const QString& t = s.table;
  // Each head passed in must already end inside a Where clause, since the partner condition is
  // attached with And.
  auto withPartner = [&](const QString& head) {
    q.add(head);
    if (!s.partner.isEmpty()) {
      q.add(QStringLiteral(" And "));
      q += s.partner;
    }
  };
  if (t == QLatin1String("JXC_IOCK")) {
    // With a total of 100, YSFMoney 60, YTMoney 0 and YUSFK 40, this form lists the bill with
    // WSFMoney 40; the other form computes 0 and leaves it out.
    if (s.settledToo)
      withPartner(QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney) As WSFMoney From JXC_IOCK Where FlagF=0"));
    else
      withPartner(QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney-YUSFK) As WSFMoney From JXC_IOCK "
                                 "Where (TotalPrice-YSFMoney-YTMoney-YUSFK)>0 And FlagF=0"));
  } else if (t == QLatin1String("SC_JHD")) {
    q.add(QStringLiteral("Select *, (JHAmount-YXDAmount) As BCAmount From SC_JHD Where (JHAmount-YXDAmount)>0 And FlagE=0"));
  } else if (t == QLatin1String("SC_YSD")) {
    withPartner(QStringLiteral("Select C.*, D.* From SC_YSD As C Inner Join SC_YSDetail As D On C.Code = D.BillCode "
                               "Where C.FlagF=0"));
  } else if (t == QLatin1String("JXC_OrderCJB")) {
    // Lists order lines rather than bills, each with its open quantity: Amount 10 with YXDAmount 4
    // gives BCAmount 6. The kind is fixed here because RelSourceOf sets no partner condition for
    // this table.
    q.add(QStringLiteral("Select C.*, M.OrderType, M.Code, M.OrderCaption, M.BillDate, M.Customer, M.CustomerCode, "
                         "Amount-YXDAmount As BCAmount From JXC_OrderCJB As C Inner Join JXC_Order As M "
                         "On C.BillCode=M.Code Where M.OrderType = 2 And (C.Amount-C.YXDAmount)>0"));
  } else if (s.relation) {
    // The condition 1=1 filters nothing; it gives the panel and the later conditions a Where to
    // attach to.
    q.add(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=1"));  // a relation table
  } else {
    withPartner(QStringLiteral("Select * From ") + t + QStringLiteral(" Where FlagF=0"));
  }
  if (!panel.isEmpty()) {
    q.add(QStringLiteral(" And "));
    q += panel;
  }
  // In the joined queries the header's columns are named by its alias: the
  // line tables carry columns of the same names.
  const QString h = t == QLatin1String("JXC_OrderCJB") ? QStringLiteral("M.")
                    : t == QLatin1String("SC_YSD")     ? QStringLiteral("C.")
                                                       : QString();
  // Applies to relation tables too, which then need a CheckFlag column.
  if (o.auditedOnly) q.add(QStringLiteral(" And ") + h + QStringLiteral("CheckFlag>0 "));
  if (t.startsWith(QLatin1String("JXC"))) {
    if (o.dbVersion > 10) q.add(QStringLiteral(" And ") + h + QStringLiteral("FlagE>-1 "));
    if (!o.billMan.isEmpty()) q.add(QStringLiteral(" And ") + h + QStringLiteral("BillMan = ?"), {o.billMan});
  }
  // Sorting by the header's ID keeps the lines of one bill together.
  if (t == QLatin1String("JXC_OrderCJB"))
    q.add(QStringLiteral(" Order By M.ID"));
  else if (t == QLatin1String("SC_YSD"))
    q.add(QStringLiteral(" Order By C.ID"));
  else
    q.add(QStringLiteral(" Order By ID"));
  return q;
}

}  // namespace finder
