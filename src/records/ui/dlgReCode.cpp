/*
 * Asks for the re-coding options, runs the re-coding and, if wanted, exports the grid with the old
 * codes. The dialog only collects choices: load fills the widgets from the user settings, Options
 * reads them into a ReCodeOptions, and confirm saves them. RunReCode drives the whole path, from
 * the modal dialog through ObjectReCode to ExportOldCodes. The dialog's outcome is carried by
 * mRet, which is 1 only after the OK button.
 */
#include "records/ui/dlgReCode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/mdlReg.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/GridExportHook.h"
#include "core/ui/ModalDialog.h"
#include "platform/PromptService.h"

namespace records::ui {

namespace {

// Setting and Store must build the name alike, or saved choices would not be found again:
// "optType" is kept as "dlgReCodeoptType".
QVariant Setting(const char* key, const QVariant& dft) {
  return core::mdlReg::ReadAppSetting(QStringLiteral("dlgReCode") + QLatin1String(key), dft);
}
void Store(const char* key, const QVariant& value) {
  core::mdlReg::WriteAppSetting(QStringLiteral("dlgReCode") + QLatin1String(key), value);
}

QGroupBox* OptionFrame(QWidget* parent, const QString& title, QButtonGroup* group, const QStringList& captions,
                       const QString& name) {
  auto* box = new QGroupBox(title, parent);
  auto* lay = new QHBoxLayout(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    b->setObjectName(name + QString::number(i));
    // The button's ID is its position in the captions. That number is what gets saved and what
    // Options returns, so reordering the captions changes the meaning of saved settings.
    group->addButton(b, i);
    lay->addWidget(b);
  }
  return box;
}

}  // namespace

dlgReCode::dlgReCode(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgReCode"));
  setWindowTitle(QStringLiteral("重新编码"));
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  auto* root = new QVBoxLayout(this);
  auto* tip = new QLabel(QStringLiteral("重新编码后，编码将变得比较规范方便查找，强烈建议用户从其他数据源（Excel，Access等）"
                                        "导入数据后做一次重新编码工作"),
                         this);
  tip->setObjectName(QStringLiteral("lblTip"));
  tip->setWordWrap(true);
  root->addWidget(tip);
  auto* tip2 = new QLabel(QStringLiteral("注意：对于商品资料编码，Code必须唯一，可以采用规则2或者3快速生成编码规则"), this);
  tip2->setObjectName(QStringLiteral("lblTip2"));
  tip2->setWordWrap(true);
  root->addWidget(tip2);

  optRange_ = new QButtonGroup(this);
  optType_ = new QButtonGroup(this);
  optReCodeType_ = new QButtonGroup(this);
  root->addWidget(OptionFrame(this, QStringLiteral("编码范围"), optRange_, {QStringLiteral("全部"), QStringLiteral("选定行")},
                              QStringLiteral("optRange")));
  root->addWidget(OptionFrame(this, QStringLiteral("重编编码 字段"), optType_,
                              {QStringLiteral("编码Code"), QStringLiteral("条码BarCode")}, QStringLiteral("optType")));

  auto* rules = new QGroupBox(QStringLiteral("编码规则"), this);
  auto* grid = new QGridLayout(rules);
  // Places rule i in grid row i with button ID i; the widgets beside it are put in the same row by
  // hand.
  const auto rule = [&](int i, const QString& caption) {
    auto* b = new QRadioButton(caption, rules);
    b->setObjectName(QStringLiteral("optReCodeType%1").arg(i));
    optReCodeType_->addButton(b, i);
    grid->addWidget(b, i, 0);
  };
  rule(0, QStringLiteral("&1.按前最加前缀"));
  txtPreCode_ = new QLineEdit(rules);
  txtPreCode_->setObjectName(QStringLiteral("txtPreCode"));
  txtCodeLen_ = new QLineEdit(rules);
  txtCodeLen_->setObjectName(QStringLiteral("txtCodeLen"));
  auto* lenRow = new QHBoxLayout;
  lenRow->addWidget(txtPreCode_);
  lenRow->addWidget(new QLabel(QStringLiteral("编码长度为"), rules));
  lenRow->addWidget(txtCodeLen_);
  grid->addLayout(lenRow, 0, 1);
  rule(1, QStringLiteral("&2.改变Code字段，Code=CodeEx"));
  rule(2, QStringLiteral("&3.改变CodeEx字段，CodeEx=Code"));
  for (int i = 0; i < 2; ++i) {
    // Box i belongs to rule i + 1 and sits in that rule's row: box 0 beside rule 1, box 1 beside
    // rule 2. Rule 0 has the prefix and length fields there instead.
    chkAddTpye_[i] = new QCheckBox(QStringLiteral("+ ID,针对商品资料编码"), rules);
    chkAddTpye_[i]->setObjectName(QStringLiteral("chkAddTpye%1").arg(i));
    grid->addWidget(chkAddTpye_[i], i + 1, 1);
  }
  root->addWidget(rules);

  auto* startRow = new QHBoxLayout;
  chkStartNo_ = new QCheckBox(QStringLiteral("应用起始编号"), this);
  chkStartNo_->setObjectName(QStringLiteral("chkStartNo"));
  txtStartNo_ = new QLineEdit(this);
  txtStartNo_->setObjectName(QStringLiteral("txtStartNo"));
  startRow->addWidget(chkStartNo_);
  startRow->addWidget(txtStartNo_);
  root->addLayout(startRow);
  chkReCodeNull_ = new QCheckBox(QStringLiteral("只对空编码重新编码"), this);
  chkReCodeNull_->setObjectName(QStringLiteral("chkReCodeNull"));
  root->addWidget(chkReCodeNull_);
  chkReCodeGroup_ = new QCheckBox(QStringLiteral("重新编码自动加上所在分组编码作为前缀"), this);
  chkReCodeGroup_->setObjectName(QStringLiteral("chkReCodeGroup"));
  chkReCodeGroup_->setEnabled(false);  // group codes are not applied by the re-coding
  root->addWidget(chkReCodeGroup_);
  chkRecodeAutoExport_ = new QCheckBox(QStringLiteral("重新编码完毕后，自动导出编码对照表到Excel"), this);
  chkRecodeAutoExport_->setObjectName(QStringLiteral("chkRecodeAutoExport"));
  root->addWidget(chkRecodeAutoExport_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cmdOk"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
  // OK goes to confirm and not straight to accept, so the choices are stored and mRet is set
  // before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &dlgReCode::confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  resize(478, 436);  // 7170 x 6540 twips
  load();
}

void dlgReCode::load() {
  // Starts as not confirmed, so Cancel, Esc and the window's close button all leave a value that
  // RunReCode treats as a refusal.
  mRet = 2;
  const auto check = [](QButtonGroup* g, int id) {
    // A saved number without a button checks nothing; the group's checkedId is then -1, which
    // Options turns into 0, the first choice.
    if (QAbstractButton* b = g->button(id)) b->setChecked(true);
  };
  check(optType_, Setting("optType", 0).toInt());
  check(optRange_, Setting("optRange", 0).toInt());
  check(optReCodeType_, Setting("optReCodeType", 0).toInt());
  chkAddTpye_[0]->setChecked(Setting("AddType0", 0).toInt() == 1);
  // Only the box of rule 2 is ticked when nothing has been saved yet. A saved value other than 1
  // reads as unticked.
  chkAddTpye_[1]->setChecked(Setting("AddType1", 1).toInt() == 1);
  chkReCodeNull_->setChecked(Setting("chkReCodeNull", 0).toInt() == 1);
  txtPreCode_->setText(Setting("PreCode", QStringLiteral("A")).toString());
  txtCodeLen_->setText(Setting("CodeLen", 6).toString());
  chkRecodeAutoExport_->setChecked(Setting("RecodeAutoExport", 0).toInt() == 1);
  chkStartNo_->setChecked(Setting("chkStartNo", 0).toInt() == 1);
  txtStartNo_->setText(QString::number(Setting("mlngStartNo", 1).toDouble()));
}

ReCodeOptions dlgReCode::Options() const {
  ReCodeOptions o;
  o.reCodeType = qMax(0, optReCodeType_->checkedId());
  o.type = qMax(0, optType_->checkedId());
  o.range = qMax(0, optRange_->checkedId());
  o.useStartNo = chkStartNo_->isChecked();
  // Text that is not a number becomes 0. The code length, by contrast, is passed on as typed, so
  // judging it is left to the re-coding.
  o.startNo = txtStartNo_->text().trimmed().toDouble();
  o.onlyBlank = chkReCodeNull_->isChecked();
  o.prefix = txtPreCode_->text();
  o.lengthText = txtCodeLen_->text();
  o.addIdRule1 = chkAddTpye_[0]->isChecked();
  o.addIdRule2 = chkAddTpye_[1]->isChecked();
  o.exportCodes = chkRecodeAutoExport_->isChecked();
  return o;
}

void dlgReCode::confirm() {
  // One snapshot is taken and stored from, so the settings hold the same normalised values that
  // the caller gets, such as 0 for a group with no button checked.
  const ReCodeOptions o = Options();
  Store("optType", o.type);
  Store("optRange", o.range);
  Store("optReCodeType", o.reCodeType);
  Store("AddType0", o.addIdRule1 ? 1 : 0);
  Store("AddType1", o.addIdRule2 ? 1 : 0);
  Store("chkReCodeNull", o.onlyBlank ? 1 : 0);
  Store("PreCode", o.prefix);
  Store("CodeLen", o.lengthText);
  Store("RecodeAutoExport", o.exportCodes ? 1 : 0);
  Store("chkStartNo", o.useStartNo ? 1 : 0);
  Store("mlngStartNo", o.startNo);
  // Set before accept, because accept ends the modal run and RunReCode reads this value next.
  mRet = 1;
  accept();
}

bool RunReCode(QWidget* parent, core::DbTool& db, grid::FlexGridModel& grid, const QString& table) {
  dlgReCode dlg(parent);
  core::Modal::Exec(dlg);
  if (dlg.mRet != 1) return false;
  // The dialog is closed but still exists, so its widgets can be read here and again for the
  // export flag.
  const ReCodeResult r = ObjectReCode(db, grid, table, dlg.Options());
  if (!r.ok) {
    // A cancelled dialog and a refused re-coding both return false; only the refusal shows a
    // reason.
    platform::Warn(r.reason);
    return false;
  }
  if (dlg.Options().exportCodes) ExportOldCodes(parent, grid, r);
  return true;
}

void ExportOldCodes(QWidget* parent, grid::FlexGridModel& grid, const ReCodeResult& r) {
  // The grid goes out with each row's code from before, in a column beside
  // the code; the column goes again afterwards.
  const int added = grid.Cols();
  grid.setCols(added + 1);
  // The key is how the column is found again after it has been moved.
  grid.setColKey(added, QStringLiteral("OldCode_1_1_1"));
  grid.setTextMatrix(0, added, QStringLiteral("旧编码"));
  for (const ReCodeChange& c : r.changes)
    if (c.gridRow >= grid.FixedRows() && c.gridRow < grid.Rows()) grid.setTextMatrix(c.gridRow, added, c.oldCode);
  const int code = grid.ColIndex(QStringLiteral("Code"));
  // With Code at 2, the column moves from 5 to 2 and Code shifts to 3. Where Code is missing or in
  // column 0, the old codes stay last.
  if (code > 0) grid.setColPosition(added, code);
  grid::GridExportRequest request;
  request.mode = grid::GridExportRequest::Mode::Excel;
  request.window = parent;
  request.grid = &grid;
  request.caption = parent ? parent->windowTitle() : QString();
  grid::ExportGrid(request);
  // The index may have changed with the move, so the column is looked up by key and put last
  // again. Lowering the column count drops the rightmost column, which would otherwise be one of
  // the grid's own.
  const int at = grid.ColIndex(QStringLiteral("OldCode_1_1_1"));
  if (at >= 0) grid.setColPosition(at, grid.Cols() - 1);
  grid.setCols(grid.Cols() - 1);
}

}  // namespace records::ui
