#include "transfer/ui/dlgImpData.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "bills/CodeCarry.h"
#include "bills/mdlJxcMember.h"
#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/FlexGrid.h"
#include "params/ScopeFilters.h"
#include "params/mdlSystemLists.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "transfer/ImportSource.h"
#include "transfer/RecordImport.h"

namespace transfer::ui {

namespace {

QString ImpSetting(const QObject* box) { return QStringLiteral("dlgImpData") + box->objectName(); }

}  // namespace

dlgImpData::dlgImpData(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgImpData"));
  setWindowTitle(QStringLiteral("导入记录"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  const auto button = [this](const QString& text, const char* key) {
    QAction* a = tbrTop_->addAction(text);
    a->setObjectName(QString::fromLatin1(key));
    return a;
  };
  QAction* importAction = button(QStringLiteral("导入"), "Import");
  importAction->setEnabled(false);
  QAction* cancelAction = button(QStringLiteral("取消"), "Cancel");
  QAction* exitAction = button(QStringLiteral("退出"), "Exit");
  top->addWidget(tbrTop_);
  auto* lblGroup = new QLabel(QStringLiteral("请选择导入组"), this);
  lblGroup->setObjectName(QStringLiteral("lblGroup"));
  top->addWidget(lblGroup);
  cmbGroup_ = new QComboBox(this);
  cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
  top->addWidget(cmbGroup_, 1);
  chkAutoGroup_ = new QCheckBox(QStringLiteral("自动匹配分组"), this);
  chkAutoGroup_->setObjectName(QStringLiteral("chkAutoGroup"));
  top->addWidget(chkAutoGroup_);
  root->addLayout(top);

  auto* options = new QHBoxLayout;
  // The kind picks the file dialog's filter; the file itself is read as
  // what its content says it is.
  auto* kinds = new QGroupBox(QStringLiteral("导入类型："), this);
  auto* kindLayout = new QVBoxLayout(kinds);
  const QString kindText[3] = {QStringLiteral("&1.电子表格(*.xls)"), QStringLiteral("&2.Access数据库(*.mdb)"),
                               QStringLiteral("&3.CSV 文件(.csv)")};
  for (int i = 0; i < 3; ++i) {
    optDbType_[i] = new QRadioButton(kindText[i], kinds);
    optDbType_[i]->setObjectName(QStringLiteral("optDbType%1").arg(i));
    kindLayout->addWidget(optDbType_[i]);
  }
  options->addWidget(kinds);
  auto* range = new QGroupBox(QStringLiteral("范围："), this);
  range->setObjectName(QStringLiteral("FrameRange"));
  auto* rangeLayout = new QVBoxLayout(range);
  optAll_ = new QRadioButton(QStringLiteral("全部行"), range);
  optAll_->setObjectName(QStringLiteral("optRang0"));
  optSel_ = new QRadioButton(QStringLiteral("选定行"), range);
  optSel_->setObjectName(QStringLiteral("optRang1"));
  rangeLayout->addWidget(optAll_);
  rangeLayout->addWidget(optSel_);
  options->addWidget(range);
  auto* files = new QGridLayout;
  files->addWidget(new QLabel(QStringLiteral("从文件导入："), this), 0, 0);
  txtFile_ = new QLineEdit(this);
  txtFile_->setObjectName(QStringLiteral("txtFile"));
  txtFile_->setReadOnly(true);
  files->addWidget(txtFile_, 0, 1);
  auto* cmdBrow = new QPushButton(QStringLiteral("..."), this);
  cmdBrow->setObjectName(QStringLiteral("cmdBrow"));
  files->addWidget(cmdBrow, 0, 2);
  files->addWidget(new QLabel(QStringLiteral("工作表："), this), 1, 0);
  cmbSheet_ = new QComboBox(this);
  cmbSheet_->setObjectName(QStringLiteral("cmbSheet"));
  files->addWidget(cmbSheet_, 1, 1);
  auto* cmdBrowEx = new QPushButton(QStringLiteral("重新载入"), this);
  cmdBrowEx->setObjectName(QStringLiteral("cmdBrowEx"));
  files->addWidget(cmdBrowEx, 1, 2);
  options->addLayout(files, 1);
  auto* checks = new QVBoxLayout;
  const auto box = [&](const char* name, const QString& text) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::fromLatin1(name));
    checks->addWidget(c);
    return c;
  };
  chkCheck_ = box("chkCheck", QStringLiteral("编码相同时弹出提示"));
  chkCheckName_ = box("chkCheckName", QStringLiteral("名称相同时弹出提示"));
  chkCodeAuto_ = box("chkCodeAuto", QStringLiteral("根据编码自动填充信息"));
  chkDftDate_ = box("chkDftDate", QStringLiteral("日期为空时默认为当前日期"));
  chkImpCol_ = box("chkImpCol", QStringLiteral("编码相同时合并导入内容"));
  chkImpRowPos_ = box("chkImpRowPos", QStringLiteral("导入内容插入到选定行之后"));
  options->addLayout(checks);
  root->addLayout(options);

  grdTbl_ = new grid::FlexGrid(this);
  grdTbl_->setObjectName(QStringLiteral("grdTbl"));
  // Rows are chosen as in a list box (Ctrl and Shift); every cell but the
  // row numbers takes typing, the mapping row through its drop-down.
  grdTbl_->setSelectionMode(grid::SelListBox);
  grid::FlexGrid::EditRules rules;
  rules.cellTypable = [](int row, int col) { return row >= 1 && col >= 1; };
  grdTbl_->SetEditRules(std::move(rules));
  root->addWidget(grdTbl_, 1);
  resize(787, 501);  // 11805 × 7515 twips

  // Stored choices; the merge option starts clear in every new dialog.
  const int kind = core::mdlReg::ReadAppSetting(QStringLiteral("ImportDataDbType"), 0).toInt();
  if (kind >= 0 && kind < 3) optDbType_[kind]->setChecked(true);
  (core::mdlReg::ReadAppSetting(QStringLiteral("ImportDataRang"), 0).toInt() == 1 ? optSel_ : optAll_)
      ->setChecked(true);
  for (QCheckBox* c : {chkCheck_, chkCheckName_, chkCodeAuto_, chkDftDate_, chkAutoGroup_, chkImpRowPos_})
    c->setChecked(core::mdlReg::ReadAppSetting(ImpSetting(c), 0).toInt() == 1);
  cmbGroup_->setEnabled(!chkAutoGroup_->isChecked());

  connect(importAction, &QAction::triggered, this, &dlgImpData::DoImport);
  connect(cancelAction, &QAction::triggered, this, &dlgImpData::DoCancel);
  connect(exitAction, &QAction::triggered, this, &QDialog::close);
  connect(cmdBrow, &QPushButton::clicked, this, &dlgImpData::browse);
  connect(cmdBrowEx, &QPushButton::clicked, this, [this] {
    if (!txtFile_->text().isEmpty()) OpenSource(txtFile_->text(), cmbSheet_->currentText());
  });
  connect(cmbSheet_, &QComboBox::activated, this, [this] {
    if (!loadingSource_ && !txtFile_->text().isEmpty()) OpenSource(txtFile_->text(), cmbSheet_->currentText());
  });
  connect(chkAutoGroup_, &QCheckBox::toggled, this, [this](bool on) { cmbGroup_->setEnabled(!on); });
  // The group shown is the group used, however it was chosen (mouse or keys).
  connect(cmbGroup_, &QComboBox::currentIndexChanged, this, [this] {
    if (cmbGroup_->currentIndex() >= 0) groupID_ = cmbGroup_->currentData().toLongLong();
  });
  // The mapping row offers the target captions; the data rows are plain text.
  connect(grdTbl_, &grid::FlexGrid::BeforeEdit, this, [this](int row, int col, bool&) {
    grdTbl_->setColComboList(col, row == 1 ? captionList_ : QString());
  });
  connect(grdTbl_, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
    if (row == 1) ChooseTarget(col, grdTbl_->TextMatrix(1, col));
  });
}

