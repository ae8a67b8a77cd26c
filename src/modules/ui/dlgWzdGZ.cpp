/*
 * Shows the periods of one payroll set in a grid and passes what the user picks to the functions
 * of modules/Payroll and modules/PayrollImport. Init sets the mode, and the first show event then
 * builds the grid and loads the sets, so the mode must be set before that. A chosen set fills
 * mlngZTID, from which reloadGrid reads the periods. The actions take their period from the
 * current grid row through currentDataRow and cellId, and those that write check the user's right
 * first. saveState stores layout and choice once, whether the window closes or a period is opened.
 */
#include "modules/ui/dlgWzdGZ.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "finder/ui/dlgInputDate.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "modules/Payroll.h"
#include "modules/PayrollImport.h"
#include "params/Permissions.h"
#include "transfer/ImportSource.h"
#include "platform/PromptService.h"

namespace modules::ui {

namespace {

// Layout, saved column widths and the column settings dialog all use this one grid number, so they
// must keep sharing it.
constexpr int kPeriodGrid = 8001;
const QString kSetSetting = QStringLiteral("dlgWzdGZcmbZT");

// A QPointer turns null by itself when the closed window deletes itself, so ShowMonthEnd can test
// it without meeting a dangling pointer.
QPointer<dlgWzdGZ> gMonthEndWindow;

// Every write of the window is an operation of the payroll command's right
// (工资月末处理): 2 a month added, 3 a month's days or the default period, 4
// a month deleted, 5 closing and reopening, 6 an import. A refusal is shown.
constexpr int kPayrollRight = 1308;
enum PayrollOper { kAddMonth = 2, kChangeMonth = 3, kDeleteMonth = 4, kCloseMonth = 5, kImportMonth = 6 };
bool PayrollWriteDenied(PayrollOper oper) { return params::mdlSystem::IsWriteDeniedMsg(kPayrollRight, oper); }

}  // namespace

dlgWzdGZ::dlgWzdGZ(params::AccountSessionPtr session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgWzdGZ"));
  setWindowTitle(QStringLiteral("打开"));
  resize(640, 400);
  auto* box = new QVBoxLayout(this);
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  // The first text of each pair becomes the action's object name. onButton and showEvent compare
  // it in lower case, so a key renamed here must be renamed there too, while captions can change
  // freely.
  const QList<std::pair<QString, QString>> buttons{
      {QStringLiteral("OK"), QStringLiteral("打开")},      {QStringLiteral("Cancel"), QStringLiteral("取消")},
      {QStringLiteral("Add"), QStringLiteral("新建")},     {QStringLiteral("Delete"), QStringLiteral("删除")},
      {QStringLiteral("Import"), QStringLiteral("导入")},  {QStringLiteral("Audit"), QStringLiteral("结账")},
      {QStringLiteral("UnAudit"), QStringLiteral("反结账")}};
  for (const auto& [key, caption] : buttons) tbrTop_->addAction(caption)->setObjectName(key);
  connect(tbrTop_, &QToolBar::actionTriggered, this, &dlgWzdGZ::onButton);
  box->addWidget(tbrTop_);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("请选择工资帐套"), this));
  cmbZT_ = new QComboBox(this);
  cmbZT_->setObjectName(QStringLiteral("cmbZT"));
  row->addWidget(cmbZT_, 1);
  box->addLayout(row);
  grdPage_ = new grid::FlexGrid(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  box->addWidget(grdPage_, 1);

  // clear() on a filled list reports index -1, which names no set. For a real index mlngZTID has
  // to be set before reloadGrid, because the query binds it.
  connect(cmbZT_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    mlngZTID = cmbZT_->itemData(index).toLongLong();
    reloadGrid();
  });
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    // In month-end mode a double click must not open a period, just as the open button is hidden
    // there.
    if (lType_ == 0) ProcOpenFile();
  });
  // Only the full-attendance days are typed in the grid; a text that is no
  // number is refused and the cell keeps its value.
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    if (grdPage_->model()->ColKey(col).compare(QStringLiteral("QQDays"), Qt::CaseInsensitive) != 0) cancel = true;
  });
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, [this](int r, int col, bool& cancel) {
    const QString key = grdPage_->model()->ColKey(col);
    if (key.compare(QStringLiteral("IsDft"), Qt::CaseInsensitive) == 0 ||
        key.compare(QStringLiteral("IsJZ"), Qt::CaseInsensitive) == 0)
      return;
    if (key.compare(QStringLiteral("QQDays"), Qt::CaseInsensitive) != 0) {
      cancel = true;
      return;
    }
    const QString typed = grdPage_->EditText();
    // An unchanged text is accepted before the right is checked, so a user without the right can
    // leave the cell without a refusal, and nothing is written.
    if (typed == grdPage_->model()->TextMatrix(r, col)) return;
    if (PayrollWriteDenied(kChangeMonth)) {
      cancel = true;
      return;
    }
    // The value is written while the edit is still being validated. If the write fails, the edit
    // is cancelled and the grid does not show a number that the database lacks.
    if (!SetPeriodQQDays(session_->db(), cellId(r), typed)) cancel = true;
  });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
}

