#include "catalogue/GoodsExchange.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include "catalogue/GoodsList.h"
#include "catalogue/GoodsRecords.h"
#include "catalogue/GoodsRights.h"
#include "core/ModuleLog.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlSystemTables.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsExchangeLog("frmGoods");

std::shared_ptr<core::DbTool> OpenFile(const QString& path) {
  auto db = std::make_shared<core::DbTool>();
  db->SetDbType(0);
  db->SetFileName(path);
  if (path.isEmpty() || !QFile::exists(path) || !db->Open()) return nullptr;
  for (const QString& t : ExchangeTables())
    if (!db->TableExists(t)) return nullptr;
  return db;
}

// The target's three tables emptied and filled from the source's, in one
// transaction of the target. The reason when it failed, empty otherwise.
QString CopyCatalogue(core::DbTool& from, core::DbTool& to) {
  core::ScopedTransaction tx(to);
  if (!tx.ok()) return to.LastError();
  for (const QString& t : ExchangeTables()) {
    const QString select = QStringLiteral("Select * From ") + t;
    const core::RecordsetPtr rs = from.OpenRecordset(select);
    if (!rs) return from.LastError();
    if (!to.ClearTable(t)) return to.LastError();
    const core::RecordsetPtr target = to.OpenRecordset(select + QStringLiteral(" Where 1 = 0"));
    if (!target) return to.LastError();
    const qint64 rows = rs->RecordCount();
    core::mdlSystem::CopyRecords(*rs, *target);
    // A row the target refused is a failed copy, not a smaller catalogue.
    const qint64 copied = to.Scalar(QStringLiteral("Select Count(*) From ") + t).toLongLong();
    if (copied != rows) {
      const QString error = to.LastError();
      return QStringLiteral("%1: %2/%3 %4").arg(t).arg(copied).arg(rows).arg(error);
    }
  }
  if (!tx.Commit()) return to.LastError();
  return {};
}

QString Q(const QString& name) { return core::DbTool::QuoteIdentifier(name); }

// The columns of `table` that both databases have.
QStringList SharedColumns(core::DbTool& from, core::DbTool& to, const QString& table) {
  const QStringList source = from.TableColumns(table);
  QStringList shared;
  for (const QString& c : to.TableColumns(table))
    if (source.contains(c, Qt::CaseInsensitive)) shared << c;
  return shared;
}

// Where `column` is among `columns`, whatever its case (a server names its
// columns in lower case); -1 when it is not.
int IndexOf(const QStringList& columns, const QString& column) {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// One row of the file, its values by the shared columns.
struct FileRow {
  QVariantList values;
  QVariant value(const QStringList& columns, const QString& column) const {
    const int i = IndexOf(columns, column);
    return i < 0 ? QVariant() : values.value(i);
  }
};

std::optional<QList<FileRow>> ReadRows(core::DbTool& from, const QString& table, const QStringList& columns) {
  QStringList quoted;
  for (const QString& c : columns) quoted << Q(c);
  const core::RecordsetPtr rs = from.OpenRecordset(QStringLiteral("Select %1 From %2").arg(quoted.join(QLatin1Char(',')), table));
  if (!rs) return std::nullopt;
  QList<FileRow> rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    FileRow r;
    for (int i = 0; i < columns.size(); ++i) r.values << rs->Field(i);
    rows << r;
  }
  return rows;
}

bool InsertRow(core::DbTool& to, const QString& table, const QStringList& columns, const QVariantList& values) {
  QStringList quoted, marks;
  for (const QString& c : columns) {
    quoted << Q(c);
    marks << QStringLiteral("?");
  }
  return to.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, quoted.join(QLatin1Char(',')),
                                                                           marks.join(QLatin1Char(','))),
                    values);
}

