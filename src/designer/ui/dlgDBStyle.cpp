/*
 * Builds the dialog's widgets in code and turns the user's actions in grids, toolbars and pop-up
 * menus into calls on style_, the service that works on the same grid models. Control runs
 * downwards: picking a module loads its types, moving to another type row selects it in the
 * service, and moving to a content cell loads that cell's property sheet. In three of the grids an
 * edit ends in ValidateEdit, which hands the text to the service and cancels the grid's own write.
 * While a list is being filled, loading_ keeps the module and type selection handlers quiet.
 */
#include "designer/ui/dlgDBStyle.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/AdminRights.h"
#include "core/Globals.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/ComboList.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExDelete.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridExportHook.h"
#include "grid/mdlGridExOrder.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace designer::ui {

namespace {

// The key becomes the action's object name, which the click handlers compare to tell the buttons
// apart, so it must stay the same when a caption is changed.
QAction* AddKeyed(QToolBar* bar, const QString& key, const QString& caption, const QString& tip = {}) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(key);
  if (!tip.isEmpty()) a->setToolTip(tip);
  return a;
}

}  // namespace

// The order is fixed: buildUi() creates the grids whose models the service is given, and
// LoadForm() already calls the service. The four models are passed in the order type grid, layout
// grid, property sheet, report templates.
dlgDBStyle::dlgDBStyle(core::DbTool& sys, const DesignerSpec& spec, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDBStyle"));
  setWindowTitle(QStringLiteral("数据字段设置"));
  buildUi();
  style_ = std::make_unique<DBStyle>(sys, spec,
                                     DBStyle::Grids{grdPage_->model(), grdField_->model(), grdPropEx_->model(), grdProp_->model()});
  style_->SetReportFolder(core::gDftPathRpt);
  LoadForm();
}

// Settings are saved here and not in the button handler, so they are kept however the window was
// closed. The child widgets and style_ still exist at this point, because members and Qt children
// are destroyed only after this body has run.
dlgDBStyle::~dlgDBStyle() {
  core::mdlReg::SaveFormPositionKeyed(this, QString::number(style_->Spec().mlngListGridType));
  // The type grid keeps the column widths the user gave it, per mode.
  grid::mdlGridEx::SaveGridColWidth(grdPage_, style_->Spec().mlngListGridType);
  core::mdlReg::WriteAppSetting(QStringLiteral("dlgDBStyleTabPropEx"), TabPropEx_->currentIndex());
}

// mRet stays 0 when the window is closed without either toolbar button; OK gives 1 and Close gives
// 2. The selected object is returned in each of these cases, so a caller has to look at mRet
// before using it.
dlgDBStyle::Result dlgDBStyle::Run(core::DbTool& sys, const DesignerSpec& spec, QWidget* owner) {
  if (!admin::CheckAdministrator()) return {};
  dlgDBStyle w(sys, spec, owner);
  core::Modal::Exec(w);
  return {w.mRet, w.GetSelObj()};
}

