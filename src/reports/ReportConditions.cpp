/*
 * Builds the SQL of a stored report and opens it read-only. GetDateCondSql turns the condition
 * frame into a date condition and appends the controls' one; BuildReportSql cuts the stored query
 * at its top-level clauses and puts in that condition, the data scope and the sort order;
 * OpenReportQuery runs the outcome only if it is a single SELECT. Condition text and bound values
 * travel side by side, and the placeholders are positional, so code that adds a ? must add its
 * value at the same place in the list.
 */
#include "reports/ReportConditions.h"

#include "core/Decimal.h"
#include "core/db/SqlLexer.h"
#include "params/ScopeFilters.h"

namespace reports {

namespace sql = core::sql;

namespace {

// The end of a day that date arithmetic found (a bare date would stop the
// range at the very start of its last day).
QDateTime endOfDay(const QDate& d) { return QDateTime(d, QTime(23, 59, 59)); }

// A picker value: one at midnight reads as a bare date and takes the day start.
QDateTime pickerMoment(const QDateTime& v, const QTime& dayStart) {
  // With a day start of 06:00, a picked 5 March 00:00 becomes 5 March 06:00, while 14:30 stays as
  // it is. A midnight picked on purpose cannot be told from a bare date.
  return v.time() == QTime(0, 0) ? QDateTime(v.date(), dayStart) : v;
}

// Empty text, text that is no number and years outside 1 to 9999 give nullopt, which the callers
// turn into ok = false.
std::optional<int> yearOf(const QString& text) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  if (!ok || y < 1 || y > 9999) return std::nullopt;
  return y;
}

// Both ends are inclusive. The text is replaced but the values are appended, so c must come in
// empty or the two fall out of step.
void range(SqlCondition& c, const QString& dc, const QDateTime& begin, const QDateTime& end) {
  c.text = QStringLiteral(" ") + dc + QStringLiteral(">= ? And ") + dc + QStringLiteral("<=? ");
  c.params << begin << end;
}

// Rows whose anniversary (day and month of the date column) falls in the
// next n days, this year or next. The anniversary is the date moved by whole
// years (a 29 February falls on the 28th in other years). Bracketed as a
// whole, so that conditions joined to it apply to both years.
QString anniversary(const QString& dc, int n) {
  // The argument is pasted behind year(date()): empty tests this year's anniversary, "+1" next
  // year's. With n = 7 on 28 December, a 2 January birthday lies far back this year and fails >=0,
  // but next year's is 5 days ahead and matches.
  auto in = [&](const QString& years) {
    const QString day = QStringLiteral("datediff('d',date(),dateadd('yyyy',year(date())") + years +
                        QStringLiteral("-year(") + dc + QStringLiteral("),") + dc + QStringLiteral("))");
    return QStringLiteral("( ") + day + QStringLiteral("<=") + QString::number(n) + QStringLiteral(" and ") + day +
           QStringLiteral(">=0 )");
  };
  return QStringLiteral(" (") + in(QString()) + QStringLiteral(" Or ") + in(QStringLiteral("+1")) + QStringLiteral(") ");
}

QString render(const sql::Nodes& nodes);

QString renderOne(const sql::Node& n) {
  switch (n.kind) {
    case sql::Tok::Quoted: {
      // Quotes inside the text are doubled again, so a"b is written as "a""b" and the literal does
      // not end early.
      QString t = n.text;
      return '"' + t.replace('"', QStringLiteral("\"\"")) + '"';
    }
    case sql::Tok::Bracket: return '[' + n.text + ']';
    case sql::Tok::DateLit: return '#' + n.text + '#';
    case sql::Tok::Param: return QStringLiteral("?");
    case sql::Tok::Group: return '(' + render(n.kids) + ')';
    default: return n.text;
  }
}

QString render(const sql::Nodes& nodes) {
  QString out;
  for (const sql::Node& n : nodes) out += renderOne(n);
  return out;
}

// Index of the top-level keyword (two words: "group by", "order by"), or -1.
int findKeyword(const sql::Nodes& n, const char* first, const char* second = nullptr) {
  // Looks only at the nodes of this list and does not enter groups, so a where inside a bracketed
  // subquery is not found. A first word without its second is passed over and the search goes on.
  for (int i = 0; i < int(n.size()); ++i) {
    if (!n[size_t(i)].isWord(first)) continue;
    if (!second) return i;
    const int j = sql::NextSig(n, i);
    if (j >= 0 && n[size_t(j)].isWord(second)) return i;
  }
  return -1;
}

}  // namespace

