// The record editor's detail page: its grid of rows with their cell buttons,
// the date picker over date cells, the pop-up menu, the row commands of its
// toolbar, the barcode box and the goods and related rows picked into it.

#include "recordeditor/ui/dlgInputEx.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogue/ui/frmGoods.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "finder/ui/dlgRelOrder.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExDelete.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridExportHook.h"
#include "grid/ui/dlgGridSet.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "recordeditor/DetailCalc.h"
#include "recordeditor/DetailRows.h"
#include "recordeditor/ui/ControlItemsForm.h"
#include "records/ListPickers.h"
#include "records/RecordEditor.h"

namespace recordeditor::ui {

namespace {

// Detail columns that hold a comma list of people.
const QStringList kApproverListKeys{QStringLiteral("userlistsee"), QStringLiteral("authmanlist"),
                                    QStringLiteral("userlistperm")};

}  // namespace

void dlgInputEx::BuildDetailPage() {
  const RecordType& type = editor_->Type();
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pageProp"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  tbrProp_ = new QToolBar(page);
  tbrProp_->setObjectName(QStringLiteral("tbrProp"));
  struct Button {
    const char* key;
    const char* caption;
    const char* tip;
    bool shown;  // the buttons without a command stay hidden
  };
  static const Button kButtons[] = {
      {"Add", "增加", "增加记录", true},       {"AddNew", "新增", "", true},   {"Sel", "引用", "", true},
      {"Edit", "修改", "修改记录", false},     {"ReName", "更名", "", false},  {"Delete", "删除", "删除记录", true},
      {"Find", "查看", "点击查看大图", false}, {"Import", "引用", "", false},  {"Export", "导出", "导出到Excel", true},
      {"Print", "打印", "设计输入框形式", true},
  };
  for (const Button& b : kButtons) {
    QAction* a = tbrProp_->addAction(QString::fromUtf8(b.caption));
    const QString key = QString::fromLatin1(b.key);
    a->setObjectName(key);
    if (*b.tip) a->setToolTip(QString::fromUtf8(b.tip));
    a->setVisible(b.shown);
    connect(a, &QAction::triggered, this, [this, key] { ProcPropCommand(key); });
  }
  tbrProp_->setEnabled(!editor_->ViewOnly());
  auto* lblTXM = new QLabel(QStringLiteral("条码"), tbrProp_);
  lblTXM->setObjectName(QStringLiteral("lblTXM"));
  QAction* txmAction = tbrProp_->addWidget(lblTXM);
  txtBarCode_ = new QLineEdit(tbrProp_);
  txtBarCode_->setObjectName(QStringLiteral("txtBarCode"));
  QAction* barCodeAction = tbrProp_->addWidget(txtBarCode_);
  connect(txtBarCode_, &QLineEdit::returnPressed, this, &dlgInputEx::ProcBarCode);
  // Bar codes enter goods and asset lines; an inspection takes none.
  const bool barCodes = type.propType > 0 && type.id != 6022;
  txmAction->setVisible(barCodes);
  barCodeAction->setVisible(barCodes);
  // Asset movements pick their rows (no empty line), except the kinds
  // whose rows are typed in; rows to pick need a related table.
  static const QList<int> pickedOnly{5036, 5101, 6022, 6027, 6053, 6073, 6093};
  tbrProp_->findChild<QAction*>(QStringLiteral("Add"))
      ->setVisible(type.propType != 6 || !pickedOnly.contains(type.id));
  if (type.tableRel.isEmpty()) tbrProp_->findChild<QAction*>(QStringLiteral("Sel"))->setVisible(false);
  core::mdlSystem::InitToolBarIcons(tbrProp_);
  v->addWidget(tbrProp_);
  grdPage_ = new grid::FlexGrid(page);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  v->addWidget(grdPage_, 1);
  tabProp_->insertTab(0, page, QStringLiteral("明细"));
  // The approval tab shows only with the approval page.
  tabProp_->setTabVisible(1, false);
  tabProp_->setCurrentIndex(0);
  tabProp_->show();
  grid::mdlGridEx::InitGrid(*grdPage_, type.gridTypeC, true, 0);
  // Columns named like a dictionary offer its values.
  grid::mdlGridEx::InitGridComboList(*grdPage_->model(), type.gridTypeC);
  // Typing goes into the cells the detail kind leaves open, while the record
  // may be changed: never when viewing, nor while the approval page keeps
  // the rows as submitted.
  grid::FlexGrid::EditRules rules;
  rules.mode = grid::EditKeyboardMouse;
  rules.writable = [this] { return !editor_->ViewOnly() && (!authPage_ || authPage_->detailToolbarEnabled); };
  rules.cellTypable = [this](int, int col) { return MayEditDetailCell(DetailCtx(), grdPage_->ColKey(col)); };
  grdPage_->SetEditRules(std::move(rules));
  const int mode = editor_->Mode();
  if ((mode == kModeModify || mode == kModeApprove) && editor_->mlngID > 0)
    LoadProp(editor_->Session().db(), {type.tableSub, type.tableSubView, type.relField}, editor_->mlngID, *grdPage_);
  editor_->detailGrid = grdPage_->model();

  // The date editor lies hidden on the grid until a date cell is edited.
  dtPick_ = new QDateEdit(grdPage_->view()->viewport());
  dtPick_->setObjectName(QStringLiteral("dtPick"));
  dtPick_->setCalendarPopup(true);
  dtPick_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtPick_->hide();
  dtPick_->installEventFilter(this);
  grdPage_->view()->viewport()->installEventFilter(this);
  connect(dtPick_, &QDateEdit::dateChanged, this, [this] { OnDatePicked(); });
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, &dlgInputEx::OnDetailBeforeEdit);
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, &dlgInputEx::OnDetailValidate);
  // The totals follow the stored cell.
  connect(grdPage_, &grid::FlexGrid::AfterEdit, this, [this](int, int) { RecalcTotals(); });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  // Lists of people take their names from the user picker, by the cell's button.
  for (int c = grdPage_->FixedCols(); c < grdPage_->Cols(); ++c)
    if (kApproverListKeys.contains(grdPage_->ColKey(c).toLower())) grdPage_->setColComboList(c, QStringLiteral("..."));
  connect(grdPage_, &grid::FlexGrid::CellButtonClick, this, &dlgInputEx::OnDetailCellButton);
}

