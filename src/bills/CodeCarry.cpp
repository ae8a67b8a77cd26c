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

// A column of another table that names an owner's record by its code. A
// partner's rows name him by code and name together (nameColumn); a
// member's bills under him also by his ID (memberId); `where` narrows the
// rows further (the desk's room lines name rooms, not goods).
struct Naming {
  const char* table;
  const char* column;
  const char* nameColumn = nullptr;
  const char* where = nullptr;
  bool memberId = false;
  // Master data beside the record (a bill of material, extra prices): its
  // rows alone make no change worth the operation log.
  bool master = false;
};

// The desk's lines that sell goods: not its room lines, nor a room's
// minimum-consumption top-up (they name the room).
const char* const kDeskGoodsLines =
    "(IsRoom Is Null Or IsRoom=0) And (MtlType Is Null Or MtlType Not In (2,6)) "
    "And (CLName Is Null Or CLName<>'最低消费补差价')";

// Every row that names a goods, a partner or a member by its code: the one
// list the carrying, its refusals and the goods' "used" test read.
const QList<Naming>& Namings(CodeOwner owner) {
  static const QList<Naming> goods{
      {"JXC_IOCKCJB", "CLCode"},        {"JXC_IOCKCJB", "ParentCode"},  {"JXC_OrderCJB", "CLCode"},
      {"JXC_OrderCJB", "ParentCode"},   {"JXC_SQDetail", "CLCode"},     {"JXC_SQDetail", "ParentCode"},
      {"SC_FYDetail", "CLCode"},        {"SC_FYDetail", "ParentCode"},  {"SC_JGDetail", "CLCode"},
      {"SC_JGDetail", "ParentCode"},    {"SC_YSDetail", "CLCode"},      {"SC_YSDetail", "ParentCode"},
      {"JXC_IOCKCJBAnti", "CLCode"},    {"JXC_IOCKCJBEx", "CLCode"},
      {"Hotel_XFMX", "CLCode", nullptr, kDeskGoodsLines},
      {"JXC_CKCJB", "CLCode"},          {"JXC_CKCJBPH", "CLCode"},      {"JXC_CostBase", "CLCode"},
      {"SC_BOM", "Code", nullptr, nullptr, false, true},
      {"SC_BOM", "ParentCode", nullptr, nullptr, false, true},
      {"Pub_CJPrice", "Code", nullptr, nullptr, false, true}};
  // Bill headers of every kind name their partner by code and name; a few
  // records name a vendor by name only.
  static const char* const kHeaders[] = {"JXC_Order", "JXC_IOCK", "JXC_SFB", "JXC_SQD", "CW_Cert",
                                         "SC_JHD",    "SC_JGD",   "SC_FYD",  "SC_YSD"};
  static const QList<Naming> vendors = [] {
    QList<Naming> l;
    for (const char* t : kHeaders) l << Naming{t, "CustomerCode", "Vender"};
    for (const char* t : {"HTB", "Equip_ZCIO", "HT_SFJHEx"}) l << Naming{t, nullptr, "Vender"};
    return l;
  }();
  static const QList<Naming> customers = [] {
    QList<Naming> l;
    for (const char* t : kHeaders) l << Naming{t, "CustomerCode", "Customer"};
    return l;
  }();
  // The desk's rows name a member by his card number: settlements (his
  // spending and card payments), stays, deposits and bookings; his member
  // bills by his ID and card number.
  static const QList<Naming> members{{"Hotel_SFB", "CustomerCode"},
                                     {"Hotel_BKKD", "CustomerCode"},
                                     {"Hotel_YJGL", "CustomerCode"},
                                     {"Hotel_Order", "CustomerCode"},
                                     {"JXC_IOCK", "CustomerCode", nullptr, nullptr, true}};
  switch (owner) {
    case CodeOwner::Goods: return goods;
    case CodeOwner::Vendor: return vendors;
    case CodeOwner::Customer: return customers;
    case CodeOwner::Member: return members;
  }
  return goods;
}

QString Text(const char* s) { return QString::fromUtf8(s); }

