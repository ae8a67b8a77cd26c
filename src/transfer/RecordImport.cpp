/*
 * Turns the rows of a source grid into database records. Both imports first build a plan: they
 * read the table's columns and existing codes, match columns to grid columns by name, convert the
 * cells and ask about duplicates. Only then do they open a transaction and write the plan, so
 * refusals and questions come before any change, and a failed write rolls all of it back.
 * ImportRecords inserts into a table or merges by code, while ImportPropertyRows inserts rows
 * under parent records. Data rows start at grid row 2 and source columns at 1. OrderAfterRow and
 * WriteRecordOrder work out and store a record order.
 */
#include "transfer/RecordImport.h"

#include <algorithm>

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "core/db/DbValue.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"

namespace transfer {

// Blank text gives an invalid QVariant, which callers tell apart from the 0 given for text without
// a leading number.
QVariant NumberCell(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  static const QRegularExpression lead(QStringLiteral(R"(^[+-]?(\d{1,3}(,\d{3})+|\d*)(\.\d+)?)"));
  const QRegularExpressionMatch m = lead.match(t);
  QString number = m.captured(0);
  number.remove(QLatin1Char(','));
  bool ok = false;
  const double d = number.toDouble(&ok);
  return ok ? d : 0.0;
}

QVariant DateCell(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  // fromString must match the whole text, so a date followed by other words fits no pattern.
  // Single M, d and H take one or two digits: "2024/3/5 9:07" fits "yyyy/M/d H:mm". A pattern
  // without a time gives midnight.
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm",
                        "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid()) return dt;
  }
  return {};
}

namespace {

// What a target column means to the import, taken from its name by RoleOf; Value covers the rest,
// which is converted by column kind instead.
enum class FieldRole { Id, ObjId, GroupId, GroupName, Code, Name, Password, Value };

// One column of the target table together with the grid column that feeds it.
struct TargetField {
  QString name;
  FieldRole role = FieldRole::Value;
  core::dbvalue::Kind kind = core::dbvalue::Kind::Text;
  int column = -1;  // source column (1 or more), -1 when not mapped
};

RecordImportResult ImportRefused(const QString& text) {
  RecordImportResult r;
  r.message = text;
  return r;
}

// Compares in lower case, so the spelling used in the table does not matter.
FieldRole RoleOf(const QString& field) {
  const QString f = field.toLower();
  if (f == QLatin1String("id")) return FieldRole::Id;
  if (f == QLatin1String("objid")) return FieldRole::ObjId;
  if (f == QLatin1String("groupid")) return FieldRole::GroupId;
  if (f == QLatin1String("groupname")) return FieldRole::GroupName;
  if (f == QLatin1String("code")) return FieldRole::Code;
  if (f == QLatin1String("name")) return FieldRole::Name;
  if (f == QLatin1String("pwd")) return FieldRole::Password;
  return FieldRole::Value;
}

bool IsNumberKind(core::dbvalue::Kind k) {
  return k == core::dbvalue::Kind::Integer || k == core::dbvalue::Kind::Decimal || k == core::dbvalue::Kind::Double;
}

QString Quote(const QString& n) { return core::DbTool::QuoteIdentifier(n); }

}  // namespace

// Does not add its result to `taken`; the caller must do so, or the next row with the same code
// would get the same suffix. A code that already ends in a suffix gets another one: "M1_B" becomes
// "M1_B_B".
QString SuffixedFreeCode(const QString& code, const QSet<QString>& taken) {
  for (char16_t letter = u'B'; letter <= u'Z'; ++letter) {
    const QString candidate = code + QLatin1Char('_') + QChar(letter);
    if (!taken.contains(candidate)) return candidate;
  }
  for (int n = 2;; ++n) {
    const QString candidate = code + QStringLiteral("_Z%1").arg(n);
    if (!taken.contains(candidate)) return candidate;
  }
}

