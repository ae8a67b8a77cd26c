/*
 * Shows the account sets in a grid and turns toolbar clicks, double-clicks, the context menu and
 * ticks into calls on mdlWzdFile, then brings the grid in line with the result. FormLoad settles
 * the columns before it loads rows, since rows are built from keys_, where the index of a key is
 * its grid column. The work needs the manager connection in ctx_, which can be null; the system
 * database in sys_ is optional and supplies captions and layout. Closing runs through done, which
 * stores the window's place and the column widths.
 */
#include "core/ui/dlgWzdFile.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/dlgBackRestore.h"
#include "core/ui/frmLoginDB.h"
#include "core/ui/ModalDialog.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "core/ui/mdlSystemWzd.h"
#include "platform/PromptService.h"

namespace core {

namespace {
// Window sizes and column widths are written in twips here; dividing by this gives Qt pixels,
// multiplying goes back for storing.
constexpr int kTwips = mdlReg::kTwipsPerPixel;

// One grid column: key names the DbListRow field to show, width is in twips.
struct Column {
  QString key;
  QString caption;
  int width;
};

// The layout the system database gives the list; the shipped one without it.
QList<Column> listColumns(DbTool* sys, int gridType) {
  QList<Column> cols;
  // A grid type of 0 means FormLoad found no GridList record, so there is nothing to look up.
  if (sys && gridType > 0) {
    const RecordsetPtr rs = sys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
    // A null recordset leaves cols empty and so ends in the shipped layout, as does a layout whose
    // columns are all hidden.
    if (rs)
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (rs->Int(QStringLiteral("IsHidden")) == 0)
          cols.append({rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Caption")),
                       int(rs->Int(QStringLiteral("Width")))});
  }
  if (cols.isEmpty())
    cols = {{QStringLiteral("ChineseName"), QStringLiteral("帐套名称"), 2200},
            {QStringLiteral("DBName"), QStringLiteral("帐套编码"), 1500},
            {QStringLiteral("DBSource"), QStringLiteral("数据位置"), 3600},
            {QStringLiteral("CreateTime"), QStringLiteral("创建时间"), 2000},
            {QStringLiteral("IsDft"), QStringLiteral("缺省"), 700}};
  return cols;
}

void warn(const QString& text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Warning); }
}  // namespace