void dlgInputEx::OnDetailCellButton(int row, int col) {
  const QString key = grdPage_->ColKey(col).toLower();
  if (!kApproverListKeys.contains(key) || row < grdPage_->FixedRows()) return;
  pickField_ = key;
  grdPage_->setRow(row);
  authPickTarget_ = 1;
  records::OpenListPicker(this, *this, records::PickUsers(params::gUseGroup, 1));
  authPickTarget_ = 0;
}

void dlgInputEx::ShowPopupMenu(int kind) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  for (const PopupItem& item : PopupMenuItems(kind, editor_->Type().id)) {
    QAction* a = menu.addAction(item.caption);
    const int command = item.command;
    connect(a, &QAction::triggered, this, [this, command] { RunPopupCommand(command); });
  }
  menu.exec(QCursor::pos());
}

void dlgInputEx::RunPopupCommand(int command) {
  switch (command) {
    case 3:
      if (grdPage_) OpenGridSettings(*grdPage_, editor_->Type().gridTypeC);
      break;
    case 4:
      OpenGridSettings(*grdAuth_, kAuthActionsGridType);
      break;
    case 1124:
      if (grdPage_ && !editor_->ViewOnly()) InsertMtl(goods::clsMtl(), true);
      break;
    case 1126:
      if (grdPage_ && !editor_->ViewOnly()) DelProp();
      break;
    case -4:
      if (grdPage_ && !editor_->ViewOnly()) AutoEquipPD();
      break;
    default:
      break;
  }
}

void dlgInputEx::OpenGridSettings(grid::FlexGrid& grid, int gridType) {
  grid::dlgGridSet dlg(this);
  dlg.Init(&grid, gridType);
  core::Modal::Exec(dlg);
}

void dlgInputEx::AutoEquipPD() {
  if (!form_->Has(QStringLiteral("DepartMent"))) {
    platform::MsgBox(QStringLiteral("无部门设置字段，无法自动盘点！"));
    return;
  }
  if (recordeditor::AutoEquipPD(editor_->Session().db(), *grdPage_->model(), form_->Text(QStringLiteral("DepartMent"))))
    editor_->mbChanged = true;
}

DetailContext dlgInputEx::DetailCtx() const {
  const RecordType& type = editor_->Type();
  DetailContext ctx;
  ctx.recordType = type.id;
  ctx.propType = type.propType;
  ctx.detailGridType = type.gridTypeC;
  ctx.mainTable = type.tableName;
  ctx.movementKind = form_->Has(QStringLiteral("ZCIOType")) ? form_->Text(QStringLiteral("ZCIOType")) : QString();
  ctx.inspecting = inspecting_;
  return ctx;
}

void dlgInputEx::OnDetailBeforeEdit(int row, int col, bool& cancel) {
  if (grdPage_->ColDataType(col) == grid::TypeDate) {
    // Dates are picked in the date editor, not typed.
    cancel = true;
    OpenDatePicker(row, col);
  }
}

