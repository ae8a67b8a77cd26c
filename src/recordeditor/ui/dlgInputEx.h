#pragma once
// The record editor window: the entry form of a record type built from its
// field rows, the toolbar (OK, Cancel, continuous add, audit) and the
// record's flags. Thin: every decision is RecordEditor's.

#include <memory>

#include <QDialog>

#include "fieldrules/FileUpload.h"
#include "fields/PickerTarget.h"
#include "recordeditor/DetailEdit.h"
#include "recordeditor/PickerCallbacks.h"
#include "recordeditor/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace grid {
class FlexGrid;
}

namespace fields {
class ControlItem;
class ControlItems;
}  // namespace fields

namespace recordeditor::ui {

class ControlItemsForm;

class dlgInputEx : public QDialog, public fields::PickerTarget, public fieldrules::FileUploadHost {
  Q_OBJECT
 public:
  dlgInputEx(params::AccountSession& session, RecordType type, int mode, qint64 parentId, qint64 recordId,
             QWidget* parent = nullptr, EditorServices services = EditorServices::Program());
  ~dlgInputEx() override;

  // Builds and fills the form; false when the record type has no form or
  // the record cannot be read (the user was told).
  bool Load();
  // The OK button: saves, and closes unless continuous add keeps it open.
  bool SaveData(bool hide);
  RecordEditor& Editor() { return *editor_; }
  fields::ControlItems& Items() { return *items_; }
  // The detail grid; nullptr for record types without a detail page.
  grid::FlexGrid* DetailGrid() const { return grdPage_; }
  // The approval page as loaded (empty when the editor shows none).
  const std::optional<AuthPage>& ApprovalPage() const { return authPage_; }
  // The page's submit / decision (the "BatchSubmit" button); closes the
  // editor after the flow's action was written.
  bool SaveAuthInfo();
  // The Print button: the record is saved, then previewed through its
  // template (kind 1 designs the template, `direct` prints at once).
  bool PrintRecord(int kind = 0, bool direct = false);
  // The Design button: the entry-form designer on this record type, after
  // operation 6 of the editor's command; 1 when the design was confirmed.
  int ProcDesign();
  // The toolbar's buttons by key (OK, BatchSubmit, Cancel, Audit, Exec,
  // Design, Print) and their drop-down entries by key in any case
  // (printdirect, printset, styleexp, styleimp, setfield, setcryptfield,
  // setfieldstrict, setfieldpermgrade).
  void tbrTop_ButtonClick(const QString& key);
  void tbrTop_ButtonMenuClick(const QString& key);
  // The report templates of the record type (cmbFile); the chosen one prints.
  void LoadDftRptList();
  // The steps of the chosen flow into the grid.
  void LoadAuthStep(grid::FlexGrid& grid);
  // A picked user goes to the approver list the open picker serves
  // (1: a detail cell, 2: the next-approver box, 3: the approver cell of
  // the approval step grid).
  void AddAuthManToList(int target, const QString& code, const QString& name);

  // The pickers' hand-back.
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override;
  // The file button's upload: the record's folder and the chosen file.
  QString GetRelPath() const override { return editor_->GetRelPath(); }
  records::FileFolders UploadFolders() const override { return records::FoldersOf(editor_->Session()); }
  void SetUploadedFile(const QString& chosen) override { editor_->mstrFileName = chosen; }
  fields::PickAnswer SetSelGroup(qint64 id, const QString& text, const QString& table) override;
  // A goods item picked for the record's own goods fields.
  fields::PickAnswer SetMtl(goods::clsMtl& line) override;
  // A goods line into the detail grid (at most once per goods code).
  fields::PickAnswer InsertMtl(const goods::clsMtl& line, bool addRow = false) override;
  // The rows chosen in the related-row picker, appended to the detail grid.
  fields::PickAnswer InsertRelOrderInfo(const grid::FlexGridModel& pickedRows) override;
  // Enter in the bar-code box of the detail page: goods lines or counted
  // assets, by the detail kind.
  void ProcBarCode();
  QLineEdit* BarCodeBox() const { return txtBarCode_; }

