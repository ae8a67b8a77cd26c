/*
 * Lets the user back up or restore a database of an account set, with one window serving both
 * operations. ProcBackRestore and ShowBackupFor create the window, Init gives it the connection
 * and the kind, and the first showing fills the fields. For a restore, ProcBackRestore closes the
 * open set beforehand and notes it in EndedForRestore. A successful restore then ends the program;
 * closing the window without one makes done() open the set again and put it back as the current
 * one.
 */
#include "core/ui/dlgBackRestore.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/ui/ComboBoxList.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "core/ProgramEnd.h"
#include "core/SessionServices.h"
#include "core/mdlBackRestore.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"

namespace core::mdlSystem {
// The open set the restore command closed, which a window closed without a
// restore gives back.
std::weak_ptr<DbTool>& EndedForRestore();
}  // namespace core::mdlSystem

namespace core {

namespace {
// The setting holds a position in the folder list, so it only makes sense together with the
// history that done() saves beside it.
const QString kFolderIndex = QStringLiteral("BackFilePathIndex");

// Returns the pointer it was given, with its type, so a widget can be created, named and stored in
// one expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}
}  // namespace

// Only builds and connects the widgets. What depends on the connection or the kind waits for
// FormLoad, because Init is called after construction.
dlgBackRestore::dlgBackRestore(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgBackRestore"));
  setWindowTitle(QStringLiteral("备份恢复"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The server's archive is written and read by this workstation.
  lblMsg_ = named(new QLabel(QStringLiteral("注意：网络版的备份文件保存在本机，恢复时将替换服务器上的帐套数据库"), this), "lblMsg");
  lblMsg_->setWordWrap(true);
  auto* frame = named(new QGroupBox(QStringLiteral("数据库类别："), this), "Frame2");
  optDbType0_ = named(new QRadioButton(QStringLiteral("&1.Access"), frame), "optDbType0");
  optDbType1_ = named(new QRadioButton(QStringLiteral("&2.SQL Server"), frame), "optDbType1");
  // The two buttons only display the database type; FormLoad ticks the one that fits the
  // connection.
  optDbType0_->setEnabled(false);
  optDbType1_->setEnabled(false);
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->addWidget(optDbType0_);
  frameLayout->addWidget(optDbType1_);

  cmbDB_ = named(new QComboBox(this), "cmbDB");
  txtFileName_ = named(new QLineEdit(this), "txtFileName");
  cmbBrow_ = named(new QToolButton(this), "cmbBrow");
  cmbBrow_->setText(QStringLiteral("..."));
  lblFolder_ = named(new QLabel(QStringLiteral("文件夹："), this), "lblFolder");
  cmbFilePath_ = named(new QComboBox(this), "cmbFilePath");
  cmbBrowFilePath_ = named(new QToolButton(this), "cmbBrowFilePath");
  cmbBrowFilePath_->setText(QStringLiteral("..."));
  auto* cmdBrowFolder = named(new QPushButton(QStringLiteral("打开"), this), "cmdBrowFolder");
  cmdBackup_ = named(new QPushButton(QStringLiteral("备份(&B)"), this), "cmdBackup");
  cmdRestore_ = named(new QPushButton(QStringLiteral("恢复(&R)"), this), "cmdRestore");
  auto* cmdClose = named(new QPushButton(QStringLiteral("关闭(&C)"), this), "cmdClose");

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblMsg_, 0, 0, 1, 4);
  grid->addWidget(frame, 1, 0, 1, 4);
  grid->addWidget(named(new QLabel(QStringLiteral("数据库："), this), "Label3"), 2, 0);
  grid->addWidget(cmbDB_, 2, 1, 1, 3);
  grid->addWidget(named(new QLabel(QStringLiteral("备份库："), this), "Label1"), 3, 0);
  grid->addWidget(txtFileName_, 3, 1, 1, 2);
  grid->addWidget(cmbBrow_, 3, 3);
  grid->addWidget(lblFolder_, 4, 0);
  grid->addWidget(cmbFilePath_, 4, 1);
  grid->addWidget(cmbBrowFilePath_, 4, 2);
  grid->addWidget(cmdBrowFolder, 4, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdBackup_);
  buttons->addWidget(cmdRestore_);
  buttons->addWidget(cmdClose);
  grid->addLayout(buttons, 5, 0, 1, 4);
  setMinimumWidth(480);

  connect(cmdBackup_, &QPushButton::clicked, this, &dlgBackRestore::cmdBackup_Click);
  connect(cmdRestore_, &QPushButton::clicked, this, &dlgBackRestore::cmdRestore_Click);
  connect(cmbBrow_, &QToolButton::clicked, this, &dlgBackRestore::cmbBrow_Click);
  connect(cmbBrowFilePath_, &QToolButton::clicked, this, &dlgBackRestore::cmbBrowFilePath_Click);
  connect(cmdBrowFolder, &QPushButton::clicked, this, &dlgBackRestore::cmdBrowFolder_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  // Also fires while LoadDatabaseList fills or clears the list, not just when the user picks an
  // entry.
  connect(cmbDB_, &QComboBox::currentIndexChanged, this, [this] { cmbDB_Click(); });
}

void dlgBackRestore::Init(DbToolPtr conn, int kind) {
  conn_ = std::move(conn);
  kind_ = kind;
}

void dlgBackRestore::showEvent(QShowEvent* event) {
  // A window can be shown more than once; the flag keeps a later showing from reloading the fields
  // over the user's input.
  if (!loaded_) FormLoad();
  QDialog::showEvent(event);
}

void dlgBackRestore::FormLoad() {
  loaded_ = true;
  // Type 0 is the file database; a missing connection is displayed as one too.
  const bool file = !conn_ || conn_->DbType() == 0;
  optDbType0_->setChecked(file);
  optDbType1_->setChecked(!file);
  mdlReg::LoadFormPosition(this);
  mdlReg::LoadComboHistory(this, cmbFilePath_);
  if (cmbFilePath_->count() > 0) {
    const int index = mdlReg::ReadAppSetting(kFolderIndex, 0).toInt();
    // The history may be shorter than when the index was stored: with 3 folders a stored 5 selects
    // entry 2.
    cmbFilePath_->setCurrentIndex(index >= cmbFilePath_->count() ? cmbFilePath_->count() - 1 : index);
  }
  // Reached with an empty history or a stored index of -1. The default backup folder joins the
  // list and the first entry is selected.
  if (cmbFilePath_->currentIndex() < 0) {
    AddToComboBoxList(cmbFilePath_, gDftPathBackup);
    cmbFilePath_->setCurrentIndex(0);
  }
  const bool restore = kind_ == 1;
  cmdBackup_->setVisible(!restore);
  lblFolder_->setVisible(!restore);
  cmbFilePath_->setVisible(!restore);
  cmbBrowFilePath_->setVisible(!restore);
  cmdRestore_->setVisible(restore);
  cmbBrow_->setVisible(restore);
  LoadDatabaseList();
}

void dlgBackRestore::LoadDatabaseList() {
  cmbDB_->clear();
  if (!conn_) return;
  cmbDB_->addItems(mdlBackRestore::DatabaseList(*conn_));
  const QString own = conn_->DbType() == 0 ? conn_->FileName() : conn_->DBName();
  // Preselects the set's own database, known by file name for type 0 and by database name
  // otherwise. Without an exact match the selection stays as the filling left it.
  const int at = cmbDB_->findText(own, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) cmbDB_->setCurrentIndex(at);
  // Called directly because setCurrentIndex sends no signal when the index is unchanged, as when
  // the set's own database is already the selected first entry.
  cmbDB_Click();
}

void dlgBackRestore::cmbDB_Click() {
  // A restore drops the chosen file when the database changes, so a backup picked for one database
  // is not carried over to another; a backup suggests a new name instead.
  if (kind_ == 1)
    txtFileName_->clear();
  else
    txtFileName_->setText(cmbDB_->currentText().isEmpty() ? QString()
                                                          : mdlBackRestore::SuggestedFileName(cmbDB_->currentText()));
}

void dlgBackRestore::cmbBrow_Click() {
  txtFileName_->setText(mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("bak")));
}

void dlgBackRestore::cmbBrowFilePath_Click() {
  const QString folder = mdlFile::BrowseForFolder(QStringLiteral("浏览其他文件夹："));
  if (folder.isEmpty()) return;
  // The returned index fits both cases, a folder just added and one already in the list.
  cmbFilePath_->setCurrentIndex(AddToComboBoxList(cmbFilePath_, folder));
}

void dlgBackRestore::cmdBrowFolder_Click() { platform::ShellService::instance().openPath(cmbFilePath_->currentText()); }

void dlgBackRestore::cmdBackup_Click() {
  if (conn_) mdlBackRestore::Backup(*conn_, cmbFilePath_->currentText(), txtFileName_->text(), cmbDB_->currentText());
}

void dlgBackRestore::cmdRestore_Click() {
  // When the restore does not succeed the window stays open, so another file or database can be
  // tried.
  if (!conn_ || !mdlBackRestore::Restore(*conn_, txtFileName_->text(), cmbDB_->currentText())) return;
  // Has to be set before accept(), which runs done(); otherwise done() would open the old set
  // again.
  restored_ = true;
  // The restored data is read by a fresh start.
  accept();
  // Comes after accept(), so that done() has saved the folder history and window position by then.
  EndProgram(0);
}

// The command buttons and the close box all end here, which makes it the one place for giving the
// set back and saving the settings.
void dlgBackRestore::done(int result) {
  // The restore command closed the set before this window opened; closed
  // without a restore, the window gives it back.
  if (kind_ == 1 && !restored_ && conn_) {
    // An already open connection is not opened twice. It becomes the current set only if no other
    // set has been opened meanwhile and it is the very one ProcBackRestore closed.
    if (!conn_->IsOpen() && !conn_->Open()) {
      platform::Warn(QStringLiteral("帐套无法重新打开！\n") + conn_->LastError());
    } else if (!gDbAdo && conn_ == mdlSystem::EndedForRestore().lock()) {
      // The set the restore command closed is the open set again.
      gDbAdo = conn_;
      Session().RenewAccountSet();
    }
  }
  // A window that was never shown, as in a run without a screen, has an empty folder list; saving
  // it would overwrite the stored history.
  if (loaded_) {
    mdlReg::SaveComboHistory(this, cmbFilePath_);
    mdlReg::WriteAppSetting(kFolderIndex, cmbFilePath_->currentIndex());
    mdlReg::SaveFormPosition(this);
  }
  QDialog::done(result);
}

}  // namespace core

namespace core::mdlSystem {

// Holds a weak pointer, so remembering the set does not keep its connection alive; the window's
// conn_ does that. Once the set is gone, lock() gives null and matches no live connection.
std::weak_ptr<DbTool>& EndedForRestore() {
  static std::weak_ptr<DbTool> set;
  return set;
}

namespace {
// The active window may be null as well; the dialog then has no parent.
QWidget* ownerOr(QWidget* owner) { return owner ? owner : QApplication::activeWindow(); }

void show(DbToolPtr conn, int kind, int showMode, QWidget* owner) {
  auto* dlg = new dlgBackRestore(ownerOr(owner));
  dlg->Init(std::move(conn), kind);
  // A modal window is finished when Exec returns and is deleted here. It must not also get
  // WA_DeleteOnClose, or it would be deleted twice.
  if (showMode == 1) {
    Modal::Exec(*dlg);
    delete dlg;
    return;
  }
  // Without waiting, this function returns while the window is still open, so the window deletes
  // itself on closing.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->show();
}
}  // namespace

void ProcBackRestore(int kind, int showMode, QWidget* owner) {
  if (!gDbAdo) return;
  if (kind == 1) {
    if (platform::MsgBox(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"), platform::Buttons::YesNo) != platform::Yes)
      return;
    // The set's windows go before its connection is closed.
    const DbToolPtr set = gDbAdo;
    // The local pointer keeps the connection object alive across EndAccountSet, whatever happens
    // to gDbAdo, because the window still needs it to restore or to reopen.
    EndedForRestore() = set;
    Session().EndAccountSet();
    show(set, 1, showMode, owner);
    return;
  }
  show(gDbAdo, 0, showMode, owner);
}

// Leaves gDbAdo and EndedForRestore alone, so the set need not be the open one.
void ShowBackupFor(DbToolPtr set, QWidget* owner) {
  if (set) show(std::move(set), 0, 1, owner);
}

}  // namespace core::mdlSystem