void dlgDBStyle::buildUi() {
  resize(835, 480);  // 12528 x 7200 twips
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cmbType_ = new QComboBox(this);
  cmbType_->setObjectName(QStringLiteral("cmbType"));
  cmbType_->setMinimumWidth(160);
  lblMsg_ = new QLabel(this);
  lblMsg_->setObjectName(QStringLiteral("lblMsg"));
  tbrToolBar_ = new QToolBar(this);
  tbrToolBar_->setObjectName(QStringLiteral("tbrToolBar"));
  AddKeyed(tbrToolBar_, QStringLiteral("OK"), QStringLiteral("确定"));
  AddKeyed(tbrToolBar_, QStringLiteral("Close"), QStringLiteral("关闭"), QStringLiteral("关闭窗口"));
  // The key is copied into the lambda, so the connection does not depend on the loop variable. The
  // loop covers the actions present now; a button added later would need its own connection.
  for (QAction* a : tbrToolBar_->actions()) {
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { tbrToolBar_ButtonClick(key); });
  }
  top->addWidget(cmbType_);
  top->addWidget(lblMsg_, 1);
  core::mdlSystem::InitToolBarIcons(tbrToolBar_);
  top->addWidget(tbrToolBar_);
  v->addLayout(top);

  auto* split = new QSplitter(Qt::Vertical, this);
  grdPage_ = new grid::FlexGrid(split);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdPage_->setEditable(grid::EditKeyboardMouse);
  grdPage_->setSelectionMode(grid::SelListBox);
  TabPropEx_ = new QTabWidget(split);
  TabPropEx_->setObjectName(QStringLiteral("TabPropEx"));

  auto* elcProp = new QSplitter(Qt::Horizontal);
  elcProp->setObjectName(QStringLiteral("elcProp"));
  grdField_ = new grid::FlexGrid(elcProp);
  grdField_->setObjectName(QStringLiteral("grdField"));
  grdField_->setEditable(grid::EditKeyboardMouse);
  grdField_->setSelectionMode(grid::SelListBox);
  grdPropEx_ = new grid::FlexGrid(elcProp);
  grdPropEx_->setObjectName(QStringLiteral("grdPropEx"));
  grdPropEx_->setEditable(grid::EditKeyboardMouse);
  elcProp->setStretchFactor(0, 3);
  elcProp->setStretchFactor(1, 1);
  TabPropEx_->addTab(elcProp, QStringLiteral("录入界面"));

  auto* rptPage = new QWidget;
  auto* rv = new QVBoxLayout(rptPage);
  rv->setContentsMargins(0, 0, 0, 0);
  tbrTop_ = new QToolBar(rptPage);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  AddKeyed(tbrTop_, QStringLiteral("Add"), QStringLiteral("增加"), QStringLiteral("增加"));
  AddKeyed(tbrTop_, QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("删除"));
  AddKeyed(tbrTop_, QStringLiteral("Export"), QStringLiteral("导出"), QStringLiteral("导出到Excel"));
  AddKeyed(tbrTop_, QStringLiteral("Top"), QStringLiteral("顶部"));
  AddKeyed(tbrTop_, QStringLiteral("Up"), QStringLiteral("向上"));
  AddKeyed(tbrTop_, QStringLiteral("Down"), QStringLiteral("向下"));
  AddKeyed(tbrTop_, QStringLiteral("Bottom"), QStringLiteral("底部"));
  for (QAction* a : tbrTop_->actions()) {
    const QString key = a->objectName();
    connect(a, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
  }
  core::mdlSystem::InitToolBarIcons(tbrTop_);
  rv->addWidget(tbrTop_);
  grdProp_ = new grid::FlexGrid(rptPage);
  grdProp_->setObjectName(QStringLiteral("grdProp"));
  grdProp_->setEditable(grid::EditKeyboardMouse);
  grdProp_->setSelectionMode(grid::SelListBox);
  rv->addWidget(grdProp_, 1);
  TabPropEx_->addTab(rptPage, QStringLiteral("报表样式"));
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 2);
  v->addWidget(split, 1);

  connect(cmbType_, &QComboBox::currentIndexChanged, this, &dlgDBStyle::cmbType_Click);
  // Moves within the same row are ignored, so walking across the columns does not load the type
  // again. While loading_ is set, the module load in progress takes care of the selection itself.
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (loading_ || newRow == oldRow) return;
    style_->SelectTypeRow(newRow);
    updateMessage();
  });
  // This and the other handlers that set cancel are connected directly, because the grid reads the
  // flag as soon as the signal returns; a queued call would come too late.
  connect(
      grdPage_, &grid::FlexGrid::BeforeEdit, this,
      [this](int, int col, bool& cancel) { cancel = !DBStyle::TypeColumnEditable(grdPage_->model()->ColKey(col)); },
      Qt::DirectConnection);
  connect(
      grdPage_, &grid::FlexGrid::ValidateEdit, this,
      [this](int row, int col, bool& cancel) {
        EditPage(row, col, grdPage_->EditText());
        cancel = true;  // the service has put the stored value into the cell
      },
      Qt::DirectConnection);
  // Only the RptFileName column has a file to choose. An empty path means the file dialog was
  // cancelled, and the stored template is then left alone.
  connect(grdPage_, &grid::FlexGrid::CellButtonClick, this, [this](int row, int col) {
    if (grdPage_->model()->ColKey(col).compare(QStringLiteral("RptFileName"), Qt::CaseInsensitive) != 0) return;
    const QString path = core::mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("tab"));
    if (!path.isEmpty()) style_->SetDefaultTemplate(row, path);
  });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });

  // The drop-down list is set again before each edit, so it shows the fields the service knows at
  // that moment. For title columns the first character of the caption list is replaced by a bar:
  // "xA|B" becomes "|A|B".
  connect(
      grdField_, &grid::FlexGrid::BeforeEdit, this,
      [this](int, int col, bool&) {
        grid::FlexGridModel& g = *grdField_->model();
        if (DBStyle::IsContentCol(g, col)) g.setColComboList(col, style_->FieldComboList());
        else if (DBStyle::IsTitleCol(g, col)) g.setColComboList(col, QStringLiteral("|") + style_->FieldCaptionList().mid(1));
      },
      Qt::DirectConnection);
  connect(
      grdField_, &grid::FlexGrid::ValidateEdit, this,
      [this](int row, int col, bool& cancel) {
        EditField(row, col, grdField_->EditText());
        cancel = true;
      },
      Qt::DirectConnection);
  // Title cells carry no field, so entering one leaves the property sheet as it was.
  connect(grdField_, &grid::FlexGrid::AfterRowColChange, this, [this](int, int, int newRow, int newCol) {
    if (DBStyle::IsContentCol(*grdField_->model(), newCol)) style_->LoadFieldProp(style_->CellID(newRow, newCol));
  });
  connect(grdField_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });

  // Column 1 of the sheet holds the property name and column 2 its value; only the value can be
  // edited. The list belongs to the whole column while the choices depend on the row, so it has to
  // be set anew for the row about to be edited.
  connect(
      grdPropEx_, &grid::FlexGrid::BeforeEdit, this,
      [this](int row, int col, bool& cancel) {
        grid::FlexGridModel& s = *grdPropEx_->model();
        const QString name = s.TextMatrix(row, 1);
        cancel = col != 2 || !DBStyle::SheetRowEditable(name);
        if (!cancel) s.setColComboList(2, DBStyle::SheetList(name));
      },
      Qt::DirectConnection);
  connect(
      grdPropEx_, &grid::FlexGrid::ValidateEdit, this,
      [this](int row, int, bool& cancel) {
        grid::FlexGridModel& s = *grdPropEx_->model();
        const QString text = grdPropEx_->EditText();
        // A coded entry hands back its code; the service takes code or caption.
        s.setColComboList(2, QString());
        EditSheet(row, text);
        cancel = true;
      },
      Qt::DirectConnection);

  // Template columns other than FileName are read-only in the grid; a file is put in through the
  // cell button below.
  connect(
      grdProp_, &grid::FlexGrid::BeforeEdit, this,
      [this](int, int col, bool& cancel) {
        cancel = grdProp_->model()->ColKey(col).compare(QStringLiteral("FileName"), Qt::CaseInsensitive) != 0;
      },
      Qt::DirectConnection);
  connect(grdProp_, &grid::FlexGrid::CellButtonClick, this, [this](int row, int col) {
    if (grdProp_->model()->ColKey(col).compare(QStringLiteral("FileName"), Qt::CaseInsensitive) != 0) return;
    const QString path = core::mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("tab"));
    if (!path.isEmpty()) style_->CopyTemplate(row, path);
  });
}

