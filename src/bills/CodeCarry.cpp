#include "bills/CodeCarry.h"

#include <QHash>
#include <QSet>

#include "bills/BillsContext.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcOrder.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace bills {

namespace {

const core::ModuleLog kCodeCarryLog("mdlJxc");

QString Text(const char* s) { return QString::fromUtf8(s); }

// Kinds whose rows name them by their name beside the key (partners, staff).
bool NamedByName(CodeOwner owner) { return InfoOf(owner).nameColumn != nullptr; }

RecordKey KeyOf(const QString& code, const QString& name, qint64 id) { return RecordKey{id, code, name}; }

// "Column=?" of the naming's key and name columns, their values bound.
QStringList Assignments(const Naming& n, QVariantList& values, const RecordKey& key) {
  QStringList parts;
  if (n.keyColumn) {
    parts << Text(n.keyColumn) + QStringLiteral("=?");
    values << key.key;
  }
  if (n.nameColumn) {
    parts << Text(n.nameColumn) + QStringLiteral("=?");
    values << key.name;
  }
  return parts;
}

class Carrier {
 public:
  Carrier(core::DbTool& db, CodeOwner owner) : db_(db), owner_(owner) {
    // An older account set may lack a table or a column: what it lacks
    // names nothing. Rows named by the ID alone have nothing to carry.
    for (const Naming& n : NamingsIn(db, owner))
      if (n.keyColumn || n.nameColumn) namings_ << n;
  }

  CodeCarryResult Run(const QList<CodeChange>& all) {
    Take(all);
    if (changes_.isEmpty()) return Done();
    if (const QString why = Refusal(); !why.isEmpty()) return Refused(why);
    const bool ok = RunUnit(db_, core::ScopedTransaction::Nesting::Whole, [&] { return Write(); });
    if (!ok) {
      const QString error = db_.LastError();
      kCodeCarryLog.Error(QStringLiteral("ChangeCodes"), OwnerTable(owner_), error);
      return Refused(QStringLiteral("编码修改失败，没有记录被修改：") + error);
    }
    return Done();
  }

  QString Check(const QList<CodeChange>& all) {
    Take(all);
    return changes_.isEmpty() ? QString() : Refusal();
  }

 private:
  // The changes that change something.
  void Take(const QList<CodeChange>& all) {
    for (CodeChange c : all) {
      // A partner's name that the caller leaves out stays as stored.
      if (NamedByName(owner_) && c.oldName.isEmpty() && c.newName.isEmpty()) {
        QString code;
        if (StoredCode(db_, owner_, c.id, code, c.oldName)) c.newName = c.oldName;
      }
      if (c.oldCode != c.newCode || (NamedByName(owner_) && c.oldName != c.newName)) changes_ << c;
    }
  }

  CodeCarryResult Done() {
    CodeCarryResult r;
    r.ok = true;
    r.carried = carried_;
    return r;
  }
  static CodeCarryResult Refused(const QString& why) {
    CodeCarryResult r;
    r.reason = why;
    return r;
  }

  QString Refusal() {
    for (const CodeChange& c : changes_) {
      if (c.id <= 0) return QStringLiteral("没有选定记录，没有记录被修改！");
      // The rows are found by the code the record had: one changed at
      // another desk meanwhile names other rows.
      QString stored, name;
      if (!StoredCode(db_, owner_, c.id, stored, name))
        return QStringLiteral("记录已经不存在，没有记录被修改！");
      if (stored != c.oldCode && stored != c.newCode)
        return QStringLiteral("编码[") + c.oldCode + QStringLiteral("]已被其他用户修改为[") + stored +
               QStringLiteral("]，请刷新后再修改！");
    }
    QSet<QString> oldCodes;
    for (const CodeChange& c : changes_) oldCodes.insert(c.oldCode);
    for (const CodeChange& c : changes_) {
      // A partner is named by his name beside his code.
      if (NamedByName(owner_) && c.newName.trimmed().isEmpty() && !c.oldName.trimmed().isEmpty())
        return QStringLiteral("名称[") + c.oldName + QStringLiteral("]不能改为空名称，没有记录被修改！");
    }
    if (const QString clash = NewCodeClash(db_, OwnerTable(owner_), Text(InfoOf(owner_).keyColumn), changes_);
        !clash.isEmpty())
      return clash;
    for (const CodeChange& c : changes_) {
      if (c.oldCode == c.newCode) continue;
      // Rows that already name the new code belong to no record of this
      // change: carrying would make them his.
      if (oldCodes.contains(c.newCode)) continue;
      const qint64 named = RowsNamingKey(db_, owner_, c.newCode, c.newName, NamedByName(owner_));
      if (named < 0) return QStringLiteral("无法读取单据：") + db_.LastError();
      if (named > 0)
        return QStringLiteral("编码[") + c.newCode + QStringLiteral("]已被单据使用，不能改为该编码，没有记录被修改！");
    }
    return {};
  }

