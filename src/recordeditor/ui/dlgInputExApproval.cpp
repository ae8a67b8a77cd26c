// The record editor's approval page: the flow and its steps, the current
// step's result and note, the approvers picked, and the approval saved with
// the record.

#include "recordeditor/ui/dlgInputEx.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "params/AccountSession.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "recordeditor/ui/ControlItemsForm.h"
#include "records/FlowSteps.h"
#include "records/ListPickers.h"

namespace recordeditor::ui {

namespace {

// The approval step grid's columns that hold a comma list of people, and
// the one whose button picks approvers.
const QStringList kAuthListKeys{QStringLiteral("authmanlist"), QStringLiteral("uselist"),
                                QStringLiteral("uselistperm")};
// Both the click check in OnAuthCellButton and the column lookup in AddAuthManToList use this key,
// so the column that opens the picker is also the one the name is written to.
const QString kAuthManListKey = QStringLiteral("authmanlist");

}  // namespace

// Must run before BuildDetailPage, which inserts its own page at index 0 of the tabProp_ made here
// and hides tab 1, the approval tab. Everything built here starts out hidden until ShowAuthPage.
void dlgInputEx::BuildApprovalPage() {
  const auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  frameAuth_ = new QFrame(this);
  frameAuth_->setObjectName(QStringLiteral("frameAuth"));
  auto* g = new QGridLayout(frameAuth_);
  lblStepNo_ = label("lblStepNo", QStringLiteral("流程步骤"));
  lblStepNo_->setAlignment(Qt::AlignCenter);
  lblAuthStatus_ = label("lblAuthStatus", QStringLiteral("流程状态"));
  lblAuthResult_ = label("lblAuthResult", QStringLiteral("审核结果"));
  cmbAuthResult_ = new QComboBox(this);
  cmbAuthResult_->setObjectName(QStringLiteral("cmbAuthResult"));
  lblAuthsug_ = label("lblAuthsug", QStringLiteral("审核意见"));
  cmbAuthNote_ = new QLineEdit(this);
  cmbAuthNote_->setObjectName(QStringLiteral("cmbAuthNote"));
  lblAuthManList_ = label("lblAuthManList", QStringLiteral("本阶段审核人"));
  txtAuthManList_ = new QLineEdit(this);
  txtAuthManList_->setObjectName(QStringLiteral("txtAuthManList"));
  // Never laid out or shown here: the box only carries the current approvers from ShowAuthPage to
  // SaveAuthInfo, while lblAuthManList_ shows them to the user.
  txtAuthManList_->setReadOnly(true);
  txtAuthManList_->hide();
  lblAuthManListNext_ = label("lblAuthManListNext", QStringLiteral("下阶段审核人"));
  txtNextAuthManList_ = new QLineEdit(this);
  txtNextAuthManList_->setObjectName(QStringLiteral("txtNextAuthManList"));
  cmdSelAuth_ = new QPushButton(QStringLiteral("..."), this);
  cmdSelAuth_->setObjectName(QStringLiteral("cmdSelAuth"));
  lblAuthing_ = label("lblAuthing", QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤"));
  g->addWidget(lblStepNo_, 0, 0, 1, 2);
  g->addWidget(lblAuthStatus_, 0, 2, 1, 2);
  g->addWidget(lblAuthResult_, 1, 0);
  g->addWidget(cmbAuthResult_, 1, 1);
  g->addWidget(lblAuthsug_, 1, 2);
  g->addWidget(cmbAuthNote_, 1, 3);
  g->addWidget(lblAuthManList_, 2, 0, 1, 4);
  g->addWidget(lblAuthManListNext_, 3, 0);
  g->addWidget(txtNextAuthManList_, 3, 1, 1, 2);
  g->addWidget(cmdSelAuth_, 3, 3);
  g->addWidget(lblAuthing_, 4, 0, 1, 4);
  frameAuth_->hide();

  tabProp_ = new QTabWidget(this);
  tabProp_->setObjectName(QStringLiteral("TabProp"));
  // Created without a parent; addTab below hands it to the tab widget, which then owns it and all
  // it holds.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pageAuth"));
  auto* v = new QVBoxLayout(page);
  auto* flowRow = new QHBoxLayout;
  flowRow->addWidget(label("lblFlow", QStringLiteral("流程选择")));
  cmbFlow_ = new QComboBox(page);
  cmbFlow_->setObjectName(QStringLiteral("cmbFlow"));
  flowRow->addWidget(cmbFlow_, 1);
  v->addLayout(flowRow);
  v->addWidget(label("lblFlowInfo", QStringLiteral("流程信息")));
  grdAuthStep_ = new grid::FlexGrid(page);
  grdAuthStep_->setObjectName(QStringLiteral("grdAuthStep"));
  v->addWidget(grdAuthStep_, 1);
  lblAuthed_ = label("lblAuthed", QStringLiteral("已审核步骤"));
  v->addWidget(lblAuthed_);
  grdAuth_ = new grid::FlexGrid(page);
  grdAuth_->setObjectName(QStringLiteral("grdAuth"));
  v->addWidget(grdAuth_, 1);
  tabProp_->addTab(page, QStringLiteral("审批流程"));
  tabProp_->hide();

  // activated fires only on the user's own choice, so refilling the combo in LoadAuthInfo does not
  // reload the steps.
  connect(cmbFlow_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnFlowChosen(); });
  connect(cmdSelAuth_, &QPushButton::clicked, this, &dlgInputEx::OnSelAuth);
  connect(grdAuth_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });
  // Only the columns of people take a click, through their button; the
  // step rows themselves are the flow's record.
  grid::FlexGrid::EditRules authRules;
  authRules.onlyKeys = kAuthListKeys;
  authRules.writable = [this] { return !editor_->ViewOnly(); };
  grdAuth_->SetEditRules(std::move(authRules));
  connect(grdAuth_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool&) {
    if (kAuthListKeys.contains(grdAuth_->ColKey(col), Qt::CaseInsensitive))
      grdAuth_->setColComboList(col, QStringLiteral("..."));
  });
  connect(grdAuth_, &grid::FlexGrid::CellButtonClick, this, &dlgInputEx::OnAuthCellButton);
  // A suggested remark replaces whatever the note holds, typed text included; a decision without
  // one leaves the note alone.
  connect(cmbAuthResult_, &QComboBox::currentTextChanged, this, [this](const QString& decision) {
    const QString remark = SuggestedRemark(decision);
    if (!remark.isEmpty()) cmbAuthNote_->setText(remark);
  });
}