// The file's catalogue merged into the target's by goods code, in one
// transaction: the groups are the file's (a group a kept goods needs stays);
// a goods of both takes the file's columns and keeps its ID; a goods only in
// the file comes with its ID (a new one when the target uses it); a goods
// only in the target goes with its own parts, unless rows keep it (bills,
// stock, another goods' bill of material), whose codes `kept` receives. The
// file's bills of material replace those of its goods. The reason when it
// failed, empty otherwise.
QString MergeCatalogue(core::DbTool& from, core::DbTool& to, QStringList& kept) {
  const QString groups = QLatin1String(kGroupTable), goodsTable = QLatin1String(kGoodsTable);
  const QStringList groupColumns = SharedColumns(from, to, groups);
  const QStringList goodsColumns = SharedColumns(from, to, goodsTable);
  const QStringList bomColumns = SharedColumns(from, to, QStringLiteral("SC_BOM"));
  for (const QStringList* c : {&groupColumns, &goodsColumns, &bomColumns})
    if (!c->contains(QStringLiteral("ID"), Qt::CaseInsensitive)) return QStringLiteral("商品库文件的表缺少ID列");
  if (!goodsColumns.contains(QStringLiteral("Code"), Qt::CaseInsensitive)) return QStringLiteral("商品库文件缺少编码列");
  const auto fileGroups = ReadRows(from, groups, groupColumns);
  const auto fileGoods = ReadRows(from, goodsTable, goodsColumns);
  const auto fileBom = ReadRows(from, QStringLiteral("SC_BOM"), bomColumns);
  if (!fileGroups || !fileGoods || !fileBom) return from.LastError();

  core::ScopedTransaction tx(to);
  if (!tx.ok()) return to.LastError();
  // The target's goods by code, and its groups as they were.
  QHash<QString, qint64> byCode;
  {
    const core::RecordsetPtr rs = to.OpenRecordset(QStringLiteral("Select ID, Code From Pub_CJB"));
    if (!rs) return to.LastError();
    for (; !rs->Eof(); rs->MoveNext()) byCode.insert(rs->Text(QStringLiteral("Code")), rs->Int(QStringLiteral("ID")));
  }
  const auto ownGroups = ReadRows(to, groups, groupColumns);
  if (!ownGroups) return to.LastError();
  // Goods are matched by code: a file naming one code twice is no catalogue.
  QSet<QString> fileCodes;
  for (const FileRow& r : *fileGoods) {
    const QString code = r.value(goodsColumns, QStringLiteral("Code")).toString();
    if (fileCodes.contains(code)) return QStringLiteral("商品库文件中编码[") + code + QStringLiteral("]重复");
    fileCodes.insert(code);
  }

  // The target's goods the file does not hold: gone unless rows keep them.
  QList<qint64> only;
  for (auto it = byCode.cbegin(); it != byCode.cend(); ++it)
    if (!fileCodes.contains(it.key())) only << it.value();
  const std::optional<UnusedGoodsDelete> removed = DeleteUnusedGoods(to, only);
  if (!removed) return to.LastError();
  kept = removed->kept;
  for (auto it = byCode.begin(); it != byCode.end();) {
    if (removed->gone.contains(it.value())) it = byCode.erase(it);
    else ++it;
  }

  // The groups: the file's, and those a kept goods lies in (with their
  // parents) where the file has no group of that ID.
  if (!to.ClearTable(groups)) return to.LastError();
  QSet<qint64> groupIds;
  for (const FileRow& r : *fileGroups) {
    if (!InsertRow(to, groups, groupColumns, r.values)) return to.LastError();
    groupIds.insert(r.value(groupColumns, QStringLiteral("ID")).toLongLong());
  }
  QHash<qint64, const FileRow*> own;
  for (const FileRow& r : *ownGroups) own.insert(r.value(groupColumns, QStringLiteral("ID")).toLongLong(), &r);
  for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
    if (fileCodes.contains(it.key())) continue;
    const QVariant group = to.Scalar(QStringLiteral("Select GroupID From Pub_CJB Where ID=?"), {it.value()});
    for (qint64 g = group.toLongLong(); g > 0 && !groupIds.contains(g) && own.contains(g);) {
      const FileRow* row = own.value(g);
      if (!InsertRow(to, groups, groupColumns, row->values)) return to.LastError();
      groupIds.insert(g);
      g = row->value(groupColumns, QStringLiteral("ParentID")).toLongLong();
    }
  }

  // The goods: merged by code.
  QStringList updated;
  for (const QString& c : goodsColumns)
    if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) updated << Q(c) + QStringLiteral("=?");
  const QString update = QStringLiteral("Update Pub_CJB Set %1 Where ID=?").arg(updated.join(QLatin1Char(',')));
  const int idColumn = IndexOf(goodsColumns, QStringLiteral("ID"));
  for (const FileRow& r : *fileGoods) {
    const QString code = r.value(goodsColumns, QStringLiteral("Code")).toString();
    if (const auto it = byCode.constFind(code); it != byCode.cend()) {
      QVariantList values = r.values;
      values.removeAt(idColumn);
      values << *it;
      if (!to.Execute(update, values)) return to.LastError();
      continue;
    }
    QVariantList values = r.values;
    const qint64 fileId = values.value(idColumn).toLongLong();
    const QVariant taken = to.Scalar(QStringLiteral("Select Count(*) From Pub_CJB Where ID=?"), {fileId});
    if (!taken.isValid()) return to.LastError();
    if (fileId <= 0 || taken.toLongLong() > 0) {
      const std::optional<qint64> id = core::DrawIds(to, goodsTable, QStringLiteral("ID"));
      if (!id) return to.LastError();
      values[idColumn] = *id;
    }
    if (!InsertRow(to, goodsTable, goodsColumns, values)) return to.LastError();
    byCode.insert(code, values.value(idColumn).toLongLong());
  }

  // The bills of material of the file's goods are the file's; a kept
  // goods keeps its own.
  for (const QString& code : fileCodes)
    if (!to.Execute(QStringLiteral("Delete From SC_BOM Where ParentCode=?"), {code})) return to.LastError();
  const int bomId = IndexOf(bomColumns, QStringLiteral("ID"));
  if (!fileBom->isEmpty()) {
    const std::optional<qint64> first = core::DrawIds(to, QStringLiteral("SC_BOM"), QStringLiteral("ID"), int(fileBom->size()));
    if (!first) return to.LastError();
    qint64 next = *first;
    for (const FileRow& r : *fileBom) {
      QVariantList values = r.values;
      values[bomId] = next++;
      if (!InsertRow(to, QStringLiteral("SC_BOM"), bomColumns, values)) return to.LastError();
    }
  }
  if (!tx.Commit()) return to.LastError();
  return {};
}

}  // namespace