  bool Execute(const QString& sql, const QVariantList& values, int* rows = nullptr) {
    if (!db_.Execute(sql, values)) return false;
    if (rows) *rows += db_.RowsAffected();
    return true;
  }

  // Moves the rows of one naming from `from` to `to`; counts them.
  bool Move(const Naming& n, const RecordKey& from, const RecordKey& to, int* rows) {
    // A row that names a partner by name follows his new name.
    QVariantList values;
    const QStringList sets = Assignments(n, values, to);
    const QString where = NamingCondition(n, from, values);
    return Execute(QStringLiteral("Update ") + Text(n.table) + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                       QStringLiteral(" Where ") + where,
                   values, rows);
  }

  // A row that names a record by its name only is carried when no other
  // record goes by that name (it could be his).
  bool NameIsHisAlone(const CodeChange& c, bool& alone) {
    const core::RecordsetPtr rs = db_.OpenRecordset(
        QStringLiteral("Select Count(*) From ") + OwnerTable(owner_) + QStringLiteral(" Where ") +
            Text(InfoOf(owner_).nameColumn) + QStringLiteral("=? And ID<>?"),
        {c.oldName, c.id});
    if (!rs || rs->Eof()) return false;
    alone = rs->Field(0).toLongLong() == 0;
    return true;
  }

  bool Write() {
    const QString table = OwnerTable(owner_);
    QSet<QString> oldCodes;
    for (const CodeChange& c : changes_) oldCodes.insert(c.oldCode);
    // A code another change gives up (two records swapping theirs) passes
    // through a marker no code has, so no row is taken for the other's.
    bool chained = false;
    for (const CodeChange& c : changes_)
      if (c.oldCode != c.newCode && oldCodes.contains(c.newCode)) chained = true;
    const auto marker = [](int i) { return QStringLiteral("\x01") + QString::number(i); };
    QList<RecordKey> from, to, via;
    for (int i = 0; i < changes_.size(); ++i) {
      const CodeChange& c = changes_[i];
      from << KeyOf(c.oldCode, c.oldName, c.id);
      to << KeyOf(c.newCode, NamedByName(owner_) ? c.newName : QString(), c.id);
      via << KeyOf(chained ? marker(i) : c.newCode, to.last().name, c.id);
    }
    const KindInfo& kind = InfoOf(owner_);
    const QString setRecord =
        NamedByName(owner_)
            ? QStringLiteral("Update %1 Set %2=?, %3=? Where ID=?").arg(table, Text(kind.keyColumn), Text(kind.nameColumn))
            : QStringLiteral("Update %1 Set %2=? Where ID=?").arg(table, Text(kind.keyColumn));
    const auto writeRecord = [&](const RecordKey& key, qint64 id) {
      return NamedByName(owner_) ? Execute(setRecord, {key.key, key.name, id}) : Execute(setRecord, {key.key, id});
    };
    QList<int> rows(changes_.size(), 0), logged(changes_.size(), 0);
    for (int pass = 0; pass < (chained ? 2 : 1); ++pass) {
      for (int i = 0; i < changes_.size(); ++i) {
        const RecordKey& a = pass == 0 ? from[i] : via[i];
        const RecordKey& b = pass == 0 ? via[i] : to[i];
        if (!writeRecord(b, changes_[i].id)) return false;
        bool alone = true;
        if (NamedByName(owner_) && changes_[i].oldName != changes_[i].newName && pass == 0 &&
            !NameIsHisAlone(changes_[i], alone))
          return false;
        for (const Naming& n : namings_) {
          // A blank key names nothing: the rows without one are nobody's.
          if (n.keyColumn && a.key.trimmed().isEmpty()) continue;
          if (!n.keyColumn && (!alone || a.name == b.name)) continue;
          // The marker stands in the key columns only: name-only rows move once.
          if (!n.keyColumn && pass == 1) continue;
          RecordKey target = b;
          if (!n.keyColumn) target.name = to[i].name;
          // The marker's second move counts no row again.
          int moved = 0;
          if (!Move(n, a, target, pass == 0 ? &moved : nullptr)) return false;
          rows[i] += moved;
          if (n.role == NamingRole::Books) logged[i] += moved;
        }
      }
    }
    // The totals the carried rows make, under the new codes.
    QList<mdlJxc::LogEntry> log;
    for (int i = 0; i < changes_.size(); ++i) {
      const CodeChange& c = changes_[i];
      bool ok = true;
      if (owner_ == CodeOwner::Vendor || owner_ == CodeOwner::Customer)
        ok = mdlJxc::UpdatePartnerTotals(db_, owner_ == CodeOwner::Vendor, c.newCode, c.newName);
      else if (owner_ == CodeOwner::Member) ok = mdlJxc::RecomputeMemberTotals(db_, c.id, c.newCode);
      if (!ok) return false;
      carried_ += rows[i];
      if (logged[i] > 0 && c.oldCode != c.newCode)
        log << mdlJxc::LogEntry{c.oldCode, KindCaption(owner_), QStringLiteral("变更为 ") + c.newCode};
    }
    if (!log.isEmpty()) mdlJxc::AddLogRows(db_, log, 0);
    return true;
  }

