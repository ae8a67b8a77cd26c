/*
 * Takes one record through the editor window: reads or starts it, fills the form, checks and
 * stores it, then audits, executes, submits or prints it. Load or Attach comes first and sets rs_
 * and the tracked state; SaveData then runs the checks and questions, and Write stores the row
 * with its detail rows and follow-up rules together. mlngOperType and mlngID decide between them
 * whether a save inserts or updates. read_ keeps the values this window last saw and is renewed
 * after its own writes, so that a later save can tell another desk's change from its own.
 */
#include "recordeditor/RecordEditor.h"

#include <QFileInfo>
#include <QHash>

#include "bills/CodeCarry.h"
#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlString.h"
#include "dictionaries/mdlIndexTree.h"
#include "modules/EquipStats.h"
#include "core/mdlSystemTables.h"
#include "fieldrules/AfterSave.h"
#include "goods/GoodsContext.h"
#include "modules/FlowStep.h"
#include "params/AccountSession.h"
#include "params/NumberText.h"
#include "params/OrderCode.h"
#include "params/ParmSet.h"
#include "params/ScopeFilters.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "recordeditor/AssetRegister.h"
#include "recordeditor/DetailRows.h"
#include "recordeditor/EntryForm.h"
#include "recordeditor/RecordKindSave.h"
#include "recordeditor/RecordWriter.h"
#include "grid/FlexGridModel.h"
#include "records/AssetAmounts.h"
#include "records/ContractTotals.h"
#include "records/FlowAction.h"
#include "reports/ReportJob.h"
#include "records/FlowSteps.h"

