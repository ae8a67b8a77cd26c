/*
 * Builds the steps of a walk that work on record lists: re-coding, batch edits, card changes,
 * deletions, catalogue files, settlements, imports from another set and bills opened from a tab. A
 * public method makes its choices from the Draw, writes them into the text and returns a Pending
 * with the rights it needs and a closure that does the work later. It returns nullopt when there
 * is nothing to act on or the preparation fails. The closures never draw from the caller's Draw;
 * those that need chance at run time carry a seed. A closure's bool tells whether the account set
 * was written. Impl holds the session, the system database and a temporary folder whose files pass
 * from step to step.
 */
#include "walk/helpers/WalkLists.h"

#include <QTemporaryDir>

#include "bills/CopiedRecords.h"
#include "catalogue/GoodsExchange.h"
#include "catalogue/GoodsList.h"
#include "catalogue/GoodsRecords.h"
#include "catalogue/GoodsRights.h"
#include "core/DbGlobals.h"
#include "core/ShippedData.h"
#include "core/mdlSystemSysDb.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "doclist/ListActions.h"
#include "doclist/ListConfig.h"
#include "doclist/PropRecords.h"
#include "doclist/PropTabs.h"
#include "bills/mdlJxcNextOrder.h"
#include "walk/helpers/WalkOffice.h"
#include "fieldrules/AfterSave.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/mdlGridExBatch.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordWriter.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "finder/Settlement.h"
#include "finder/SettlementBooks.h"
#include "records/GridRows.h"
#include "records/ReCode.h"
#include "records/RecordDelete.h"
#include "transfer/TableCopy.h"
#include "walk/helpers/WalkDraw.h"

namespace walktest {

namespace {

// A record list as its window holds it: its configuration, its rows in its
// layout, the rows the user selected.
struct ListWindow {
  doclist::ListConfig config;
  // The command whose tables the list's writes own (its own by default).
  int owner = 0;
  // Zero stands for "not set" here. The technicians' list leaves owner at 0 and so answers with
  // its command 1198, while the assets' list has msgID 0 and answers with the owner assetList()
  // gave it.
  int ownerOf() const { return owner ? owner : config.msgID; }
  std::shared_ptr<grid::FlexGridModel> grid = std::make_shared<grid::FlexGridModel>();
  // Grid row indexes of the data, past the fixed rows: with 1 fixed row and 4 rows in all it gives
  // 1, 2, 3. An empty result is how the steps learn that the list has nothing to act on.
  QList<int> rows() const {
    QList<int> out;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out << r;
    return out;
  }
};

// The lists of the office: 供应商管理, 客户管理, 会员管理 (module, command).
struct ListKind {
  int module;
  int command;
};
const ListKind kVendors{1, 1243}, kCustomers{2, 1190}, kMemberList{3, 1189};
// 技师设置: the technicians' list, a row of the list table, under its command.
constexpr int kTechnicianListRow = 604, kTechnicianCommand = 1198;
// 资产登记入库: the assets' list, opened from 物资管理's page.
constexpr int kAssetListRow = 5301;

// Prefixes of new codes: some make codes nobody holds, some the codes the
// demo's goods (05..), members (80..) and the walk's partners (V0.., C0..)
// already hold.
const QStringList kPrefixes{QStringLiteral("W"), QStringLiteral("X"), QStringLiteral("05"),
                            QStringLiteral("80"), QStringLiteral("V0"), QStringLiteral("C0")};

// The options the re-coding dialog is confirmed with: 选定行 (now and then
// 所有行), a prefix, the length of the number and where it starts.
records::ReCodeOptions reCodeOptions(Draw& d, QString& text) {
  // The fields are drawn in a fixed order. Adding, dropping or swapping a draw changes what the
  // same seed chooses here and in whatever is drawn after it.
  records::ReCodeOptions o;
  // 1 re-codes the selected rows, 0 all of them; the text below spells out the same two values.
  o.range = d.chance(85) ? 1 : 0;
  o.prefix = d.pick(kPrefixes);
  o.lengthText = QString::number(d.between(1, 3));
  o.useStartNo = d.chance(70);
  // Drawn even when useStartNo is false, so the number of draws does not depend on the one before.
  o.startNo = d.between(1, 15);
  // The first arg call fills %1 to %3 in one pass and the second fills %4. Selected rows, prefix
  // W, length 3 and start 7 read " selected -> W len 3 from 7"; without a start number the text
  // says 1.
  text += QStringLiteral(" %1 -> %2 len %3 from %4")
              .arg(o.range == 1 ? QStringLiteral("selected") : QStringLiteral("all"), o.prefix, o.lengthText)
              .arg(o.useStartNo ? int(o.startNo) : 1);
  return o;
}

// Selects one to three rows of the list; their codes into the text.
void selectRows(Draw& d, ListWindow& w, QString& text) {
  // A copy of the row indexes that shrinks as rows are taken, so no row is chosen twice. With two
  // rows and n drawn as 3, the loop ends after two. The selection stays on the grid, where the
  // closure that runs later finds it.
  QList<int> rows = w.rows();
  // A negative index means the layout has no Code column; the row number then goes into the text
  // instead.
  const int code = w.grid->ColIndex(QStringLiteral("Code"));
  for (int n = d.between(1, 3); n > 0 && !rows.isEmpty(); --n) {
    // The upper bound is read from the shrunken list at each turn, which keeps the index valid for
    // takeAt.
    const int r = rows.takeAt(d.between(0, int(rows.size()) - 1));
    w.grid->setIsSelected(r, true);
    text += QLatin1Char(' ') + (code >= 0 ? w.grid->TextMatrix(r, code) : QString::number(r));
  }
}

}  // namespace

// What the steps share. The session and the system database are held by reference, so both must
// outlive this object; the files in the temporary folder last as long as it does.
struct WalkLists::Impl {
  params::AccountSession& session;
  core::DbTool& sys;
  QTemporaryDir files;
  // Numbers the other%1.sys files. copyPartners and copyMembers both raise it before use, so no
  // two of their sources share a name.
  int sources = 0;
  QStringList catalogues;  // the exchange files exported so far