  core::DbTool& db_;
  CodeOwner owner_;
  QList<Naming> namings_;
  QList<CodeChange> changes_;
  int carried_ = 0;
};

}  // namespace

std::optional<CodeOwner> CodeOwnerOfTable(const QString& table) { return KindOfTable(table); }

QString OwnerTable(CodeOwner owner) { return KindTable(owner); }

bool StoredCode(core::DbTool& db, CodeOwner owner, qint64 id, QString& code, QString& name) {
  const std::optional<RecordKey> r = StoredRecord(db, owner, id);
  if (!r) return false;
  code = r->key;
  name = r->name;
  return true;
}

QString NewCodeClash(core::DbTool& db, const QString& table, const QString& column, const QList<CodeChange>& changes) {
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(column))
    return QStringLiteral("表名或字段名无效，没有记录被修改！");
  QSet<qint64> ids;
  for (const CodeChange& c : changes) ids.insert(c.id);
  QSet<QString> newCodes;
  const QString sql = QStringLiteral("Select ID From %1 Where %2=?")
                          .arg(core::DbTool::QuoteIdentifier(table), core::DbTool::QuoteIdentifier(column));
  for (const CodeChange& c : changes) {
    if (c.oldCode == c.newCode) continue;
    if (c.newCode.trimmed().isEmpty())
      return QStringLiteral("编码[") + c.oldCode + QStringLiteral("]不能改为空编码，没有记录被修改！");
    if (newCodes.contains(c.newCode))
      return QStringLiteral("编码[") + c.newCode + QStringLiteral("]重复，没有记录被修改！");
    newCodes.insert(c.newCode);
    // Another record's code: the rows of both would become one.
    const core::RecordsetPtr holder = db.OpenRecordset(sql, {c.newCode});
    if (!holder) return QStringLiteral("无法读取") + table + QStringLiteral("：") + db.LastError();
    for (; !holder->Eof(); holder->MoveNext()) {
      const qint64 id = holder->Int(QStringLiteral("ID"));
      if (id == c.id) continue;
      // A record of this run that holds the code now gives it up when the
      // run moves it to another.
      bool vacated = false;
      for (const CodeChange& other : changes)
        if (other.id == id && other.newCode != c.newCode) vacated = true;
      if (!ids.contains(id) || !vacated)
        return QStringLiteral("编码[") + c.newCode + QStringLiteral("]已被其他记录使用，没有记录被修改！");
    }
  }
  return {};
}

grid::mdlGridEx::BatchEditRules CodeBatchRules(const QString& table, std::function<bool(const QString&)> computed) {
  const std::optional<CodeOwner> owner = CodeOwnerOfTable(table);
  grid::mdlGridEx::BatchEditRules rules;
  rules.locked = [table, computed](const QString& column) {
    const QString c = column.trimmed().toLower();
    if (c == QLatin1String("id") || c == QLatin1String("code")) return true;
    if (computed && computed(column)) return true;
    const NamedColumn named = NamedColumnOf(table, column);
    return named == NamedColumn::Key || named == NamedColumn::Id;
  };
  rules.carries = [table](const QString& column) { return NamedColumnOf(table, column) == NamedColumn::Name; };
  rules.write = [owner](core::DbTool& db, qint64 id, const QString&, const QVariant& value) {
    QString code, name;
    if (!owner || !StoredCode(db, *owner, id, code, name)) return QStringLiteral("记录已经不存在！");
    const CodeCarryResult r = ChangeCodes(db, *owner, {{id, code, code, name, value.toString()}});
    return r.ok ? QString() : r.reason;
  };
  return rules;
}

CodeCarryResult ChangeCodes(core::DbTool& db, CodeOwner owner, const QList<CodeChange>& changes) {
  return Carrier(db, owner).Run(changes);
}

QString CodeChangeRefusal(core::DbTool& db, CodeOwner owner, const QList<CodeChange>& changes) {
  return Carrier(db, owner).Check(changes);
}

}  // namespace bills