// Fills the approval page from the record's facts and keeps the result in authPage_, which
// OnFlowChosen, LoadAuthStep, SaveAuthInfo and the detail grid's edit rule read later. The build
// methods must have run first.
void dlgInputEx::LoadAuthInfo() {
  AuthPageInput in;
  in.recordType = editor_->Type().id;
  in.detailGridType = editor_->Type().gridTypeC;
  in.approving = editor_->Approving();
  in.facts = editor_->AuthFactsOfRecord();
  // The qualified name reaches the free function; a bare LoadAuthInfo would find this method. With
  // no result the approval frame stays hidden, and the later readers test authPage_ before using
  // it.
  authPage_ = recordeditor::LoadAuthInfo(editor_->Session().db(), in);
  if (!authPage_) return;
  const AuthPage& page = *authPage_;
  grid::mdlGridEx::InitGrid(*grdAuth_, kAuthActionsGridType, true, 0);
  // A record not yet saved has no id and so no past actions to read; its grid gets only what
  // InitGrid sets up.
  if (in.facts.recordId > 0) {
    if (const core::RecordsetPtr rs = editor_->Session().db().OpenRecordset(
            QString::fromLatin1(kAuthActionsSql), {in.recordType, page.flow, in.facts.recordId}))
      grid::mdlGridEx::LoadGridByRs(*grdAuth_, *rs);
  }
  // Has to follow InitGrid, since it walks the columns that the grid has at that moment.
  ShowAuthCellButtons();
  cmbFlow_->clear();
  for (const FlowChoice& f : page.flows) cmbFlow_->addItem(f.name, f.id);
  // findData gives -1 for a flow that is not among the choices, which leaves the combo with
  // nothing chosen.
  cmbFlow_->setCurrentIndex(cmbFlow_->findData(page.flow));
  // Must come before ShowAuthPage: outside approving it empties the next approvers' box, which
  // ShowAuthPage then fills from the page.
  LoadAuthStep(*grdAuthStep_);
  ShowAuthPage(page);
  // The decision starts empty: the approver chooses it.
  params::QComboTarget target(cmbAuthResult_);
  params::mdlSystem::LoadCmbList(editor_->Session().db(), &target, QStringLiteral("AuthResult"), true, 0);
  cmbAuthResult_->setCurrentIndex(-1);
}