void dlgInputEx::OpenDatePicker(int row, int col) {
  const QRect cell = grdPage_->view()->visualRect(grdPage_->model()->IndexOf(row, col));
  dateRow_ = -1;  // placing the editor writes nothing
  dtPick_->setDate(DateEditorStart(grdPage_->TextMatrix(row, col), platform::Today()));
  dtPick_->setGeometry(cell.isValid() ? cell : QRect(0, 0, 120, 22));
  dateTag_ = grdPage_->TextMatrix(row, col);
  dateRow_ = row;
  dateCol_ = col;
  // The grid holds still while the editor lies over a cell.
  grdPage_->view()->verticalScrollBar()->setEnabled(false);
  grdPage_->view()->horizontalScrollBar()->setEnabled(false);
  grdPage_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdPage_->view()->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  dtPick_->show();
  dtPick_->raise();
  dtPick_->setFocus();
}

void dlgInputEx::OnDatePicked() {
  if (dateRow_ < 0 || dateCol_ < 0 || !grdPage_) return;
  grdPage_->setTextMatrix(dateRow_, dateCol_, dtPick_->date().toString(QStringLiteral("yyyy-MM-dd")));
  if (editor_->Type().propType == 1) {
    // The row's goods line carries the new date at once.
    goods::ModelLineGrid lines(*grdPage_->model());
    if (const goods::MtlPtr line = lines.RowMtl(dateRow_)) goods::mdlMtl::UpdateGridRowToMtl(lines, dateRow_, *line);
  }
}

void dlgInputEx::HideDatePicker() {
  if (!dtPick_ || dtPick_->isHidden()) return;
  dtPick_->hide();
  grdPage_->view()->verticalScrollBar()->setEnabled(true);
  grdPage_->view()->horizontalScrollBar()->setEnabled(true);
  grdPage_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdPage_->view()->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

bool dlgInputEx::eventFilter(QObject* watched, QEvent* event) {
  if (dtPick_ && watched == dtPick_) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        // The text the cell had before the editor opened.
        if (dateRow_ >= 0 && dateCol_ >= 0) {
          const int row = dateRow_;
          dateRow_ = -1;
          grdPage_->setTextMatrix(row, dateCol_, dateTag_);
          dateRow_ = row;
        }
        HideDatePicker();
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        HideDatePicker();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      HideDatePicker();
    }
  } else if (grdPage_ && watched == grdPage_->view()->viewport() && event->type() == QEvent::Wheel && dtPick_ &&
             !dtPick_->isHidden()) {
    return true;
  } else if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched)) {
    // A remark box of a user without the modify right (GuardRemarkBoxes).
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste) ||
        (key->key() == Qt::Key_Insert && (key->modifiers() & Qt::ShiftModifier)))
      return true;
    if (key->key() == Qt::Key_Menu) {
      ShowEditMenu(static_cast<QWidget*>(watched));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void dlgInputEx::OnDetailValidate(int row, int col, bool& cancel) {
  const EditVerdict v =
      ValidateDetailEdit(editor_->Session().db(), *grdPage_->model(), row, col, grdPage_->EditText(), DetailCtx());
  grdPage_->setEditText(v.editText);
  if (v.refused) {
    platform::Warn(v.message);
    cancel = true;
  }
  editor_->mbChanged = true;
}

void dlgInputEx::RecalcTotals() {
  if (grdPage_) CalcPropTotal(*grdPage_->model(), *form_, editor_->Type().gridTypeC);
}

void dlgInputEx::ProcPropCommand(const QString& key) {
  if (!grdPage_ || editor_->ViewOnly()) return;
  // A pick handed back from here is a detail row, not a field's value.
  pickField_.clear();
  if (key == QLatin1String("Add")) {
    goods::clsMtl line;
    line.EditFlag = 1;
    InsertMtl(line, true);
  } else if (key == QLatin1String("AddNew")) {
    ProcProp(kModeAdd);
  } else if (key == QLatin1String("Sel")) {
    const std::optional<QString> oldDept = form_->Has(QStringLiteral("OldDepartMent"))
                                               ? std::optional<QString>(form_->Text(QStringLiteral("OldDepartMent")))
                                               : std::nullopt;
    const DetailPick pick = DetailPickOf(editor_->Type().id, editor_->Type().propType, editor_->mlngID, oldDept);
    switch (pick.kind) {
      case DetailPick::Kind::Goods: ProcFindMtl(); break;
      // Each chosen asset or person comes back through SetControlText as a
      // detail row.
      case DetailPick::Kind::Assets: records::OpenListPicker(this, *this, records::PickEquipment(1, pick.sqlCond, pick.sqlParams)); break;
      case DetailPick::Kind::Staff: records::OpenListPicker(this, *this, records::PickEmployee(1)); break;
      case DetailPick::Kind::RelatedRows: OpenRelatedRows(); break;
    }
  } else if (key == QLatin1String("Delete")) {
    DelProp();
  } else if (key == QLatin1String("Print")) {
    editor_->PrintDetailRows(*grdPage_->model());
  } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
    grid::GridExportRequest request;
    request.window = this;
    request.grid = grdPage_->model();
    request.caption = windowTitle();
    grid::ExportGrid(request);
  }
}