void dlgDBStyle::LoadForm() {
  style_->InitGrids();
  const DesignerSpec& spec = style_->Spec();
  int selected = -1;
  loading_ = true;
  {
    // QComboBox makes the first added item current by itself. Signals are blocked while filling,
    // and the index is put back to -1, so that selecting the start module below is a real change
    // even when it is item 0, and cmbType_Click() runs for it.
    const QSignalBlocker block(cmbType_);
    modules_ = style_->LoadSoftList(&selected);
    for (const Module& m : modules_) cmbType_->addItem(m.name, m.softID);
    cmbType_->setCurrentIndex(-1);
  }
  loading_ = false;
  // Must come after loading_ is cleared, since cmbType_Click() returns at once while it is set.
  // This one call loads the types of the start module.
  if (selected >= 0) cmbType_->setCurrentIndex(selected);
  core::mdlReg::LoadFormPositionKeyed(this, QString::number(spec.mlngListGridType));
  // Only a stored 1 opens the report page; a missing or unexpected value falls back to the first
  // tab, so the index is always one that exists.
  TabPropEx_->setCurrentIndex(core::mdlReg::ReadAppSetting(QStringLiteral("dlgDBStyleTabPropEx"), 0).toInt() == 1 ? 1 : 0);
  // In group mode the module is fixed by the caller, so the box is hidden, though its selection
  // above has still loaded the types. The prompt is set last because that load has already written
  // its own text through updateMessage().
  if (spec.mlngGroupMode == 1) {
    cmbType_->hide();
    lblMsg_->setText(QStringLiteral("请为分组【") + spec.mstrGroupName + QStringLiteral("】选择录入界面格式【") +
                     QString::number(spec.mlngObjID) + QStringLiteral("】"));
  }
}