  // Asked of the session at each use and not kept, so a closure works on the database the session
  // gives at the time it runs.
  core::DbTool& db() { return session.db(); }

  // The list window of a module opened from its command, its rows loaded.
  std::shared_ptr<ListWindow> list(const ListKind& kind) {
    // Never returns null, so callers may read the config before they test for rows.
    auto w = std::make_shared<ListWindow>();
    doclist::Init(w->config, &sys, core::gSysVer, kind.module, false);
    // Set after Init, so the command of the ListKind stands whatever Init left there. The rights
    // and the needs are built from it.
    w->config.msgID = kind.command;
    grid::mdlGridEx::InitGrid(*w->grid, w->config.gridType, true, 0);
    // The layout is set up before the rows are loaded into it. Ordering by ID gives the rows a
    // repeatable position, without which the same drawn index could mean another record.
    grid::mdlGridEx::LoadGridBySQL(*w->grid, db(),
                                   QStringLiteral("Select * From %1 Order By ID").arg(doclist::ListSource(w->config)));
    return w;
  }

  // 技师设置's list, opened as its command opens it.
  std::shared_ptr<ListWindow> technicianList() { return listOfRow(kTechnicianListRow, kTechnicianCommand); }

  // 资产登记入库's list: no command of its own; its writes are the assets'.
  std::shared_ptr<ListWindow> assetList() {
    std::shared_ptr<ListWindow> w = listOfRow(kAssetListRow, 0);
    // Without this ownerOf() would give 0, since the list is opened with command 0, and the need
    // of a batch edit would name no owner.
    w->owner = kAssetRoad;
    return w;
  }

  // The list of a record type (a row of the list table), under a command
  // (0: none of its own), its rows loaded.
  std::shared_ptr<ListWindow> listOfRow(int row, int command) {
    auto w = std::make_shared<ListWindow>();
    // Set before InitEx, unlike in list(), so the config already carries its command when the row
    // of the list table is read into it.
    w->config.msgID = command;
    QString table = QStringLiteral("DBTblList");
    doclist::InitEx(w->config, &sys, core::gSysVer, row, table, false);
    grid::mdlGridEx::InitGrid(*w->grid, w->config.gridType, true, 0);
    grid::mdlGridEx::LoadGridBySQL(*w->grid, db(),
                                   QStringLiteral("Select * From %1 Order By ID").arg(doclist::ListSource(w->config)));
    return w;
  }

  // The goods catalogue on every group, as its tree's root lists it.
  std::shared_ptr<ListWindow> catalogueList() {
    // The config stays at its defaults here: no table name and no command. That is why the goods
    // steps pass their own table and rights and do not go through listNeeds() or listDenied().
    auto w = std::make_shared<ListWindow>();
    grid::mdlGridEx::InitGrid(*w->grid, catalogue::kGoodsListGrid, true, 0);
    catalogue::ListFilter filter;
    filter.scope = catalogue::UserGroupScope();
    const std::optional<catalogue::SqlPiece> statement = catalogue::ListStatement(filter);
    // Null when the statement cannot be built or the page cannot be opened. The callers test the
    // pointer first and drop the step.
    if (!statement) return nullptr;
    const core::RecordsetPtr page = catalogue::OpenListPage(db(), *statement, 1, 1000);
    if (!page) return nullptr;
    grid::mdlGridEx::LoadGridByRs(*w->grid, *page);
    return w;
  }

  // 重新编码 of the list's selected rows: the command's rights, the options
  // window confirmed, the list's routine.
  std::optional<Pending> reCode(Draw& d, QString& text, const std::shared_ptr<ListWindow>& w, const QString& table,
                                std::function<bool()> denied, Needs needs) {
    // Shared by the goods, partner, member and technician steps. The null test is for
    // catalogueList(), which can fail; an empty list gives no step either.
    if (!w || w->rows().isEmpty()) return std::nullopt;
    // Rows first, options second: both append to the text, and both must be fixed before the
    // closure is made, as it cannot draw any more.
    selectRows(d, *w, text);
    const records::ReCodeOptions o = reCodeOptions(d, text);
    // The closure holds the window by shared pointer, so the grid and the selection made above
    // live until it runs.
    return withNeeds(needs, Pending{text,
                   [this, w, table, o, denied] {
                     if (denied()) return false;
                     // Reached only when denied() lets it through. The routine reads the selected
                     // rows from the grid, and a refusal is shown as a warning and counted as
                     // nothing written.
                     const records::ReCodeResult r = records::ObjectReCode(db(), *w->grid, table, o);
                     if (!r.ok) platform::Warn(r.reason);
                     return r.ok;
                   },
                   false});
  }

  // Adds the rights to a Pending that was built from its text, closure and flag alone. Both
  // arguments are taken by value, so callers can pass temporaries.
  static Pending withNeeds(Needs needs, Pending p) {
    p.needs = std::move(needs);
    return p;
  }