dlgWzdGZ::~dlgWzdGZ() = default;

void dlgWzdGZ::Init(int lType) { lType_ = lType; }

void dlgWzdGZ::showEvent(QShowEvent* event) {
  // Show events can come again after a hide. The flag keeps a later one from reloading the sets
  // and losing the current row, and it tells saveState that there is something worth saving.
  if (!loaded_) {
    loaded_ = true;
    if (lType_ == 1) setWindowTitle(QStringLiteral("月末处理"));
    grid::mdlGridEx::InitGrid(*grdPage_->model(), kPeriodGrid, true, 0);
    core::mdlReg::LoadFormPosition(this, true);
    // Buttons named in neither branch stay visible in both modes, which is the case for Import.
    for (QAction* a : tbrTop_->actions()) {
      const QString key = a->objectName().toLower();
      if (key == QStringLiteral("ok") || key == QStringLiteral("cancel") || key == QStringLiteral("add") ||
          key == QStringLiteral("delete"))
        a->setVisible(lType_ == 0);
      else if (key == QStringLiteral("audit") || key == QStringLiteral("unaudit"))
        a->setVisible(lType_ == 1);
    }
    loadSets();
  }
  QDialog::showEvent(event);
}

void dlgWzdGZ::closeEvent(QCloseEvent* event) {
  saveState();
  QDialog::closeEvent(event);
}

void dlgWzdGZ::saveState() {
  // A window that was never shown has no loaded layout or choice, and saving it would overwrite
  // the remembered ones. saved_ makes a second call do nothing, for instance when a close follows
  // an open.
  if (saved_ || !loaded_) return;
  saved_ = true;
  grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), kPeriodGrid);
  core::mdlReg::SaveFormPosition(this);
  // The position in the list is stored, not the set's ID, and loadSets reads it back as a
  // position.
  core::mdlReg::WriteAppSetting(kSetSetting, cmbZT_->currentIndex());
}

void dlgWzdGZ::loadSets() {
  const core::RecordsetPtr rs =
      session_->db().OpenRecordset(QStringLiteral("Select ID, Name From GZ_ZTB Order By OrderNo, ID"));
  // Filling an empty combo box selects its first item and would run the index handler, loading the
  // grid for a set nobody chose. With signals blocked, the set ID and the grid are brought up to
  // date by hand below.
  const QSignalBlocker block(cmbZT_);
  cmbZT_->clear();
  for (; rs && !rs->Eof(); rs->MoveNext())
    cmbZT_->addItem(rs->Text(QStringLiteral("Name")), rs->Int(QStringLiteral("ID")));
  // std::clamp needs an upper bound not below the lower one, so an empty list has to leave before
  // it.
  if (cmbZT_->count() == 0) return;
  const int remembered = core::mdlReg::ReadAppSetting(kSetSetting, 0).toInt();
  // The list may have become shorter since the position was saved: with 3 sets a remembered 5
  // becomes 2, and a saved -1 becomes 0.
  const int index = std::clamp(remembered, 0, cmbZT_->count() - 1);
  cmbZT_->setCurrentIndex(index);
  mlngZTID = cmbZT_->itemData(index).toLongLong();
  reloadGrid();
}

