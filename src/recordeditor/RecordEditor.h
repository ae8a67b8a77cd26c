#pragma once
// The record editor without its window: one record of a record type
// (DBTblList) added, copied, modified or approved through an entry form.
// It opens the record, puts the defaults of a new record into the form,
// decides which fields the user may change, checks a save, asks the
// questions a save needs before anything is written, and then writes the
// row and runs the after-save rules in one transaction: a failure anywhere
// leaves the database, the result and the caller as they were.
//
// Modes (the numbers callers pass): 2 add, 8 add like (a new record copied
// from the chosen one), 3 modify, 5 approve. Parent id -3 opens a record
// for viewing only.

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "modules/AssetPrint.h"
#include "recordeditor/ApprovalPage.h"
#include "recordeditor/AssetRegister.h"
#include "recordeditor/FieldRules.h"
#include "recordeditor/RecordRead.h"
#include "recordeditor/RecordType.h"

namespace core {
class Recordset;
}
namespace grid {
class FlexGridModel;
}
namespace params {
class AccountSession;
}
namespace goods {
class clsMtl;
}

namespace recordeditor {

class EntryForm;
class RecordWriter;

// What the approval page hands to a submit or a decision.
struct AuthDecision {
  qint64 flow = 0;           // the chosen flow (cmbFlow)
  QString result;            // "通过", "未通过"; empty for the applicant's submit
  QString note;              // the remark
  QString currentApprovers;  // of the step to decide
  QString nextApprovers;     // added to the next step's approvers
};

inline constexpr int kModeAdd = 2;
inline constexpr int kModeModify = 3;
inline constexpr int kModeApprove = 5;
inline constexpr int kModeAddLike = 8;
// The record type whose new rows are the next approval step of their parent.
inline constexpr int kNextStepType = 6085;
inline constexpr qint64 kViewOnly = -3;

// What the editor asks of the rest of the program; tests give their own.
struct EditorServices {
  // True when the user may NOT perform operation `oper` of permission `permId`.
  std::function<bool(int permId, int oper)> operDenied;
  // False when a record in an approval flow may not be changed by this user
  // (submitted, or another user's); the flow tells the user why.
  std::function<bool(int msgId, qint64 recordId, const QString& table)> canEditRecord;
  // The same rule's refusal, not shown (nullopt: may be changed); the record
  // writer asks it where it is set, else canEditRecord.
  std::function<std::optional<QString>(int msgId, qint64 recordId, const QString& table)> editRefusal;
  // The system database: the form's layout, its print templates and the
  // pickers' settings. Null: what needs it does nothing.
  core::DbTool* systemDb = nullptr;

  // The logged-in user's rights and the program's system database; every record may be edited until the
  // approval flow installs its rule (SetCanEditRecord).
  static EditorServices Program();
};

// The field lists the designer button edits: duplicate-check fields
// ("fieldlist" + table), secret fields ("fieldcrypt" + record type) and
// strict fields ("fieldstrict" + record type).
enum class FieldList { Duplicate, Secret, Strict };

// The approval flow's rule for records it keeps (installed at start-up):
// why the user may not change the record (nullopt: he may).
void SetEditRefusal(std::function<std::optional<QString>(int msgId, qint64 recordId, const QString& table)> rule);

class RecordEditor {
 public:
  RecordEditor(params::AccountSession& session, RecordType type, int mode, qint64 parentId, qint64 recordId,
               EditorServices services = EditorServices::Program());
  ~RecordEditor();
  RecordEditor(const RecordEditor&) = delete;
  RecordEditor& operator=(const RecordEditor&) = delete;

  // Opens the record and fills the form; a new record gets its defaults.
  // False when the record cannot be read (the user was told).
  bool Load(EntryForm& form);
  // A form shown elsewhere (a list's record form) saves through this
  // editor: the stored record and its state (code, maker, approval) as Load
  // reads them, the form left as the user typed it. `read` is what that
  // window read of the record when it filled the form: a save finding
  // another desk's change since is refused. Modify mode only; false when
  // the record cannot be read (the user was told).
  bool Attach(const RecordRead& read = {});
  // The same form just filled from a stored record: what Load does to its
  // fields after filling (ApplyFieldRights with the record type's lists).
  void PrepareShownForm(EntryForm& form);
  // After the load: the confirmation password starts equal to the password,
  // strict fields are locked without right 10 once a record exists, secret
  // fields are protected without right 6.
  void ApplyFieldRights(EntryForm& form);