dlgWzdFile::dlgWzdFile(DbTool* systemDb, QWidget* parent) : QDialog(parent), sys_(systemDb) {
  setObjectName(QStringLiteral("dlgWzdFile"));
  setWindowTitle(QStringLiteral("帐套选择"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(7815 / kTwips, 4830 / kTwips);

  grdPage_ = new QTableWidget(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdPage_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPage_->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPage_->setContextMenuPolicy(Qt::CustomContextMenu);
  grdPage_->verticalHeader()->setVisible(false);
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  tbrTop_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto addButton = [this](const QString& caption, const QString& key) {
    // The key serves twice: as the action's object name and as the word tbrTop_ButtonClick
    // branches on, so a changed key must be changed there too.
    QAction* a = tbrTop_->addAction(caption, this, [this, key] { tbrTop_ButtonClick(key); });
    a->setObjectName(key);
    return a;
  };
  addButton(QStringLiteral("确定"), QStringLiteral("OK"));
  addButton(QStringLiteral("取消"), QStringLiteral("Cancel"));
  QAction* add = addButton(QStringLiteral("增加"), QStringLiteral("Add"));
  auto* addMenu = new QMenu(this);
  // The entry is offered and, as designed, does nothing.
  addMenu->addAction(QStringLiteral("增加已存在帐套"))->setObjectName(QStringLiteral("AddExist"));
  add->setMenu(addMenu);
  addButton(QStringLiteral("删除"), QStringLiteral("Delete"))->setToolTip(QStringLiteral("删除"));
  addButton(QStringLiteral("导入"), QStringLiteral("Import"));
  actSet_ = addButton(QStringLiteral("设置"), QStringLiteral("Set"));
  actSet_->setToolTip(QStringLiteral("设置连接SQLServer 项目库"));
  core::mdlSystem::InitToolBarIcons(tbrTop_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grdPage_);
  layout->addWidget(tbrTop_);

  // A borrowed pointer: gDbMng keeps ownership, and the methods that use it test for null first.
  ctx_.mng = gDbMng.get();
  // mdlWzdFile reaches the user through these callbacks. They capture this, which works because
  // ctx_ is a member and goes away with the window.
  ctx_.ui.inputCodeName = [this](const QString& caption, const QString& code, const QString& name) {
    return Session().InputCodeName(this, caption, code, name);
  };
  ctx_.ui.login = [this](DbTool& set) { return mdlSystem::ShowLogin(set, this); };
  ctx_.ui.backup = [this](DbToolPtr& set) { mdlSystem::ShowBackupFor(set, this); };

  connect(grdPage_, &QTableWidget::cellDoubleClicked, this, [this] { ProcOpenFile(); });
  connect(grdPage_, &QTableWidget::customContextMenuRequested, this, &dlgWzdFile::ShowPopupMenu);
  connect(grdPage_, &QTableWidget::itemChanged, this, &dlgWzdFile::afterEdit);
  // Comes last because it fills the grid and hides or shows actSet_, both created above.
  FormLoad();
}

// Finds the grid column of a key without regard to case. With the shipped layout "dbname" gives 1;
// a key the layout leaves out gives -1, which callers must test before using it as an index.
int dlgWzdFile::column(const QString& key) const {
  for (int i = 0; i < keys_.size(); ++i)
    if (keys_[i].compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void dlgWzdFile::FormLoad() {
  mdlReg::LoadFormPosition(this);
  if (sys_) {
    const RecordsetPtr rs = sys_->OpenRecordset(QStringLiteral("Select * From GridList Where tblName ='wzdFile'"));
    // Without this record mlngGridType stays 0: listColumns then takes the shipped layout and done
    // stores no widths.
    if (rs && rs->RecordCount() > 0) {
      rs->MoveFirst();
      mstrListCaption = rs->Text(QStringLiteral("ChineseName"));
      setWindowTitle(QStringLiteral("选择") + mstrListCaption);
      mlngGridType = int(rs->Int(QStringLiteral("GridType")));
    }
  }
  // An empty caption must not overwrite the one the context already holds.
  if (!mstrListCaption.isEmpty()) ctx_.listCaption = mstrListCaption;
  const QList<Column> cols = listColumns(sys_, mlngGridType);
  // The column count has to be set before the header items, as Qt ignores a header item for a
  // column that does not exist.
  grdPage_->setColumnCount(int(cols.size()));
  // keys_ is rebuilt in step with the columns; insertRow, column and done all rely on keys_[i]
  // describing grid column i.
  keys_.clear();
  for (int i = 0; i < cols.size(); ++i) {
    keys_ << cols[i].key;
    grdPage_->setHorizontalHeaderItem(i, new QTableWidgetItem(cols[i].caption));
    grdPage_->setColumnWidth(i, cols[i].width / kTwips);
  }
  LoadDbList();
  actSet_->setVisible(gDBType != 0);
}

void dlgWzdFile::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (offered_) return;
  // Set before the prompt, so that a further show event, even one during the modal question, does
  // not ask again. The offer is made once for each window object.
  offered_ = true;
  if (grdPage_->rowCount() == 0 &&
      platform::MsgBox(QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"),
                       platform::Buttons::OkCancel, platform::Icon::Question) == platform::Ok)
    ProcAddDelFile(2);
}

void dlgWzdFile::insertRow(const mdlWzdFile::DbListRow& row, int at) {
  // Placing an item raises itemChanged, and without the flag afterEdit would write the default
  // mark back to the database for a row that is just being loaded.
  filling_ = true;
  grdPage_->insertRow(at);
  for (int c = 0; c < keys_.size(); ++c) {
    auto* item = new QTableWidgetItem;
    const QString& key = keys_[c];
    if (key.compare(QLatin1String("IsDft"), Qt::CaseInsensitive) == 0) {
      // The tick is the one thing the user can change in the grid; no cell gets the editable flag,
      // so names change through ProcRenameFile.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(row.IsDft != 0 ? Qt::Checked : Qt::Unchecked);
    } else {
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // A layout key that matches none of these fields still gets its column, with empty cells.
      if (key.compare(QLatin1String("ChineseName"), Qt::CaseInsensitive) == 0) item->setText(row.ChineseName);
      if (key.compare(QLatin1String("DBName"), Qt::CaseInsensitive) == 0) item->setText(row.DBName);
      if (key.compare(QLatin1String("DBSource"), Qt::CaseInsensitive) == 0) item->setText(row.DBSource);
      if (key.compare(QLatin1String("CreateTime"), Qt::CaseInsensitive) == 0)
        item->setText(row.CreateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    grdPage_->setItem(at, c, item);
  }
  filling_ = false;
}

void dlgWzdFile::LoadDbList() {
  filling_ = true;
  grdPage_->setRowCount(0);
  filling_ = false;
  if (!ctx_.mng) return;
  // The rows are appended to an emptied grid in list order, so an index into rows is also the grid
  // row; the search for the current row below depends on that.
  const QList<mdlWzdFile::DbListRow> rows = mdlWzdFile::LoadDbList(*ctx_.mng);
  for (const auto& row : rows) insertRow(row, grdPage_->rowCount());
  if (grdPage_->rowCount() == 0) return;
  // The set in use (or, after 压缩数据, the set last open) is the current row.
  int current = 0;
  // The search needs a file path to match, so it runs for database type 0 with a source set;
  // otherwise the first row becomes current.
  if (gDBType == 0 && !gDBSource.isEmpty())
    if (const auto inUse = mdlWzdFile::RowOfFile(*ctx_.mng, gDBSource))
      for (int r = 0; r < rows.size(); ++r)
        if (rows[r].DBName == inUse->DBName) current = r;
  grdPage_->setCurrentCell(current, 0);
}

// Rebuilds a list row from the cell texts, so it knows no more than the grid shows. A field whose
// column the layout omits comes back empty, and CreateTime and IsDft are not filled in at all.
std::optional<mdlWzdFile::DbListRow> dlgWzdFile::rowAt(int r) const {
  if (r < 0 || r >= grdPage_->rowCount()) return std::nullopt;
  auto text = [&](const QString& key) {
    const int c = column(key);
    const QTableWidgetItem* item = c >= 0 ? grdPage_->item(r, c) : nullptr;
    return item ? item->text() : QString();
  };
  mdlWzdFile::DbListRow row;
  row.DBName = text(QStringLiteral("DBName"));
  row.ChineseName = text(QStringLiteral("ChineseName"));
  row.DBSource = text(QStringLiteral("DBSource"));
  return row;
}

void dlgWzdFile::ProcOpenFile() {
  const auto row = rowAt(grdPage_->currentRow());
  if (!row) {
    warn(QStringLiteral("请选定要打开的帐套！"));
    return;
  }
  // When the set does not open, the window stays up and ModalResult is unchanged, so the user can
  // pick another one.
  if (!ctx_.mng || !mdlWzdFile::OpenSet(ctx_, *row)) return;
  ModalResult = 2;
  accept();
}

// Any operation other than 2 and 4 does nothing. The grid changes after mdlWzdFile reports
// success, so a cancelled or failed action leaves the list as it was.
void dlgWzdFile::ProcAddDelFile(int operation) {
  if (!ctx_.mng) return;
  if (operation == 2) {
    if (const auto row = mdlWzdFile::CreateSet(ctx_)) {
      // The new set goes right below the current row. With an empty grid currentRow() is -1, so
      // the row is inserted at 0.
      const int at = grdPage_->currentRow() + 1;
      insertRow(*row, at);
      grdPage_->setCurrentCell(at, 0);
    }
  } else if (operation == 4) {
    const int r = grdPage_->currentRow();
    const auto row = rowAt(r);
    if (!row) {
      warn(QStringLiteral("请选定要删除的帐套！"));
      return;
    }
    if (mdlWzdFile::DeleteSet(ctx_, *row)) grdPage_->removeRow(r);
  }
}

// Works like creating a set: the imported one is inserted below the current row and becomes
// current, and no result leaves the grid alone.
void dlgWzdFile::ProcImportDB() {
  if (!ctx_.mng) return;
  if (const auto row = mdlWzdFile::ImportSet(ctx_)) {
    const int at = grdPage_->currentRow() + 1;
    insertRow(*row, at);
    grdPage_->setCurrentCell(at, 0);
  }
}

void dlgWzdFile::ProcRenameFile() {
  const int r = grdPage_->currentRow();
  const auto row = rowAt(r);
  if (!row) {
    warn(QStringLiteral("请选定要修改的帐套！"));
    return;
  }
  if (!ctx_.mng) return;
  // The changed name is put into its cell without reloading the list. The itemChanged this raises
  // is harmless, as afterEdit leaves every column but IsDft alone.
  if (const auto name = mdlWzdFile::RenameSet(ctx_, *row)) {
    const int c = column(QStringLiteral("ChineseName"));
    if (c >= 0 && grdPage_->item(r, c)) grdPage_->item(r, c)->setText(*name);
  }
}

// Unknown keys are ignored, and so is "set" while there is no manager connection to show.
void dlgWzdFile::tbrTop_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("ok")) {
    ProcOpenFile();
  } else if (k == QLatin1String("cancel")) {
    reject();
  } else if (k == QLatin1String("add")) {
    ProcAddDelFile(2);
  } else if (k == QLatin1String("delete")) {
    ProcAddDelFile(4);
  } else if (k == QLatin1String("import")) {
    ProcImportDB();
  } else if (k == QLatin1String("set") && gDbMng) {
    frmLoginDB dlg(this);
    // Init copies the connection's values into the dialog, which is destroyed at the end of this
    // branch.
    dlg.Init(*gDbMng);
    Modal::Exec(dlg);
  }
}

void dlgWzdFile::ShowPopupMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  menu.addAction(QStringLiteral("修改名称"), this, &dlgWzdFile::ProcRenameFile);
  // The position arrives in viewport coordinates, hence the mapping through the viewport and not
  // the grid. exec blocks, so the menu can live on the stack.
  menu.exec(grdPage_->viewport()->mapToGlobal(at));
}

// Stores a tick the user set or removed in the IsDft column, then keeps the ticks exclusive on
// screen.
void dlgWzdFile::afterEdit(QTableWidgetItem* item) {
  if (filling_ || !item || !ctx_.mng) return;
  const int c = item->column();
  if (c != column(QStringLiteral("IsDft"))) return;
  const auto row = rowAt(item->row());
  if (!row) return;
  const bool marked = item->checkState() == Qt::Checked;
  if (!mdlWzdFile::SetDefaultMark(*ctx_.mng, row->DBName, marked)) {
    mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_AfterEdit"), row->DBName, ctx_.mng->LastError());
    return;
  }
  if (!marked) return;
  // Moving the mark from set A to set B writes B once; A's box is cleared under the flag, so that
  // clearing does not come back here as a second write.
  filling_ = true;
  for (int r = 0; r < grdPage_->rowCount(); ++r)
    if (r != item->row() && grdPage_->item(r, c)) grdPage_->item(r, c)->setCheckState(Qt::Unchecked);
  filling_ = false;
}

// OK, Cancel, Escape and the close box all end here, so the layout is kept however the window is
// left.
void dlgWzdFile::done(int result) {
  mdlReg::SaveFormPosition(this);
  // The columns as the user left them, for the next opening.
  if (sys_ && mlngGridType != 0) {
    QList<QPair<QString, int>> widths;
    // Back to twips, the reverse of FormLoad. The division there drops the remainder, so a stored
    // width can come back slightly smaller.
    for (int c = 0; c < keys_.size(); ++c) widths.append({keys_[c], grdPage_->columnWidth(c) * kTwips});
    // A failed save is logged and does not keep the window from closing.
    if (!mdlWzdFile::SaveGridColWidth(*sys_, mlngGridType, widths))
      mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"), QString(), sys_->LastError());
  }
  QDialog::done(result);
}

}  // namespace core
