// The dictionary editor and the type settings: their commands on the main
// window and in the module pages, and the goods order of the tree loader.

#include <QSet>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/ChangeHub.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/TypeSettings.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/NotAvailable.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "grid/mdlGridExCache.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "records/RecordEditor.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"
#include "shell/mdlNav.h"

namespace app {

void InstallTrees() {
  using shell::CommandContext;
  using shell::CommandRegistry::Register;
  dictionaries::mdlIndex::SetGoodsItemOrder([] { return grid::mdlGridEx::GetGridOrderBy(4, true); });
  // 系统设置: the dictionary editor with its lists, modeless.
  Register(1182, [](const CommandContext&) {
    dictionaries::ui::dlgTypeSet::Show(QString(), QStringLiteral("Pub_TypeDetail"), true, false,
                                       shell::frmMain::Instance());
    return true;
  });
  // 类别维护 of the board and the main toolbar: the dictionary editor on the
  // list used last, with its lists, modeless.
  Register(1174, [](const CommandContext&) {
    dictionaries::ui::dlgTypeSet::Show(QString(), QStringLiteral("Pub_TypeDetail"), true, false,
                                       shell::frmMain::Instance());
    return true;
  });
  // 客房设置 / 包房设置: the rooms of the edition's definition, modal; then
  // the codes that two rooms share are told and the board shows the rooms
  // as they are now.
  Register(1176, [](const CommandContext& c) {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return true;
    dictionaries::ui::dlgTypeSetEx::Show(core::gDbSys.get(), dictionaries::RoomSettingsType(core::gSoftID, c.caption),
                                         session->db(), 0, true, shell::frmMain::Instance());
    const QString duplicates = dictionaries::DuplicateRoomCodesMessage(session->db());
    if (!duplicates.isEmpty()) platform::Warn(duplicates);
    session->changes().Publish(core::ChangeKind::Tile, QString());
    return true;
  });
  // 手牌设置: the hand cards and their groups, modal.
  Register(1199, [](const CommandContext&) {
    const params::AccountSessionPtr session = CurrentSession();
    if (session) dictionaries::ui::dlgTypeSetEx::Show(core::gDbSys.get(), 261, session->db(), 0, true, shell::frmMain::Instance());
    return true;
  });
  // A value added under a value of a tree list: the record editor on the
  // list's layout; the row it wrote is the list's one row that was not there.
  dictionaries::ui::SetRecordAdder([](QWidget* owner, int gridType, const QString& table, core::DbTool& db,
                                      qint64 list) -> std::optional<qint64> {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session || !core::DbTool::IsValidIdentifier(table)) return std::nullopt;
    const QString rowsOfList =
        QStringLiteral("Select ID From %1 Where ObjID = ?").arg(core::DbTool::QuoteIdentifier(table));
    auto ids = [&] {
      QSet<qint64> out;
      for (core::RecordsetPtr rs = db.OpenRecordset(rowsOfList, {list}); rs && !rs->Eof(); rs->MoveNext())
        out.insert(rs->Int(QStringLiteral("ID")));
      return out;
    };
    const QSet<qint64> before = ids();
    records::AddEditRequest r;
    r.mode = records::EditMode::Add;
    // The new value belongs to its list (ObjID) from its first write.
    r.groupID = list;
    r.gridType = gridType;
    r.table = table;
    r.db = &db;
    r.parent = owner;
    if (records::ObjectAddEdit(*session, r) != 1) return std::nullopt;
    const QSet<qint64> added = ids() - before;
    if (added.size() != 1) return std::nullopt;
    return *added.cbegin();
  });
  // The rights of the users to the rows of a group table (the warehouses).
  dictionaries::ui::SetGroupScopeOpener([](QWidget*, const QString& groupTable) {
    const CommandContext c{1034, QStringLiteral("用户仓库权限设置"), groupTable, QString()};
    if (!shell::CommandRegistry::Run(c)) shell::CommandRegistry::ShowFunctionNotAvailable(c.caption);
  });
  auto& nav = shell::mdlNav::Services();
  nav.showDictionary = [](const QString& key, const QString& table, bool showNav, bool modal) {
    dictionaries::ui::dlgTypeSet::Show(key, table, showNav, modal, shell::frmMain::Instance());
  };
  nav.showTypeEditor = [](int typeID, bool systemDb, int displayMode) {
    const params::AccountSessionPtr session = CurrentSession();
    core::DbTool* db = systemDb ? core::gDbSys.get() : session ? &session->db() : nullptr;
    if (db) dictionaries::ui::dlgTypeSetEx::Show(core::gDbSys.get(), typeID, *db, displayMode, false, shell::frmMain::Instance());
  };
}

}  // namespace app