dlgImpData::~dlgImpData() = default;

void dlgImpData::reset(QWidget* frmP, int gridType, const QString& strCaption, const QString& captionPrefix) {
  // Everything a caller sets is set again: nothing of the previous caller
  // (its table, groups, grid or fields) survives into this one.
  frmP_ = frmP;
  mGrid_ = nullptr;
  kind_ = 0;
  treeMode_ = false;
  parentTable_.clear();
  tableGroup_.clear();
  imported_ = {};
  linesImported_ = {};
  linesWritable_ = {};
  takeRows_ = {};
  gridType_ = gridType;
  fields_.Clear();
  captionList_ = captionPrefix + params::mdlSystem::GetGridDispList(gridType_, fields_, QStringLiteral("Caption"));
  if (strCaption != caption_) {
    caption_ = strCaption;
    setWindowTitle(caption_.isEmpty() ? QStringLiteral("导入记录") : QStringLiteral("导入记录[") + caption_ + QLatin1Char(']'));
  }
}

void dlgImpData::Init(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType,
                      const QString& strTableGroup, const QString& strTable, const QString& strCaption,
                      std::function<void(const QList<qint64>&)> imported, grid::FlexGrid* grid) {
  reset(frmP, lngGridType, strCaption, QStringLiteral("无|"));
  db_ = db;
  mGrid_ = grid;
  parentID_ = lngParentID;
  groupID_ = lngParentID;
  tableGroup_ = strTableGroup;
  table_ = strTable;
  imported_ = std::move(imported);
  cmbGroup_->setVisible(true);
  if (!loadingParents_) loadGroups();
  if (grdTbl_->Rows() > 1) AutoMatchColumns(*grdTbl_->model(), fields_);
}