  // The caller's list: the saved record is written into it.
  void SetCaller(const CallerRow& caller) { caller_ = caller; }
  // The detail toolbar and its command by key ("Add", "AddNew", "Sel",
  // "Delete", "Print", "Export").
  QToolBar* DetailToolBar() const { return tbrProp_; }
  void ProcPropCommand(const QString& key);
  // The nested editor of a detail row (mode 2 adds one); its save shows
  // in the detail grid.
  void ProcProp(int oper);
  // The right-button menu of the detail grid (0) or the approval step grid
  // (1), and the command of one of its items.
  void ShowPopupMenu(int kind);
  void RunPopupCommand(int command);
  // The date editor over a date cell of the detail grid.
  QDateEdit* DatePicker() const { return dtPick_; }
  // What the detail page's rules read of this editor.
  DetailContext DetailCtx() const;
  // The field whose picker is open (a field's button sets it).
  void SetPickField(const QString& field) { pickField_ = field; }
  // The picked object's summary and its ID (the object box).
  const QString& DetailText() const { return detailText_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The editor's own rules of a changed field and of a clicked combo, check
  // box or field button; then the shared field rules.
  void OnChange(fields::ControlItem* item);
  void OnClick(fields::ControlItem* item);
  // Enter runs the field's Enter rule and moves on; number fields and
  // "period" drop what they do not take.
  void OnKeyPress(fields::ControlItem* item, int& keyAscii);
  // Leaving a text box: its leave rule; the range of "perexec" keeps the focus.
  void OnValidate(fields::ControlItem* item, bool& cancel);
  // Entering a combo box: its list, loaded once.
  void OnGotFocus(fields::ControlItem* item);
  // The button of a detail cell holding a list of people: the user picker,
  // whose picks join that cell's list.
  void OnDetailCellButton(int row, int col);
  // The approval step grid's columns of people get a cell button (whatever
  // the layout an administrator gave it); the approvers' one opens the
  // staff list, whose picks join the cell's list.
  void ShowAuthCellButtons();
  void OnAuthCellButton(int row, int col);
  // False when the box's rule refused the click (the box set back).
  bool OnCheckRule(fields::ControlItem& box, const QString& field);
  void OnButtonRule(fields::ControlItem& button, const QString& field);
  // The picker of the record's object (a customer, member, contract,
  // employee or asset by the record type); its pick comes back through
  // SetControlText.
  void OpenObjectPicker();
  // 选择设备 / 选择档案 …: the picker of the object the record belongs to.
  void OnSelectObject();
  // The keepers of a department (BGMan).
  void ReloadKeepers(qint64 group);
  // The object summary and, where the record type picks its object here,
  // the picker button captioned by the group table.
  void ShowObjectBox();
  // The record's row in the caller's list, read again (a new row after the
  // current one for a record just added).
  void RefreshCallerRow(bool added);
  void OnAudit();
  void OnExecute();
  // Edits one of the field lists (duplicate-check 15, secret 19, strict 20).
  void EditFieldList(int mode);
  void BuildApprovalPage();
  void LoadAuthInfo();
  void BuildDetailPage();
  void ShowAuthPage(const AuthPage& page);
  void OnFlowChosen();
  void OnSelAuth();
  void ApplyPick(const PickOutcome& outcome);
  void OnDetailBeforeEdit(int row, int col, bool& cancel);
  void OnDetailValidate(int row, int col, bool& cancel);
  void OpenDatePicker(int row, int col);
  void OnDatePicked();
  void HideDatePicker();
  void DelProp();
  void ProcFindMtl();
  void OpenRelatedRows();
  void AutoEquipPD();
  void GuardRemarkBoxes();
  void ShowEditMenu(QWidget* box);
  void OpenGridSettings(grid::FlexGrid& grid, int gridType);
  void RecalcTotals();

  std::unique_ptr<RecordEditor> editor_;
  std::unique_ptr<fields::ControlItems> items_;
  std::unique_ptr<ControlItemsForm> form_;
  QWidget* frameParent_ = nullptr;
  QCheckBox* chkAddType_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdAddLike_ = nullptr;  // 复制增加 / 入库确定
  QCheckBox* chkCheckCode_ = nullptr;  // 编码校验 (hidden; its setting kept)
  QPushButton* cmdSelObj_ = nullptr;   // the object picker
  QPlainTextEdit* txtDetail_ = nullptr;  // the object summary
  bool placeLoaded_ = false;
  bool ready_ = false;  // the load is done: field events run their rules
  QPushButton* cmdAudit_ = nullptr;
  QLabel* lblFlag_ = nullptr;
  QPushButton* cmdSubmit_ = nullptr;  // "BatchSubmit"
  QToolButton* cmdPrint_ = nullptr;
  QToolButton* cmdDesign_ = nullptr;
  QPushButton* cmdExec_ = nullptr;
  QLabel* lblExec_ = nullptr;
  QComboBox* cmbFile_ = nullptr;

  // The approval page.
  std::optional<AuthPage> authPage_;
  int authPickTarget_ = 0;  // which approver list the open picker fills (AddAuthManToList)
  QString pickField_;
  QString detailText_;
  qint64 detailObjId_ = 0;
  QFrame* frameAuth_ = nullptr;
  QLabel* lblStepNo_ = nullptr;
  QLabel* lblAuthStatus_ = nullptr;
  QLabel* lblAuthResult_ = nullptr;
  QComboBox* cmbAuthResult_ = nullptr;
  QLabel* lblAuthsug_ = nullptr;
  QLineEdit* cmbAuthNote_ = nullptr;
  QLabel* lblAuthManList_ = nullptr;
  QLineEdit* txtAuthManList_ = nullptr;
  QLabel* lblAuthManListNext_ = nullptr;
  QLineEdit* txtNextAuthManList_ = nullptr;
  QPushButton* cmdSelAuth_ = nullptr;
  QLabel* lblAuthing_ = nullptr;
  QTabWidget* tabProp_ = nullptr;
  QComboBox* cmbFlow_ = nullptr;
  grid::FlexGrid* grdAuthStep_ = nullptr;
  QLabel* lblAuthed_ = nullptr;
  grid::FlexGrid* grdAuth_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;  // the detail page
  QToolBar* tbrProp_ = nullptr;
  QLineEdit* txtBarCode_ = nullptr;
  QDateEdit* dtPick_ = nullptr;
  int dateRow_ = -1;
  int dateCol_ = -1;
  QString dateTag_;  // the cell's text before the date editor opened
  bool inspecting_ = false;
  CallerRow caller_;
};

// What a launcher hands the editor besides the record.
struct EditorSetup {
  qint64 parentId = 0;  // the group or master row of a new record; -3 views only
  qint64 pid = 0;       // the parent row of a new child record
  qint64 relId = 0;     // the related master record
  // The rights id the launcher checked; a record type without its own
  // MsgID is guarded by it (saving, secret and strict fields, printing).
  int msgId = 0;
  int showSelObj = 0;  // 1: the calling list asks for the object picker
  CallerRow caller;    // the list the saved record goes back into
  QString detailText;  // the caller's description of the owning record
};
bool OpenRecordEditorWith(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode,
                          qint64 recordId, const EditorSetup& setup);

// Opens the editor modally for a record of the record type (DBTblList ID)
// in `mode` (2 add, 8 add like, 3 modify, 5 approve); true when a record
// was saved. `recordId` is the record shown (modes 3, 5, 8).
bool OpenRecordEditor(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId);
// The same under a master row or group (`parentId`: the member of a top-up,
// the group of a new member; -3 views the record only).
bool OpenRecordEditorUnder(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode,
                           qint64 parentId, qint64 recordId, const CallerRow& caller = {});

}  // namespace recordeditor::ui