// Checks the mapping, collects the rows, plans them and then writes by one of three ways: the
// owner's writeRecord, an UPDATE by code, or an INSERT under new IDs. `written` fixes the column
// order shared by the planned values and the statements.
RecordImportResult ImportRecords(core::DbTool& db, const grid::FlexGridModel& g, const RecordImportSpec& spec,
                                 const DuplicateQuestion& ask) {
  // The table name goes into the SQL as text, not as a bound value, so it is checked before the
  // first statement.
  if (!core::DbTool::IsValidIdentifier(spec.table)) return ImportRefused(QStringLiteral("导入的目标表无效"));
  // ---- the plan: reads only
  const core::RecordsetPtr shape =
      db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=-1").arg(Quote(spec.table)));
  // The condition 1=-1 holds for no record, so `shape` brings just the column names and kinds.
  if (!shape) return ImportRefused(QStringLiteral("无法读取表 ") + spec.table + QStringLiteral("：") + db.LastError());
  QList<TargetField> fields;
  bool hasCodeField = false, hasNameField = false;
  for (int i = 0; i < shape->FieldCount(); ++i) {
    TargetField f;
    f.name = shape->FieldName(i);
    f.role = RoleOf(f.name);
    f.kind = shape->FieldKind(i);
    const int c = g.ColIndex(f.name);
    f.column = c >= 1 ? c : -1;  // column 0 never feeds a field
    hasCodeField |= f.role == FieldRole::Code;
    hasNameField |= f.role == FieldRole::Name;
    fields << f;
  }
  // ID, ObjID and GroupID do not count as mapped, because their values come from the counter and
  // the spec rather than from cells.
  bool anyMapped = false;
  for (const TargetField& f : fields)
    anyMapped |= f.column >= 1 && f.role != FieldRole::Id && f.role != FieldRole::ObjId && f.role != FieldRole::GroupId;
  if (!anyMapped) return ImportRefused(QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！"));
  // Looked up in the grid, not among the table's fields: grouping by name works for a table that
  // has no GroupName column.
  const int groupNameCol = g.ColIndex(QStringLiteral("GroupName"));
  if (spec.autoGroup && groupNameCol < 0)
    return ImportRefused(
        QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！\n"
                       "当勾选了【自动匹配分组】选项时候，必须设置分组列,如果没有勾选，请取消【自动匹配分组】的勾选！"));
  if (spec.treeMode && g.ColIndex(QStringLiteral("Name")) < 1)
    return ImportRefused(QStringLiteral("还未选定主标识列Name列，请在第一行下拉地方选择哪一列作为主标志列！"));
  const int codeCol = g.ColIndex(QStringLiteral("Code"));
  if (spec.merge && codeCol < 0)
    return ImportRefused(QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！"));

  QList<int> rows;
  for (int r = 2; r < g.Rows(); ++r)
    if (spec.allRows || g.IsSelected(r)) rows << r;
  if (rows.isEmpty()) return ImportRefused(QStringLiteral("没有要导入的数据！"));

  // The table's codes and names, read once.
  QSet<QString> codes, names;
  if (hasCodeField || hasNameField) {
    // NULL stands in for a missing column, so Field(0) is the code and Field(1) the name in all
    // three cases.
    const QString cols = hasCodeField && hasNameField ? QStringLiteral("Code, Name")
                         : hasCodeField                ? QStringLiteral("Code, NULL")
                                                       : QStringLiteral("NULL, Name");
    const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2").arg(cols, Quote(spec.table)));
    if (!rs) return ImportRefused(QStringLiteral("无法读取表 ") + spec.table + QStringLiteral("：") + db.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
      if (!core::dbvalue::IsNullValue(rs->Field(0))) codes.insert(rs->Field(0).toString());
      if (!core::dbvalue::IsNullValue(rs->Field(1))) names.insert(rs->Field(1).toString());
    }
  }
  // Kept apart because `codes` grows while rows are planned. The question is asked for codes the
  // table held beforehand: with "M2" twice in the grid and not in the table, nobody is asked and
  // the second row becomes "M2_B".
  const QSet<QString> existingCodes = codes;
  // The codes a merge may change: those of the records inside the scope.
  QSet<QString> mergeCodes = existingCodes;
  // With an empty scope the set keeps all codes of the table.
  if (spec.merge && !spec.scope.isEmpty()) {
    mergeCodes.clear();
    const core::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("SELECT Code FROM %1 WHERE %2").arg(Quote(spec.table), spec.scope));
    if (!rs) return ImportRefused(QStringLiteral("无法读取表 ") + spec.table + QStringLiteral("：") + db.LastError());
    for (; !rs->Eof(); rs->MoveNext())
      if (!core::dbvalue::IsNullValue(rs->Field(0))) mergeCodes.insert(rs->Field(0).toString());
  }

  struct PlannedRow {
    QVariantList values;  // in `written` order
    // The code as the grid shows it, untrimmed; the merge finds its records by this value.
    QString mergeCode;
  };
  // The columns that get a value, in table order. PlannedRow::values, `names2` and the
  // placeholders all follow this order, so a column left out here is left out everywhere.
  QList<TargetField> written;
  for (const TargetField& f : fields) {
    // The ID is not taken from the grid, and GroupName serves only to look up the group.
    if (f.role == FieldRole::Id || f.role == FieldRole::GroupName) continue;
    // A merged record stays in the group it is in.
    if (spec.merge && (f.role == FieldRole::ObjId || f.role == FieldRole::GroupId)) continue;
    // The code a merge finds its record by stays; other codes rows name move
    // only through their owner's routine.
    if (spec.merge && spec.codes.locked && spec.codes.locked(f.name)) continue;
    // ObjID and GroupID are not in this test: an insert fills them from the spec even when no grid
    // column feeds them.
    if ((f.role == FieldRole::Code || f.role == FieldRole::Name || f.role == FieldRole::Value ||
         f.role == FieldRole::Password) &&
        f.column < 0)
      continue;
    written << f;
  }
  if (spec.merge && written.isEmpty()) return ImportRefused(QStringLiteral("没有可以合并的列"));
  QList<PlannedRow> plan;
  for (int r : rows) {
    PlannedRow p;
    bool skip = false;
    qint64 group = spec.currentGroup;
    // The name must match exactly, without trimming, and the first group of that name wins. A
    // blank or unknown name gives group 0, not the current group.
    if (spec.autoGroup && groupNameCol >= 1) {
      group = 0;
      const QString wanted = g.TextMatrix(r, groupNameCol);
      for (const auto& [id, name] : spec.groups)
        if (!wanted.isEmpty() && name == wanted) {
          group = id;
          break;
        }
    }
    // Comes before the columns are converted, so a row that matches no record raises no question.
    if (spec.merge) {
      p.mergeCode = g.TextMatrix(r, codeCol);
      if (!mergeCodes.contains(p.mergeCode)) continue;  // not in the table (as the user sees it): passed over
    }
    // Runs in table column order, which is also the order of the questions. A "no" leaves the loop
    // and drops the row, so the later columns are not asked about.
    for (const TargetField& f : written) {
      const QString cell = f.column >= 1 ? g.TextMatrix(r, f.column) : QString();
      QVariant v;
      switch (f.role) {
        // Takes the current group even with automatic grouping; only GroupID follows the row's
        // group name.
        case FieldRole::ObjId: v = spec.currentGroup; break;
        case FieldRole::GroupId: v = group; break;
        case FieldRole::Code: {
          QString code = cell;
          // A blank code stays blank: it names no record, so it neither
          // clashes with another nor takes a suffix.
          if (code.trimmed().isEmpty()) {
            v = code;
            break;
          }
          if (spec.askCode && existingCodes.contains(code)) {
            // Trimmed and freed of line breaks for the question alone; the lookup and the stored
            // value use the cell as it is.
            QString shown = code.trimmed();
            shown.remove(QLatin1Char('\r'));
            shown.remove(QLatin1Char('\n'));
            if (ask && !ask(shown)) skip = true;
          }
          // A merge must keep the code unchanged, since the taken code is the very record it is
          // after. For an insert the final code joins the set at once, so that the next equal one
          // moves on: with "M1" in the table, two rows "M1" become "M1_B" and "M1_C".
          if (!spec.merge && codes.contains(code)) code = SuffixedFreeCode(code, codes);
          if (!spec.merge) codes.insert(code);
          v = code;
          break;
        }
        case FieldRole::Name:
          // `names` is not extended by planned rows, so equal names within one import raise no
          // question, and a repeated name is stored unchanged.
          if (spec.askName && names.contains(cell) && ask && !ask(cell)) skip = true;
          v = cell;
          break;
        case FieldRole::Password: {
          // A blank cell stores no value instead of the hash of an empty password.
          const QString plain = cell.trimmed();
          v = plain.isEmpty() ? QVariant() : QVariant(core::PasswordHash::Make(plain));
          break;
        }
        default: {
          const QString t = cell.trimmed();
          if (IsNumberKind(f.kind)) {
            // A blank cell stays without a value here, whereas ImportPropertyRows turns it into 0.
            v = NumberCell(t);
            // A whole-number column takes the number rounded.
            if (v.isValid() && f.kind == core::dbvalue::Kind::Integer) v = qlonglong(qRound64(v.toDouble()));
          } else if (f.kind == core::dbvalue::Kind::DateTime) {
            v = DateCell(t);
            // Applies to blank cells as well as to unreadable ones; without `defaultDate` both are
            // stored without a value.
            if (!v.isValid() && spec.defaultDate) v = QDateTime(spec.today, QTime(0, 0));
          } else {
            v = t;
          }
        }
      }
      if (skip) break;
      p.values << v;
    }
    if (!skip) plan << p;
  }
  // The user declined every row or the merge found none of the codes. That is a success with
  // nothing stored, and no transaction is opened and no ID drawn.
  if (plan.isEmpty()) {
    RecordImportResult none;
    none.ok = true;
    none.message = QStringLiteral("已成功导入0记录！对于重复记录系统会自动加上后缀字母");
    return none;
  }

  // ---- the writes: one transaction
  RecordImportResult result;
  core::ScopedTransaction tx(db, core::ScopedTransaction::Nesting::Whole);
  // The way out for failures after this point: it rolls back first, so the refusal's claim that
  // nothing was imported holds.
  const auto failed = [&](const QString& why) {
    tx.Rollback();
    return ImportRefused(QStringLiteral("导入失败，没有导入任何记录：") + why);
  };
  if (!tx.ok()) return failed(db.LastError());
  QStringList names2;
  for (const TargetField& f : written) names2 << Quote(f.name);
  // Takes precedence over the other merge way: with writeRecord set, `carries` and `write` are not
  // used.
  if (spec.merge && spec.codes.writeRecord) {
    // The records' owner writes each merged record (its lock, its rules).
    const QString inScope = spec.scope.isEmpty() ? QString() : QStringLiteral(" AND (") + spec.scope + QLatin1Char(')');
    // The scope is repeated here because a code can belong to several records, some of them
    // outside it; looking at `mergeCodes` alone would not keep those apart.
    const QString idsOf = QStringLiteral("SELECT ID FROM %1 WHERE Code=?%2").arg(Quote(spec.table), inScope);
    for (int i = 0; i < plan.size(); ++i) {
      // Counts planned rows from 1, so grid rows that were passed over are not in this number.
      const QString row = QStringLiteral("第%1行：").arg(i + 1);
      const core::RecordsetPtr ids = db.OpenRecordset(idsOf, {plan[i].mergeCode});
      if (!ids) return failed(row + db.LastError());
      QList<qint64> records;
      // The IDs are read to the end before the first write, so the owner's routine does not change
      // the table while it is being walked.
      for (; !ids->Eof(); ids->MoveNext()) records << ids->Field(0).toLongLong();
      QList<std::pair<QString, QVariant>> columns;
      for (int k = 0; k < written.size(); ++k) columns.append({written[k].name, plan[i].values[k]});
      for (qint64 id : records)
        if (const QString why = spec.codes.writeRecord(db, id, columns); !why.isEmpty()) return failed(row + why);
      // Counts grid rows, not records: one row whose code three records share adds 1.
      ++result.stored;
    }
  } else if (spec.merge) {
    // Both callbacks are needed; with one missing, the columns go through the plain UPDATE.
    const bool carrying = spec.codes.carries && spec.codes.write;
    const QString inScope = spec.scope.isEmpty() ? QString() : QStringLiteral(" AND (") + spec.scope + QLatin1Char(')');
    QStringList sets;
    // Positions in `written`, and so in PlannedRow::values, split by the way the column is
    // written.
    QList<int> plain, carried;
    for (int k = 0; k < written.size(); ++k) {
      if (carrying && spec.codes.carries(written[k].name)) {
        carried << k;
        continue;
      }
      plain << k;
      sets << names2[k] + QStringLiteral("=?");
    }
    // The arg call with several strings fills its markers in one pass, so a percent sign inside
    // the scope text is not taken for a marker.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Code=?%3")
                            .arg(Quote(spec.table), sets.join(QLatin1Char(',')), inScope);
    const QString idsOf = QStringLiteral("SELECT ID FROM %1 WHERE Code=?%2").arg(Quote(spec.table), inScope);
    for (int i = 0; i < plan.size(); ++i) {
      const QString row = QStringLiteral("第%1行：").arg(i + 1);
      // When all columns are carried the SET list is empty and the UPDATE would not be valid SQL,
      // so it is left out.
      if (!plain.isEmpty()) {
        QVariantList values;
        for (int k : plain) values << plan[i].values[k];
        // Last, to meet the Code=? that follows the SET list.
        values << plan[i].mergeCode;
        if (!db.Execute(sql, values)) return failed(row + db.LastError());
      }
      if (!carried.isEmpty()) {
        const core::RecordsetPtr ids = db.OpenRecordset(idsOf, {plan[i].mergeCode});
        if (!ids) return failed(row + db.LastError());
        QList<qint64> records;
        for (; !ids->Eof(); ids->MoveNext()) records << ids->Field(0).toLongLong();
        // Each carried value goes to each record with this code inside the scope, and the first
        // reason returned undoes the whole import.
        for (qint64 id : records)
          for (int k : carried)
            if (const QString why = spec.codes.write(db, id, written[k].name, plan[i].values[k]); !why.isEmpty())
              return failed(row + why);
      }
      ++result.stored;
    }
  } else {
    // Draws one block as large as the plan; row i takes the first ID plus i. A block starting at
    // 501 for three rows gives 501, 502 and 503.
    const auto first = core::DrawIds(db, spec.table, QStringLiteral("ID"), int(plan.size()));
    if (!first) return failed(db.LastError());
    QStringList marks;
    // Runs one past the column count for the leading ID: four columns need five marks.
    for (int i = 0; i <= names2.size(); ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (ID,%2) VALUES (%3)")
                            .arg(Quote(spec.table), names2.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (int i = 0; i < plan.size(); ++i) {
      const qint64 id = *first + i;
      QVariantList values{id};
      values << plan[i].values;
      if (!db.Execute(sql, values)) return failed(QStringLiteral("第%1行：").arg(i + 1) + db.LastError());
      result.ids << id;
      ++result.stored;
    }
  }
  if (!tx.Commit()) return failed(db.LastError());
  // Set after the commit, so a true `ok` means the rows are stored.
  result.ok = true;
  result.message = QStringLiteral("已成功导入%1记录！对于重复记录系统会自动加上后缀字母").arg(result.stored);
  if (spec.treeMode) result.message += QStringLiteral(",请退出后重新加载窗体！");
  return result;
}

// Builds the list in three steps: the shown IDs up to the current row, the added ones, then the
// rest. With 1, 2, 3, 4 shown, current 1 and 9, 3 added, the result is 1, 2, 9, 3, 4.
QList<qint64> OrderAfterRow(const QList<qint64>& shown, int current, const QList<qint64>& added) {
  QList<qint64> out;
  const auto put = [&out](qint64 id) {
    if (!out.contains(id)) out << id;
  };
  // An index out of range becomes the last row; for an empty list that is -1, and the result is
  // just the added IDs.
  const int at = current >= 0 && current < shown.size() ? current : int(shown.size()) - 1;
  // An added ID that already stands in this front part is left out here, so that it moves behind
  // the current row instead of keeping its place.
  for (int i = 0; i <= at; ++i)
    if (!added.contains(shown[i])) put(shown[i]);
  for (qint64 id : added) put(id);
  for (int i = at + 1; i < shown.size(); ++i) put(shown[i]);
  return out;
}

// Numbers the records by their position in `ordered`; records of the table that are not in the
// list keep their OrderNo.
bool WriteRecordOrder(core::DbTool& db, const QString& table, const QList<qint64>& ordered, QString* error) {
  if (!core::DbTool::IsValidIdentifier(table)) {
    if (error) *error = QStringLiteral("导入的目标表无效");
    return false;
  }
  if (!db.TableColumns(table).contains(QStringLiteral("OrderNo"), Qt::CaseInsensitive)) return true;
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  const QString sql = QStringLiteral("UPDATE %1 SET OrderNo=? WHERE ID=?").arg(Quote(table));
  // The first failed update ends the loop and leaves `ok` false, which also keeps the commit below
  // from running.
  for (int i = 0; ok && i < ordered.size(); ++i) ok = db.Execute(sql, {i + 1, ordered[i]});
  if (ok && tx.Commit()) return true;
  // Read before the rollback, which is a database call of its own.
  if (error) *error = db.LastError();
  tx.Rollback();
  return false;
}

}  // namespace transfer

namespace transfer {

// Plans like ImportRecords but has no merge: it finds a parent for each row, keeps the values by
// column name and builds the INSERT per row. Columns that nothing feeds are left to the database.
RecordImportResult ImportPropertyRows(core::DbTool& db, const grid::FlexGridModel& g, const PropertyImportSpec& spec,
                                      const DuplicateQuestion& ask,
                                      const std::function<bool(qint64, const QString&)>& afterParent) {
  if (!core::DbTool::IsValidIdentifier(spec.table)) return ImportRefused(QStringLiteral("导入的目标表无效"));
  const core::RecordsetPtr shape =
      db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=-1").arg(Quote(spec.table)));
  if (!shape) return ImportRefused(QStringLiteral("无法读取表 ") + spec.table + QStringLiteral("：") + db.LastError());
  const bool bills = spec.table == QLatin1String("JXC_IOCK");
  // Treats column 0 like a missing one, as ImportRecords does for its fields.
  const auto sourceCol = [&](const QString& key) {
    const int c = g.ColIndex(key);
    return c >= 1 ? c : -1;
  };
  const int objCodeCol = sourceCol(QStringLiteral("ObjCode"));
  const int objNameCol = sourceCol(QStringLiteral("ObjName"));

  // The parents by code, and their codes by ID, read once.
  QHash<QString, qint64> parentByCode;
  // Holds all parents, also those without a code, to give `afterParent` the code for an ID.
  QHash<qint64, QString> parentCode;
  QSet<qint64> parentOutside;  // parents outside the user's scope
  // Without a usable parent table both maps stay empty and all rows go to `spec.parentID`.
  if (core::DbTool::IsValidIdentifier(spec.parentTable)) {
    // The scope becomes a 1 or 0 column instead of a WHERE. Parents outside it must be read too:
    // if they were missing, a row naming one would count as unknown and end up under the current
    // record.
    const QString inside = spec.parentScope.isEmpty() ? QStringLiteral("1") : QStringLiteral("CASE WHEN ") + spec.parentScope + QStringLiteral(" THEN 1 ELSE 0 END");
    const core::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("SELECT ID, Code, %1 FROM %2").arg(inside, Quote(spec.parentTable)));
    if (!rs) return ImportRefused(QStringLiteral("无法读取表 ") + spec.parentTable + QStringLiteral("：") + db.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
      const qint64 id = rs->Field(0).toLongLong();
      const QString code = rs->Field(1).toString();
      parentCode.insert(id, code);
      if (rs->Field(2).toInt() != 1) parentOutside.insert(id);
      // A blank code is not entered, so a blank ObjCode cell cannot match a parent without a code.
      // Of several parents with one code, the first one read counts.
      if (!code.isEmpty() && !parentByCode.contains(code)) parentByCode.insert(code, id);
    }
  }
  // The target's codes and names, read once.
  QList<TargetField> fields;
  bool hasCode = false, hasName = false;
  for (int i = 0; i < shape->FieldCount(); ++i) {
    TargetField f;
    f.name = shape->FieldName(i);
    f.role = RoleOf(f.name);
    f.kind = shape->FieldKind(i);
    f.column = sourceCol(f.name);
    hasCode |= f.role == FieldRole::Code;
    hasName |= f.role == FieldRole::Name;
    fields << f;
  }
  QSet<QString> codes, names;
  if (hasCode || hasName) {
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3")
            .arg(hasCode ? QStringLiteral("Code") : QStringLiteral("NULL"), hasName ? QStringLiteral("Name") : QStringLiteral("NULL"),
                 Quote(spec.table)));
    if (!rs) return ImportRefused(QStringLiteral("无法读取表 ") + spec.table + QStringLiteral("：") + db.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
      if (!core::dbvalue::IsNullValue(rs->Field(0))) codes.insert(rs->Field(0).toString());
      if (!core::dbvalue::IsNullValue(rs->Field(1))) names.insert(rs->Field(1).toString());
    }
  }
  const QSet<QString> existingCodes = codes;

  // ---- the plan
  struct PlannedProp {
    qint64 parent = 0;
    // A column without an entry is left out of the INSERT, while an entry with an invalid value is
    // written as one.
    QHash<QString, QVariant> values;  // by target column name
  };
  QList<PlannedProp> plan;
  int outside = 0;
  for (int r = 2; r < g.Rows(); ++r) {
    if (!spec.allRows && !g.IsSelected(r)) continue;
    PlannedProp p;
    const QString objCode = objCodeCol >= 1 ? g.TextMatrix(r, objCodeCol) : QString();
    // A blank or unknown code falls back to the current record; the scope test that follows
    // therefore covers that record as well.
    p.parent = parentByCode.value(objCode, spec.parentID);
    if (parentOutside.contains(p.parent)) {
      ++outside;
      continue;
    }
    bool skip = false;
    for (const TargetField& f : fields) {
      QVariant v;
      bool set = true;
      const QString cell = f.column >= 1 ? g.TextMatrix(r, f.column) : QString();
      const QString lower = f.name.toLower();
      if (f.role == FieldRole::Id) {
        set = false;  // drawn at the write
      } else if (f.role == FieldRole::ObjId) {
        v = p.parent;
      } else if (f.role == FieldRole::GroupId) {
        // One group for the whole import; there is no grouping by name here.
        v = spec.groupID;
      } else if (bills && f.column < 0 && lower == QLatin1String("customercode")) {
        v = objCode;
      } else if (bills && f.column < 0 && lower == QLatin1String("customer")) {
        v = objNameCol >= 1 ? g.TextMatrix(r, objNameCol) : QString();
      } else if (bills && f.column < 0 && lower == QLatin1String("inouttype")) {
        v = -1;
      } else if (bills && f.column < 0 && lower == QLatin1String("ordercaption")) {
        v = QStringLiteral("会员消费");
      } else if (bills && f.column < 0 && lower == QLatin1String("ordertype")) {
        v = 46;
      } else if (f.column < 0) {
        set = false;
      } else if (f.role == FieldRole::Code && cell.trimmed().isEmpty()) {
        v = cell;  // a blank code stays blank
      } else if (f.role == FieldRole::Code) {
        QString code = cell;
        if (spec.askCode && existingCodes.contains(code) && ask && !ask(code.trimmed())) skip = true;
        // Same rule as in ImportRecords: suffix a taken code, then record the result for the rows
        // that follow.
        if (codes.contains(code)) code = SuffixedFreeCode(code, codes);
        codes.insert(code);
        v = code;
      } else if (f.role == FieldRole::Name) {
        if (spec.askName && names.contains(cell) && ask && !ask(cell)) skip = true;
        v = cell;
      } else if (f.role == FieldRole::Password) {
        v = cell.trimmed().isEmpty() ? QVariant() : QVariant(core::PasswordHash::Make(cell.trimmed()));
      } else if (IsNumberKind(f.kind)) {
        v = NumberCell(cell);
        // A blank number becomes 0 here. For a whole-number column "12.5kg" is read as 12.5 and
        // stored as 13.
        if (!v.isValid()) v = 0.0;
        if (f.kind == core::dbvalue::Kind::Integer) v = qlonglong(qRound64(v.toDouble()));
      } else if (f.kind == core::dbvalue::Kind::DateTime) {
        v = DateCell(cell);
        // Blank and unreadable dates take today at midnight; unlike ImportRecords, there is no
        // switch for this.
        if (!v.isValid()) v = QDateTime(spec.today, QTime(0, 0));
      } else {
        // Other text is stored as it stands, without the trimming ImportRecords does.
        v = cell;
      }
      if (skip) break;
      if (set) p.values.insert(f.name, v);
    }
    if (!skip) plan << p;
  }
  // Added to the success message and to the refusal below, so the user learns of rows left out for
  // their parent either way.
  const QString outsideNote =
      outside == 0 ? QString() : QStringLiteral("\n%1行所属的记录不在您的数据范围内，未导入！").arg(outside);
  // An empty plan is refused here, where ImportRecords reports a success with 0 records.
  if (plan.isEmpty()) return ImportRefused(QStringLiteral("没有要导入的数据！") + outsideNote);

  // ---- the writes
  RecordImportResult result;
  core::ScopedTransaction tx(db, core::ScopedTransaction::Nesting::Whole);
  const auto failed = [&](const QString& why) {
    tx.Rollback();
    return ImportRefused(QStringLiteral("导入失败，没有导入任何记录：") + why);
  };
  if (!tx.ok()) return failed(db.LastError());
  // Drawn after planning, so declined rows and rows outside the scope take no ID.
  const auto first = core::DrawIds(db, spec.table, QStringLiteral("ID"), int(plan.size()));
  if (!first) return failed(db.LastError());
  const bool hasOrderNo = std::any_of(fields.begin(), fields.end(),
                                      [](const TargetField& f) { return f.name.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0; });
  QList<qint64> parents;
  for (int i = 0; i < plan.size(); ++i) {
    const qint64 id = *first + i;
    QStringList cols{QStringLiteral("ID")};
    QVariantList values{id};
    // The row's own ID serves as its OrderNo unless the plan already has a value. The loop
    // compares without regard to case because the keys keep the table's spelling, such as
    // "orderno"; a second OrderNo column would make the INSERT fail.
    if (!bills && hasOrderNo && !plan[i].values.contains(QStringLiteral("OrderNo"))) {
      bool mapped = false;
      for (auto it = plan[i].values.cbegin(); it != plan[i].values.cend(); ++it)
        mapped |= it.key().compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0;
      if (!mapped) {
        cols << QStringLiteral("OrderNo");
        values << id;
      }
    }
    // A QHash has no fixed order, so names and values are taken in the same pass to keep them
    // paired.
    for (auto it = plan[i].values.cbegin(); it != plan[i].values.cend(); ++it) {
      cols << Quote(it.key());
      values << it.value();
    }
    QStringList marks;
    for (int k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Quote(spec.table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!db.Execute(sql, values)) return failed(QStringLiteral("第%1行：").arg(i + 1) + db.LastError());
    result.ids << id;
    ++result.stored;
    // Keeps each parent once, in the order of its first stored row.
    if (!parents.contains(plan[i].parent)) parents << plan[i].parent;
  }
  // Runs after the last insert, so totals computed here include all new rows, and before the
  // commit, so a failure still undoes them.
  if (afterParent)
    for (qint64 parent : parents)
      if (!afterParent(parent, parentCode.value(parent)))
        return failed(QStringLiteral("无法更新记录 ") + parentCode.value(parent) + QStringLiteral(" 的合计"));
  if (!tx.Commit()) return failed(db.LastError());
  result.ok = true;
  result.message = QStringLiteral("已成功导入%1记录！对于重复记录系统会自动加上后缀字母").arg(result.stored) + outsideNote;
  return result;
}

}  // namespace transfer
