/*
 * Prepares the four steps a walk takes on the asset list: each draws its arguments and returns a
 * Pending whose closure does the writing later, with the rights it asks. The closures of add and
 * submit go through the list's door, records::ObjectAddEdit, and meet the editor again in the
 * opener set by InstallWalkEditors, so that opener must be installed before they run. The two ends
 * are joined by a thread-local pointer to the work the step wants done in the editor. A batch of
 * pieces needs no editor, and a decision loads its editor while it is prepared, under the
 * manager's login.
 */
#include "walk/helpers/WalkAssets.h"

#include <memory>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "modules/EquipBatch.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "records/RecordEditor.h"
#include "walk/helpers/WalkDraw.h"
#include "walk/helpers/WalkRights.h"

namespace walktest {

namespace {

// 资产登记入库: the record type of the registrations (its list, its editor,
// its flow) and the record type of the single pieces its pop-up makes.
constexpr int kAssetType = 5301;
constexpr int kPieceType = 5120;
// The lists' common right: the asset list has no command of its own.
constexpr int kListsRight = 1133;

// The opener's editor and the one decide builds get their form from this one list, so a field a
// step sets belongs here.
const QStringList kAssetFields{"Code", "Name", "Amount", "Price", "SumP", "CKName", "Address", "GroupID", "FlowID"};

struct Asset {
  qint64 id = 0, group = 0;
  QString code, status;
};

// The condition is pasted into the SQL text, so callers pass fixed conditions only. The order by
// ID makes the same draw pick the same asset on the same set, and a recordset that does not open
// reads as no assets.
QList<Asset> assets(core::DbTool& db, const QString& where) {
  QList<Asset> out;
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select ID, GroupID, Code, AuthStatus From EquipMent Where %1 Order By ID").arg(where));
  for (; rs && !rs->Eof(); rs->MoveNext())
    out << Asset{rs->Int(QStringLiteral("ID")), rs->Int(QStringLiteral("GroupID")), rs->Text(QStringLiteral("Code")),
                 rs->Text(QStringLiteral("AuthStatus"))};
  return out;
}

// What the editor the list opens is given: its form filled in, then its
// save or its approval page's submit. Set by the step whose OK opens it.
using EditorWork = std::function<bool(recordeditor::RecordEditor& editor, editortest::MapForm& form)>;
// Not owned: it points at the work OpenFromList was handed and is set only around ObjectAddEdit.
// Null means no step is opening an editor, and the opener then refuses.
thread_local const EditorWork* tEditorWork = nullptr;

// The list's 增加 / double click: the list's door checks its right and
// opens the editor, which the step fills in and confirms.
bool OpenFromList(params::AccountSession& session, records::EditMode mode, qint64 recordId, qint64 group,
                  const EditorWork& work) {
  records::AddEditRequest r;
  r.mode = mode;
  r.groupID = group;
  r.gridType = kAssetType;
  r.table = QStringLiteral("EquipMent");
  r.groupTable = QStringLiteral("Equip_Group");
  r.msgID = kListsRight;
  r.recordID = recordId;
  // The work is a temporary of the caller's call, so the pointer is taken just before the door
  // opens and dropped as soon as it returns.
  tEditorWork = &work;
  const int result = records::ObjectAddEdit(session, r);
  tEditorWork = nullptr;
  // Only a result of 1 counts as confirmed; whatever else the door answers makes the step one that
  // did not write.
  return result == 1;
}

}  // namespace

void InstallWalkEditors() {
  // As the program opens the editor: the record type's own rights id, else
  // the list's that launched it.
  records::SetRecordEditorOpener(
      [](QWidget*, params::AccountSession& session, int typeId, int mode, qint64 recordId) {
        const EditorWork* work = tEditorWork;
        recordeditor::EditorServices services = recordeditor::EditorServices::Program();
        if (!work || !services.systemDb) return false;
        std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(*services.systemDb, typeId);
        if (!type) return false;
        const records::EditorLaunch& launch = records::CurrentLaunch();
        if (type->msgId <= 0) type->msgId = launch.msgID;
        recordeditor::RecordEditor editor(session, *type, mode, launch.groupID, recordId, std::move(services));
        editortest::MapForm form(kAssetFields);
        // The work runs only on a form that loaded; a failed load is reported to the list as not
        // confirmed.
        return editor.Load(form) && (*work)(editor, form);
      });
}

std::optional<Pending> WalkAssets::add(Draw& d, QString& text) {
  // Codes come from a small range, so a long walk draws the same code again and enters it a second
  // time.
  const QString code = QStringLiteral("R%1").arg(d.between(100, 199));
  QString amount = QString::number(d.between(1, 4));
  // The later amounts replace the earlier ones: a whole number may become one such as 2.5, and
  // either may give way to the huge one if the plan takes it.
  if (d.chance(20)) amount = QStringLiteral("%1.5").arg(d.between(0, 3));
  if (plan_.takes(WalkOp::HugeAmounts) && d.chance(20)) amount = QStringLiteral("10000000000");
  const int price = d.between(1, 40) * 50;
  const QString name = d.pick(QStringList{QStringLiteral("按摩椅"), QStringLiteral("足浴盆"), QStringLiteral("桑拿炉")});
  text = QStringLiteral("asset %1 x%2 at %3").arg(code, amount).arg(price);
  Pending p{text,
            [this, code, name, amount, price] {
              // The outer closure copies what was drawn, since it runs after add has returned. The
              // inner one may hold references, because the editor opens and closes within this
              // call.
              return OpenFromList(session_, records::EditMode::Add, 0, 0,
                                  [&](recordeditor::RecordEditor& editor, editortest::MapForm& form) {
                                    form.SetText(QStringLiteral("Code"), code);
                                    form.SetText(QStringLiteral("Name"), name);
                                    form.SetText(QStringLiteral("Amount"), amount);
                                    form.SetText(QStringLiteral("Price"), QString::number(price));
                                    form.SetText(QStringLiteral("CKName"), QStringLiteral("一号库"));
                                    form.SetText(QStringLiteral("Address"), QStringLiteral("二楼"));
                                    return editor.SaveData(form, true);
                                  });
            },
            false};
  // Operation 2 is the adding one. The right is entered as held here; WalkDesk::prepare works out
  // the real answer when a clerk or cashier takes the step.
  p.needs = {Need{kListsRight, 2, false, true, true, kAssetRoad}};
  return p;
}

std::optional<Pending> WalkAssets::pieces(Draw& d, QString& text) {
  // An asset of whatever status is taken, also one that had its pieces made by an earlier step;
  // the status only goes into the text.
  const QList<Asset> list = assets(session_.db(), QStringLiteral("1=1"));
  if (list.isEmpty()) return std::nullopt;
  const Asset a = d.pick(list);
  text = QStringLiteral("pieces of %1 (%2)").arg(a.code, a.status);
  Pending p{text,
            [this, a] {
              // A batch that writes is operation 6 of the list's right.
              if (params::mdlSystem::IsWriteDeniedMsg(kListsRight, 6)) return false;
              const modules::BatchOutcome out = modules::EquipAutoBuildFS(session_.db(), sys_, a.id, kPieceType);
              if (!out.message.isEmpty()) platform::Warn(out.message);
              // A batch that went through but made no piece has written nothing, so it does not
              // count as done.
              return out.ok && out.count > 0;
            },
            false};
  p.needs = {Need{kListsRight, 6, false, true, true, kAssetRoad}};
  return p;
}

std::optional<Pending> WalkAssets::submit(Draw& d, QString& text) {
  const QList<Asset> list =
      assets(session_.db(), QStringLiteral("AuthStatus Is Null Or AuthStatus In ('', '未提交/未通过')"));
  if (list.isEmpty()) return std::nullopt;
  const Asset a = d.pick(list);
  text = QStringLiteral("submit asset %1").arg(a.code);
  // The record opened from the list, its approval page's 提交.
  Pending p{text,
            [this, a] {
              return OpenFromList(session_, records::EditMode::Modify, a.id, a.group,
                                  [](recordeditor::RecordEditor& editor, editortest::MapForm& form) {
                                    // An editor that has no flow to start for this record ends the
                                    // step before a decision is sent.
                                    if (!editor.IsHasStartFlow()) return false;
                                    recordeditor::AuthDecision decision;
                                    decision.flow = kAssetType;
                                    return editor.SaveAuthInfo(form, decision);
                                  });
            },
            false};
  // Submitting opens a stored record and changes it, so it asks both the look (1) and the modify
  // (3) operation.
  p.needs = {Need{kListsRight, 1, false, true, true, kAssetRoad}, Need{kListsRight, 3, false, true, true, kAssetRoad}};
  return p;
}

std::optional<Pending> WalkAssets::decide(Draw& d, QString& text) {
  const QList<Asset> list = assets(session_.db(), QStringLiteral("AuthStatus='等待办理'"));
  if (list.isEmpty()) return std::nullopt;
  const Asset a = d.pick(list);
  const auto type = recordeditor::LoadRecordType(sys_, kAssetType);
  if (!type) return std::nullopt;
  const bool pass = d.chance(85);
  text = QStringLiteral("%1 decides asset %2: %3").arg(staff_.manager, a.code, pass ? QStringLiteral("通过") : QStringLiteral("未通过"));
  // Admin at his work list, the asset opened for his decision.
  const UserLogin login(session_, staff_.manager, staff_.managerID);
  // Editor and form are shared pointers so that the closure, which outlives this function, keeps
  // alive the very record that was loaded here.
  auto editor = std::make_shared<recordeditor::RecordEditor>(session_, *type, recordeditor::kModeApprove, a.group, a.id,
                                                             recordeditor::EditorServices::Program());
  auto form = std::make_shared<editortest::MapForm>(kAssetFields);
  if (!editor->Load(*form)) return std::nullopt;
  const recordeditor::AuthFacts facts = editor->AuthFactsOfRecord();
  Pending p{text,
            [this, editor, form, facts, pass] {
              const UserLogin login(session_, staff_.manager, staff_.managerID);
              recordeditor::AuthDecision decision;
              decision.flow = facts.flow;
              decision.result = pass ? QStringLiteral("通过") : QStringLiteral("未通过");
              decision.currentApprovers = facts.currentApprovers;
              return editor->SaveAuthInfo(*form, decision);
            },
            false};
  // Marked as authorised: the decision rests on the manager's login, not on a right of whoever
  // sits at the desk.
  p.needs = {Need{kManagerRoad, 0, true}};
  return p;
}

}  // namespace walktest