// Puts the ready-made answers of AuthPage onto the widgets: texts, captions, and what is visible
// or enabled. The rules behind them are settled before this call, so a change of rule belongs
// where the AuthPage is made.
void dlgInputEx::ShowAuthPage(const AuthPage& page) {
  frameAuth_->show();
  tabProp_->show();
  // The tab is found through its page's name because its index moves: 0 as built, 1 once the
  // detail page is inserted before it.
  tabProp_->setTabVisible(tabProp_->indexOf(tabProp_->findChild<QWidget*>(QStringLiteral("pageAuth"))), true);
  lblStepNo_->setText(page.stepLabel);
  lblAuthStatus_->setText(page.statusText);
  txtAuthManList_->setText(page.currentApprovers);
  lblAuthManList_->setText(page.currentApproversLabel);
  txtNextAuthManList_->setText(page.nextApprovers);
  txtNextAuthManList_->setVisible(page.nextVisible);
  lblAuthManListNext_->setText(page.nextLabel);
  // At the last step there is no next approver to enter, so the box is hidden, yet the label stays
  // to say 终审.
  lblAuthManListNext_->setVisible(page.nextVisible || page.nextLabel == QStringLiteral("终审"));
  cmdSelAuth_->setVisible(page.selAuthVisible);
  lblAuthing_->setText(page.authingHint);
  // The casts give the braced list one element type; without them the loop's list of mixed widget
  // pointers would not compile.
  for (QWidget* w : {static_cast<QWidget*>(lblAuthResult_), static_cast<QWidget*>(cmbAuthResult_),
                     static_cast<QWidget*>(lblAuthsug_), static_cast<QWidget*>(cmbAuthNote_),
                     static_cast<QWidget*>(lblAuthManList_), static_cast<QWidget*>(lblAuthed_),
                     static_cast<QWidget*>(grdAuth_)})
    w->setVisible(page.decisionVisible);
  if (page.finished) {
    QFont big = lblStepNo_->font();
    big.setPointSize(15);
    lblStepNo_->setFont(big);
    lblAuthStatus_->setFont(big);
    items_->EnalbleByField(editor_->mstrFieldStrict, false);
  }
  // The detail rows as submitted stay while the flow runs.
  if (tbrProp_) tbrProp_->setEnabled(!editor_->ViewOnly() && page.detailToolbarEnabled);
  cmdPrint_->setVisible(page.printVisible);
  cmdSubmit_->setText(page.submitCaption);
  cmdSubmit_->setVisible(page.submitVisible);
  cmdSubmit_->setEnabled(page.submitEnabled);
  cmdOK_->setEnabled(page.okEnabled);
  // An empty caption means the button keeps the text it already has.
  if (!page.okCaption.isEmpty()) cmdOK_->setText(page.okCaption);
  cmbFlow_->setEnabled(page.flowChoiceEnabled);
  // The window was sized for the form alone: it grows by the approval page,
  // as far as the screen allows, so the form keeps all its rows in sight.
  const int wanted = frameParent_->height() + 110 + frameAuth_->sizeHint().height() + tabProp_->sizeHint().height();
  const QScreen* shown = screen();
  const int room = shown ? shown->availableGeometry().height() - 40 : wanted;
  // Only ever grows the window. With 900 wanted and 800 available, room is 760: a window 600 high
  // becomes 760, one already 780 high stays. Without a known screen, room equals wanted and
  // nothing caps it.
  if (height() < qMin(wanted, room)) resize(width(), qMin(wanted, room));
}

void dlgInputEx::LoadAuthStep(grid::FlexGrid& grid) {
  // Next approvers picked under one flow are dropped when another is chosen; while approving, the
  // box keeps its names.
  if (!editor_->Approving()) txtNextAuthManList_->clear();
  const qint64 flow = authPage_ ? authPage_->flow : 0;
  grid::mdlGridEx::InitGrid(grid, kFlowStepsGridType, true, 0);
  // The id is bound as a parameter. If no recordset comes back, the grid stays as InitGrid left
  // it.
  if (const core::RecordsetPtr rs = editor_->Session().db().OpenRecordset(QString::fromLatin1(kFlowStepsSql), {flow}))
    grid::mdlGridEx::LoadGridByRs(grid, *rs);
}

