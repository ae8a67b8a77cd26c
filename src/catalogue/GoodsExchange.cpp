#include "catalogue/GoodsExchange.h"

#include <QFile>

#include "catalogue/GoodsList.h"
#include "catalogue/GoodsRights.h"
#include "core/ModuleLog.h"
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
  // The bills of material are replaced like the goods: importing the same
  // file twice never doubles them.
  const QString error = CopyCatalogue(*file, target);
  if (!error.isEmpty()) {
    kGoodsExchangeLog.Error(QStringLiteral("ProcImpMtlFile"), path, error);
    return goods::Outcome::Failed(QStringLiteral("导入失败，商品资料没有改变：") + error);
  }
  goods::Outcome o;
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