SqlCondition GetCondSql(const SqlCondition& controls, int anlyType, int showUnExec) {
  SqlCondition c = controls;
  // The added text opens with And even when the controls are empty; BuildReportSql copes with a
  // condition that starts that way.
  if (showUnExec == 1 && (anlyType == 202 || anlyType == 218 || anlyType == 310))
    c.text += QStringLiteral(" And  Amount-AmountExec>0 ");
  return c;
}

// The frame type picks the branch: 0, 2 and 4 use the pickers' moments, 1 and 6 a year with a
// period, 3 a span of months and 5 a bare year. Another type adds no date condition and leaves the
// controls' condition alone.
DateCondition GetDateCondSql(const AnlyDefinition& def, const ConditionFrame& frame, const QTime& dayStart,
                             const QDate& today, const SqlCondition& controls) {
  DateCondition r;
  SqlCondition date;
  const QString dc = def.DateCode;
  const int k = frame.sqlConType;
  if (k == 0 || k == 2 || k == 4) {
    const QDateTime begin = pickerMoment(frame.start, dayStart);
    QDateTime end = pickerMoment(frame.end, dayStart);
    const QString code = dc.trimmed().toLower();
    if (code == QLatin1String("birthday") || code == QLatin1String("comday")) {
      // The picker dates play no part here; only the number of reminder days counts.
      date.text = anniversary(dc, def.ReminderDays());
    } else if (code == QLatin1String("enddate") || code == QLatin1String("bydaten") ||
               code == QLatin1String("wxdaten") || code == QLatin1String("yjghdate")) {
      // There is no lower limit, so dates long past stay in the result. An end of 10 May with 5
      // reminder days takes rows up to 15 May.
      date.text = QStringLiteral(" ") + dc + QStringLiteral("<= ? ");
      date.params << end.addDays(def.ReminderDays());
    } else if (!code.isEmpty()) {
      if (def.IsTip == 1) end = end.addDays(def.ReminderDays());
      range(date, dc, begin, end);
    }
  } else if (k == 1) {
    if (frame.period == 0) return r;  // no period chosen: no condition at all
    const auto y = yearOf(frame.year);
    if (!y) {
      r.ok = false;
      return r;
    }
    const int d = frame.period;
    QDate begin, last;
    // Periods below 100 are months, 100 to 200 quarters, 202 and 203 the half years, and the
    // remaining values the whole year. Period 102 gives q = 2, so the range begins on 1 April and
    // ends on 30 June.
    if (d < 100) {
      begin = QDate(*y, std::clamp(d, 1, 12), 1);
      // A month forward and a day back finds the last day whatever the month's length: 1 February
      // 2024 gives 29 February.
      last = begin.addMonths(1).addDays(-1);
    } else if (d <= 200) {
      const int q = std::clamp(d - 100, 1, 4);
      begin = QDate(*y, (q - 1) * 3 + 1, 1);
      last = begin.addMonths(3).addDays(-1);
    } else if (d == 202) {
      begin = QDate(*y, 1, 1);
      last = QDate(*y, 6, 30);
    } else if (d == 203) {
      begin = QDate(*y, 7, 1);
      last = QDate(*y, 12, 31);
    } else {
      begin = QDate(*y, 1, 1);
      last = QDate(*y, 12, 31);
    }
    // Periods follow the calendar, from midnight to 23:59:59; the day start is not applied to
    // them.
    range(date, dc, begin.startOfDay(), endOfDay(last));
  } else if (k == 3) {
    // The column is compared as a number of the form year * 100 + month, so March 2024 is 202403.
    // Day and time of the pickers are ignored.
    date.text = QStringLiteral(" ") + dc + QStringLiteral(" >= ? And ") + dc + QStringLiteral("<=?  ");
    date.params << frame.start.date().year() * 100 + frame.start.date().month()
                << frame.end.date().year() * 100 + frame.end.date().month();
  } else if (k == 5) {
    const auto y = yearOf(frame.year);
    if (!y) {
      r.ok = false;
      return r;
    }
    date.text = QStringLiteral(" ") + dc + QStringLiteral("= ?   ");
    date.params << *y;
  } else if (k == 6) {
    const auto y = yearOf(frame.year);
    if (!y) {
      r.ok = false;
      return r;
    }
    int q = frame.period;
    // Without a valid quarter, today's quarter is taken within the year of the year box, and
    // usedQuarter tells the caller which. August gives (8 - 1) / 3 + 1 = 3, and 3 * 3 - 2 = 7
    // starts the range in July.
    if (q < 1 || q > 4) {
      q = (today.month() - 1) / 3 + 1;
      r.usedQuarter = q;
    }
    const QDate begin(*y, q * 3 - 2, 1);
    range(date, dc, begin.startOfDay(), endOfDay(begin.addMonths(3).addDays(-1)));
  }
  // Text and values are joined in the same order, date first; swapping only one of them would bind
  // values to the wrong placeholders.
  r.cond.text = date.text + controls.text;
  r.cond.params = date.params + controls.params;
  return r;
}