void dlgWzdGZ::reloadGrid() {
  grid::mdlGridEx::LoadGridBySQL(*grdPage_->model(), session_->db(),
                                 QStringLiteral("Select * From GZ_GZZT Where ZTID = ? Order By GZYear, GZMonth"), true, 0,
                                 false, {mlngZTID});
}

// Gives -1 when the current row is a heading row or there is none. With one fixed row, row 0 gives
// -1 and row 1 gives 1.
int dlgWzdGZ::currentDataRow() const {
  const int r = grdPage_->Row();
  return r < grdPage_->FixedRows() ? -1 : r;
}

// Returns 0 when the row is negative, the layout has no ID column or the cell holds no number, so
// callers check the row first where they need a real period.
qint64 dlgWzdGZ::cellId(int row) const {
  const int c = grdPage_->model()->ColIndex(QStringLiteral("ID"));
  return c < 0 || row < 0 ? 0 : grdPage_->model()->TextMatrix(row, c).toLongLong();
}

void dlgWzdGZ::onButton(QAction* action) {
  const QString key = action->objectName().toLower();
  if (key == QStringLiteral("ok")) ProcOpenFile();
  else if (key == QStringLiteral("cancel") || key == QStringLiteral("exit")) close();
  else if (key == QStringLiteral("add")) ProcAddDelPeriod(2);
  else if (key == QStringLiteral("delete") || key == QStringLiteral("del")) ProcAddDelPeriod(4);
  else if (key == QStringLiteral("import")) ProcImport();
  else if (key == QStringLiteral("audit")) ProcAudit(1);
  else if (key == QStringLiteral("unaudit")) ProcAudit(0);
}

// Fills the public result fields step by step, but ModalResult turns 1 only at the end. After an
// early return the window stays open, and the fields may already describe the period that was
// tried.
void dlgWzdGZ::ProcOpenFile() {
  const int r = currentDataRow();
  if (r < 0) {
    platform::Warn(QStringLiteral("请选定要打开的帐套！"));
    return;
  }
  mlngGZZTID = cellId(r);
  const OpenedPeriod opened = OpenPeriod(session_->db(), mlngGZZTID);
  mlngIsJZ = opened.isJZ;
  FileName = opened.name;
  const StaffCounts counts = CountPeriodStaff(session_->db(), mlngZTID, mlngGZZTID);
  if (!counts.ok) return;
  // With 12 staff in the set and 10 rows in the period the user is asked whether to add the
  // missing ones. Without the right to add, the question is skipped silently and the period still
  // opens. Answering no opens it as well; a failed insert does not.
  if (counts.setStaff > counts.periodRows && !params::mdlSystem::IsWriteDenied(kPayrollRight, kAddMonth) &&
      platform::MsgBox(MissingStaffQuestion(counts), platform::Buttons::YesNo, platform::Icon::Question) ==
          platform::Answer::Yes &&
      AddMissingStaff(session_->db(), mlngZTID, mlngGZZTID) < 0)
    return;
  ModalResult = 1;
  // hide() sends no close event, so the state has to be saved here.
  saveState();
  hide();
}