void dlgImpData::LeaveOut(const std::function<bool(const QString& column)>& column) {
  params::CalcParmDict kept;
  QStringList captions = captionList_.split(QLatin1Char('|'));
  for (int i = 0; i < fields_.Count(); ++i) {
    const auto item = fields_.ItemAt(i);
    if (item && column(fields_.KeyAt(i))) {
      captions.removeAll(item->name);
      continue;
    }
    kept.Add(fields_.KeyAt(i), item);
  }
  fields_ = kept;
  captionList_ = captions.join(QLatin1Char('|'));
  if (grdTbl_->Rows() > 1) AutoMatchColumns(*grdTbl_->model(), fields_);
}

void dlgImpData::InitProp(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType,
                          const QString& strParentTable, const QString& strTable, const QString& strCaption,
                          std::function<void(const QList<qint64>&)> imported) {
  // The group box lists the parent records; the current one is chosen.
  loadingParents_ = true;
  Init(frmP, db, lngParentID, lngGridType, strParentTable, strTable, strCaption, std::move(imported));
  loadingParents_ = false;
  kind_ = 2;
  parentTable_ = strParentTable;
  loadGroups();  // the parents inside the user's scope
}

void dlgImpData::InitTree(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType,
                          const QString& strTable, const QString& strCaption) {
  // The values go under the list they are imported for: without it they
  // would belong to no list and no tree would ever show them.
  Init(frmP, db, lngParentID, lngGridType, QString(), strTable, strCaption, {});
  captionList_ = captionList_.mid(2);  // the tree's list takes typed texts as well
  treeMode_ = true;
}

void dlgImpData::InitEx(QWidget* frmP, grid::FlexGrid* grid, int lngGridType, const QString& strTable, qint64 lObjID,
                        std::function<void()> linesImported, const QString& strFieldName,
                        const QString& fieldCaption, std::function<void(grid::FlexGridModel&)> takeRows) {
  reset(frmP, lngGridType, caption_, QString());
  kind_ = 1;
  mGrid_ = grid;
  table_ = strTable;
  parentID_ = lObjID;
  groupID_ = lObjID;
  linesImported_ = std::move(linesImported);
  if (!strFieldName.isEmpty() && takeRows) {
    takeRows_ = std::move(takeRows);
    // The field the caller reads must be one the user can map a column to.
    if (!fields_.Exists(strFieldName)) {
      auto item = std::make_shared<params::clsCalcParm>();
      item->Key = strFieldName;
      item->name = fieldCaption.isEmpty() ? strFieldName : fieldCaption;
      fields_.Add(strFieldName, item);
      captionList_ += QLatin1Char('|') + item->name;
    }
  }
  cmbGroup_->clear();
  cmbGroup_->setVisible(false);
  if (grdTbl_->Rows() > 1) AutoMatchColumns(*grdTbl_->model(), fields_);
}