  // The whole save: checks, questions, then one transaction for the row and
  // the after-save rules. True when written (or the window is view-only);
  // false when a check refused or the write failed (nothing written, the
  // user told, mRet unchanged). `hide`: the window may close afterwards.
  // A record another desk changed since this window read it is not
  // written: the form shows the record as stored now (Overtaken()).
  bool SaveData(EntryForm& form, bool hide);
  // The last save was refused because another desk had changed the record.
  bool Overtaken() const { return overtaken_; }
  // The writer of this editor's record type: its lock and field rights.
  RecordWriter Writer() const;
  // Fresh codes into the form's Code / BillCode (automatic codes) and
  // BarCode fields; returns the BillCode text.
  QString GenNewCodes(EntryForm& form);
  // The copy button: the loaded record becomes a new one with fresh codes.
  void AddLike(EntryForm& form);
  // Cancel: nothing saved by this command, the window may close.
  void Cancel();

  // Duplicate values of the listed fields ("fieldlist" + table): refused
  // (`refuse`) or asked. Values are bound; only valid column names count.
  bool IsValidCrm(EntryForm& form, bool refuse);
  bool CanModifyRecord(EntryForm& form);

  // Audit (1) / unaudit (0) and execute (1) / unexecute (0) of the saved
  // record, judged by the flag stored in the table. True when written; the
  // form then shows the date and the person the step stored, so a later
  // save keeps them.
  bool ProcAudit(int audit, EntryForm& form);
  bool ProcExecute(int execute, EntryForm& form);

  // A record type under approval needs a flow its maker may start: false,
  // after telling the user, when a new record has none (an existing one
  // still opens). Sets mlngFlowID.
  bool IsHasStartFlow();

  // The approval page: the editor approves (mode 5 on a record in its flow)
  // or the record type needs approval.
  bool ShowsApprovalPage() const;
  bool Approving() const { return approving_; }
  // The record's approval columns as the page reads them.
  AuthFacts AuthFactsOfRecord() const;
  // The page's submit / decision: checks, the record saved from the form,
  // then the flow's action. False when refused or not written (the user
  // told); the window closes after true.
  bool SaveAuthInfo(EntryForm& form, const AuthDecision& decision);
  // A contract payment or receipt is submitted only under a finished
  // contract.
  bool IsMainAuthDone();

  // Prints the record through its report template: kind 0 preview (or
  // straight to the printer with `direct`), kind 1 design. `authStatus` is
  // the flow state the approval page shows, `flow` the chosen flow. False
  // when refused (the user told) or the job failed.
  bool ProcPrintPreview(int kind, bool direct, const QString& authStatus = {}, qint64 flow = 0);
  // Where the record type's template lies (report folder / ParentPath /
  // base name of RptFileName + ".tab").
  QString TemplatePath() const;
  // The detail page's Print: the rows selected in the detail grid on one
  // asset voucher of the page's grid type, previewed through the record
  // type's template under this editor's print right.
  modules::VoucherPrintEnd PrintDetailRows(grid::FlexGridModel& detail);

  // A goods item chosen in the goods picker fills the form's goods fields.
  static void SetMtl(EntryForm& form, const goods::clsMtl& line);

  // The record's folder below the shared folder: the record type's folder,
  // then the master row's code when there is one.
  QString GetRelPath() const;

  // The statement of the group list (the GroupID field): the rows of the
  // record type's group table, limited to the user's data scope where the
  // group table has one; empty without a group table.
  QString GroupListSql() const;

  // The report template the record prints through (cmbFile's choice).
  void SetReportFile(const QString& file) { rptFile_ = file; }
  const QString& ReportFile() const { return rptFile_; }
  // The field lists: who may edit them (operation 1 of the user and rights
  // administration, 1073 and 1249; the refusal shown), their text ("Code|",
  // each name followed by "|") and storing a new one as the system parameter.
  bool MayEditFieldLists() const;
  QString FieldListText(FieldList which) const;
  bool StoreFieldList(FieldList which, const QString& list);