QStringList ExchangeTables() { return {QLatin1String(kGroupTable), QLatin1String(kGoodsTable), QStringLiteral("SC_BOM")}; }

goods::Outcome ExportCatalogue(core::DbTool& source, const QString& path, const QString& templatePath) {
  if (path.isEmpty()) return goods::Outcome::Failed(QString());
  const bool fresh = !QFile::exists(path);
  if (fresh) {
    if (!QFile::exists(templatePath))
      return goods::Outcome::Failed(QStringLiteral("商品库模板文件[") + templatePath + QStringLiteral("]不存在！"));
    if (!QFile::copy(templatePath, path))
      return goods::Outcome::Failed(QStringLiteral("不能由模板生成文件[") + path + QStringLiteral("]"));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  const std::shared_ptr<core::DbTool> file = OpenFile(path);
  if (!file) {
    if (fresh) QFile::remove(path);
    return goods::Outcome::Failed(QStringLiteral("[") + path + QStringLiteral("]不是商品库文件！"));
  }
  const QString error = CopyCatalogue(source, *file);
  file->Close();
  if (!error.isEmpty()) {
    kGoodsExchangeLog.Error(QStringLiteral("ProcSaveDBFile"), path, error);
    if (fresh) QFile::remove(path);
    return goods::Outcome::Failed(QStringLiteral("导出失败：") + error);
  }
  goods::Outcome o;
  o.notes << QStringLiteral("保存成功!");
  return o;
}

QString ImportRefusal() {
  if (DictionarySettingsAllowed()) return {};
  return QStringLiteral(
      "需要有管理员操作权限才能执行此操作，在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");
}

goods::Outcome ImportCatalogue(core::DbTool& target, const QString& path) {
  if (const QString r = ImportRefusal(); !r.isEmpty()) return goods::Outcome::Failed(r);
  const std::shared_ptr<core::DbTool> file = OpenFile(path);
  if (!file) return goods::Outcome::Failed(QString());
  // Merged by code: a goods that bills, stock or another goods' structure
  // names stays, under its code; the bills of material of the file's goods
  // are the file's, so importing the same file twice never doubles them.
  QStringList kept;
  const QString error = MergeCatalogue(*file, target, kept);
  if (!error.isEmpty()) {
    kGoodsExchangeLog.Error(QStringLiteral("ProcImpMtlFile"), path, error);
    return goods::Outcome::Failed(QStringLiteral("导入失败，商品资料没有改变：") + error);
  }
  goods::Outcome o;
  if (!kept.isEmpty())
    o.notes << QStringLiteral("以下商品不在导入的商品库中，但已被单据、库存或者物料结构使用，已经保留：\n") +
                   kept.join(QLatin1Char('\n'));
  o.notes << QStringLiteral("导入成功，请退出该界面后，再重新开启！");
  return o;
}

std::shared_ptr<core::DbTool> OpenExchangeFile(const QString& path) {
  std::shared_ptr<core::DbTool> db = OpenFile(path);
  if (db && !EnsureListView(*db)) {
    kGoodsExchangeLog.Error(QStringLiteral("ProcOpenDBFile"), path, db->LastError());
    return nullptr;
  }
  return db;
}

}  // namespace catalogue