QString GetGroupCondition(const QString& table) {
  static const QStringList grouped{QStringLiteral("pub_customer"), QStringLiteral("equipment"), QStringLiteral("member"),
                                   QStringLiteral("htb"), QStringLiteral("rs_employee"), QStringLiteral("pub_cjb")};
  // An empty answer means no scope, and BuildReportSql then adds nothing.
  if (!grouped.contains(table.trimmed().toLower())) return {};
  return params::mdlSystem::GetGroupPermWhere(table, QStringLiteral("GroupID"), 0, 0);
}

ReportQuery BuildReportSql(const QString& storedQuery, const SqlCondition& given, const QString& gridOrderBy,
                           const std::function<QString(const QString&)>& scope) {
  ReportQuery q;
  sql::Nodes n;
  QString error;
  // A query that does not parse is handed on unchanged, without conditions; OpenReportQuery parses
  // it again and refuses it with the parser's error.
  if (!sql::Parse(storedQuery, n, &error)) {
    q.sql = storedQuery;
    return q;
  }
  const int from = findKeyword(n, "from");
  if (from >= 0) {
    const int t = sql::NextSig(n, from);
    // A bracketed subquery after From is a group, not a name: mainTable stays empty and no scope
    // is asked for.
    if (t >= 0 && (n[size_t(t)].is(sql::Tok::Word) || n[size_t(t)].is(sql::Tok::Quoted) || n[size_t(t)].is(sql::Tok::Bracket)))
      q.mainTable = n[size_t(t)].text;
  }
  const int end = int(n.size());
  const int order = findKeyword(n, "order", "by");
  // Clauses must stand in the order where, group by, order by; a keyword found at or behind the
  // start of a later clause is disregarded. What follows Group By, such as Having, stays in the
  // group part.
  int stop = order >= 0 ? order : end;
  int group = findKeyword(n, "group", "by");
  if (group >= stop) group = -1;
  if (group >= 0) stop = group;
  int where = findKeyword(n, "where");
  if (where >= stop) where = -1;
  const int headEnd = where >= 0 ? where : stop;
  auto slice = [&](int a, int b) { return render(sql::Nodes(n.begin() + a, n.begin() + b)); };
  const QString head = slice(0, headEnd);
  QString wherePart = where >= 0 ? slice(where, stop) : QString();
  const QString groupPart = group >= 0 ? QStringLiteral(" ") + slice(group, order >= 0 ? order : end) : QString();
  QString orderPart = order >= 0 ? QStringLiteral(" ") + slice(order, end) : QString();
  if (!gridOrderBy.trimmed().isEmpty()) orderPart = QStringLiteral(" ") + gridOrderBy.trimmed();

  QString cond = given.text;
  const QString dataScope = scope && !q.mainTable.isEmpty() ? scope(q.mainTable) : QString();
  // The scope comes as plain text without values, so it must not contain a ? of its own.
  if (!dataScope.isEmpty()) cond += QStringLiteral(" And ") + dataScope;
  cond = cond.trimmed();
  if (!cond.isEmpty()) {
    // The and must be a whole word: "And x=1" is joined with a blank, while a column such as
    // android still gets its own And. Without a stored Where, 1=1 gives a leading And something to
    // follow.
    const bool startsWithAnd = cond.startsWith(QLatin1String("and"), Qt::CaseInsensitive) &&
                               (cond.size() == 3 || !cond.at(3).isLetterOrNumber());
    if (!wherePart.isEmpty())
      wherePart = wherePart.trimmed() + (startsWithAnd ? QStringLiteral(" ") : QStringLiteral(" And ")) + cond;
    else
      wherePart = (startsWithAnd ? QStringLiteral(" Where 1=1 ") : QStringLiteral(" Where  ")) + cond;
  }
  // The head is trimmed: a stored WHERE with nothing added needs its blank too.
  if (!wherePart.isEmpty() && !wherePart.startsWith(' ')) wherePart.prepend(' ');
  q.sql = head.trimmed() + wherePart + groupPart + orderPart;
  q.params = given.params;
  return q;
}