namespace recordeditor {

namespace {

const core::ModuleLog kEditorLog("dlgInputEx");

using EditRefusalRuleFn = std::function<std::optional<QString>(int, qint64, const QString&)>;

// The function-local static is built on first use, so a rule may be set without regard to the
// order in which other globals are initialised. One rule serves the whole process.
EditRefusalRuleFn& EditRefusalRule() {
  static EditRefusalRuleFn rule;
  return rule;
}

QString NowText() { return platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// "Code|Name|": every name before the last "|".
QStringList ListedFields(const QString& list) {
  // split gives at least one part even for empty text, so removeLast has something to remove.
  // "Code|Name|" splits into Code, Name and an empty part; an unset list ends with no names.
  QStringList names = list.split(QLatin1Char('|'));
  names.removeLast();
  return names;
}

bool Is(const QString& name, const char* lower) { return name.compare(QLatin1String(lower), Qt::CaseInsensitive) == 0; }

}  // namespace

// Replaces the rule for the whole process; an empty function switches it off.
void SetEditRefusal(std::function<std::optional<QString>(int, qint64, const QString&)> rule) {
  EditRefusalRule() = std::move(rule);
}

// The lambdas look the rule up at each call instead of capturing it, so a rule set after the
// services were built still counts for editors already open.
EditorServices EditorServices::Program() {
  EditorServices s;
  s.operDenied = [](int permId, int oper) { return params::mdlSystem::IsOperDenied(permId, oper); };
  s.editRefusal = [](int msgId, qint64 id, const QString& table) -> std::optional<QString> {
    if (!EditRefusalRule()) return std::nullopt;
    return EditRefusalRule()(msgId, id, table);
  };
  // The rule's answer has three forms: nullopt allows the edit, an empty text refuses without a
  // message, and any other text refuses and is shown.
  s.canEditRecord = [](int msgId, qint64 id, const QString& table) {
    const std::optional<QString> refusal = EditRefusalRule() ? EditRefusalRule()(msgId, id, table) : std::nullopt;
    if (refusal && !refusal->isEmpty()) platform::Warn(*refusal);
    return !refusal;
  };
  // A borrowed pointer: the global keeps the ownership. It may be null, which PrintDetailRows
  // checks for.
  s.systemDb = core::gDbSys.get();
  return s;
}

// Reads nothing from the database; that waits for Load or Attach. The type argument has been moved
// into type_ by the time the body runs, so the body must read type_ and not type.
RecordEditor::RecordEditor(params::AccountSession& session, RecordType type, int mode, qint64 parentId,
                           qint64 recordId, EditorServices services)
    : mlngID(recordId),
      mlngParentID(parentId),
      session_(session),
      type_(std::move(type)),
      services_(std::move(services)),
      mlngOperType(mode) {
  rptFile_ = type_.rptFileName;
  if (mode == kModeAdd || mode == kModeAddLike) captionSuffix_ = QStringLiteral("_增加");
  else if (mode == kModeModify) captionSuffix_ = QStringLiteral("_修改");
  else if (mode == kModeApprove) captionSuffix_ = QStringLiteral("_审批");
}

RecordEditor::~RecordEditor() = default;

core::Recordset* RecordEditor::Record() const { return rs_.get(); }

// Tries three sources in turn: the type's view, a join of the table with its group table, and the
// bare table. The join is built only when tgField is ObjID, GroupID or PermID. A failed query is
// logged, and both it and a missing row give nullptr.
std::shared_ptr<core::Recordset> RecordEditor::CallerRowRecord() const {
  core::DbTool& db = session_.db();
  QString sql;
  if (core::DbTool::IsValidIdentifier(type_.tableView)) {
    sql = QStringLiteral("Select * From ") + type_.tableView + QStringLiteral(" Where ID=?");
  } else if (core::DbTool::IsValidIdentifier(type_.tableGroup) && core::DbTool::IsValidIdentifier(type_.tableName)) {
    const QString field = type_.tgField.toLower();
    QString prefix;
    // The group's Code and Name get aliases because M.* may bring columns of the same names.
    if (field == QLatin1String("objid")) prefix = QStringLiteral("Select G.Code As ObjCode,G.Name As ObjName, M.* From ");
    else if (field == QLatin1String("groupid") || field == QLatin1String("permid"))
      prefix = QStringLiteral("Select G.Code As GroupCode,G.Name As GroupName, M.* From ");
    // Every record, with or without its group row.
    if (!prefix.isEmpty() && core::DbTool::IsValidIdentifier(type_.tgField))
      sql = prefix + type_.tableName + QStringLiteral(" As M LEFT Join ") + type_.tableGroup +
            QStringLiteral(" As G On G.ID=M.") + type_.tgField + QStringLiteral(" Where M.ID=?");
  }
  if (sql.isEmpty()) sql = QStringLiteral("Select * From ") + type_.tableName + QStringLiteral(" Where ID=?");
  core::RecordsetPtr rs = db.OpenRecordset(sql, {mlngID});
  if (!rs) kEditorLog.Error(QStringLiteral("SaveData"), sql, db.LastError());
  return rs && !rs->Eof() ? rs : nullptr;
}

// The word for viewing is added only when the mode gave no suffix, so a view-only window opened
// for approval keeps its approval caption.
QString RecordEditor::Caption() const {
  if (ViewOnly() && captionSuffix_.isEmpty()) return type_.caption + QStringLiteral("查看");
  return type_.caption + captionSuffix_;
}

// Gives an empty text when the type has no usable group table. The tables in scoped are narrowed
// to the groups the permission filter lets through; other tables list every row.
QString RecordEditor::GroupListSql() const {
  const QString table = type_.tableGroup;
  if (table.isEmpty() || !core::DbTool::IsValidIdentifier(table)) return {};
  static const QStringList scoped{"pub_cusgroup", "equip_group", "mem_group", "ht_group", "rs_empgroup", "sys_ugroup"};
  // The transfer record lists every group: an asset may move to any of them.
  QString scope;
  if (scoped.contains(table.toLower()) && type_.id != 6082)
    scope = params::mdlSystem::GetGroupPermWhere(table, QStringLiteral("ID"), 0, 0);
  // An empty scope needs a statement of its own, as a Where with nothing after it would be invalid
  // SQL.
  if (scope.isEmpty()) return QStringLiteral("Select * From ") + table + QStringLiteral("  Order By ParentID,OrderNo");
  return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + scope +
         QStringLiteral("  Order By ParentID, OrderNo");
}

bool RecordEditor::ShowsAuditFlag() const { return IsAuditedType(type_.id); }

// Built at each call, so it starts from the strict and secret lists as they stand at that moment.
RecordWriter RecordEditor::Writer() const {
  // The form locks its own locked fields; the editor's lists may have been
  // edited in this window.
  return RecordWriter(session_, type_, services_, {mstrFieldStrict, mstrFieldCrypt}, {});
}

// 5 is the operation SetFlag asks for when auditing, so the button shows only where that check
// would let the user through.
bool RecordEditor::AuditButtonVisible() const { return ShowsAuditFlag() && !services_.operDenied(type_.msgId, 5); }

// Every mode but modify adds once the shown record is saved and continuous
// adding cleared the ID: the next save is a new record.
bool RecordEditor::Adding() const { return mlngOperType != kModeModify && mlngID == 0; }

// True means the query ran, not that a row was found: callers check Eof themselves. Load and Write
// pass -1 to get an empty set, which AddNew can then fill. After a failed query rs_ is null.
bool RecordEditor::OpenRecord(qint64 id) {
  core::DbTool& db = session_.db();
  if (!core::DbTool::IsValidIdentifier(type_.tableName)) {
    kEditorLog.Error(QStringLiteral("Init"), type_.tableName, QStringLiteral("无效的表名"));
    return false;
  }
  rs_ = db.OpenRecordset(QStringLiteral("Select * From ") + type_.tableName + QStringLiteral(" Where ID=?"), {id});
  if (!rs_) kEditorLog.Error(QStringLiteral("Init"), type_.tableName, db.LastError());
  return rs_ != nullptr;
}

// Copies the tracked values out of rs_. The parent and group IDs are taken only while they are 0,
// so what the caller or an earlier step set wins over the stored row. Without a row nothing
// changes.
void RecordEditor::ReadState() {
  if (!rs_ || rs_->Eof()) return;
  core::Recordset& rs = *rs_;
  if (mlngParentID == 0 && rs.HasField(QStringLiteral("ObjID"))) mlngParentID = rs.Int(QStringLiteral("ObjID"));
  if (mlngGroupID == 0 && rs.HasField(QStringLiteral("GroupID"))) mlngGroupID = rs.Int(QStringLiteral("GroupID"));
  if (rs.HasField(QStringLiteral("BillMan"))) mstrBillMan = rs.Text(QStringLiteral("BillMan"));
  mlngID = rs.Int(QStringLiteral("ID"));
  if (rs.HasField(QStringLiteral("CheckFlag"))) mlngCheckFlag = int(rs.Int(QStringLiteral("CheckFlag")));
  if (type_.showExec == 1 && rs.HasField(QStringLiteral("FlagE"))) mlngExecFlag = int(rs.Int(QStringLiteral("FlagE")));
}

// The duplicate-check list is keyed by table, so record types on one table share it; the secret
// and strict lists are keyed by record type. StoreFieldList builds the same keys, and the two must
// be changed together.
void RecordEditor::ReadFieldLists() {
  core::DbTool& db = session_.db();
  mstrFieldList = params::mdlSystem::GetParmFromDB(
      db, QStringLiteral("fieldlist") + type_.tableName,
      type_.tableGroup.compare(QLatin1String("Pub_CusGroup"), Qt::CaseInsensitive) == 0
          ? QStringLiteral("Code|Name|QQ|MobileTel|Phone|CorpWebUrl")
          : QString());
  mstrFieldCrypt = params::mdlSystem::GetParmFromDB(db, QStringLiteral("fieldcrypt") + QString::number(type_.id), {});
  mstrFieldStrict = params::mdlSystem::GetParmFromDB(db, QStringLiteral("fieldstrict") + QString::number(type_.id), {});
}

// The part common to Load and Attach. Both a failed read and a row that is gone are told to the
// user here, so callers just return false.
bool RecordEditor::ReadStored() {
  core::DbTool& db = session_.db();
  if (!OpenRecord(mlngID)) {
    platform::Warn(QStringLiteral("无法读取记录：") + db.LastError());
    return false;
  }
  if (rs_->Eof()) {
    platform::Warn(QStringLiteral("该记录已经不存在！"));
    return false;
  }
  ReadState();
  // Left empty on purpose: Load fills it from the row it shows, and Attach from what the caller's
  // window showed.
  read_ = RecordRead();
  // The code and name before the edit. IsCarriableCode and the after-save rules need them beside
  // the new ones to see what was renamed.
  storedCode_ = rs_->HasField(QStringLiteral("Code")) ? rs_->Text(QStringLiteral("Code")) : QString();
  storedName_ = rs_->HasField(QStringLiteral("Name")) ? rs_->Text(QStringLiteral("Name")) : QString();
  // Approving a record in its flow; one sent back to its maker is edited.
  approving_ = mlngOperType == kModeApprove && rs_->HasField(QStringLiteral("AuthStatus")) &&
               rs_->Text(QStringLiteral("AuthStatus")) != records::flowword::kBackAtMaker;
  return true;
}

// For a record whose values another window already shows: it reads the state and the field lists
// but writes nothing to a form. Only modify mode with a stored ID gets through. A read that
// belongs to another ID is ignored, which leaves read_ empty.
bool RecordEditor::Attach(const RecordRead& read) {
  mbChanged = false;
  mbCancelled = false;
  ReadFieldLists();
  if (mlngOperType != kModeModify || mlngID <= 0) return false;
  if (!ReadStored()) return false;
  // What the caller's window showed, not what is stored now.
  if (read.id == mlngID) read_ = read;
  return true;
}

// The order counts: Serial puts the stored values on the form, LoadBindings adds what depends on
// the parent row, and ApplyFieldRights comes last because its locks depend on the values then
// shown. If the row is gone the form stays as it was.
void RecordEditor::ReloadForm(EntryForm& form) {
  if (!OpenRecord(mlngID) || rs_->Eof()) return;
  ReadState();
  storedCode_ = rs_->HasField(QStringLiteral("Code")) ? rs_->Text(QStringLiteral("Code")) : QString();
  storedName_ = rs_->HasField(QStringLiteral("Name")) ? rs_->Text(QStringLiteral("Name")) : QString();
  form.Serial(true, *rs_);
  read_ = RecordRead::Of(*rs_);
  LoadBindings(form);
  ApplyFieldRights(form);
  mbChanged = false;
}

// The lists must be read first, because ApplyFieldRights takes its locks from them.
void RecordEditor::PrepareShownForm(EntryForm& form) {
  ReadFieldLists();
  ApplyFieldRights(form);
}

// Returns false when the record cannot be read, when the user may not start the flow of a new
// record, or when PreLoadDefaults finds no approval step left. Field rights are not applied here;
// PrepareShownForm does that.
bool RecordEditor::Load(EntryForm& form) {
  mbChanged = false;
  mbCancelled = false;
  ReadFieldLists();
  const bool adding = mlngOperType == kModeAdd;
  if (adding) {
    if (!OpenRecord(-1)) {
      platform::Warn(QStringLiteral("无法读取记录：") + session_.db().LastError());
      return false;
    }
    mlngID = 0;
    // The flow right is asked first: without it the && stops there, and no defaults or codes are
    // prepared.
    return IsHasStartFlow() && PreLoadDefaults(form);
  }
  if (!ReadStored()) return false;
  if (!IsHasStartFlow()) return false;
  form.Serial(true, *rs_);
  // Taken from the same rs_ that filled the form, so Write compares the stored row with what the
  // user was shown.
  read_ = RecordRead::Of(*rs_);
  LoadBindings(form);
  if (mlngOperType == kModeAddLike) {
    // The form keeps the source's values while the editor forgets its identity: ID, maker and both
    // flags are cleared, and read_ is emptied because a new row has nothing to compare with. The
    // source's password is set aside for SaveSerialControl.
    read_ = RecordRead();
    sourcePwd_ = rs_->HasField(QStringLiteral("Pwd")) ? rs_->Field(QStringLiteral("Pwd")) : QVariant();
    mstrBillMan.clear();
    mlngCheckFlag = 0;
    mlngExecFlag = 0;
    mlngID = 0;
    AddLikeResets(form);
  }
  return true;
}

// The order matters. The parent is settled before GenNewCodes, because NextCode passes
// mlngParentID on, and TypeDefaults follows the general defaults so that its own values, such as
// the DepartMent of a 5101 record, replace them.
bool RecordEditor::PreLoadDefaults(EntryForm& form) {
  const params::SessionUser& user = session_.user();
  for (const char* f : {"BillMan", "EmpMan"})
    if (form.Has(QString::fromLatin1(f))) form.SetText(QString::fromLatin1(f), user.name);
  if (form.Has(QStringLiteral("DepartMent"))) form.SetText(QStringLiteral("DepartMent"), user.dept);
  if (form.Has(QStringLiteral("LJYZHours"))) {
    // The asset's running hours so far.
    const QDate today = platform::Today();
    const std::optional<core::Decimal> hours =
        modules::CalcEquipTJByID(session_.db(), modules::EquipTJBases::From(session_.params()),
                                 QStringLiteral("ljyzhours"), mlngParentID, today.year(), today.month(), 0);
    // Hours that could not be counted show as 0.
    form.SetText(QStringLiteral("LJYZHours"), hours ? hours->toString() : QStringLiteral("0"));
  }
  if (type_.id == 6060 && form.Has(QStringLiteral("PeriodUnit"))) form.SetText(QStringLiteral("PeriodUnit"), QStringLiteral("小时"));
  if (form.Has(QStringLiteral("GroupID"))) {
    // Without a group of its own a new record goes to the user's department.
    if (mlngParentID == 0) {
      if (const std::optional<qint64> dept = dictionaries::mdlIndex::GetDftDeptID(session_, type_.tableGroup))
        mlngParentID = *dept;
    }
    // mlngParentID serves as the group's ID on a form with GroupID and as the master row's ID on
    // one with ObjID. If no default department was found it is still 0 here.
    form.ChooseId(QStringLiteral("GroupID"), mlngParentID);
  }
  if (form.Has(QStringLiteral("ObjID"))) form.SetText(QStringLiteral("ObjID"), QString::number(mlngParentID));
  // A new member pays full price until a grade or discount is chosen.
  if (form.Has(QStringLiteral("YHAgio"))) form.SetText(QStringLiteral("YHAgio"), QStringLiteral("1"));
  GenNewCodes(form);
  TypeDefaults(form);
  if (form.Has(QStringLiteral("AuthMan"))) form.SetText(QStringLiteral("AuthMan"), user.name);
  if (form.Has(QStringLiteral("AuthDate"))) form.SetText(QStringLiteral("AuthDate"), NowText());
  if (type_.id == kNextStepType) {
    // An approval row of the parent record takes the step that comes next.
    int step = 0;
    // An empty name means no step is left to approve; returning false then makes Load fail, so no
    // surplus approval row is started.
    const QString name = modules::GetNextFlowStep(session_.db(), type_.id, mlngParentID, type_.tableName, step);
    if (name.isEmpty()) {
      platform::Warn(QStringLiteral("已经审核完毕，无需再审核！"));
      return false;
    }
    if (form.Has(QStringLiteral("FlowCurNo"))) form.SetText(QStringLiteral("FlowCurNo"), QString::number(step));
    if (form.Has(QStringLiteral("FlowCurStep"))) form.SetText(QStringLiteral("FlowCurStep"), name);
  }
  return true;
}

// Clears what belongs to the source's own course, its approval result, status and approvers, and
// draws new codes. The other values copied to the form stay.
void RecordEditor::AddLikeResets(EntryForm& form) {
  // GenNewCodes draws Code, BillCode and BarCode but not GBCode, so the one type that needs a new
  // GBCode draws it here, without a prefix.
  if (type_.id == 6080 && form.Has(QStringLiteral("GBCode"))) {
    form.SetText(QStringLiteral("GBCode"), NextCode(QStringLiteral("GBCode"), QString(), type_.codeFormat));
  }
  if (form.Has(QStringLiteral("BookInDate"))) form.SetText(QStringLiteral("BookInDate"), NowText());
  GenNewCodes(form);
  for (const char* f : {"AuthResult", "AuthStatus", "AuthMan", "NextAuthMan"})
    if (form.Has(QString::fromLatin1(f))) form.SetText(QString::fromLatin1(f), QString());
  if (form.Has(QStringLiteral("AuthStepNo"))) form.SetText(QStringLiteral("AuthStepNo"), QStringLiteral("0"));
}

// Must run once the form holds its values, since the EquipType rule at the end reads one field to
// decide which others to empty and lock.
void RecordEditor::ApplyFieldRights(EntryForm& form) {
  // SaveData refuses when the two password fields differ. Filling the second from the first lets a
  // record with an untouched password pass that check.
  if (form.Has(QStringLiteral("Pwd")) && form.Has(QStringLiteral("PwdEx")))
    form.SetText(QStringLiteral("PwdEx"), form.Text(QStringLiteral("Pwd")));
  const bool adding = mlngOperType == kModeAdd || mlngOperType == kModeAddLike;
  // The writer's field rights: what a batch or an import may not change is
  // not typed here either.
  const RecordWriter writer = Writer();
  QStringList fields = ListedFields(mstrFieldStrict) + ListedFields(mstrFieldCrypt);
  // These two are looked at whether or not a configured list names them; FieldLocked still decides
  // whether they are locked.
  fields << QStringLiteral("ZCIOType") << QStringLiteral("JCState");
  for (const QString& f : fields) {
    if (!form.Has(f)) continue;
    if (writer.FieldLocked(f, adding)) form.SetEnabled(f, false);
    if (writer.FieldSecret(f)) form.Protect(f);
  }
  // A fixed asset has no stock class, a stock item no asset class.
  if ((type_.id == 5101 || type_.id == 5106) && !ViewOnly() && form.Has(QStringLiteral("EquipType"))) {
    const QString kind = form.Text(QStringLiteral("EquipType"));
    // Closing a field also empties it, so a class chosen under the other kind does not stay behind
    // on the form.
    const auto set = [&](const char* field, bool open) {
      const QString f = QString::fromLatin1(field);
      if (!form.Has(f)) return;
      if (!open) form.SetText(f, QString());
      form.SetEnabled(f, open);
    };
    // A kind that is neither of the two leaves both class fields as they are.
    if (kind == QStringLiteral("固定资产")) {
      set("EquipType1", false);
      set("EquipType2", true);
    } else if (kind == QStringLiteral("库存物资")) {
      set("EquipType1", true);
      set("EquipType2", false);
    }
  }
}

// Asks for the next code as of today under the current parent; a negative parent ID counts as 0.
// It does not touch the form, so the caller must place the result.
QString RecordEditor::NextCode(const QString& field, const QString& prefix, const QString& format) {
  QString date = platform::Today().toString(QStringLiteral("yyyy-MM-dd"));
  return params::mdlSystem::GetOrderCodeEx(session_.db(), int(qMax<qint64>(0, mlngParentID)), type_.tableName, field,
                                           prefix, format, date, type_.dateField);
}

// Code and BillCode are drawn only for types with automatic codes, BarCode on every form that has
// it. Type 6020 keeps its Code. The result is the new BillCode, or empty when none was drawn.
QString RecordEditor::GenNewCodes(EntryForm& form) {
  QString billCode;
  if (type_.autoCode) {
    if (type_.id != 6020 && form.Has(QStringLiteral("Code")))
      form.SetText(QStringLiteral("Code"), NextCode(QStringLiteral("Code"), type_.preCode, type_.codeFormat));
    if (form.Has(QStringLiteral("BillCode"))) {
      form.SetText(QStringLiteral("BillCode"), NextCode(QStringLiteral("BillCode"), type_.preCode, type_.codeFormat));
      billCode = form.Text(QStringLiteral("BillCode"));
    }
  }
  if (form.Has(QStringLiteral("BarCode"))) {
    bool numeric = false;
    // The type's format serves the bar code only if it reads as a whole number: "000000" is used
    // as it is, while an empty format or one with letters gives way to eight zeros.
    type_.codeFormat.toLongLong(&numeric);
    form.SetText(QStringLiteral("BarCode"),
                 NextCode(QStringLiteral("BarCode"), QString(), numeric ? type_.codeFormat : QStringLiteral("00000000")));
  }
  return billCode;
}

// Turns the open window into a new record on the spot. Nothing is read again: the form keeps the
// values it shows, apart from the codes drawn here.
void RecordEditor::AddLike(EntryForm& form) {
  mlngOperType = kModeAdd;
  captionSuffix_ = QStringLiteral("_增加类似");
  // The shown record is the source of the copy; saving adds a new row.
  if (rs_ && !rs_->Eof() && rs_->HasField(QStringLiteral("Pwd"))) sourcePwd_ = rs_->Field(QStringLiteral("Pwd"));
  mlngID = 0;
  mstrBillMan.clear();
  GenNewCodes(form);
}

// mRet is 1 once something was saved in this window and must survive a later cancel, or the caller
// would miss that save. From 0 it becomes 2, from 1 it stays 1.
void RecordEditor::Cancel() {
  mRet = mRet == 1 ? 1 : 2;
  mbCancelled = true;
  hidden = true;
}

// Runs before anything is written, so the user hears of a refusal early; Write puts the same
// question to the row as stored then.
bool RecordEditor::CanModifyRecord(EntryForm& form) {
  (void)form;
  // The record as this window read it; the write asks again of the row
  // stored then.
  RecordState state;
  // A new record has no stored row, so its state is the defaults plus the three tracked values set
  // below. For a stored record those three replace what rs_ gave.
  if (!Adding() && rs_ && !rs_->Eof()) state = RecordState::Of(*rs_);
  state.id = mlngID;
  state.checkFlag = mlngCheckFlag;
  state.billMan = mstrBillMan;
  if (const std::optional<QString> refusal = Writer().ChangeRefusal(state, mlngOperType)) {
    // An empty refusal still refuses; there is just nothing to show.
    if (!refusal->isEmpty()) platform::Warn(*refusal);
    return false;
  }
  // An asset movement moves the assets of its rows: it needs some.
  if (type_.gridTypeC > 0 && type_.propType == 6 && detailGrid &&
      detailGrid->Rows() <= detailGrid->FixedRows()) {
    platform::Warn(QStringLiteral("还未引用资产，请先引用再保存！"));
    return false;
  }
  return true;
}

// Looks for another row with the same value in each field of mstrFieldList. With refuse the first
// match ends the save; without it the user is asked at each match and may go on. Blank fields and
// fields the form lacks are passed over.
bool RecordEditor::IsValidCrm(EntryForm& form, bool refuse) {
  core::DbTool& db = session_.db();
  const bool adding = Adding();
  for (const QString& raw : ListedFields(mstrFieldList)) {
    const QString field = raw.trimmed();
    // Configuration text: only a plain column name reaches a statement.
    if (!core::DbTool::IsValidIdentifier(field) || !form.Has(field)) continue;
    QString text = form.Text(field).trimmed();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // The cleaned text goes back to the form, so the value checked here is the value that is
    // saved.
    form.SetText(field, text);
    if (text.isEmpty()) continue;
    QString sql = QStringLiteral("Select * From ") + type_.tableName + QStringLiteral(" Where ") + field +
                  QStringLiteral(" =?");
    QVariantList values{text};
    // A stored record would find itself, so its own row is left out; a new one has no row yet.
    if (!adding) {
      sql += QStringLiteral(" And ID<>?");
      values << mlngID;
    }
    const core::RecordsetPtr found = db.OpenRecordset(sql, values);
    // A check that could not run counts as failed, since a duplicate cannot be ruled out.
    if (!found) {
      kEditorLog.Error(QStringLiteral("IsValidCrm"), QStringLiteral("strsql=") + sql, db.LastError());
      return false;
    }
    if (found->Eof()) continue;
    const QString value = found->Text(field);
    if (refuse) {
      platform::Warn(field + QLatin1Char('[') + value + QStringLiteral("]资料已经存在,不能保存，请修改后再保存!"));
      form.Focus(field);
      return false;
    }
    if (!platform::AskYesNo(field + QLatin1Char('[') + value + QStringLiteral("]资料已经存在，是否继续录入？"))) {
      form.Focus(field);
      return false;
    }
  }
  return true;
}

// The group table picks the strictness: tables in asked let the user accept a duplicate, those in
// refused do not, and others skip the check. The contract's money is judged last, after the
// duplicate questions.
bool RecordEditor::IsValidSave(EntryForm& form) {
  if (type_.tableName.isEmpty()) return true;
  const QString group = type_.tableGroup.toLower();
  static const QStringList asked{"pub_cusgroup", "rs_empgroup", "pub_vengroup", "equip_group", "pub_cjgroup"};
  static const QStringList refused{"sys_ugroup", "ht_group"};
  if (asked.contains(group) && !IsValidCrm(form, false)) return false;
  if (refused.contains(group) && !IsValidCrm(form, true)) return false;
  return IsValidContractMoney(form);
}

bool RecordEditor::HasGroups() const {
  // With no group made yet there is none to choose: the record goes in
  // ungrouped, as the list's top node shows it.
  if (!core::DbTool::IsValidIdentifier(type_.tableGroup)) return true;
  const core::RecordsetPtr rs =
      session_.db().OpenRecordset(QStringLiteral("Select Count(*) As N From ") + type_.tableGroup);
  // A failed count answers true, so SaveData goes on demanding a group; only a count that was read
  // as 0 lifts the demand.
  return !rs || rs->Eof() || rs->Int(QStringLiteral("N")) > 0;
}

// Applies to the Member table only; every other table passes at once.
bool RecordEditor::IsFreeCardNumber(EntryForm& form) {
  // A card number pays for one member only: his payments are found by it.
  if (type_.tableName.compare(QLatin1String("Member"), Qt::CaseInsensitive) != 0 || !form.Has(QStringLiteral("Code")))
    return true;
  const QString code = form.Text(QStringLiteral("Code"));
  // A blank number is not checked, so several members may go without one.
  if (code.trimmed().isEmpty()) return true;
  core::DbTool& db = session_.db();
  // A stored member leaves out his own row. A new one passes 0, the value that stands for an
  // unsaved record throughout this class.
  const core::RecordsetPtr holder = db.OpenRecordset(QStringLiteral("Select Name From Member Where Code=? And ID<>?"),
                                                     {code, Adding() ? qint64(0) : mlngID});
  // If the table cannot be read, the number cannot be shown to be free and the save is refused.
  if (!holder) {
    kEditorLog.Error(QStringLiteral("SaveData"), QStringLiteral("Member"), db.LastError());
    platform::Warn(QStringLiteral("保存失败：") + db.LastError());
    return false;
  }
  if (holder->Eof()) return true;
  platform::Warn(QStringLiteral("卡号[") + code + QStringLiteral("]已被会员[") + holder->Text(QStringLiteral("Name")) +
                 QStringLiteral("]使用，不能保存！"));
  form.Focus(QStringLiteral("Code"));
  return false;
}

// Passes at once for a table without a code owner, for a new record, which no row can name yet,
// and for a form that does not show the code.
bool RecordEditor::IsCarriableCode(EntryForm& form) {
  // A code (or a partner's name) that rows name moves with them: asked
  // before anything is written whether it can.
  const std::optional<bills::CodeOwner> owner = bills::CodeOwnerOfTable(type_.tableName);
  if (!owner || Adding() || !form.Has(QStringLiteral("Code"))) return true;
  // Kinds named by their code (a warehouse is named by its name, which its
  // own window changes).
  if (bills::NamedColumnOf(type_.tableName, QStringLiteral("Code")) != bills::NamedColumn::Key) return true;
  // Partners and staff are named by their name beside the code.
  const bool partner = bills::InfoOf(*owner).nameColumn != nullptr;
  const QString code = form.Text(QStringLiteral("Code"));
  // When the form has no name field the stored name stands in for the new one, so the check does
  // not take a missing field for a renaming.
  const QString name = partner && form.Has(QStringLiteral("Name")) ? form.Text(QStringLiteral("Name")) : storedName_;
  const QString refusal = bills::CodeChangeRefusal(
      session_.db(), *owner, {{mlngID, storedCode_, code, partner ? storedName_ : QString(), partner ? name : QString()}});
  if (refusal.isEmpty()) return true;
  platform::Warn(refusal);
  form.Focus(QStringLiteral("Code"));
  return false;
}

// Two tables have a rule: on HT_SFB the user may override an excess, on HT_FKB an excess is
// refused. Records of other tables, and forms without the figures, pass.
bool RecordEditor::IsValidContractMoney(EntryForm& form) {
  const QString table = type_.tableName.toUpper();
  const auto number = [&](const char* field) { return core::Decimal::LeadingNumber(form.Text(QString::fromLatin1(field))); };
  if (table == QLatin1String("HT_SFB")) {
    if (!form.Has(QStringLiteral("SSMoney")) || !form.Has(QStringLiteral("YSMoney"))) return true;
    const core::Decimal paid = number("SSMoney");
    const core::Decimal planned = number("YSMoney");
    // Equal amounts pass: with 500 planned, 500 paid raises no question and 501 does.
    if (!(planned < paid)) return true;
    return platform::AskYesNo(QStringLiteral("实际收款[") + paid.toString() + QStringLiteral("]大于收付款计划金额[") +
                              planned.toString() + QStringLiteral("]，是否强制执行本次操作？"));
  }
  if (table != QLatin1String("HT_FKB") || !form.Has(QStringLiteral("FKMoneySQ"))) return true;
  // The contract's other requested payments and this one stay within the
  // contract's total; a figure that cannot be read refuses the save.
  core::DbTool& db = session_.db();
  if (mlngParentID <= 0 || !core::DbTool::IsValidIdentifier(type_.tableGroup)) return true;
  const core::RecordsetPtr contract =
      db.OpenRecordset(QStringLiteral("Select * From ") + type_.tableGroup + QStringLiteral(" Where ID=?"), {mlngParentID});
  // The record's own row is left out of the sum because its figure comes from the form; with both,
  // a changed request would count twice.
  const core::RecordsetPtr others = db.OpenRecordset(
      QStringLiteral("Select Sum(FKMoneySQ) As S From ") + type_.tableName + QStringLiteral(" Where ObjID=? And ID<>?"),
      {mlngParentID, Adding() ? qint64(0) : mlngID});
  if (!contract || !others || (!contract->Eof() && !contract->HasField(QStringLiteral("TotalPrice")))) {
    const QString error = db.LastError().isEmpty() ? QStringLiteral("TotalPrice") : db.LastError();
    kEditorLog.Error(QStringLiteral("IsValidSave"), type_.tableName, error);
    platform::Warn(QStringLiteral("保存失败：") + error);
    return false;
  }
  // With the contract's row gone there is no total to measure against, so the save goes on.
  if (contract->Eof()) return true;
  const core::Decimal total = core::Decimal::FromVariant(contract->Field(QStringLiteral("TotalPrice")));
  const core::Decimal asked =
      (others->Eof() ? core::Decimal() : core::Decimal::FromVariant(others->Field(0))) + number("FKMoneySQ");
  // Reaching the total exactly is allowed: with a total of 1000 and 700 requested by other rows,
  // 300 passes and 301 is refused.
  if (!(total < asked)) return true;
  platform::Warn(QStringLiteral("总付款金额[") + asked.toString() + QStringLiteral("]合同总金额[") + total.toString() +
                 QStringLiteral("]"));
  return false;
}

// Every check and question comes before Write, so an early return leaves the record's row as it
// was, though IsValidSave may have tidied texts on the form. True means saved, or view only with
// nothing to save.
bool RecordEditor::SaveData(EntryForm& form, bool hide) {
  // Adding a copy asks for the same permission as adding.
  const int oper = mlngOperType == kModeAddLike ? kModeAdd : mlngOperType;
  overtaken_ = false;
  if (const std::optional<QString> audited = Writer().AuditRefusal(mlngCheckFlag)) {
    platform::Warn(*audited);
    return false;
  }
  if (services_.operDenied(type_.msgId, oper)) {
    params::mdlSystem::ShowOperDenied();
    return false;
  }
  // View only ends here as a success: nothing is checked further or written, and mRet keeps its
  // value.
  if (ViewOnly()) return true;
  if (!form.IsValidData()) return false;
  if (!CanModifyRecord(form)) return false;
  if (form.Has(QStringLiteral("Pwd")) && form.Has(QStringLiteral("PwdEx")) &&
      form.Text(QStringLiteral("Pwd")) != form.Text(QStringLiteral("PwdEx"))) {
    platform::Warn(QStringLiteral("两次密码输入不一致！"));
    return false;
  }
  if (form.Has(QStringLiteral("GroupID")) && !form.IsChosen(QStringLiteral("GroupID")) && HasGroups()) {
    platform::Warn(QStringLiteral("请选定分组！"));
    form.Focus(QStringLiteral("GroupID"));
    return false;
  }
  if (!IsValidSave(form)) return false;
  if (!IsFreeCardNumber(form)) return false;
  if (!IsCarriableCode(form)) return false;
  if (Adding() && form.Has(QStringLiteral("Code"))) {
    const QString code = form.Text(QStringLiteral("Code"));
    // An equal code is only asked about here. For members the card number was already refused
    // above, so the question is reached with a free or blank one.
    if (core::mdlSystem::IsExistRs(session_.db(), type_.tableName, code, QStringLiteral("Code")) &&
        !platform::AskYesNo(QStringLiteral("编码[") + code + QStringLiteral("]已存在，是否继续增加？")))
      return false;
  }

  // The scrapping question comes before anything is written.
  scrap_ = AskScrapRemoval(type_.id, form);

  QString error;
  if (!Write(form, error)) {
    // overtaken_ separates two kinds of failure. If another desk changed the row, the form is
    // reloaded and the input gives way to the stored values; after any other failure the input
    // stays so the user can try again.
    if (overtaken_) {
      // Nothing of this window was written: it shows the record as stored now.
      platform::Warn(error);
      ReloadForm(form);
      return false;
    }
    platform::Warn(QStringLiteral("保存失败：") + error);
    return false;
  }
  BuildRequisition(form);

  mRet = 1;
  mbChanged = false;
  // While adding continuously the window stays open whatever hide says. Clearing mlngID below is
  // what makes Adding() true again.
  if (continuousAdd && mlngOperType != kModeModify) {
    // The next save adds another record with fresh codes.
    mlngID = 0;
    mstrBillMan.clear();
    GenNewCodes(form);
  } else if (hide) {
    hidden = true;
  }
  return true;
}

// Called after Write has finished, when rs_ holds the row as stored. A failed build without a
// reason is passed over in silence; notes are shown whether or not the build succeeded.
void RecordEditor::BuildRequisition(EntryForm& form) {
  if (!rs_ || rs_->Eof()) return;
  // A bill of its own, written after the record: when it cannot be built
  // the record stays saved and the log keeps why.
  const goods::SessionScope inSession(session_);
  const goods::Outcome built = BuildRepairRequisition(type_.id, form, *rs_, detailGrid, platform::Today());
  if (!built.ok && !built.reason.isEmpty()) {
    kEditorLog.Error(QStringLiteral("CalcProp"), rs_->Text(QStringLiteral("BillCode")), built.reason);
    platform::Warn(built.reason);
  }
  for (const QString& note : built.notes) platform::Warn(note);
}

// Puts the whole save into writeRow and runs it through SaveWithUniqueCode or in a transaction of
// its own. mlngID, sourcePwd_ and read_ change only after success, so a failed save can be tried
// again from the same state. On failure error holds the reason.
bool RecordEditor::Write(EntryForm& form, QString& error) {
  core::DbTool& db = session_.db();
  const bool adding = Adding();
  qint64 id = mlngID;
  // The row, its detail rows and the after-save rules; inside a transaction.
  const auto writeRow = [&]() {
    // The connection's error comes first; the recordset's own text is used when that is empty.
    const auto fail = [&] {
      error = db.LastError();
      if (error.isEmpty() && rs_) error = rs_->LastError();
      return false;
    };
    // A stored record is held for this save (another desk's change waits
    // for it): what this window would write back over another desk's
    // change since it read the record refuses the save.
    std::optional<RecordWriter> writer;
    if (!adding) {
      if (!core::DbTool::IsValidIdentifier(type_.tableName)) return fail();
      writer.emplace(Writer());
      // The callback tells which columns the form holds, as those are the ones this save would
      // write back.
      const core::AsRead now =
          writer->ChangedSince(db, mlngID, read_, [&form](const QString& column) { return form.Has(column); });
      if (now.state == core::RowState::Failed) return fail();
      if (!now.ok()) {
        // Only a changed row makes SaveData reload the form. A row in any other bad state is
        // reported as a plain failure.
        overtaken_ = now.state == core::RowState::Changed;
        error = now.message;
        return false;
      }
    }
    // A stored row is opened only after it is held, so what is read here stays true until the
    // update.
    if (!OpenRecord(adding ? -1 : mlngID)) return fail();
    if (adding) {
      // The ID is drawn before the row is stored, because the detail rows and the steps after the
      // save use it as their key.
      const std::optional<qint64> next = core::DrawIds(db, type_.tableName, QStringLiteral("ID"));
      if (!next || !rs_->AddNew() || !rs_->SetField(QStringLiteral("ID"), *next)) return fail();
      id = *next;
    } else if (rs_->Eof()) {
      error = GoneMessage();
      return false;
    } else {
      // A lock that came meanwhile refuses it too.
      const RecordState now = RecordState::Of(*rs_);
      std::optional<QString> locked = writer->AuditRefusal(now.checkFlag);
      if (!locked) locked = writer->ChangeRefusal(now, mlngOperType);
      if (locked) {
        // SaveData shows error to the user, so a refusal without a text gets a general one here.
        error = locked->isEmpty() ? QStringLiteral("该记录不能修改！") : *locked;
        return false;
      }
    }
    // The rules after the save may need the row as it is stored now.
    fieldrules::AfterSave saved{type_.tableName, type_.tableGroup, mlngParentID, adding ? 0 : id,
                                adding ? QString() : storedCode_, adding ? QString() : storedName_};
    // Has to come before Update: afterwards the old values can no longer be read from the row.
    if (!fieldrules::ReadBeforeSave(session_, saved)) return fail();
    // For a new record the read above got 0, as no row existed yet. The rules after the save get
    // the drawn ID, except for types 4077 and 4106, which pass 0.
    saved.recordId = (type_.id == 4077 || type_.id == 4106) ? 0 : id;
    // The form's values go in first. SaveSerialControl then fills what the form does not show and
    // looks at what is still blank, and Update stores both in one go.
    if (!form.Serial(false, *rs_)) return fail();
    SaveSerialControl(form, *rs_, adding);
    if (!rs_->Update()) return fail();
    // The review row of a record under approval follows its record; a
    // failure there is logged and leaves the save alone.
    if (type_.needAuth > 0) records::AddEditAuthList(db, type_.id, type_.caption, type_.tableName, *rs_);
    const bool withDetail = detailGrid && type_.gridTypeC > 0 && !type_.tableSub.isEmpty();
    const RecordKindSave& kind = RecordKindSaveOf(type_.id);
    // One saving object goes through both kind steps by reference, so what beforeDetail leaves in
    // it is there for afterSave.
    RecordKindSaving saving{db, type_.id, id, adding, type_.tableSub, type_.relField, withDetail, {}, {}};
    // A kind that does not define the step counts as done. A reason given by the step itself is
    // preferred to the database's error.
    const auto kindStep = [&](const std::function<bool(RecordKindSaving&)>& step) {
      if (!step || step(saving)) return true;
      error = saving.error.isEmpty() ? db.LastError() : saving.error;
      return false;
    };
    if (!kindStep(kind.beforeDetail)) return false;
    // The detail rows belong to the same save.
    if (withDetail && !SaveProp(db, {type_.tableSub, type_.tableSubView, type_.relField}, id, *detailGrid, &error))
      return false;
    if (!fieldrules::UpdateTableAfterSave(session_, saved)) {
      // A refusal says why; a fault names the related data it failed on.
      error = saved.refusal;
      if (!error.isEmpty()) return false;
      error = QStringLiteral("更新相关数据失败");
      if (!db.LastError().isEmpty()) error += QStringLiteral("：") + db.LastError();
      return false;
    }
    // Runs once the detail rows and the related tables are written, so the step can build on both.
    if (!kindStep(kind.afterSave)) return false;
    // The asset register follows the saved record.
    if (!CalcProp(db,
                  {type_.id, mlngParentID, scrap_, type_.tableName, id,
                   modules::EquipTJBases::From(session_.params())},
                  form, *rs_, detailGrid, &error))
      return false;
    return true;
  };

  // A new record with an automatic code: another workstation may have
  // saved the code drawn when the form opened; the next one is drawn then.
  QString codeField;
  if (adding && type_.autoCode) {
    // If the form shows both codes, BillCode is the one kept unique here. Type 6020 is left out
    // for Code, just as GenNewCodes draws none for it.
    if (form.Has(QStringLiteral("BillCode"))) codeField = QStringLiteral("BillCode");
    else if (type_.id != 6020 && form.Has(QStringLiteral("Code"))) codeField = QStringLiteral("Code");
  }
  if (!codeField.isEmpty() && !form.Text(codeField).isEmpty()) {
    const params::CodedSave saved = params::SaveWithUniqueCode(
        db, type_.tableName, codeField, form.Text(codeField),
        [&] { return NextCode(codeField, type_.preCode, type_.codeFormat); },
        [&](const QString& code) {
          // writeRow takes the code from the form through Serial, so the code to try must be
          // placed there first. Clearing error keeps the text of an earlier try from outliving it.
          form.SetText(codeField, code);
          error.clear();
          return writeRow();
        });
    if (!saved.ok) {
      // The reason writeRow gave is more exact, so the general one only fills a gap.
      if (error.isEmpty()) error = saved.error;
      return false;
    }
  } else {
    core::ScopedTransaction tx(db);
    if (!tx.ok()) {
      error = db.LastError();
      return false;
    }
    // Returning before Commit leaves the transaction uncommitted, so the row, its detail rows and
    // the follow-up changes are dropped together.
    if (!writeRow()) return false;
    if (!tx.Commit()) {
      error = db.LastError();
      return false;
    }
  }
  // From here Adding() is false, so saving again updates this row instead of adding a second one.
  mlngID = id;
  // The copied password is meant for the first save only; a later one must not bring it back.
  sourcePwd_ = QVariant();
  // The saved row as stored: later saves update it, and compare with it.
  if (OpenRecord(id)) ReadState();
  read_ = rs_ && !rs_->Eof() ? RecordRead::Of(*rs_) : RecordRead();
  storedCode_ = rs_ && !rs_->Eof() && rs_->HasField(QStringLiteral("Code")) ? rs_->Text(QStringLiteral("Code")) : QString();
  return true;
}

// Runs between Serial and Update and fills columns the form does not show, skipping those the
// table lacks. Most values go only into blank columns, so changing an old record keeps what it
// has.
void RecordEditor::SaveSerialControl(EntryForm& form, core::Recordset& rs, bool adding) {
  const auto has = [&](const char* f) { return rs.HasField(QString::fromLatin1(f)); };
  const auto control = [&](const char* f) { return form.Has(QString::fromLatin1(f)); };
  if (has("ObjID") && mlngParentID > 0) rs.SetField(QStringLiteral("ObjID"), mlngParentID);
  // With a group field on the form the user's choice stands; the parent is used only where there
  // is none to choose from.
  if (has("GroupID") && !control("GroupID") && mlngParentID > 0) rs.SetField(QStringLiteral("GroupID"), mlngParentID);
  for (const QString& f : rs.FieldNames()) {
    if (form.Has(f) || !rs.Text(f).isEmpty()) continue;
    if (rs.FieldKind(rs.FieldIndex(f)) != core::dbvalue::Kind::DateTime) continue;
    // Reached only for blank date columns that are not on the form. The four named here get the
    // present time; any other is set to null.
    const bool stamped = Is(f, "billdate") || Is(f, "lrdate") || Is(f, "bookindate") || Is(f, "jddate");
    rs.SetField(f, stamped ? QVariant(platform::Now()) : QVariant());
  }
  // Worked out again at every save, not just when blank, so the initials follow a changed Name.
  if (has("SName") && !control("SName"))
    rs.SetField(QStringLiteral("SName"), core::mdlString::GetPinyinInitials(rs.Text(QStringLiteral("Name"))));
  // A new card is usable; only the card's lost / found commands change it.
  if (adding && has("UseFlag") && rs.Text(QStringLiteral("UseFlag")).isEmpty())
    rs.SetField(QStringLiteral("UseFlag"), QStringLiteral("可用"));
  // A copy keeps its source's password unless a new one was typed.
  if (adding && has("Pwd") && sourcePwd_.isValid() && form.Text(QStringLiteral("Pwd")).isEmpty())
    rs.SetField(QStringLiteral("Pwd"), sourcePwd_);
  // Only a blank status is filled, so one the approval flow has set is kept.
  if (has("AuthStatus") && !control("AuthStatus") && rs.Text(QStringLiteral("AuthStatus")).isEmpty())
    rs.SetField(QStringLiteral("AuthStatus"), QStringLiteral("未提交/未通过"));
  if (has("BillMan") && !control("BillMan") && rs.Text(QStringLiteral("BillMan")).isEmpty())
    rs.SetField(QStringLiteral("BillMan"), session_.user().name);
  // Not tied to adding: an old record without a bill code gets one when it is next saved.
  if (has("BillCode") && !control("BillCode") && rs.Text(QStringLiteral("BillCode")).isEmpty())
    rs.SetField(QStringLiteral("BillCode"), NextCode(QStringLiteral("BillCode"), type_.preCode, type_.codeFormat));
  // A child record hangs under its parent row; a change keeps where it is.
  if (mlngPID != 0 && mlngOperType != kModeModify && has("ParentID")) rs.SetField(QStringLiteral("ParentID"), mlngPID);
  // Unlike ParentID, this is written when a record is changed too.
  if (mlngRelID != 0 && has("RelID")) rs.SetField(QStringLiteral("RelID"), mlngRelID);
  // Comes last, so the type's own bindings win over the defaults above.
  SaveBindings(form, rs);
}

// Sets (value 1) or takes back the audit or the execute flag. The database is written first; the
// tracked flag, the form and read_ follow only after success, so a failure leaves the window
// unchanged.
bool RecordEditor::SetFlag(int value, bool audit, EntryForm& form) {
  const QString flag = audit ? QStringLiteral("CheckFlag") : QStringLiteral("FlagE");
  const QString word = audit ? QStringLiteral("审核") : QStringLiteral("执行");
  if (services_.operDenied(type_.msgId, audit ? 5 : 6)) {
    params::mdlSystem::ShowOperDenied();
    return false;
  }
  core::DbTool& db = session_.db();
  if (!core::DbTool::IsValidIdentifier(type_.tableName)) return false;
  // Selecting the flag by name doubles as a test: on a table without that column the query fails,
  // which is reported as an operation the record does not support.
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ") + flag + QStringLiteral(" From ") + type_.tableName + QStringLiteral(" Where ID=?"),
                       {mlngID});
  if (!rs) {
    platform::Warn(QStringLiteral("不支持") + word + QStringLiteral("操作！"));
    return false;
  }
  // An unsaved record has ID 0 and finds no row.
  if (rs->Eof()) {
    platform::Warn(QStringLiteral("还未保存不能") + word + QStringLiteral("！"));
    return false;
  }
  // Judged by the stored flag: another window may have set it meanwhile.
  const int stored = int(rs->Int(flag));
  if (value == 1 && stored == 1) {
    platform::Warn(QStringLiteral("已经") + word + QStringLiteral("不能再") + word + QStringLiteral("！"));
    // The window was behind the stored row, so it takes the flag over before refusing.
    if (audit) mlngCheckFlag = 1;
    else mlngExecFlag = 1;
    return false;
  }
  const QString dateCol = audit ? QStringLiteral("AuthDate") : QStringLiteral("FKDate");
  const QString manCol = audit ? QStringLiteral("AuthMan") : QStringLiteral("ExecMan");
  const QString sql = QStringLiteral("Update ") + type_.tableName + QStringLiteral(" Set ") + flag + QStringLiteral("=?, ") +
                      dateCol + QStringLiteral("=?, ") + manCol + QStringLiteral("=? Where ID=?");
  // Taking the flag back also clears the date and the name, so no stamp remains from the earlier
  // audit or execution.
  const QVariantList values{value, value == 1 ? QVariant(platform::Now()) : QVariant(),
                            value == 1 ? session_.user().name : QString(), mlngID};
  // An executed or unexecuted contract payment changes its contract's
  // totals: the flag and the totals are written together.
  const bool payment = !audit && type_.tableName.compare(QLatin1String("ht_fkb"), Qt::CaseInsensitive) == 0 &&
                       mlngParentID > 0;
  bool written = false;
  {
    core::ScopedTransaction tx(db);
    // Each step runs only if the one before succeeded, so Commit is not reached unless the flag
    // and, for a payment, the contract's totals are both written.
    written = tx.ok() && db.Execute(sql, values) &&
              (!payment || records::UpdateHTLR(db, QStringLiteral("HTB"), mlngParentID, type_.tableName, mlngID)) &&
              tx.Commit();
  }
  if (!written) {
    // Nothing changed: the state, the caption and the log stay as they were.
    kEditorLog.Error(audit ? QStringLiteral("ProcAudit") : QStringLiteral("ProcExecute"), QStringLiteral("cOrder"),
                     db.LastError());
    platform::Warn(QStringLiteral("无法完成此操作"));
    return false;
  }
  if (audit) mlngCheckFlag = value;
  else mlngExecFlag = value;
  // The form may show the stamped columns as ordinary fields: it takes the
  // stored values, or its next save would write its own back over them.
  if (const core::RecordsetPtr stamped = db.OpenRecordset(QStringLiteral("Select ") + dateCol + QStringLiteral(", ") +
                                                              manCol + QStringLiteral(" From ") + type_.tableName +
                                                              QStringLiteral(" Where ID=?"),
                                                          {mlngID})) {
    form.LoadFields(*stamped, {dateCol, manCol});
    // This window's own change: a later save compares with it.
    if (read_.id == mlngID && !stamped->Eof())
      for (const QString& c : {dateCol, manCol}) read_.Saw(c, stamped->Field(c));
  }
  // Without this the next save could take the flag this window just wrote for another desk's
  // change.
  if (read_.id == mlngID) read_.Saw(flag, value);
  platform::Info(QStringLiteral("单据") + (value == 1 ? QString() : QStringLiteral("反")) + word + QStringLiteral("成功！"));
  // Only audits and their reversal are logged here, under the code and name of the row the window
  // holds.
  if (audit && rs_) {
    const QString code = rs_->HasField(QStringLiteral("Code")) ? rs_->Text(QStringLiteral("Code")) : QString();
    const QString name = rs_->HasField(QStringLiteral("Name")) ? rs_->Text(QStringLiteral("Name")) : QString();
    bills::mdlJxc::AddLogInfoEx(db, code, name,
                                type_.caption + QLatin1Char(':') + (value == 1 ? core::gAuditWord : core::gUnAuditWord), 0);
  }
  return true;
}

// Asked only of types with needAuth 1, and not of an approver. It relies on approving_, so for a
// stored record ReadStored must have run first. The flow found is kept in mlngFlowID.
bool RecordEditor::IsHasStartFlow() {
  if (type_.needAuth != 1 || approving_) return true;
  const QString user = session_.user().name;
  mlngFlowID = records::GetUserFlowID(session_.db(), user, type_.id);
  if (mlngFlowID != 0) return true;
  platform::Warn(QStringLiteral("用户") + user + QStringLiteral("无发起流程权限，请联系管理员开通"));
  // An existing record still opens; a new one cannot be started.
  return !(mlngOperType == kModeAdd || mlngOperType == kModeAddLike);
}

bool RecordEditor::ShowsApprovalPage() const { return mlngOperType == kModeApprove || type_.needAuth == 1; }

// A stored record names its maker as the applicant. One not stored yet, a copy included, has no
// flow or status, so only the present user is given.
AuthFacts RecordEditor::AuthFactsOfRecord() const {
  AuthFacts f;
  if (mlngID != 0 && rs_ && !rs_->Eof() && mlngOperType != kModeAddLike) {
    const auto text = [&](const char* name) {
      const QString n = QString::fromLatin1(name);
      return rs_->HasField(n) ? rs_->Text(n) : QString();
    };
    f.recordId = mlngID;
    f.flow = rs_->HasField(QStringLiteral("FlowID")) ? rs_->Int(QStringLiteral("FlowID")) : 0;
    f.status = text("AuthStatus");
    f.currentApprovers = text("NextAuthMan");
    f.applicant = text("BillMan");
  } else {
    f.applicant = session_.user().name;
  }
  return f;
}

// Only HT_FKB and HT_SKB records wait for their master row; all others pass. A user who must wait
// is told so here, so callers need no message of their own.
bool RecordEditor::IsMainAuthDone() {
  const QString table = type_.tableName;
  if (table != QLatin1String("HT_FKB") && table != QLatin1String("HT_SKB")) return true;
  if (type_.tableGroup.isEmpty() || mlngParentID <= 0 || !core::DbTool::IsValidIdentifier(type_.tableGroup)) return true;
  core::DbTool& db = session_.db();
  const core::RecordsetPtr parent = db.OpenRecordset(
      QStringLiteral("Select * From ") + type_.tableGroup + QStringLiteral(" Where ID=?"), {mlngParentID});
  // No master row: nothing to wait for. An unreadable status is not finished.
  if (parent && parent->Eof()) return true;
  const bool done = parent && parent->HasField(QStringLiteral("AuthStatus")) &&
                    parent->Text(QStringLiteral("AuthStatus")) == records::flowword::kFinished;
  if (!done)
    platform::Warn(QStringLiteral("主表内容还未办理审结，【") + Caption() + QStringLiteral("】不能提交申请"));
  return done;
}

// Two paths share the ending. An approver must give a result and be among the current approvers; a
// submitter must be able to restart the flow, have a finished master row and name a flow. The
// record is then saved and the flow moved on.
bool RecordEditor::SaveAuthInfo(EntryForm& form, const AuthDecision& d) {
  core::DbTool& db = session_.db();
  if (approving_) {
    if (d.result.isEmpty()) {
      platform::Warn(QStringLiteral("请选择审核意见！"));
      return false;
    }
    if (!records::HasFlowAuthRight(d.currentApprovers, session_.user().name)) return false;
  } else {
    if (type_.needAuth == 1 && (!records::CanRestartFlow(db, mlngID, type_.id) || !IsMainAuthDone())) return false;
    if (d.flow < 1) {
      platform::MsgBox(QStringLiteral("还未选定流程!"));
      return false;
    }
  }
  // The save comes before the flow step because a new record has no ID until Write gives it one,
  // and the action below carries that ID.
  if (!SaveData(form, true)) return false;
  records::ApprovalAction action;
  action.caption = type_.caption;
  // An approver who names no flow stays in the one stored with the record; a submitter's choice
  // was checked above.
  action.flow = approving_ ? (d.flow > 0 ? d.flow : AuthFactsOfRecord().flow) : d.flow;
  action.dbid = type_.id;
  action.table = type_.tableName;
  action.record = mlngID;
  action.choice = approving_ ? d.result : QString();
  action.opinion = d.note;
  action.extraNext = d.nextApprovers;
  if (!records::SaveAuthInfoOneMsg(session_, action)) {
    // SaveData may already have marked the window hidden. It stays open when the flow did not
    // move, so the user can try again.
    hidden = false;
    return false;
  }
  // The saved row as the flow left it.
  if (OpenRecord(mlngID)) ReadState();
  // The flow may have written to this row. Renewing read_ keeps those changes from looking like
  // another desk's at the next save.
  if (rs_ && !rs_->Eof()) read_ = RecordRead::Of(*rs_);
  // Needed although SaveData was asked to hide: for a view-only form it returns before it gets
  // that far.
  hidden = true;
  return true;
}

// Adds the master row's code to the type's path: "A" and code "007" give "A/007", and an empty
// path gives "007" alone. Whenever no code can be read, the plain path is returned.
QString RecordEditor::GetRelPath() const {
  if (mlngParentID <= 0 || !core::DbTool::IsValidIdentifier(type_.tableGroup)) return type_.parentPath;
  const core::RecordsetPtr parent = session_.db().OpenRecordset(
      QStringLiteral("Select * From ") + type_.tableGroup + QStringLiteral(" Where ID=?"), {mlngParentID});
  if (!parent || parent->Eof() || !parent->HasField(QStringLiteral("Code"))) return type_.parentPath;
  const QString code = parent->Text(QStringLiteral("Code"));
  return type_.parentPath.isEmpty() ? code : type_.parentPath + QLatin1Char('/') + code;
}

// Both permissions are needed; one denial is enough to refuse, and the user is told.
bool RecordEditor::MayEditFieldLists() const {
  if (!services_.operDenied(1073, 1) && !services_.operDenied(1249, 1)) return true;
  params::mdlSystem::ShowOperDenied();
  return false;
}

QString RecordEditor::FieldListText(FieldList which) const {
  switch (which) {
    case FieldList::Duplicate: return mstrFieldList;
    case FieldList::Secret: return mstrFieldCrypt;
    case FieldList::Strict: return mstrFieldStrict;
  }
  return {};
}

// The member is set before the list is stored, so this window works with the new list even when
// storing fails and false comes back.
bool RecordEditor::StoreFieldList(FieldList which, const QString& list) {
  QString code;
  switch (which) {
    case FieldList::Duplicate:
      mstrFieldList = list;
      code = QStringLiteral("fieldlist") + type_.tableName;
      break;
    case FieldList::Secret:
      mstrFieldCrypt = list;
      code = QStringLiteral("fieldcrypt") + QString::number(type_.id);
      break;
    case FieldList::Strict:
      mstrFieldStrict = list;
      code = QStringLiteral("fieldstrict") + QString::number(type_.id);
      break;
  }
  QString error;
  if (params::mdlSystem::SetParm(session_.db(), code, list, &error)) return true;
  kEditorLog.Error(QStringLiteral("SetParm"), code, error);
  platform::Warn(QStringLiteral("保存失败：") + error);
  return false;
}

QString RecordEditor::TemplatePath() const {
  // Drops the folder and the last suffix only: "x/a.b.rpt" becomes "a.b", and the template is then
  // looked for as "a.b.tab".
  const QString base = QFileInfo(rptFile_).completeBaseName();
  return core::gDftPathRpt + QLatin1Char('/') + type_.parentPath + QLatin1Char('/') + base + QStringLiteral(".tab");
}

modules::VoucherPrintEnd RecordEditor::PrintDetailRows(grid::FlexGridModel& detail) {
  // The system database is passed on by reference below, so a null pointer has to be caught first.
  if (!services_.systemDb) return modules::VoucherPrintEnd::Failed;
  modules::VoucherPrintRequest request;
  request.gridType = type_.gridTypeC;
  request.permId = type_.msgId;
  request.templatePath = TemplatePath();
  request.billMan = session_.user().name;
  return modules::PrintPreviewGrid(session_.db(), *services_.systemDb, detail, request);
}

// kind 1 opens the template's design; otherwise direct prints and its absence previews. The
// template, a saved record and the approval status are checked before any job is made. Every
// outcome but Failed returns true.
bool RecordEditor::ProcPrintPreview(int kind, bool direct, const QString& authStatus, qint64 flow) {
  if (services_.operDenied(type_.msgId, 7)) {
    params::mdlSystem::ShowOperDenied();
    return false;
  }
  // The status is the one the caller passes in, not the one in rs_, so the caller has to hand over
  // a current value.
  if ((approving_ || type_.needAuth == 1) && authStatus != records::flowword::kFinished) {
    platform::Warn(QStringLiteral("还未办理审结，不能打印！"));
    return false;
  }
  core::DbTool& db = session_.db();
  QHash<QString, QString> parms;
  // Keys the template finds: "l_" + the lower-case company code; a code
  // stored twice keeps its first text.
  if (const core::RecordsetPtr info = db.OpenRecordset(QStringLiteral("Select * From Sys_Info"))) {
    for (; !info->Eof(); info->MoveNext()) {
      const QString key = QStringLiteral("l_") + info->Text(QStringLiteral("Code")).toLower();
      if (!parms.contains(key)) parms.insert(key, info->Text(QStringLiteral("Cont")));
    }
  }
  const QString path = TemplatePath();
  if (rptFile_.isEmpty() || !QFileInfo::exists(path)) {
    platform::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    return false;
  }
  if (!rs_ || rs_->Eof() || mlngID == 0) {
    platform::Warn(QStringLiteral("还未保存不能打印！"));
    return false;
  }
  // Only this template asks for a finished project, and only for kind 0, so its design can be
  // opened whatever the project's state.
  if (QFileInfo(path).completeBaseName() == QStringLiteral("工程项目财务结算单") && kind == 0 &&
      (!rs_->HasField(QStringLiteral("WGState")) || rs_->Text(QStringLiteral("WGState")) != QStringLiteral("完工"))) {
    platform::Warn(QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,建议先做完该项目的项目审核工作再打印!"));
    return false;
  }
  const auto open = [&db](const QString& sql, const QVariantList& values) {
    core::RecordsetPtr rs = db.OpenRecordset(sql, values);
    if (!rs) kEditorLog.Error(QStringLiteral("ProcPrintPreview"), sql, db.LastError());
    return rs;
  };
  // The master row (a top-up's member), when the record has one.
  core::RecordsetPtr parent;
  if (mlngParentID > 0 && core::DbTool::IsValidIdentifier(type_.tableGroup)) {
    parent = open(QStringLiteral("Select * From ") + type_.tableGroup + QStringLiteral(" Where ID=?"), {mlngParentID});
    if (parent && parent->Eof()) parent.reset();
  }
  // Read again instead of using rs_, so the print shows the row as it is stored now.
  core::RecordsetPtr record = open(QStringLiteral("Select * From ") + type_.tableName + QStringLiteral(" Where ID=?"), {mlngID});
  if (!record) return false;
  core::RecordsetPtr header;
  core::RecordsetPtr detail;
  // Two layouts. Without a detail grid the record is the detail, and the header is its view row if
  // the type has a view, else the master row or the record itself. With one, the record is the
  // header and its sub rows are the detail.
  if (type_.gridTypeC < 1) {
    header = parent ? parent : record;
    if (!type_.tableView.isEmpty() && core::DbTool::IsValidIdentifier(type_.tableView))
      header = open(QStringLiteral("Select * From ") + type_.tableView + QStringLiteral(" Where ID=?"), {mlngID});
    detail = record;
    // With approval the printed rows are the submitted and passed steps of this record in the
    // given flow, in the order they were made; step 0 is left out.
    if (type_.needAuth == 1)
      detail = open(QStringLiteral("Select * From OA_AuthStep Where (AuthResult=? Or AuthResult=?) And DBID=? And "
                                   "FlowID=? And ObjID=? And StepNo<>0 Order By ID"),
                    {records::flowword::kSubmit, records::flowword::kPass, type_.id, flow, mlngID});
  } else {
    header = record;
    if (parent)
      for (const QString& f : parent->FieldNames()) {
        const QString key = QStringLiteral("l_") + f.toLower();
        // Company texts went in first and win: if Sys_Info has a code "Name", l_name keeps its
        // text and the master row's Name is not used.
        if (!parms.contains(key)) parms.insert(key, parent->Text(f));
      }
    // A repair with its detail page prints with its asset's data in the
    // header (the asset's columns first, so its code and name win).
    if (type_.tableName == QLatin1String("Equip_WX") && type_.gridTypeC > 6000 && type_.gridTypeC < 7000)
      header = open(QStringLiteral("Select M.Code, M.BarCode, M.Name, M.XHType, M.UseDepartment, M.UseState, M.Address, "
                                   "M.BGMan, P.* From EquipMent M Inner Join Equip_WX P On M.ID=P.ObjID Where P.ID=?"),
                    {mlngID});
    const QString sub = type_.tableSubView.isEmpty() ? type_.tableSub : type_.tableSubView;
    if (core::DbTool::IsValidIdentifier(sub) && core::DbTool::IsValidIdentifier(type_.relField))
      detail = open(QStringLiteral("Select * From ") + sub + QStringLiteral(" Where ") + type_.relField +
                        QStringLiteral("=?"),
                    {mlngID});
  }
  // The record itself stands in for a header that failed or found no row, for instance a repair
  // whose asset is gone.
  if (!header || header->Eof()) header = record;
  // Only a detail that could not be opened falls back to the header. One that was read but has no
  // rows stays empty.
  if (!detail) detail = header;

  reports::ReportJob job(path);
  job.SetRecordsets(header, detail);
  job.SetParms(parms);
  reports::JobResult result;
  if (kind == 1) result = job.Design();
  else if (direct) result = job.Print();
  else result = job.Preview();
  if (result.outcome == reports::JobOutcome::Failed) {
    kEditorLog.Error(QStringLiteral("ProcPrintPreview"), path, result.error);
    platform::Warn(result.error);
    return false;
  }
  return true;
}

bool RecordEditor::ProcAudit(int audit, EntryForm& form) { return SetFlag(audit, true, form); }
bool RecordEditor::ProcExecute(int execute, EntryForm& form) { return SetFlag(execute, false, form); }

}  // namespace recordeditor
