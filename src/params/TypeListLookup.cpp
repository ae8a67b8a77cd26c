// Which dictionary holds the values of a field, created on request.

#include <QHash>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "params/NumberText.h"
#include "params/ValueLists.h"
#include "platform/PromptService.h"

namespace params::mdlSystem {

namespace {

const core::ModuleLog kLog(QStringLiteral("mdlSystem"));

// The keys are lower case and the field is lowered for the search, so "InDepartment" gives
// "Department". A field without an alias comes back unchanged, in its own case.
QString LookedUpCode(const QString& field) {
  static const QHash<QString, QString> aliases = [] {
    QHash<QString, QString> m;
    const auto add = [&m](const char* code, std::initializer_list<const char*> fields) {
      for (const char* f : fields) m.insert(QString::fromLatin1(f), QString::fromLatin1(code));
    };
    add("Department", {"department", "indepartment", "outdepartment", "olddepartment", "newdepartment", "pzdepartment",
                       "usedepartment"});
    add("HeadShip", {"headship", "oldheadship", "newheadship"});
    // This differs from "HeadShip" only in case. The query in GetTypeListID lowers both sides, so
    // they share one row; the case shows only in a row created from here.
    add("headship", {"pyzw"});
    add("CkSet", {"inck", "outck", "ckname", "ckset"});
    add("memcardtype", {"memcardtype"});
    add("Tech", {"tech", "zcname"});
    add("Visage", {"zzmm"});
    add("SFKMode", {"skmode", "fkmode"});
    add("Bank", {"inaccount", "outaccount"});
    add("bgman", {"newbgman"});
    add("empman", {"empman", "reqman"});
    add("pzman", {"pzman"});
    add("customer", {"customer", "j_corpname"});
    // Its drop-down list shows vendors, so its dictionary is the vendors' one.
    add("vender", {"y_corpname"});
    add("certtype", {"certtype", "idclass"});
    return m;
  }();
  return aliases.value(field.toLower(), field);
}

}  // namespace

// Without an open account set the answer is 0, the same value as for a refused or failed creation.
int GetTypeListID(const QString& fieldCode) { return core::gDbAdo ? GetTypeListID(*core::gDbAdo, fieldCode) : 0; }

int GetTypeListID(core::DbTool& db, const QString& fieldCode) {
  const QString code = LookedUpCode(fieldCode);
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From Pub_TypeList  Where LCase(Code)=? Order By ID"), {code.toLower()});
  // A failed query must stop here: taken for "no row", it would offer to add a dictionary that may
  // already exist.
  if (!rs) return 0;
  // With several rows of one code, the order by ID makes the smallest ID win every time.
  if (!rs->Eof()) return int(WholeNumber(rs->Field(QStringLiteral("ID"))));
  if (platform::MsgBox(QStringLiteral("系统中不存在 字段 【") + code + QStringLiteral("】的下拉内容！单击确定将会自动添加下拉内容"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return 0;
  // New headers count downwards from the smallest ID, drawn from the id
  // counter so that two workstations never take the same one.
  const std::optional<qint64> id = core::DrawIdBelow(db, QStringLiteral("Pub_TypeList"), QStringLiteral("ID"));
  // The test of `id` stands first, so the insert is not tried, nor *id read, when no number could
  // be drawn. The code serves as the name of the new header too.
  if (!id || !db.Execute(QStringLiteral("Insert Into Pub_TypeList (ID, GridType, Code, Name) Values (?, 12, ?, ?)"),
                         {*id, code, code})) {
    const QString error = db.LastError();
    kLog.Error(QStringLiteral("GetTypeListID"), code, error);
    platform::Warn(QStringLiteral("增加字段 【") + code + QStringLiteral("】的下拉内容失败！\n") + error);
    return 0;
  }
  return int(*id);
}

}  // namespace params::mdlSystem