void dlgImpData::loadGroups() {
  cmbGroup_->clear();
  if (!db_ || tableGroup_.isEmpty() || !core::DbTool::IsValidIdentifier(tableGroup_)) return;
  // Only what the user may see: the groups of his scope, or (property
  // rows) the parent records inside it. A table without an order column (a
  // parent table) in the order of its IDs.
  const QString scope = kind_ == 2 ? ScopeOnRecords(tableGroup_) : GroupScope();
  const bool ordered = db_->TableColumns(tableGroup_).contains(QStringLiteral("OrderNo"), Qt::CaseInsensitive);
  const core::RecordsetPtr rs = db_->OpenRecordset(
      QStringLiteral("SELECT ID, Name FROM %1%2 ORDER BY %3")
          .arg(core::DbTool::QuoteIdentifier(tableGroup_), scope.isEmpty() ? QString() : QStringLiteral(" WHERE ") + scope,
               ordered ? QStringLiteral("OrderNo") : QStringLiteral("ID")));
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) cmbGroup_->addItem(rs->Field(1).toString(), rs->Field(0));
  // The box shows the group the rows go to: the caller's when listed, else
  // none (blank) rather than the first entry, which would not be used.
  cmbGroup_->setCurrentIndex(-1);
  for (int i = 0; i < cmbGroup_->count(); ++i)
    if (cmbGroup_->itemData(i).toLongLong() == parentID_) cmbGroup_->setCurrentIndex(i);
  groupID_ = cmbGroup_->currentIndex() >= 0 ? cmbGroup_->currentData().toLongLong() : parentID_;
}

QString dlgImpData::GroupScope() const {
  return params::mdlSystem::GetGroupPermWhere(tableGroup_, QStringLiteral("ID"), 0, 0);
}

QString dlgImpData::ScopeOnRecords(const QString& table) const {
  // A table of a scoped family keeps its records' group in GroupID; the
  // family is named by the group table (records) or by the table itself.
  if (!db_ || !core::DbTool::IsValidIdentifier(table) ||
      !db_->TableColumns(table).contains(QStringLiteral("GroupID"), Qt::CaseInsensitive))
    return {};
  const QString family = kind_ == 2 ? table : tableGroup_;
  return params::mdlSystem::GetGroupPermWhere(family, QStringLiteral("GroupID"), 0, 0);
}

void dlgImpData::browse() {
  // Each kind its own dialog: the workbooks, the Access files, or (CSV)
  // every file, where the workbooks' filter hid the CSV texts.
  const QString kind = optDbType_[1]->isChecked()   ? QStringLiteral("mdb")
                       : optDbType_[2]->isChecked() ? QStringLiteral("csv")
                                                    : QStringLiteral("imp");
  const QString path = core::mdlFile::ShowOpenFileDialog(txtFile_->text(), kind);
  if (!path.isEmpty()) OpenSource(path);
}

bool dlgImpData::OpenSource(const QString& path, const QString& sheet) {
  // Until a reader has filled the grid there is nothing to import.
  QAction* importAction = tbrTop_->findChild<QAction*>(QStringLiteral("Import"));
  importAction->setEnabled(false);
  QString error;
  const auto sheets = ImportSourceSheets(path, &error);
  // A refused file leaves the grid as it was.
  const auto read = sheets ? ReadSourceGrid(*grdTbl_->model(), path, sheet, &error) : std::nullopt;
  if (!read) {
    platform::MsgBox(error, platform::Buttons::Ok, platform::Icon::Warning);
    return false;
  }
  loadingSource_ = true;
  cmbSheet_->clear();
  cmbSheet_->addItems(*sheets);
  const int at = cmbSheet_->findText(sheet.isEmpty() ? *read : sheet, Qt::MatchFixedString);
  if (at >= 0) cmbSheet_->setCurrentIndex(at);
  loadingSource_ = false;
  txtFile_->setText(path);
  MatchSourceHeaders(*grdTbl_->model(), fields_, false);
  importAction->setEnabled(true);
  return true;
}