void dlgInputEx::OnFlowChosen() {
  if (!authPage_) return;
  // LoadAuthStep takes the flow from authPage_, not from the combo, so the choice has to be stored
  // before the steps are reloaded.
  authPage_->flow = cmbFlow_->currentData().toLongLong();
  LoadAuthStep(*grdAuthStep_);
}

// Gathers the decision from the widgets and hands it to the editor together with the form. Success
// closes the dialog as accepted; failure returns false and leaves it open with the input intact.
bool dlgInputEx::SaveAuthInfo() {
  AuthDecision d;
  d.flow = cmbFlow_->currentIndex() >= 0 ? cmbFlow_->currentData().toLongLong() : 0;
  // While approving, the loaded page's flow wins over the combo. If flow 7 is missing from the
  // choices, the line above yields 0 and this one restores 7.
  if (editor_->Approving() && authPage_) d.flow = authPage_->flow;
  d.result = cmbAuthResult_->currentIndex() >= 0 ? cmbAuthResult_->currentText() : QString();
  d.note = cmbAuthNote_->text();
  d.currentApprovers = txtAuthManList_->text();
  d.nextApprovers = txtNextAuthManList_->text();
  // Cleared before the save so that the editor's save runs with it off; nothing here turns it back
  // on after a failure.
  editor_->continuousAdd = false;
  if (!editor_->SaveAuthInfo(*form_, d)) {
    if (editor_->Approving() && d.result.isEmpty()) cmbAuthResult_->setFocus();
    return false;
  }
  accept();
  return true;
}

void dlgInputEx::OnSelAuth() {
  // While this is 1 to 3, SetControlText and SetSelGroup send each pick to AddAuthManToList
  // instead of a form field. It goes back to 0 once the picker returns, so that later picks reach
  // the fields again; this relies on OpenListPicker not returning before the picks are made.
  authPickTarget_ = 2;
  records::OpenListPicker(this, *this, records::PickUsers(0, 1));
  authPickTarget_ = 0;
}

void dlgInputEx::ShowAuthCellButtons() {
  for (int c = grdAuth_->FixedCols(); c < grdAuth_->Cols(); ++c)
    if (kAuthListKeys.contains(grdAuth_->ColKey(c), Qt::CaseInsensitive))
      grdAuth_->setColComboList(c, QStringLiteral("..."));
}

void dlgInputEx::OnAuthCellButton(int row, int col) {
  if (row < grdAuth_->FixedRows() || grdAuth_->ColKey(col).compare(kAuthManListKey, Qt::CaseInsensitive) != 0) return;
  // AddAuthManToList writes to the grid's current row, so the clicked row must become current
  // before the picker opens.
  grdAuth_->setRow(row);
  grdAuth_->setCol(col);
  authPickTarget_ = 3;
  records::OpenListPicker(this, *this, records::PickEmployee(1));
  authPickTarget_ = 0;
}

// Adds one picked name to the list chosen by target: 1 is a people column of the detail grid, 2
// the next approvers' box, 3 the approver column of the approval grid. Any other target changes
// nothing, and the code is not stored.
void dlgInputEx::AddAuthManToList(int target, const QString& code, const QString& name) {
  (void)code;
  // Whole names: 李 joins a list that holds 李四; a name already there is not added again.
  if (target == 2) txtNextAuthManList_->setText(records::KeepItemsInText(txtNextAuthManList_->text(), name));
  if (target == 3) {
    const int row = grdAuth_->Row();
    const int col = grdAuth_->ColIndex(kAuthManListKey);
    // A header row or a layout without the approver column leaves nothing to write to.
    if (row < grdAuth_->FixedRows() || col < 0) return;
    grdAuth_->setTextMatrix(row, col, records::KeepItemsInText(grdAuth_->TextMatrix(row, col), name));
  }
  // The comparison is case-sensitive, which works because OnDetailCellButton stores the column key
  // in lower case.
  if (target == 1 && grdPage_ && (pickField_ == QLatin1String("userlistsee") || pickField_ == QLatin1String("authmanlist"))) {
    const int row = grdPage_->Row();
    const int col = grdPage_->ColIndex(pickField_);
    if (row < grdPage_->FixedRows() || col < 0) return;
    grdPage_->setTextMatrix(row, col, records::KeepItemsInText(grdPage_->TextMatrix(row, col), name));
    // Marked here because SetControlText returns right after an approver pick, before it reaches
    // its own marking of the record.
    editor_->mbChanged = true;
  }
}

}  // namespace recordeditor::ui