// An index of -1, which the box reports when nothing is selected, is dropped here. loading_ is set
// during the load so that filling the grid and setRow() do not reach SelectTypeRow() through the
// row-change handler; the label is therefore refreshed by hand at the end.
void dlgDBStyle::cmbType_Click(int index) {
  if (loading_ || index < 0 || index >= modules_.size()) return;
  loading_ = true;
  const int row = style_->LoadTableList(modules_[index].softID);
  // A negative row means there is no type to put the cursor on, and the grid's position is left
  // alone.
  if (row >= 0) {
    grdPage_->setRow(row);
    grdPage_->ShowCell(row, grdPage_->FixedCols());
  }
  loading_ = false;
  updateMessage();
}

void dlgDBStyle::updateMessage() {
  if (style_->Spec().mlngGroupMode != 1) return;
  lblMsg_->setText(QStringLiteral("分组【") + style_->Spec().mstrGroupName + QStringLiteral("】录入界面格式【") +
                   QString::number(style_->ObjID()) + QStringLiteral("】"));
}

// setRow() may already have selected the type through the row-change handler. The service is
// called only if its object still differs from the row's: with ObjID 7 and row data 7 nothing more
// happens, with row data 9 the type is selected here.
void dlgDBStyle::SelectType(int row) {
  grdPage_->setRow(row);
  if (style_->ObjID() != grdPage_->model()->RowData(row).toInt()) {
    style_->SelectTypeRow(row);
    updateMessage();
  }
}

// The sheet is loaded explicitly, so it matches the cell even when the grid was already there and
// reports no change.
void dlgDBStyle::SelectCell(int row, int col) {
  grdField_->setRow(row);
  grdField_->setCol(col);
  if (DBStyle::IsContentCol(*grdField_->model(), col)) style_->LoadFieldProp(style_->CellID(row, col));
}

void dlgDBStyle::EditPage(int row, int col, const QString& text) { style_->EditTypeProperty(row, col, text); }

// Turns what the editor returns, either a stored code or a caption, into the service's field key:
// the code followed by "K". With an item stored as 12 and captioned "Name", both "12" and "Name"
// give "12K". The first matching item wins, so of two equal captions the earlier one is taken;
// text that matches none gives "?".
QString dlgDBStyle::keyOfFieldText(const QString& text) const {
  const grid::ComboList list = grid::ComboList::Parse(style_->FieldComboList());
  for (const grid::ComboList::Item& item : list.items())
    if (item.stored == text || item.text == text) return item.stored + QStringLiteral("K");
  return QStringLiteral("?");
}

void dlgDBStyle::EditField(int row, int col, const QString& text) {
  grid::FlexGridModel& g = *grdField_->model();
  if (DBStyle::IsContentCol(g, col)) {
    // Empty text is passed on as an empty key and skips the lookup, which would otherwise try to
    // match it against the list.
    style_->PlaceField(row, col, text.isEmpty() ? QString() : keyOfFieldText(text));
    // The sheet shows the current cell, so it is reloaded only when that is the cell just changed;
    // an edit of another cell must not replace its contents.
    if (grdField_->Row() == row && grdField_->Col() == col) style_->LoadFieldProp(style_->CellID(row, col));
  } else if (DBStyle::IsTitleCol(g, col)) {
    style_->SetCellTitle(row, col, text);
  }
}

void dlgDBStyle::EditSheet(int row, const QString& text) { style_->EditSheetValue(row, text); }

// mRet is set before accept() or reject(), because Run() reads it as soon as the modal loop ends.
// Edits were already handed to the service as they were made, so Close does not take them back.
void dlgDBStyle::tbrToolBar_ButtonClick(const QString& key) {
  if (key == QStringLiteral("OK")) {
    mRet = 1;
    style_->HasSame();
    accept();
  } else if (key == QStringLiteral("Close")) {
    mRet = 2;
    reject();
  }
}