bool IsPartner(CodeOwner owner) { return owner == CodeOwner::Vendor || owner == CodeOwner::Customer; }

QString Caption(CodeOwner owner) {
  switch (owner) {
    case CodeOwner::Goods: return QStringLiteral("商品资料");
    case CodeOwner::Vendor: return QStringLiteral("供应商资料");
    case CodeOwner::Customer: return QStringLiteral("客户资料");
    case CodeOwner::Member: return QStringLiteral("会员资料");
  }
  return {};
}

// The rows of one naming that name `code` (and `name`, for a partner's
// naming); `memberId` for a member's bills.
struct RowKey {
  QString code, name;
  qint64 memberId = 0;
};

// "Column=?" of the naming's code and name columns, their values bound.
QStringList Assignments(const Naming& n, QVariantList& values, const RowKey& key) {
  QStringList parts;
  if (n.column) {
    parts << Text(n.column) + QStringLiteral("=?");
    values << key.code;
  }
  if (n.nameColumn) {
    parts << Text(n.nameColumn) + QStringLiteral("=?");
    values << key.name;
  }
  return parts;
}

QString Condition(const Naming& n, QVariantList& values, const RowKey& key) {
  QStringList parts = Assignments(n, values, key);
  if (n.memberId) {
    parts << QStringLiteral("ObjID=?");
    values << key.memberId;
  }
  if (n.where) parts << QLatin1Char('(') + Text(n.where) + QLatin1Char(')');
  return parts.join(QStringLiteral(" And "));
}