bool IsReadOnlySelect(const QString& text, QString* why) {
  auto no = [&](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  sql::Nodes n;
  QString error;
  if (!sql::Parse(text, n, &error)) return no(error);
  const int first = sql::NextSig(n, -1);
  if (first < 0) return no(QStringLiteral("报表查询是空的"));
  // A query may stand in parentheses (a union of bracketed selects).
  const sql::Node* lead = &n[size_t(first)];
  // Steps into the first item of each bracket until it meets something else, so ((Select ...)) is
  // judged by its Select.
  while (lead->is(sql::Tok::Group)) {
    const int inner = sql::NextSig(lead->kids, -1);
    if (inner < 0) return no(QStringLiteral("报表查询是空的"));
    lead = &lead->kids[size_t(inner)];
  }
  if (!lead->isWord("select")) return no(QStringLiteral("报表查询只能是一条Select语句"));
  for (int i = 0; i < int(n.size()); ++i) {
    const sql::Node& node = n[size_t(i)];
    // A closing semicolon passes; anything significant after it is a second statement and is
    // refused.
    if (node.is(sql::Tok::Semicolon) && sql::NextSig(n, i) >= 0) return no(QStringLiteral("报表查询只能是一条语句"));
    if (node.isWord("into")) return no(QStringLiteral("报表查询不能写入数据"));
  }
  return true;
}

core::RecordsetPtr OpenReportQuery(core::DbTool& db, const ReportQuery& query, QString* error) {
  QString why;
  if (!IsReadOnlySelect(query.sql, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  core::RecordsetPtr rs;
  if (db.DbType() == 1) {
    // A read-only transaction: the server refuses any write the query might reach.
    if (!db.BeginTrans()) {
      if (error) *error = db.LastError();
      return nullptr;
    }
    // The query is opened only once the transaction is read-only; if that setting fails, rs stays
    // null and the error is reported.
    if (db.Execute(QStringLiteral("Set transaction_read_only = 'on'"))) rs = db.OpenRecordset(query.sql, query.params);
    // Taken before the rollback, so that the message is the one left by the failed step. The
    // recordset is handed out after the rollback and must not need the transaction.
    if (!rs && error) *error = db.LastError();
    db.RollbackTrans();
    return rs;
  }
  // query_only holds for the whole connection, not for one query. It must be switched off again on
  // every way out, or later writes through db would fail.
  db.Execute(QStringLiteral("PRAGMA query_only = 1"));
  rs = db.OpenRecordset(query.sql, query.params);
  if (!rs && error) *error = db.LastError();
  db.Execute(QStringLiteral("PRAGMA query_only = 0"));
  return rs;
}

}  // namespace reports