void dlgImpData::ChooseTarget(int col, const QString& caption) {
  SetMappingCaption(*grdTbl_->model(), col, caption, fields_);
}

void dlgImpData::DoImport() {
  grid::FlexGridModel& g = *grdTbl_->model();
  const auto refuse = [](const QString& text) {
    platform::MsgBox(text + QStringLiteral("      "), platform::Buttons::Ok, platform::Icon::Warning);
  };
  if (g.Cols() <= 1 || (optAll_->isChecked() && g.Rows() <= 2)) {
    refuse(QStringLiteral("无数据内容可导入！"));
    return;
  }
  // The mapping row is never data, selected or not.
  if (g.Rows() > 1) g.setIsSelected(1, false);
  if (!optAll_->isChecked()) {
    bool any = false;
    for (int r = 2; r < g.Rows() && !any; ++r) any = g.IsSelected(r);
    if (!any) {
      refuse(QStringLiteral("请选定数据内容，再导入！"));
      return;
    }
  }
  AutoMatchColumns(g, fields_);
  if (!HasMappedColumn(g, fields_)) {
    refuse(QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！"));
    return;
  }
  if (kind_ == 1) {
    importLines();
    return;
  }
  if (!db_) return;
  const DuplicateQuestion ask = [](const QString& value) {
    return platform::MsgBox(QStringLiteral("已经存在记录[") + value + QStringLiteral("]是否继续导入！"),
                            platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes;
  };
  RecordImportResult result;
  bool merged = false;
  if (kind_ == 2) {
    PropertyImportSpec spec;
    spec.table = table_;
    spec.parentTable = parentTable_;
    spec.parentID = parentID_;
    spec.groupID = groupID_;
    spec.parentScope = ScopeOnRecords(parentTable_);
    spec.allRows = optAll_->isChecked();
    spec.askCode = chkCheck_->isChecked();
    spec.askName = chkCheckName_->isChecked();
    spec.today = platform::Today();
    const QString table = table_;
    const core::WaitCursor wait;
    core::Progress::On(QStringLiteral("正在导入数据！"));
    result = ImportPropertyRows(*db_, g, spec, ask, [table](qint64 id, const QString& code) {
      return bills::mdlJxc::UpdateMemberTotal(table, int(id), code);
    });
    core::Progress::Off();
  } else {
    RecordImportSpec spec;
    spec.table = table_;
    spec.currentGroup = groupID_;
    spec.allRows = optAll_->isChecked();
    spec.askCode = chkCheck_->isChecked();
    spec.askName = chkCheckName_->isChecked();
    spec.merge = chkImpCol_->isChecked();
    // A merged record goes through its owner (a vendor's or customer's new
    // name reaches his bills either way).
    spec.codes = recordRules_.writeRecord ? recordRules_ : bills::CodeBatchRules(table_);
    spec.defaultDate = chkDftDate_->isChecked();
    spec.treeMode = treeMode_;
    spec.today = platform::Today();
    spec.autoGroup = chkAutoGroup_->isChecked();
    spec.scope = ScopeOnRecords(table_);
    // The new records go only into groups the user may see: the chosen one,
    // or by name among his groups (a name of another group finds none).
    const QString groupScope = GroupScope();
    if (!spec.autoGroup && !groupScope.isEmpty() && groupID_ != 0) {
      bool mine = false;
      for (int i = 0; i < cmbGroup_->count() && !mine; ++i) mine = cmbGroup_->itemData(i).toLongLong() == groupID_;
      if (!mine) {
        refuse(QStringLiteral("所选分组不在您的数据范围内，请重新选择导入组！"));
        return;
      }
    }
    if (spec.autoGroup && core::DbTool::IsValidIdentifier(tableGroup_)) {
      const core::RecordsetPtr rs = db_->OpenRecordset(
          QStringLiteral("SELECT ID, Name FROM %1%2 ORDER BY OrderNo")
              .arg(core::DbTool::QuoteIdentifier(tableGroup_),
                   groupScope.isEmpty() ? QString() : QStringLiteral(" WHERE ") + groupScope));
      for (; rs && !rs->Eof(); rs->MoveNext()) spec.groups.append({rs->Field(0).toLongLong(), rs->Field(1).toString()});
    }
    merged = spec.merge;
    const core::WaitCursor wait;
    core::Progress::On(QStringLiteral("正在导入数据！"));
    result = ImportRecords(*db_, g, spec, ask);
    core::Progress::Off();
  }
  // Columns of the file that fed no field are named, not dropped in silence.
  if (result.ok && kind_ != 1) result.message += UnmappedColumnsNote(g, fields_);
  // The new records go after the caller's current row.
  if (result.ok && !result.ids.isEmpty() && kind_ == 0 && !treeMode_ && chkImpRowPos_->isChecked())
    orderAfterCurrentRow(result.ids);
  platform::MsgBox(result.message, platform::Buttons::Ok, result.ok ? platform::Icon::Information : platform::Icon::Critical);
  // A tree is read again when its window opens again (the message says so).
  if (treeMode_) return;
  if (result.ok && !result.ids.isEmpty() && imported_) imported_(result.ids);
  else if (result.ok && merged && result.stored > 0 && imported_) imported_({});
}

void dlgImpData::importLines() {
  if (!mGrid_) return;  // the window that asked has closed
  if (linesWritable_ && !linesWritable_()) return;
  grid::FlexGridModel& g = *grdTbl_->model();
  if (optAll_->isChecked())
    for (int r = 2; r < g.Rows(); ++r) g.setIsSelected(r, true);
  g.setIsSelected(1, false);
  if (takeRows_) {
    takeRows_(g);
    return;
  }
  grid::mdlGridEx::GridCopySrcToDst(*grdTbl_, *mGrid_, chkCodeAuto_->isChecked() ? 1 : 0, table_, parentID_,
                                    chkImpRowPos_->isChecked() ? 1 : 0, chkCheck_->isChecked() ? 1 : 0);
  if (linesImported_) linesImported_();
}

void dlgImpData::orderAfterCurrentRow(const QList<qint64>& ids) {
  if (!mGrid_ || !db_) return;
  const int idCol = mGrid_->ColIndex(QStringLiteral("ID"));
  if (idCol < 0) return;
  QList<qint64> shown;
  int current = -1;
  for (int r = mGrid_->FixedRows(); r < mGrid_->Rows(); ++r) {
    bool ok = false;
    const qint64 id = mGrid_->TextMatrix(r, idCol).toLongLong(&ok);
    if (!ok) continue;
    if (r == mGrid_->Row()) current = int(shown.size());
    shown << id;
  }
  QString why;
  if (!WriteRecordOrder(*db_, table_, OrderAfterRow(shown, current, ids), &why))
    core::mdlFile::WriteErrorLog(QStringLiteral("dlgImpData"), QStringLiteral("RefreshOrderNo"), table_, why);
}

void dlgImpData::DoCancel() { hide(); }

void dlgImpData::storeOptions() {
  for (int i = 0; i < 3; ++i)
    if (optDbType_[i]->isChecked()) core::mdlReg::WriteAppSetting(QStringLiteral("ImportDataDbType"), i);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImportDataRang"), optAll_->isChecked() ? 0 : 1);
  for (QCheckBox* c : {chkCheck_, chkCheckName_, chkCodeAuto_, chkDftDate_, chkAutoGroup_, chkImpRowPos_})
    core::mdlReg::WriteAppSetting(ImpSetting(c), c->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImportDataFile"), txtFile_->text());
}

void dlgImpData::closeEvent(QCloseEvent* event) {
  storeOptions();
  QDialog::closeEvent(event);
}

}  // namespace transfer::ui