void dlgInputEx::ProcProp(int oper) {
  const RecordType& type = editor_->Type();
  records::AddEditRequest r;
  r.mode = static_cast<records::EditMode>(oper);
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = type.gridTypeC;
  r.table = type.tableSub;
  r.groupTable = type.tableGroup;
  r.msgID = type.msgId;  // the record's right covers its rows
  r.parent = this;
  if (records::ObjectAddEdit(editor_->Session(), r) == 1) {
    editor_->mbChanged = true;
    RecalcTotals();
  }
}

void dlgInputEx::DelProp() {
  // The rows leave the grid only: the record's save takes them out of the
  // table with the rest of the record, and Cancel keeps them.
  QString caption;
  QVector<int> rows;
  if (!grid::mdlGridEx::ShowDelMsg(*grdPage_->model(), caption, rows)) return;
  grid::mdlGridEx::RemoveSelectedRows(*grdPage_->model());
  editor_->mbChanged = true;
  RecalcTotals();
}

void dlgInputEx::OpenRelatedRows() {
  // The rows of the related table come back through InsertRelOrderInfo.
  const RecordType& type = editor_->Type();
  finder::RelPickerContext context;
  context.db = &editor_->Session().db();
  context.sysDb = editor_->SystemDb();
  context.userName = editor_->Session().user().name;
  // Over the editor: a modal editor leaves no other window reachable.
  finder::dlgRelOrder picker(context, this);
  // The related table's own date field; the record's when it names none.
  const QString date = !type.dateCode.isEmpty() ? type.dateCode : type.dateField;
  picker.InitRel(type.tableRel, date.isEmpty() ? QStringLiteral("BillDate") : date, type.gridTypeC + 1, this);
  core::Modal::Exec(picker);
}

void dlgInputEx::ProcFindMtl() {
  const goods::MtlPtr current = DetailRowMtl(*grdPage_->model(), grdPage_->Row());
  catalogue::ui::ShowGoodsPicker(*this, current.get(), false, true);
}

fields::PickAnswer dlgInputEx::InsertRelOrderInfo(const grid::FlexGridModel& pickedRows) {
  if (!grdPage_) return fields::PickAnswer::NotHandled;
  const int n = pickedRows.SelectedRows();
  const int appended = recordeditor::InsertRelOrderInfo(pickedRows, *grdPage_->model());
  if (appended < 0) return fields::PickAnswer::Done;
  if (appended > 0) editor_->mbChanged = true;
  if (appended == n) platform::Info(RelRowsImportedMessage(n));
  return fields::PickAnswer::Done;
}

void dlgInputEx::ProcBarCode() {
  if (!grdPage_ || editor_->ViewOnly()) return;
  const int kind = editor_->Type().propType;
  if (kind == 1) {
    if (!InsertMtlByCode(*grdPage_->model(), grdPage_->Row(), txtBarCode_->text())) return;
  } else if (kind == 6) {
    const BarCodeLines scanned = ParseBarCodeLines(txtBarCode_->text());
    for (const auto& [code, count] : scanned.lines) {
      core::Decimal amount = count;
      InsertSBBarCodeEx(editor_->Session().db(), *grdPage_->model(), grdPage_->Row(), code, amount, DetailCtx(),
                        platform::Now());
    }
    RecalcTotals();
    if (!scanned.complete) return;
  } else {
    return;
  }
  editor_->mbChanged = true;
  txtBarCode_->clear();
}

fields::PickAnswer dlgInputEx::SetMtl(goods::clsMtl& line) {
  if (editor_->ViewOnly()) return fields::PickAnswer::NotHandled;
  RecordEditor::SetMtl(*form_, line);
  editor_->mbChanged = true;
  return fields::PickAnswer::Done;
}

fields::PickAnswer dlgInputEx::InsertMtl(const goods::clsMtl& line, bool addRow) {
  if (!grdPage_) return fields::PickAnswer::NotHandled;
  const int row = InsertDetailMtl(*grdPage_->model(), grdPage_->Row(), line, addRow);
  if (row > 0) {
    grdPage_->setRow(row);
    editor_->mbChanged = true;
  }
  return fields::PickAnswer::Done;
}

}  // namespace recordeditor::ui
