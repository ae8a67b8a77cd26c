// The document list window: the main window's module window for the list
// editions, and the window of the module dispatcher's list commands.

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "shell/CommandId.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/frmMain.h"
#include "core/ui/ModalDialog.h"

namespace app {

namespace {

// The list's settings in the order the command gave them (after Init /
// InitEx, which reset some of them).
void Apply(doclist::ListConfig& c, const shell::mdlNav::ListSetting& s) {
  using S = shell::mdlNav::ListSetting;
  switch (s.kind) {
    case S::MsgID: c.msgID = s.number; break;
    case S::ShowProp: c.showProp = s.number != 0; break;
    case S::ShowNav: c.showNav = s.number != 0; break;
    case S::ShowTree: c.showTree = s.number; break;
    case S::SqlCont:
      // A condition the dispatcher wrote from its own values.
      c.sqlCont = s.text.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + s.text + QLatin1Char(')');
      c.sqlContParams = c.sqlCont.isEmpty() ? QVariantList() : s.params;
      break;
    case S::AuthState: c.authState = s.number; break;
    case S::AuthAuthBatch: c.authBatch = s.number; break;
    case S::BrowState: c.browState = s.number; break;
    case S::PropID: c.propID = s.number; break;
    case S::LoadAll: c.loadAll = s.number; break;
    case S::ShowSelObj: c.showSelObj = s.number; break;
    case S::Parm:
    case S::Caption: c.caption = s.text; break;
  }
}

// The list a spec describes: Init or InitEx first, then the settings in order.
// `msgBefore`: a message id set before Init (a record type with its own id replaces it).
doclist::ListConfig Configure(const shell::mdlNav::ListSpec& spec, bool hasParent, int msgBefore = 0) {
  doclist::ListConfig c;
  c.msgID = msgBefore;
  if (spec.byRow) {
    QString table = spec.table;
    doclist::InitEx(c, core::gDbSys.get(), core::gSysVer, spec.number, table, hasParent);
  } else {
    doclist::Init(c, core::gDbSys.get(), core::gSysVer, spec.number, hasParent);
  }
  for (const shell::mdlNav::ListSetting& s : spec.settings) Apply(c, s);
  return c;
}

using S = shell::mdlNav::ListSetting;
using shell::mdlNav::ListSpec;

ListSpec ByNumber(int soft, QList<S> settings) { return ListSpec{false, soft, QString(), true, false, std::move(settings)}; }
ListSpec ByRow(int row, const QString& table, QList<S> settings) {
  return ListSpec{true, row, table, true, false, std::move(settings)};
}
S Flag(S::Kind k, bool on) { return {k, on ? 1 : 0, {}, {}}; }
S Caption(const QString& text) { return {S::Parm, 0, text, {}}; }

// The main window's member command: the list named by the chosen control's caption.
ListSpec MemberCommandList(const QString& caption) {
  const QList<S> after{Flag(S::ShowProp, false), Caption(caption)};
  int soft = 2;
  if (caption == QStringLiteral("会员管理")) soft = 3;
  else if (caption == QStringLiteral("乙方单位") || caption == QStringLiteral("供应商管理") ||
           caption == QStringLiteral("建设单位"))
    soft = 1;
  else if (caption == QStringLiteral("医疗机构"))
    return ByRow(1021, QStringLiteral("DBTblList"), {Flag(S::ShowNav, true)});
  return ByNumber(soft, after);
}

// The floating lists of the main window's and the board's commands, and the
// message id each sets before Init / InitEx.
struct FloatingList {
  ListSpec spec;
  int msgBefore = 0;
};

std::optional<FloatingList> FloatingListOf(int id, const QString& caption) {
  switch (id) {
    case 1043: return FloatingList{ByNumber(7, {})};
    case 1161:
      return FloatingList{ByRow(4018, QStringLiteral("DBTblList"), {Flag(S::ShowNav, true), Flag(S::ShowProp, true)})};
    case 1189: return FloatingList{MemberCommandList(caption), 1189};
    case 1190: return FloatingList{ByNumber(2, {})};
    case 1192: return FloatingList{ByNumber(7, {Flag(S::ShowProp, false)}), 1192};
    case 1198:
      return FloatingList{ByRow(604, QStringLiteral("DBTblList"),
                                {Flag(S::ShowProp, false), Flag(S::ShowNav, true), {S::LoadAll, 1, {}, {}}, Caption(caption)}),
                          1198};
    case 1200: return FloatingList{ByRow(263, QString(), {})};
    case 1213:
      return FloatingList{ByNumber(2, caption == QStringLiteral("签约单位") ? QList<S>{Caption(caption)} : QList<S>{})};
    default: return std::nullopt;
  }
}

}  // namespace

void ShowListCommand(int id, const QString& caption) {
  if (const auto f = FloatingListOf(id, caption))
    doclist::ShowFloatingList(CurrentSession(), Configure(f->spec, false, f->msgBefore), shell::frmMain::Instance());
}

void InstallDoclist() {
  shell::Hooks().documentServes = &doclist::frmDocument::Serves;
  shell::Hooks().newDocument = [](int softID) -> QWidget* {
    return doclist::NewDocument(CurrentSession(), softID);
  };
  shell::mdlNav::Services().showList = [](const shell::mdlNav::ListSpec& spec) {
    const params::AccountSessionPtr session = CurrentSession();
    shell::frmMain* main = shell::frmMain::Instance();
    if (!session || !main) return;
    doclist::ListConfig c = Configure(spec, false);
    if (spec.modal) {
      // A modal list without a caller: nothing is handed back.
      c.formName = doclist::kPickerForm;
      c.mdiChild = false;
      doclist::dlgCustomer dialog(session, c, {}, main);
      core::Modal::Exec(dialog);
      return;
    }
    main->ShowMdiChild(new doclist::frmDocument(session, c));
  };
  // The list commands of the main window and the board: floating lists over
  // the main window.
  for (int id : {1043, 1161, 1189, 1190, 1192, 1198, 1200, 1213}) {
    shell::CommandRegistry::Register(id, [](const shell::CommandContext& context) {
      ShowListCommand(context.id, context.caption);
      // The member, staff and technician lists end the routing.
      return context.id == 1189 || context.id == 1192 || context.id == 1198;
    });
  }
  // The stock-take records: a modal list of their record type.
  shell::CommandRegistry::Register(1219, [](const shell::CommandContext&) {
    shell::mdlNav::ListSpec spec = ByRow(5036, QStringLiteral("DBTblList"), {});
    spec.modal = true;
    shell::mdlNav::Services().showList(spec);
    return false;
  });
}

}  // namespace app