void dlgWzdGZ::ProcAddDelPeriod(int operation) {
  if (operation == 2) {
    if (PayrollWriteDenied(kAddMonth)) return;
    finder::dlgInputDate prompt(this);
    prompt.Init();
    core::Modal::Exec(prompt);
    if (prompt.Modal != 1) return;
    const AddedPeriod added = AddPeriod(session_->db(), mlngZTID, prompt.mlngYear.toInt(), prompt.mlngMonth.toInt());
    if (added.result == AddedPeriod::Result::Exists) {
      platform::Warn(kPeriodExists);
      return;
    }
    if (added.result != AddedPeriod::Result::Added) return;
    reloadGrid();
    const int c = grdPage_->model()->ColIndex(QStringLiteral("ID"));
    // The rows are sorted by year and month, so the new period can land anywhere in the grid and
    // is found again by its ID.
    for (int r = grdPage_->FixedRows(); c >= 0 && r < grdPage_->Rows(); ++r)
      if (grdPage_->model()->TextMatrix(r, c).toLongLong() == added.id) grdPage_->setRow(r);
    return;
  }
  if (operation == 4) {
    // The periods and all their payroll rows go as one unit, after a question.
    if (PayrollWriteDenied(kDeleteMonth)) return;
    const int r = currentDataRow();
    // With no row marked, the deletion takes the current row; marked rows are left as they are.
    if (r >= 0 && grdPage_->SelectedRows() == 0) grdPage_->setIsSelected(r, true);
    grid::mdlGridEx::GridDelFromDBEx(*grdPage_->model(), session_->db(), QStringLiteral("GZ_GZZT"),
                                     QStringLiteral("GZ_GZDetail"));
  }
}

void dlgWzdGZ::ProcAudit(int closed) {
  const int r = currentDataRow();
  // The row is tested first, so a click without a current period ends quietly instead of showing a
  // refusal.
  if (r < 0 || PayrollWriteDenied(kCloseMonth)) return;
  if (SetPeriodClosed(session_->db(), cellId(r), closed == 1)) reloadGrid();
}

void dlgWzdGZ::ProcSetDefault(bool on) {
  const int r = currentDataRow();
  // Clearing the default needs no current row, and cellId then passes 0. Setting it does need one.
  if ((r < 0 && on) || PayrollWriteDenied(kChangeMonth)) return;
  if (SetDefaultPeriod(session_->db(), mlngZTID, cellId(r), on)) reloadGrid();
}

void dlgWzdGZ::ProcImport() {
  const int r = currentDataRow();
  if (r < 0) {
    platform::Warn(QStringLiteral("请选定要导入的工资月份！"));
    return;
  }
  if (PayrollWriteDenied(kImportMonth)) return;
  const QString path = core::mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("imp"));
  if (path.isEmpty()) return;
  QString error;
  // The whole file is read before any payroll row is written, so an unreadable file changes
  // nothing and its error text is shown.
  const std::optional<transfer::Sheet> rows = transfer::ReadImportSource(path, QString(), &error);
  if (!rows) {
    platform::Warn(error);
    return;
  }
  const PayrollImport done = ImportPayrollRows(session_->db(), mlngZTID, cellId(r), *rows);
  if (done.ok) platform::Info(PayrollImportMessage(done));
  else platform::Warn(PayrollImportMessage(done));
}

void dlgWzdGZ::ShowPopupMenu(int iType) {
  QMenu menu(this);
  if (iType == 0) {
    connect(menu.addAction(QStringLiteral("显示隐藏列")), &QAction::triggered, this, [this] {
      grid::dlgGridSet dlg(this);
      dlg.Init(grdPage_, kPeriodGrid, 0, nullptr);
      core::Modal::Exec(dlg);
    });
    connect(menu.addAction(QStringLiteral("设置为缺省帐套")), &QAction::triggered, this, [this] { ProcSetDefault(true); });
    connect(menu.addAction(QStringLiteral("取消缺省帐套")), &QAction::triggered, this, [this] { ProcSetDefault(false); });
  }
  if (!menu.isEmpty()) menu.exec(QCursor::pos());
}

// Returns null without a session. If the month-end window is already open, it is brought to the
// front and returned instead of a second one being built.
dlgWzdGZ* dlgWzdGZ::ShowMonthEnd(params::AccountSessionPtr session, QWidget* owner) {
  if (!session) return nullptr;
  if (gMonthEndWindow) {
    gMonthEndWindow->raise();
    gMonthEndWindow->activateWindow();
    return gMonthEndWindow;
  }
  auto* w = new dlgWzdGZ(std::move(session), owner);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The mode has to be set before show(), because the first show event picks title and buttons
  // from it.
  w->Init(1);
  gMonthEndWindow = w;
  w->show();
  return w;
}

}  // namespace modules::ui
