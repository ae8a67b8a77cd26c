#include "walk/helpers/WalkUpkeep.h"

#include "bills/Namings.h"
#include "core/Globals.h"
#include "core/SessionServices.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlDBClear.h"
#include "dictionaries/TypeSettings.h"
#include "goods/GoodsContext.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "rooms/ClearedData.h"
#include "walk/helpers/WalkDraw.h"

namespace walktest {

namespace {

// Whether the logged-in user is the set's administrator, read from the set
// as the program's session answers it.
// What follows a clearing is the program's own (as its session services
// hand it on).
class AdministratorCheck final : public core::SessionServices {
 public:
  explicit AdministratorCheck(params::AccountSession& session) : session_(session) { core::SetSessionServices(this); }
  ~AdministratorCheck() override { core::SetSessionServices(nullptr); }
  bool IsCurrentUserAdministrator() override {
    return params::IsUserAdministrator(session_.db(), params::gLoginID, core::gSoftID, params::gRoleStrIndex);
  }
  bool FollowClearedTables(core::DbTool& db, const QStringList& cleared, QString& error) override {
    const goods::SessionScope scope(session_);
    return rooms::FollowClearedTables(db, cleared, error);
  }

 private:
  params::AccountSession& session_;
};

// The tiles' type settings: 手牌设置 (its definition and command) and 客房设置.
struct TileSettings {
  int typeId;
  int command;
};

}  // namespace

std::optional<Pending> WalkUpkeep::clearData(Draw& d, QString& text) {
  const QList<core::mdlDBClear::Group> groups =
      core::mdlDBClear::ParseTableList(core::mdlDBClear::ReadTableList(sys_, core::gSoftID));
  if (groups.isEmpty()) return std::nullopt;
  QList<int> ticked{d.between(0, int(groups.size()) - 1)};
  if (d.chance(20)) ticked << d.between(0, int(groups.size()) - 1);
  QStringList names;
  for (int i : ticked) names << groups[i].name;
  text = QStringLiteral("clear ") + names.join(QLatin1Char('+'));
  Pending p{text,
            [this, groups, ticked] {
              if (platform::MsgBox(QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！"),
                                   platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
                return false;
              AdministratorCheck administrator(session_);
              const core::mdlDBClear::ClearResult r = core::mdlDBClear::ClearGroups(session_.db(), groups, ticked);
              if (r.outcome == core::mdlDBClear::ClearResult::Denied) platform::Warn(core::mdlDBClear::DeniedMessage());
              if (r.outcome == core::mdlDBClear::ClearResult::Failed)
                platform::Warn(QStringLiteral("清除数据失败，没有删除任何资料！") + r.table + QLatin1Char(' ') + r.error);
              if (r.outcome == core::mdlDBClear::ClearResult::Cleared) platform::Info(QStringLiteral("清除数据成功！"));
              return r.outcome == core::mdlDBClear::ClearResult::Cleared;
            },
            false};
  // Only the set's administrator may; what is cleared is his to clear.
  p.needs = {Need{params::kOperatorsRightCommand, 1, false, true, true, kManagerRoad},
             Need{params::kUserSettingsCommand, 1, false, true, true, kManagerRoad}};
  return p;
}

std::optional<Pending> WalkUpkeep::typeSettings(Draw& d, QString& text) {
  const TileSettings which = d.chance(60) ? TileSettings{261, 1199}
                                          : TileSettings{dictionaries::RoomSettingsType(core::gSoftID, QStringLiteral("客房设置")), 1176};
  const std::optional<dictionaries::TypeDef> def = dictionaries::ReadTypeDef(sys_, which.typeId);
  if (!def || def->tableName.isEmpty()) return std::nullopt;
  text = QStringLiteral("%1 typed").arg(which.command == 1199 ? QStringLiteral("手牌设置") : QStringLiteral("客房设置"));
  // The window opens on the type settings' right to look.
  if (params::mdlSystem::IsOperDeniedMsg(dictionaries::kTypeSettingsRight, 1)) return std::nullopt;
  // The detail grid in its layout, every row of the table.
  auto grid = std::make_shared<grid::FlexGridModel>();
  grid::mdlGridEx::InitGrid(*grid, def->gridType, true, 0);
  grid::mdlGridEx::LoadGridBySQL(*grid, session_.db(),
                                 QStringLiteral("Select * From %1 Order By ID").arg(def->tableName));
  if (grid->Rows() <= grid->FixedRows()) return std::nullopt;
  const int row = d.between(grid->FixedRows(), grid->Rows() - 1);
  QList<int> cols;
  for (int c = 1; c < grid->Cols(); ++c)
    if (const QString key = grid->ColKey(c); !key.isEmpty() && key.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
      cols << c;
  if (cols.isEmpty()) return std::nullopt;
  const int col = d.pick(cols);
  const int idCol = grid->ColIndex(QStringLiteral("ID"));
  dictionaries::CellEdit edit;
  edit.table = def->tableName;
  edit.id = idCol >= 0 ? grid->TextMatrix(row, idCol).toLongLong() : 0;
  edit.column = grid->ColKey(col);
  edit.kind = dictionaries::KindOfDataType(grid->ColDataType(col));
  // A choice of the column's list, a number, a tick, or a text.
  const grid::ComboList& combo = grid->ColCombo(col);
  if (!combo.items().isEmpty() && d.chance(80)) {
    const grid::ComboList::Item item = combo.items().at(d.between(0, int(combo.items().size()) - 1));
    edit.text = item.stored;
    if (item.hasCode) {
      bool ok = false;
      const qint64 v = item.stored.trimmed().toLongLong(&ok);
      if (ok) edit.item = v;
    }
  } else if (edit.kind == dictionaries::CellKind::Number) {
    edit.text = d.chance(80) ? QString::number(d.between(0, 300)) : QString::number(d.between(1, 999) / 10.0);
  } else if (edit.kind == dictionaries::CellKind::Boolean) {
    edit.text = d.chance(50) ? QStringLiteral("1") : QStringLiteral("0");
  } else {
    edit.text = QStringLiteral("X%1").arg(d.between(1, 40), 2, 10, QLatin1Char('0'));
  }
  const QString oldText = grid->TextMatrix(row, col);
  const int codeCol = grid->ColIndex(QStringLiteral("Code"));
  text += QStringLiteral(": %1 of %2 %3 -> %4")
              .arg(edit.column, codeCol >= 0 ? grid->TextMatrix(row, codeCol) : QString::number(edit.id), oldText, edit.text);
  if (edit.text == oldText) return std::nullopt;
  const dictionaries::LayoutFields fields = dictionaries::ReadLayoutFields(sys_, def->gridTypeCmb);
  Pending p{text,
            [this, def = *def, fields, edit, oldText] {
              // The window asks its right to modify as the user starts to
              // type into a stored row, and takes no typing without it.
              if (params::mdlSystem::IsOperDeniedMsg(dictionaries::kTypeSettingsRight, 3)) return false;
              const dictionaries::CellResult r = dictionaries::WriteDetailCell(session_.db(), def, fields, edit, oldText, {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
              if (!r.written && !r.message.isEmpty()) platform::Warn(r.message);
              return r.written;
            },
            false};
  // The window's right to look, and typing into a stored row changes it:
  // its right to modify.
  p.needs = {Need{dictionaries::kTypeSettingsRight, 1, false, true, true, which.command},
             Need{dictionaries::kTypeSettingsRight, 3, false, true, true, which.command}};
  return p;
}

}  // namespace walktest