class Carrier {
 public:
  Carrier(core::DbTool& db, CodeOwner owner) : db_(db), owner_(owner) {
    // An older account set may lack a table or a column: what it lacks
    // names nothing.
    QHash<QString, QStringList> columns;
    for (const Naming& n : Namings(owner)) {
      const QString table = Text(n.table);
      if (!columns.contains(table)) {
        QStringList lower;
        for (const QString& c : db.TableColumns(table)) lower << c.toLower();
        columns.insert(table, lower);
      }
      const QStringList& has = columns[table];
      const auto lacks = [&](const char* c) { return c && !has.contains(Text(c).toLower()); };
      if (has.isEmpty() || lacks(n.column) || lacks(n.nameColumn) || (n.memberId && lacks("ObjID"))) continue;
      namings_ << n;
    }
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
      if (IsPartner(owner_) && c.oldName.isEmpty() && c.newName.isEmpty()) {
        QString code;
        if (StoredCode(db_, owner_, c.id, code, c.oldName)) c.newName = c.oldName;
      }
      if (c.oldCode != c.newCode || (IsPartner(owner_) && c.oldName != c.newName)) changes_ << c;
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

  // Rows of the namings that name the key; -1 when one cannot be read.
  qint64 RowsNaming(const RowKey& key, bool withName) {
    qint64 n = 0;
    for (const Naming& naming : namings_) {
      if (!naming.column) continue;  // a name alone is no code
      if (naming.memberId) continue;  // his bills name his ID as well
      Naming probe = naming;
      if (!withName) probe.nameColumn = nullptr;
      QVariantList values;
      const QString sql = QStringLiteral("Select Count(*) From ") + Text(naming.table) + QStringLiteral(" Where ") +
                          Condition(probe, values, key);
      const core::RecordsetPtr rs = db_.OpenRecordset(sql, values);
      if (!rs || rs->Eof()) return -1;
      n += rs->Field(0).toLongLong();
    }
    return n;
  }

  QString Refusal() {
    const QString table = OwnerTable(owner_);
    QSet<qint64> ids;
    QSet<QString> oldCodes, newCodes;
    for (const CodeChange& c : changes_) {
      if (c.id <= 0) return QStringLiteral("没有选定记录，没有记录被修改！");
      ids.insert(c.id);
      oldCodes.insert(c.oldCode);
      // The rows are found by the code the record had: one changed at
      // another desk meanwhile names other rows.
      QString stored, name;
      if (!StoredCode(db_, owner_, c.id, stored, name))
        return QStringLiteral("记录已经不存在，没有记录被修改！");
      if (stored != c.oldCode && stored != c.newCode)
        return QStringLiteral("编码[") + c.oldCode + QStringLiteral("]已被其他用户修改为[") + stored +
               QStringLiteral("]，请刷新后再修改！");
    }
    for (const CodeChange& c : changes_) {
      // A partner is named by his name beside his code.
      if (IsPartner(owner_) && c.newName.trimmed().isEmpty() && !c.oldName.trimmed().isEmpty())
        return QStringLiteral("名称[") + c.oldName + QStringLiteral("]不能改为空名称，没有记录被修改！");
      if (c.oldCode == c.newCode) continue;
      if (c.newCode.trimmed().isEmpty())
        return QStringLiteral("编码[") + c.oldCode + QStringLiteral("]不能改为空编码，没有记录被修改！");
      if (newCodes.contains(c.newCode))
        return QStringLiteral("编码[") + c.newCode + QStringLiteral("]重复，没有记录被修改！");
      newCodes.insert(c.newCode);
      // Another record's code: the rows of both would become one.
      const core::RecordsetPtr holder =
          db_.OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"), {c.newCode});
      if (!holder) return QStringLiteral("无法读取") + table + QStringLiteral("：") + db_.LastError();
      for (; !holder->Eof(); holder->MoveNext()) {
        const qint64 id = holder->Int(QStringLiteral("ID"));
        if (id == c.id) continue;
        // A record of this change keeps the code only when it is not moved off it.
        bool vacated = false;
        for (const CodeChange& other : changes_)
          if (other.id == id && other.oldCode == c.newCode && other.newCode != c.newCode) vacated = true;
        if (!ids.contains(id) || !vacated)
          return QStringLiteral("编码[") + c.newCode + QStringLiteral("]已被其他记录使用，没有记录被修改！");
      }
      // Rows that already name the new code belong to no record of this
      // change: carrying would make them his.
      if (oldCodes.contains(c.newCode)) continue;
      const qint64 named = RowsNaming({c.newCode, c.newName, 0}, IsPartner(owner_));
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
  bool Move(const Naming& n, const RowKey& from, const RowKey& to, int* rows) {
    // A row that names a partner by name follows his new name.
    QVariantList values;
    const QStringList sets = Assignments(n, values, to);
    const QString where = Condition(n, values, from);
    return Execute(QStringLiteral("Update ") + Text(n.table) + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                       QStringLiteral(" Where ") + where,
                   values, rows);
  }

  // A row that names a vendor by name only is carried when no other vendor
  // goes by that name (it could be his).
  bool NameIsHisAlone(const CodeChange& c, bool& alone) {
    const core::RecordsetPtr rs = db_.OpenRecordset(
        QStringLiteral("Select Count(*) From ") + OwnerTable(owner_) + QStringLiteral(" Where Name=? And ID<>?"),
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
    QList<RowKey> from, to, via;
    for (int i = 0; i < changes_.size(); ++i) {
      const CodeChange& c = changes_[i];
      from << RowKey{c.oldCode, c.oldName, c.id};
      to << RowKey{c.newCode, IsPartner(owner_) ? c.newName : QString(), c.id};
      via << RowKey{chained ? marker(i) : c.newCode, to.last().name, c.id};
    }
    const QString setRecord = IsPartner(owner_) ? QStringLiteral("Update %1 Set Code=?, Name=? Where ID=?").arg(table)
                                                : QStringLiteral("Update %1 Set Code=? Where ID=?").arg(table);
    const auto writeRecord = [&](const RowKey& key, qint64 id) {
      return IsPartner(owner_) ? Execute(setRecord, {key.code, key.name, id}) : Execute(setRecord, {key.code, id});
    };
    QList<int> rows(changes_.size(), 0), logged(changes_.size(), 0);
    for (int pass = 0; pass < (chained ? 2 : 1); ++pass) {
      for (int i = 0; i < changes_.size(); ++i) {
        const RowKey& a = pass == 0 ? from[i] : via[i];
        const RowKey& b = pass == 0 ? via[i] : to[i];
        if (!writeRecord(b, changes_[i].id)) return false;
        bool alone = true;
        if (owner_ == CodeOwner::Vendor && changes_[i].oldName != changes_[i].newName && pass == 0 &&
            !NameIsHisAlone(changes_[i], alone))
          return false;
        for (const Naming& n : namings_) {
          if (!n.column && (!alone || a.name == b.name)) continue;
          // The marker stands in the code columns only: name-only rows move once.
          if (!n.column && pass == 1) continue;
          RowKey target = b;
          if (!n.column) target.name = to[i].name;
          // The marker's second move counts no row again.
          int moved = 0;
          if (!Move(n, a, target, pass == 0 ? &moved : nullptr)) return false;
          rows[i] += moved;
          if (!n.master) logged[i] += moved;
        }
      }
    }
    // The totals the carried rows make, under the new codes.
    QList<mdlJxc::LogEntry> log;
    for (int i = 0; i < changes_.size(); ++i) {
      const CodeChange& c = changes_[i];
      bool ok = true;
      if (IsPartner(owner_)) ok = mdlJxc::UpdatePartnerTotals(db_, owner_ == CodeOwner::Vendor, c.newCode, c.newName);
      else if (owner_ == CodeOwner::Member) ok = mdlJxc::RecomputeMemberTotals(db_, c.id, c.newCode);
      if (!ok) return false;
      carried_ += rows[i];
      if (logged[i] > 0 && c.oldCode != c.newCode)
        log << mdlJxc::LogEntry{c.oldCode, Caption(owner_), QStringLiteral("变更为 ") + c.newCode};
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

QString DeskGoodsLines() { return Text(kDeskGoodsLines); }

std::optional<CodeOwner> CodeOwnerOfTable(const QString& table) {
  const QString t = table.trimmed().toLower();
  if (t == QLatin1String("pub_cjb")) return CodeOwner::Goods;
  if (t == QLatin1String("pub_vender")) return CodeOwner::Vendor;
  if (t == QLatin1String("pub_customer")) return CodeOwner::Customer;
  if (t == QLatin1String("member")) return CodeOwner::Member;
  return std::nullopt;
}

QString OwnerTable(CodeOwner owner) {
  switch (owner) {
    case CodeOwner::Goods: return QStringLiteral("Pub_CJB");
    case CodeOwner::Vendor: return QStringLiteral("Pub_Vender");
    case CodeOwner::Customer: return QStringLiteral("Pub_Customer");
    case CodeOwner::Member: return QStringLiteral("Member");
  }
  return {};
}

bool IsCarriedColumn(const QString& table, const QString& column) {
  const std::optional<CodeOwner> owner = CodeOwnerOfTable(table);
  if (!owner) return false;
  const QString c = column.trimmed().toLower();
  return c == QLatin1String("code") || (IsPartner(*owner) && c == QLatin1String("name"));
}

bool StoredCode(core::DbTool& db, CodeOwner owner, qint64 id, QString& code, QString& name) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Code, Name From ") + OwnerTable(owner) + QStringLiteral(" Where ID=?"), {id});
  if (!rs || rs->Eof()) return false;
  code = rs->Text(QStringLiteral("Code"));
  name = rs->Text(QStringLiteral("Name"));
  return true;
}

grid::mdlGridEx::BatchEditRules CodeBatchRules(const QString& table, std::function<bool(const QString&)> computed) {
  const std::optional<CodeOwner> owner = CodeOwnerOfTable(table);
  const bool partner = owner && IsPartner(*owner);
  const auto isName = [](const QString& column) {
    return column.trimmed().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
  };
  grid::mdlGridEx::BatchEditRules rules;
  rules.locked = [table, computed, partner, isName](const QString& column) {
    const QString c = column.trimmed().toLower();
    if (c == QLatin1String("id") || c == QLatin1String("code")) return true;
    if (computed && computed(column)) return true;
    return IsCarriedColumn(table, column) && !(partner && isName(column));
  };
  rules.carries = [partner, isName](const QString& column) { return partner && isName(column); };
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