  // The caption: the record type's, then the mode's suffix or "查看".
  QString Caption() const;
  // The audit flag and button show for record types of the check list.
  bool ShowsAuditFlag() const;
  bool AuditButtonVisible() const;
  bool ViewOnly() const { return mlngParentID == kViewOnly; }
  // The user may not perform operation `oper` on this record type.
  bool OperDenied(int oper) const { return services_.operDenied(type_.msgId, oper); }
  int Mode() const { return mlngOperType; }
  const RecordType& Type() const { return type_; }
  params::AccountSession& Session() const { return session_; }
  core::DbTool* SystemDb() const { return services_.systemDb; }
  // The saved record as last read (empty before the first save of an add).
  core::Recordset* Record() const;
  // The saved record as the caller's list shows it: from the record type's
  // view, or joined with its group table by the group column (ObjID,
  // GroupID or PermID: the group's code and name beside the row), else the
  // table's row. nullptr when it cannot be read (logged).
  std::shared_ptr<core::Recordset> CallerRowRecord() const;
  // What leaving a text box of the form needs: the parent row, and the
  // parent asset's running hours over its other records.
  LeaveContext LeaveRules() const;
  // The id of the parent row when the group table has it (the contract of
  // a receipt); nullopt otherwise.
  std::optional<qint64> ParentRowId() const;

  // The caller's descriptive text of the owning record, and the text and
  // id of the object the record belongs to (the object summary box; the
  // object picker hands a new one back).
  QString mstrObjDetail;
  QString objSummary;
  qint64 objSummaryId = 0;

  int mRet = 2;
  bool hidden = false;         // the window is to close
  bool continuousAdd = false;  // chkAddType: stay open for the next record
  // The detail grid (record types with a detail page): saved with the record.
  grid::FlexGridModel* detailGrid = nullptr;
  bool mbChanged = false;
  bool mbCancelled = false;
  qint64 mlngID = 0;
  qint64 mlngParentID = 0;
  qint64 mlngGroupID = 0;
  // The parent row of a new child record (stored in ParentID) and the
  // related master record (stored in RelID); 0 when none.
  qint64 mlngPID = 0;
  qint64 mlngRelID = 0;
  qint64 mlngFlowID = 0;  // the flow the maker starts (the type needs approval)
  int mlngCheckFlag = 0;
  int mlngExecFlag = 0;
  QString mstrBillMan;
  QString mstrFieldList;
  QString mstrFieldCrypt;
  QString mstrFieldStrict;
  QString mstrFileName;  // the file the file button chose last

 private:
  bool OpenRecord(qint64 id);
  void ReadFieldLists();
  // The stored record of mlngID and its state; false (told) when missing.
  bool ReadStored();
  void ReadState();
  // False when the record cannot be added (the user was told).
  bool PreLoadDefaults(EntryForm& form);
  void AddLikeResets(EntryForm& form);
  // The load side beyond the generic transfer: the parent's name, the
  // picked project's id, the object summary.
  void LoadBindings(EntryForm& form);
  // The save side beyond the generic transfer, on the row being written.
  void SaveBindings(EntryForm& form, core::Recordset& rs);
  // The defaults of a new record by record type.
  void TypeDefaults(EntryForm& form);
  // The group-table row of the parent id, when there is one.
  std::shared_ptr<core::Recordset> ParentRow() const;
  bool IsValidSave(EntryForm& form);
  // A receipt above its plan is asked; a payment beyond the contract's total
  // is refused.
  bool IsValidContractMoney(EntryForm& form);
  // A member's card number that another member holds is refused, naming him.
  bool IsFreeCardNumber(EntryForm& form);
  // A changed code of a goods, partner or member that its rows cannot
  // follow is refused with the reason.
  bool IsCarriableCode(EntryForm& form);
  // Whether the record type's group table holds any group to choose.
  bool HasGroups() const;
  bool Write(EntryForm& form, QString& error);
  // The spare-parts requisition of a repair just saved.
  void BuildRequisition(EntryForm& form);
  void SaveSerialControl(EntryForm& form, core::Recordset& rs, bool adding);
  QString NextCode(const QString& field, const QString& prefix, const QString& format);
  bool SetFlag(int value, bool audit, EntryForm& form);
  bool Adding() const;

  params::AccountSession& session_;
  RecordType type_;
  EditorServices services_;
  int mlngOperType = kModeAdd;
  QString captionSuffix_;
  QString rptFile_;
  std::shared_ptr<core::Recordset> rs_;
  bool approving_ = false;
  // The copied record's stored password hash (add like keeps it).
  QVariant sourcePwd_;
  // The record's Code as stored before this window's edits: the after-save
  // rules carry a changed code from it.
  QString storedCode_;
  QString storedName_;
  // The scrapping question's answer for the save under way.
  ScrapChoice scrap_;
  // What the window read of the stored record (its columns as shown); the
  // save compares it with the row stored then.
  RecordRead read_;
  bool overtaken_ = false;
  // The form again from the stored row (after another desk's change).
  void ReloadForm(EntryForm& form);
};

}  // namespace recordeditor