  // The list's re-coding asks the lists' common right and the list's own.
  static Needs listNeeds(const std::shared_ptr<ListWindow>& w) {
    const int own = w->config.msgID;
    // The same two rights with the same operation 6 that listDenied() asks at run time. Change
    // them together, or the walk will expect another outcome than the step gives.
    return {Need{1133, 6, false, true, true, own}, Need{doclist::ListRight(w->config), 6, false, true, true, own}};
  }
  static std::function<bool()> listDenied(const std::shared_ptr<ListWindow>& w) {
    // Holds the window by shared pointer, so its config is still there when the check runs. The
    // first refusal ends the check, so the second right is not asked after it.
    return [w] {
      return params::mdlSystem::IsOperDeniedMsg(1133, 6) ||
             params::mdlSystem::IsWriteDeniedMsg(doclist::ListRight(w->config), 6);
    };
  }

  // 高级 › 导入主表信息 of the list: its rights, the other set's file opened,
  // the question, the table group appended (`appended` runs on the copied
  // records in the same unit, as the window's import gives it).
  bool importGroup(const QString& path, const transfer::TableGroup& group, const doclist::ListConfig& c) {
    // A list without a command of its own, msgID 0, has no such right to ask and goes straight to
    // the next check.
    if (c.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(c.msgID, 7)) return false;
    // The rights are looked up through the quiet IsOperDenied; the refusal comes back as text and
    // is shown once, below.
    const QString refusal = doclist::ImportRefusal(
        params::gUserName, [](int perm, int oper) { return params::mdlSystem::IsOperDenied(perm, oper); });
    if (!refusal.isEmpty()) {
      platform::Warn(refusal);
      return false;
    }
    // Declared before source on purpose of order: locals are destroyed in reverse, so the database
    // object goes before the folder that holds its file.
    QTemporaryDir work;
    core::DbTool source;
    QString why;
    if (!transfer::OpenDatabaseFileCopy(path, work.path(), source, &why)) return false;
    // Asked after the file was opened, so a file that cannot be opened ends the import without a
    // question. Any answer but Ok leaves the set as it is.
    if (platform::MsgBox(QStringLiteral("此次导入操作将删除现有的左边分组信息和主表信息,操作是不可逆的，"
                                        "建议先备份数据库之后再执行此操作,单击确定开始导入！"),
                         platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
      return false;
    // Copied records that keep running totals keep what they had there, as
    // the window's import decides by the list's table.
    transfer::AppendedRows appended;
    if (const std::optional<bills::RecordKind> kind = bills::KindOfTable(group.mainTable);
        kind && bills::InfoOf(*kind).keepsTotals)
      appended = [kind](core::DbTool& target, const QList<qint64>& ids) {
        // Works on the target handed in by the append, not on db(), so that it stays within the
        // same unit as the copied rows. For tables of no such kind the function stays empty.
        return bills::OpenCopiedRecords(target, *kind, ids, platform::Now(), params::gUserName);
      };
    const std::optional<transfer::AppendResult> r = transfer::AppendTableGroup(source, db(), group, &why, appended);
    source.Close();
    if (!r) platform::Warn(QStringLiteral("导入失败，没有导入任何记录：") + why);
    // True when the append gave a result; without one the warning above has shown the reason.
    return r.has_value();
  }

  // The value a field of the batch edit is given: a partner's or member's
  // new name, else the value another row of the list holds already.
  static QString batchValue(Draw& d, const ListWindow& w, const QString& field) {
    if (field.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
      return d.pick(QStringList{QStringLiteral("东方饮业"), QStringLiteral("南山商行"), QStringLiteral("陈先生")});
    // A field the layout does not hold gives a negative index. The list of seen values then stays
    // empty and pick returns an empty string.
    const int col = w.grid->ColIndex(field);
    // Values are collected with their repeats, so a value held by many rows is drawn more often:
    // with A, A, B the chance of A is two in three.
    QStringList seen;
    for (int r : w.rows())
      if (col >= 0) seen << w.grid->TextMatrix(r, col);
    // In about one case of five the field is emptied instead.
    return d.chance(80) ? d.pick(seen) : QString();
  }
};

// Binds the two references, creates the temporary folder and starts the source counter at 0; the
// list of exported catalogues begins empty.
WalkLists::WalkLists(params::AccountSession& session, core::DbTool& sys)
    : d_(new Impl{session, sys, {}, 0}) {}

// Most closures built below capture this object by pointer. It must therefore not be moved or
// destroyed between building a step and running it.
WalkLists::WalkLists(WalkLists&&) noexcept = default;
WalkLists::~WalkLists() = default;

std::optional<Pending> WalkLists::reCodeGoods(Draw& d, QString& text) {
  // The text is assigned first, because reCode() appends the chosen codes and options to it.
  text = QStringLiteral("re-code goods");
  // The catalogue opened from the goods command checks that command's right.
  return d_->reCode(d, text, d_->catalogueList(), QLatin1String(catalogue::kGoodsTable),
                    [] { return catalogue::DeniedMsg(catalogue::kGoodsCommand, catalogue::GoodsOper::Execute); },
                    {Need{catalogue::RightsID(catalogue::kGoodsCommand), int(catalogue::GoodsOper::Execute)}});
}

std::optional<Pending> WalkLists::reCodePartner(Draw& d, QString& text) {
  const bool vendors = d.chance(50);
  text = vendors ? QStringLiteral("re-code vendors") : QStringLiteral("re-code customers");
  // The window is opened once and shared by the table name, the run-time check and the needs, so
  // all three speak of the same list.
  const std::shared_ptr<ListWindow> w = d_->list(vendors ? kVendors : kCustomers);
  return d_->reCode(d, text, w, w->config.tableName, Impl::listDenied(w), Impl::listNeeds(w));
}

std::optional<Pending> WalkLists::reCodeMember(Draw& d, QString& text) {
  text = QStringLiteral("re-code members");
  const std::shared_ptr<ListWindow> w = d_->list(kMemberList);
  return d_->reCode(d, text, w, w->config.tableName, Impl::listDenied(w), Impl::listNeeds(w));
}

std::optional<Pending> WalkLists::batchEdit(Draw& d, QString& text, bool records) {
  // The members', vendors' and customers' lists; with the records' lists,
  // the technicians' and the assets' (approved and submitted ones among them).
  const int which = d.between(0, records ? 5 : 3);
  // 0 and 1 both mean the members, 2 the vendors, 3 the customers, so members come up twice as
  // often. The index into the inner list is safe from 4 and 5, as those are taken by the branches
  // before it.
  const std::shared_ptr<ListWindow> w =
      which == 4   ? d_->technicianList()
      : which == 5 ? d_->assetList()
                   : d_->list(QList<ListKind>{kMemberList, kMemberList, kVendors, kCustomers}.at(which));
  text = QStringLiteral("batch edit of ") + w->config.tableName;
  if (w->rows().isEmpty()) return std::nullopt;
  selectRows(d, *w, text);
  // The field and value the prompt is answered with, drawn from what it offers.
  const quint32 answers = quint32(d.between(0, 1 << 30));
  // Shared by the prompt and the closure. It stays empty until the prompt is answered, which is
  // how the closure learns of a cancelled edit.
  auto chosen = std::make_shared<QString>();
  return Impl::withNeeds({Need{doclist::ListRight(w->config), 6, false, true, true, w->ownerOf()}}, Pending{text,
                 [this, w, answers, chosen] {
                   // The quiet check is used here because the message is put together by hand from
                   // the list's caption.
                   if (params::mdlSystem::IsWriteDenied(doclist::ListRight(w->config), 6)) {
                     platform::Warn(params::mdlSystem::ExecDeniedMessage(w->config.caption, QStringLiteral("批量修改数据")));
                     return false;
                   }
                   // The prompt is set for the grid module as a whole, not for this grid, so it
                   // has to be in place before GridBatchEdit and taken back after it.
                   grid::SetBatchEditPrompt([w, answers, chosen](const grid::BatchEditRequest& request)
                                                -> std::optional<grid::BatchEditAnswer> {
                     // Started anew from the seed at each call, so the same request gets the same
                     // answer and the walk's own Draw is not touched.
                     Draw a(answers);
                     // No field on offer, or one time in ten, counts as the user cancelling.
                     if (request.fields.isEmpty() || a.chance(10)) return std::nullopt;
                     // Names now and then; any offered field else.
                     QString entry = a.pick(request.fields);
                     // Gives the name field a further 40 percent chance over the evenly drawn one,
                     // whatever was drawn before.
                     for (const QString& f : request.fields)
                       if (f.startsWith(QLatin1String("Name|")) && a.chance(40)) entry = f;
                     // An offered entry carries the field name before the first bar: "Name|..."
                     // gives "Name". The answer passes on the whole entry, while the value is
                     // sought by the bare name.
                     const QString field = entry.section(QLatin1Char('|'), 0, 0);
                     *chosen = field;
                     return grid::BatchEditAnswer{entry, Impl::batchValue(a, *w, field), -1, {}};
                   });
                   // Through the record writer, as the list window's batch edit does.
                   grid::mdlGridEx::GridBatchEdit(
                       *w->grid, d_->db(), w->config.tableName, w->config.tableGroup,
                       recordeditor::RecordWriter::Read(d_->session, &d_->sys, w->config.gridType, w->config.tableName,
                                                        doclist::ListRight(w->config))
                           .BatchRules());
                   // Takes the prompt back. It holds the window, and a later batch edit would
                   // otherwise be answered with this step's seed.
                   grid::SetBatchEditPrompt({});
                   // An answered prompt is what counts as a write; chosen is still empty when it
                   // was cancelled or never asked.
                   return !chosen->isEmpty();
                 },
                 false});
}

std::optional<Pending> WalkLists::changeCard(Draw& d, QString& text) {
  text = QStringLiteral("change a card");
  core::RecordsetPtr rs = d_->db().OpenRecordset(QStringLiteral("Select ID, GroupID, Code From Member Order By ID"));
  QList<QStringList> members;
  // The loop condition also covers a null recordset; the list then stays empty and the step is
  // dropped below.
  for (; rs && !rs->Eof(); rs->MoveNext())
    members << QStringList{rs->Text(QStringLiteral("ID")), rs->Text(QStringLiteral("GroupID")),
                           rs->Text(QStringLiteral("Code"))};
  if (members.isEmpty()) return std::nullopt;
  // The three texts are ID, GroupID and Code, in that order; the indexes 0, 1 and 2 below rely on
  // it.
  const QStringList m = d.pick(members);
  // A new card mostly; now and then another member's, which is refused, or his own.
  const int kind = d.between(0, 99);
  // 0 to 74 makes a new number, an 8 followed by 100 to 999, such as 8417. 75 to 91 takes the code
  // of a member drawn from the whole list, which can be the same one, and 92 to 99 keeps his own.
  const QString card = kind < 75 ? QStringLiteral("8%1").arg(d.between(100, 999))
                       : kind < 92 ? d.pick(members).value(2)
                                   : m[2];
  text = QStringLiteral("change the card of %1 to %2").arg(m[2], card);
  const auto type = recordeditor::LoadRecordType(d_->sys, 3008);
  if (!type) return std::nullopt;
  // The group comes before the record in the arguments, hence m[1] ahead of m[0].
  auto editor = std::make_shared<recordeditor::RecordEditor>(d_->session, *type, recordeditor::kModeModify,
                                                             m[1].toLongLong(), m[0].toLongLong(),
                                                             recordeditor::EditorServices::Program());
  auto form = std::make_shared<editortest::MapForm>(QStringList{"Code", "Name", "MemCardType", "UseFlag"});
  // The record is loaded while the step is built, not when it runs. One that cannot be loaded
  // gives no step.
  if (!editor->Load(*form)) return std::nullopt;
  // Has to follow Load, so that the new card and not the stored one is in the form when it is
  // saved.
  form->SetText(QStringLiteral("Code"), card);
  // The closure shares the editor and the form, which keeps the loaded record alive until the save
  // and leaves it independent of this object.
  return Impl::withNeeds({Need{type->msgId, 3}},
                         Pending{text, [editor, form] { return editor->SaveData(*form, true); }, false});
}

std::optional<Pending> WalkLists::reCodeTechnicians(Draw& d, QString& text) {
  text = QStringLiteral("re-code technicians");
  // This list has a command of its own, so the common list rights apply to it as they do to
  // partners and members.
  const std::shared_ptr<ListWindow> w = d_->technicianList();
  return d_->reCode(d, text, w, w->config.tableName, Impl::listDenied(w), Impl::listNeeds(w));
}

std::optional<Pending> WalkLists::deleteRecords(Draw& d, QString& text) {
  // 4 is the goods, 3 the technicians, and 0 to 2 one of the three other lists by a second draw,
  // so each of the five comes up about equally often.
  const int kind = d.between(0, 4);
  if (kind == 4) {
    // 商品管理 › 删除 of the selected goods, after its question.
    text = QStringLiteral("delete goods");
    const std::shared_ptr<ListWindow> w = d_->catalogueList();
    if (!w || w->rows().isEmpty()) return std::nullopt;
    selectRows(d, *w, text);
    // The IDs are read from the selection now, so the closure needs neither the window nor its
    // grid.
    QList<qint64> ids;
    const int idCol = w->grid->ColIndex(QStringLiteral("ID"));
    for (int r : w->rows())
      if (w->grid->IsSelected(r) && idCol >= 0) ids << w->grid->TextMatrix(r, idCol).toLongLong();
    const int right = catalogue::RightsID(catalogue::kGoodsCommand);
    return Impl::withNeeds({Need{right, int(catalogue::GoodsOper::Delete)}},
                           Pending{text,
                                   [this, ids] {
                                     if (catalogue::DeniedMsg(catalogue::kGoodsCommand, catalogue::GoodsOper::Delete))
                                       return false;
                                     // Comes after the right and before the delete; a No ends the
                                     // step with nothing written.
                                     if (!platform::AskYesNo(QStringLiteral("是否删除下列行？删除后数据将不可恢复：")))
                                       return false;
                                     // The goods no row keeps go; those kept are named.
                                     QList<qint64> gone;
                                     const goods::Outcome o = catalogue::DeleteGoods(d_->db(), ids, &gone);
                                     if (!o.ok) platform::Warn(o.reason);
                                     // Counts as a write as soon as one row went, even when the
                                     // warning above names others that were kept.
                                     return !gone.isEmpty();
                                   },
                                   false});
  }
  const std::shared_ptr<ListWindow> w =
      kind == 3 ? d_->technicianList() : d_->list(d.pick(QList<ListKind>{kVendors, kCustomers, kMemberList}));
  text = QStringLiteral("delete from ") + w->config.tableName;
  if (w->rows().isEmpty()) return std::nullopt;
  // The rows are marked on the grid, which the closure hands to ObjectDel together with the
  // request.
  selectRows(d, *w, text);
  // The list's 删除: its right, every row checked, the question, the delete.
  records::DeleteRequest request;
  request.gridType = w->config.gridType;
  // One right for the request, the writer and the need, so the walk expects the same check that
  // the delete is given.
  request.msgID = doclist::ListRight(w->config);
  request.table = w->config.tableName;
  // The record writer's lock of each row, as the list's 删除 asks it.
  const auto writer = std::make_shared<recordeditor::RecordWriter>(recordeditor::RecordWriter::Read(
      d_->session, &d_->sys, w->config.gridType, w->config.tableName, request.msgID));
  // The lock shares the writer, so the writer lives as long as a copy of the request does. It is
  // asked for one ID at a time, against the database of that moment.
  request.lock = [this, writer](qint64 id) { return writer->LockRefusalOf(d_->db(), id); };
  return Impl::withNeeds({Need{request.msgID, 4, false, true, true, w->config.msgID}},
                         Pending{text,
                                 [this, w, request] {
                                   return records::ObjectDel(d_->session, request, *w->grid).ok;
                                 },
                                 false});
}

std::optional<Pending> WalkLists::catalogueFile(Draw& d, QString& text) {
  // With no catalogue exported yet the step is an export and the chance is not drawn; later about
  // 40 percent are exports.
  if (d_->catalogues.isEmpty() || d.chance(40)) {
    // 导出商品库 into a new file, from the exchange file's template.
    const QString templ = d_->files.filePath(QStringLiteral("tvMtl.mtl"));
    // The template is made once and reused by later exports; the step is dropped if it cannot be
    // created.
    if (!QFile::exists(templ) && !core::ShippedData::CreateSqliteFile(templ, core::ShippedData::kExchange))
      return std::nullopt;
    // The number follows the exports that succeeded: with two files in the list the next one is
    // goods3.mtl.
    const QString path = d_->files.filePath(QStringLiteral("goods%1.mtl").arg(d_->catalogues.size() + 1));
    text = QStringLiteral("export the catalogue to ") + QFileInfo(path).fileName();
    return Pending{text,
                   [this, path, templ] {
                     const goods::Outcome o = catalogue::ExportCatalogue(d_->db(), path, templ);
                     if (!o.ok) platform::Warn(o.reason);
                     // Only a written file is listed, so a later import never draws one whose
                     // export failed.
                     if (o.ok) d_->catalogues << path;
                     return false;  // the account set is not written
                   },
                   false};
  }
  const QString path = d.pick(d_->catalogues);
  text = QStringLiteral("import the catalogue of ") + QFileInfo(path).fileName();
  // The import asks the administrator's right.
  return Impl::withNeeds({Need{params::kOperatorsRightCommand, 1, false, true, true, catalogue::kGoodsCommand},
                          Need{params::kUserSettingsCommand, 1, false, true, true, catalogue::kGoodsCommand}},
                         Pending{text,
                                 [this, path] {
                                   // Asked when the step runs, before the file is touched, with
                                   // the refusal shown as the import's own message.
                                   if (const QString r = catalogue::ImportRefusal(); !r.isEmpty()) {
                                     platform::Warn(r);
                                     return false;
                                   }
                                   const goods::Outcome o = catalogue::ImportCatalogue(d_->db(), path);
                                   // An import that stops without a reason stays silent. The notes
                                   // are shown in either case, also after a success.
                                   if (!o.ok && !o.reason.isEmpty()) platform::Warn(o.reason);
                                   for (const QString& n : o.notes) platform::Warn(n);
                                   return o.ok;
                                 },
                                 false});
}

std::optional<Pending> WalkLists::generateSettlements(Draw& d, QString& text, bool receivables) {
  // 应付管理 over the purchase receipts, 应收管理 over the sales bills.
  const finder::SettleMode mode = finder::SettleModeOf(receivables ? 1404 : 1405);
  text = QStringLiteral("%1单 from the list").arg(mode.word);
  // The partner column is put into the statement by name, since a placeholder can stand for a
  // value but not for a column; the order type is bound as a value.
  core::RecordsetPtr rs = d_->db().OpenRecordset(
      QStringLiteral("Select Code, %1, CustomerCode, BillDate, TotalPrice, YSFMoney, YTMoney, YUSFK From JXC_IOCK "
                     "Where OrderType=? And FlagE>-1 Order By ID")
          .arg(mode.partnerKey),
      {mode.sourceType});
  QList<finder::SettleRow> rows;
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    finder::SettleRow r;
    r.code = rs->Text(QStringLiteral("Code"));
    r.partner = rs->Text(mode.partnerKey);
    r.customerCode = rs->Text(QStringLiteral("CustomerCode"));
    r.billDate = rs->Field(QStringLiteral("BillDate")).toDateTime();
    r.total = rs->Dec(QStringLiteral("TotalPrice"));
    r.settled = rs->Dec(QStringLiteral("YSFMoney"));
    r.returned = rs->Dec(QStringLiteral("YTMoney"));
    r.prepaid = rs->Dec(QStringLiteral("YUSFK"));
    rows << r;
  }
  // Without bills of this type there is nothing to settle. Bills that are there but end up
  // unmarked still make a step, which the closure answers with its own warning.
  if (rows.isEmpty()) return std::nullopt;
  // Rows marked as the grid takes it: the flag (the whole unpaid amount) or an amount typed.
  QList<int> unmarked;
  // Holds the indexes of the rows not yet marked. Taking one out at each turn keeps a bill from
  // being marked twice.
  for (int i = 0; i < rows.size(); ++i) unmarked << i;
  for (int n = d.between(1, 3); n > 0 && !unmarked.isEmpty(); --n) {
    finder::SettleRow& r = rows[unmarked.takeAt(d.between(0, int(unmarked.size()) - 1))];
    if (d.chance(50)) {
      // Half the time the flag is set, and the check turns the unpaid amount into the text of the
      // cell. A cancelled edit leaves the row's amount as it was.
      const finder::FlagEdit e = finder::CheckFlagEdit(r.unpaid(), true);
      if (!e.cancel) r.now = core::Decimal::LeadingNumber(e.amountText);
    } else {
      // The typed amount is 1 to 200 whatever the bill still owes, so the check also meets amounts
      // above the unpaid rest.
      const finder::AmountEdit e = finder::CheckAmountEdit(r.unpaid(), QString::number(d.between(1, 200)));
      if (!e.cancel) r.now = core::Decimal::LeadingNumber(e.cellText);
    }
    // Names the bill and amount only if the edit left the row marked.
    if (r.marked()) text += QStringLiteral(" %1:%2").arg(r.code, r.now.toString());
  }
  const int right = params::mdlSystem::GetOrderTypeMsgID(mode.billType);
  return Impl::withNeeds(
      {Need{right, 2}},
      Pending{text,
              [this, mode, rows, right] {
                // Works on the copy of the rows taken when the step was built. The rounded runs
                // serve the total in the question and the test for nothing marked.
                const QList<finder::SettleRun> runs = finder::RunsOf(finder::RoundedRows(rows, params::gMoneyLen));
                if (platform::MsgBox(finder::ConfirmText(mode, finder::GrandTotal(runs)), platform::Buttons::OkCancel,
                                     platform::Icon::Question) != platform::Ok)
                  return false;
                // Tested after the question, so an empty choice is first confirmed with its total
                // and then refused. The right is asked last, just before the write.
                if (runs.isEmpty()) {
                  platform::Warn(finder::NothingMarkedText(mode));
                  return false;
                }
                if (params::mdlSystem::IsOperDeniedMsg(right, 2)) return false;
                const finder::SettleContext context{params::gUserName, platform::Now(), params::gMoneyLen};
                // Receives the rows as they were marked, with the number of money decimals in the
                // context.
                const finder::GenerationResult r = finder::GenerateSettlements(
                    d_->db(), mode, rows, context, finder::SettlementBooksOfBills(d_->db(), d_->sys));
                if (!r.ok) platform::Warn(mode.word + QStringLiteral("单没有生成，什么也没有写入：") + r.why);
                return r.ok;
              },
              false});
}

std::optional<Pending> WalkLists::copyPartners(Draw& d, QString& text) {
  const bool vendors = d.chance(50);
  const QString table = vendors ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
  // The counter is raised before use, so the first source is other1.sys.
  const QString path = d_->files.filePath(QStringLiteral("other%1.sys").arg(++d_->sources));
  if (!core::ShippedData::CreateSqliteFile(path, core::ShippedData::kTemplate)) return std::nullopt;
  text = QStringLiteral("copy ") + table;
  {
    // The block ends the other database's life before the step is returned; the import later opens
    // the file anew by its path.
    core::DbTool other;
    other.SetDbType(0);
    other.SetFileName(path);
    if (!other.Open()) return std::nullopt;
    // One or two partners who owe or are owed there (now and then one whose
    // code this set holds already).
    for (int n = 1, count = d.between(1, 2); n <= count; ++n) {
      // One time in four the code is 1 or 2 after the prefix, V01 or V02 for vendors and C01 or
      // C02 for customers. Otherwise it is P or K with 1 to 20.
      const QString code = d.chance(25) ? QStringLiteral("%1%2").arg(vendors ? "V0" : "C0").arg(d.between(1, 2))
                                        : QStringLiteral("%1%2").arg(vendors ? "P" : "K").arg(d.between(1, 20));
      // Whole hundreds, with the paid part never above the total: a total of 700 allows 0 to 700
      // paid, and 300 paid leaves 400 open. The open amount is therefore never negative.
      const int total = d.between(0, 10) * 100, paid = d.between(0, total / 100) * 100;
      if (!other.Execute(QStringLiteral("Insert Into %1 (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                        "Values (?, ?, ?, ?, ?, ?)")
                             .arg(table),
                         {n, code, QStringLiteral("单位%1").arg(n), total, paid, total - paid}))
        return std::nullopt;
      text += QStringLiteral(" %1 (%2 owed, %3 paid)").arg(code).arg(total).arg(paid);
    }
    other.Close();
  }
  const std::shared_ptr<ListWindow> w = d_->list(vendors ? kVendors : kCustomers);
  // A copy, taken along by the closure, so the window need not live until the import runs.
  const doclist::ListConfig c = w->config;
  const doclist::TabRow tabs = doclist::ReadTabRowEx(d_->sys, c.tabPropTable, doclist::PropModuleOf(c.softID, c.propID),
                                                     0, c.propIDList);
  // The group names the list's main table and the tables of its tabs, so the records bring along
  // what their tabs show.
  const transfer::TableGroup group{c.tableGroup, c.tableName, doclist::PropCopyTables(tabs.tabs)};
  // The first need matches the check importGroup() makes on the list's command, and the others
  // stand for the administrator's right.
  return Impl::withNeeds({Need{c.msgID, 7}, Need{params::kOperatorsRightCommand, 1, false, true, true, c.msgID},
                          Need{params::kUserSettingsCommand, 1, false, true, true, c.msgID}},
                         Pending{text, [this, path, group, c] { return d_->importGroup(path, group, c); }, false});
}

std::optional<Pending> WalkLists::tabBill(Draw& d, QString& text, WalkOffice& office) {
  const std::shared_ptr<ListWindow> w = d_->list(d.chance(60) ? kMemberList : kVendors);
  // A reference into the window here, but the closure below captures it by copy and so gets a
  // config of its own.
  const doclist::ListConfig& c = w->config;
  text = QStringLiteral("a tab's bill of ") + c.tableName;
  if (w->rows().isEmpty()) return std::nullopt;
  const int row = d.pick(w->rows());
  // A missing column gives an empty text. For ID that turns into 0, which the test for id <= 0
  // catches further down.
  const auto cell = [&](const char* key) {
    const int col = w->grid->ColIndex(QLatin1String(key));
    return col >= 0 ? w->grid->TextMatrix(row, col) : QString();
  };
  const qint64 id = cell("ID").toLongLong();
  const QString code = cell("Code"), name = cell("Name");
  QList<doclist::clsProp> billTabs;
  // Only visible tabs whose action opens a new bill are kept; a list with none gives no step.
  for (const doclist::clsProp& tab :
       doclist::ReadTabRowEx(d_->sys, c.tabPropTable, doclist::PropModuleOf(c.softID, c.propID), 0, c.propIDList).tabs)
    if (tab.TabVisible && doclist::PropActionOf(tab, 2) == doclist::PropAction::AddEditBill) billTabs << tab;
  if (billTabs.isEmpty() || id <= 0) return std::nullopt;
  const doclist::clsProp tab = d.pick(billTabs);
  const int right = doclist::PropActionRight(tab, doclist::PropAction::AddEditBill, doclist::ListRight(c));
  text = QStringLiteral("%1 › %2 › 增加 of %3").arg(c.caption, tab.TabCaption, code);
  // The bill window is filled while the closure runs, so its choices come from this seed and not
  // from the walk's Draw.
  const quint32 seed = quint32(d.between(0, 1 << 30));
  // withBillWindow gets a bare pointer to this text; the closure's share keeps it alive for the
  // call.
  auto told = std::make_shared<QString>();
  // The office is captured by reference and must still exist when the step runs.
  Pending p{text,
            [this, c, tab, right, id, code, name, seed, &office, told] {
              // As the list's tab opens it: the bill type's right, the bill for the record.
              if (params::mdlSystem::IsWriteDeniedMsg(right, 2)) return false;
              bills::clsOrder order;
              order.ObjID = int(id);
              order.CustomerCode = code;
              // Found first, because the partner fields and the member's caption both depend on
              // the bill type.
              const int orderType = doclist::PropBillOrderType(tab, QString(), false);
              const doclist::PropBillPartner partner = doclist::PropBillPartnerOf(orderType, name, code);
              order.Vender = partner.vender;
              order.Customer = partner.customer;
              order.OldCode = partner.oldCode;
              order.SetOrderType(orderType);
              order.OperType = 2;
              // These two types show the member's grade and totals in the caption. The record is
              // read when the step runs, so the figures are those left by the steps before it;
              // without the record the caption is not set here.
              if (orderType == 46 || orderType == 47) {
                core::RecordsetPtr m = d_->db().OpenRecordset(
                    QStringLiteral("Select * From %1 Where ID=?").arg(c.tableName), {id});
                if (m && !m->Eof()) {
                  order.MemGrade = m->Text(QStringLiteral("MemGrade"));
                  order.OrderCaption = doclist::MemberCaption(orderType, order.Customer, order.MemGrade,
                                                              m->Text(QStringLiteral("TotalJE")),
                                                              m->Text(QStringLiteral("TotalJF")));
                }
              }
              // The inner lambda refers to the order on this closure's stack, so it has to run
              // before withBillWindow returns.
              return office.withBillWindow(seed, [&] { bills::OpenBillWindow(order, orderType, true, right); }, told.get());
            },
            false};
  p.needs = {Need{right, 2, false, true, true, kTabBillRoad}};
  return p;
}

std::optional<Pending> WalkLists::copyMembers(Draw& d, QString& text) {
  // The other account set: one to three members who topped up there and
  // paid some of it by card; now and then one whose card number this set
  // holds already.
  const QString path = d_->files.filePath(QStringLiteral("other%1.sys").arg(++d_->sources));
  if (!core::ShippedData::CreateSqliteFile(path, core::ShippedData::kTemplate)) return std::nullopt;
  {
    core::DbTool other;
    other.SetDbType(0);
    other.SetFileName(path);
    if (!other.Open()) return std::nullopt;
    // The card numbers this set holds at the moment, read once before the members are made up.
    const QStringList taken = [&] {
      QStringList codes;
      core::RecordsetPtr rs = d_->db().OpenRecordset(QStringLiteral("Select Code From Member Order By ID"));
      for (; rs && !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("Code"));
      return codes;
    }();
    text = QStringLiteral("copy members");
    for (int n = 1, count = d.between(1, 3); n <= count; ++n) {
      // The chance is drawn before the test for an empty list, so the draw happens either way. A
      // set without members gives S1 to S20.
      const QString code = d.chance(25) && !taken.isEmpty() ? d.pick(taken) : QStringLiteral("S%1").arg(d.between(1, 20));
      // Whole hundreds, with no more spent than paid in: 800 paid in and 300 spent store a balance
      // of 500 and 300 in both spending columns.
      const int paidIn = d.between(0, 10) * 100, spent = d.between(0, paidIn / 100) * 100;
      // The payment is written only when something was paid in, so that the balance has a matching
      // record. A failed insert of either kind drops the whole step.
      if (!other.Execute(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, TotalJE, TotalXF, TotalXFCZK) "
                                        "Values (?, ?, ?, '可用', ?, ?, ?)"),
                         {n, code, QStringLiteral("会员%1").arg(n), paidIn - spent, spent, spent}) ||
          (paidIn > 0 && !other.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue, SKMode) "
                                                       "Values (?, ?, ?, ?, '现金')"),
                                        {n, n, QStringLiteral("P%1").arg(n), paidIn})))
        return std::nullopt;
      text += QStringLiteral(" %1 (%2 paid in, %3 spent)").arg(code).arg(paidIn).arg(spent);
    }
    other.Close();
  }
  // The member list's table group and the tables of its tabs.
  doclist::ListConfig c;
  // The config alone is enough, as no row of this set's list is chosen, so no window is opened.
  // The command is set after Init, as in list().
  doclist::Init(c, &d_->sys, core::gSysVer, kMemberList.module, false);
  c.msgID = kMemberList.command;
  const doclist::TabRow tabs = doclist::ReadTabRowEx(d_->sys, c.tabPropTable, doclist::PropModuleOf(c.softID, c.propID),
                                                     0, c.propIDList);
  // Captured by value together with the path and the config, so the closure needs nothing but
  // importGroup() when it runs.
  const transfer::TableGroup group{c.tableGroup, c.tableName, doclist::PropCopyTables(tabs.tabs)};
  // The import asks the list's print-and-export right and the administrator's.
  return Impl::withNeeds({Need{c.msgID, 7}, Need{params::kOperatorsRightCommand, 1}, Need{params::kUserSettingsCommand, 1}},
                         Pending{text,
                 [this, path, group, c] { return d_->importGroup(path, group, c); },
                 false});
}

}  // namespace walktest