// Keys are compared in lower case, and some commands have a second name: "excel" exports, "first"
// and "last" move like "top" and "bottom". A negative row from adding or moving leaves the current
// row where it is.
void dlgDBStyle::tbrTop_ButtonClick(const QString& key) {
  grid::FlexGridModel& g = *grdProp_->model();
  core::DbTool& db = style_->Db();
  const QString table = style_->Spec().mstrDftRptTable;
  const QString k = key.toLower();
  if (k == QStringLiteral("add")) {
    const int r = grid::mdlGridEx::GridAddNewRecord(g, grdProp_->Row(), 6, db, table, QStringLiteral("ObjID"),
                                                    style_->ObjID());
    if (r >= 0) grdProp_->setRow(r);
  } else if (k == QStringLiteral("delete")) {
    grid::mdlGridEx::GridDelFromDB(g, db, table);
  } else if (k == QStringLiteral("export") || k == QStringLiteral("excel")) {
    grid::GridExportRequest r;
    r.window = this;
    r.grid = &g;
    r.caption = windowTitle();
    grid::ExportGrid(r);
  } else {
    // Maps the key to the move code ProcGridMove() takes: up 2, down 3, top 4, bottom 5. An
    // unknown key leaves 0 and returns before the table is touched.
    int move = 0;
    if (k == QStringLiteral("top") || k == QStringLiteral("first")) move = 4;
    if (k == QStringLiteral("up")) move = 2;
    if (k == QStringLiteral("down")) move = 3;
    if (k == QStringLiteral("bottom") || k == QStringLiteral("last")) move = 5;
    if (move == 0) return;
    const int r = grid::mdlGridEx::ProcGridMove(g, grdProp_->Row(), move, true, &db, table);
    if (r >= 0) grdProp_->setRow(r);
  }
}

// The ids are those ShowPopupMenu() gives its entries; a new entry needs a case here, as an
// unknown id is ignored.
void dlgDBStyle::CmdBars_Execute(int id) {
  switch (id) {
    case 1: {
      grid::dlgGridSet set(this);
      set.Init(grdPage_, style_->Spec().mlngListGridType, 0, nullptr);
      core::Modal::Exec(set);
      break;
    }
    case 2:
      style_->AutoFillLayout();
      break;
    case 3:
      style_->ClearFieldCell(grdField_->Row(), grdField_->Col());
      break;
    case 4: {
      // The row numbers are gathered before anything is deleted, so the service gets a list that
      // does not shift while rows disappear. Without a selection the current row is used.
      QVector<int> rows;
      for (int n = 0; n < grdField_->SelectedRows(); ++n) rows << grdField_->SelectedRow(n);
      if (rows.isEmpty()) rows << grdField_->Row();
      style_->DeleteLayoutRows(rows);
      break;
    }
    case 5:
      style_->InsertLayoutRow(grdField_->Row());
      break;
    case 6: {
      const int r = style_->AddDerivedType();
      if (r >= 0) {
        grdPage_->setRow(r);
        grdPage_->ShowCell(r, grdPage_->FixedCols());
      }
      break;
    }
    case 7: {
      // The current row must lie below the first data row: with one fixed row, rows 0 and 1 are
      // refused and row 2 is accepted. The menu tests this as well, but the command can also be
      // called directly.
      if (grdPage_->Row() <= grdPage_->FixedRows()) return;
      QVector<int> rows;
      for (int n = 0; n < grdPage_->SelectedRows(); ++n) rows << grdPage_->SelectedRow(n);
      if (rows.isEmpty()) rows << grdPage_->Row();
      QString listed;
      // Puts one caption on each line, so the question names the rows that will be lost.
      for (int r : rows) listed += QLatin1Char('\n') + grdPage_->model()->TextMatrix(r, grdPage_->model()->ColIndex(QStringLiteral("Caption")));
      if (!platform::AskYesNo(QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + listed)) return;
      style_->DeleteTypes(rows);
      break;
    }
    default:
      break;
  }
}

// The menu lives on the stack: exec() blocks until it closes, and the chosen action runs its
// command before that. The lambda therefore copies id and does not refer to locals of this
// function.
void dlgDBStyle::ShowPopupMenu(int menu) {
  QMenu popup(this);
  popup.setObjectName(QStringLiteral("Popup"));
  auto add = [&](int id, const QString& caption) {
    QAction* a = popup.addAction(caption);
    connect(a, &QAction::triggered, this, [this, id] { CmdBars_Execute(id); });
  };
  if (menu == 0) {
    add(1, QStringLiteral("显示隐藏列"));
    if (style_->Spec().mlngGroupMode == 1) {
      add(6, QStringLiteral("增加录入界面样式"));
      const int r = grdPage_->Row();
      // Deleting is offered only for a row with an outline level of at least 1, below the first
      // data row; other rows get no such entry.
      if (r > grdPage_->FixedRows() && grdPage_->model()->RowOutlineLevel(r) >= 1) add(7, QStringLiteral("删除界面录入样式"));
    }
  } else if (menu == 1) {
    add(5, QStringLiteral("增加一行"));
    add(4, QStringLiteral("删除选定行"));
    add(3, QStringLiteral("删除选定字段"));
    add(2, QStringLiteral("自动填充"));
  }
  popup.exec(QCursor::pos());
}

}  // namespace designer::ui
