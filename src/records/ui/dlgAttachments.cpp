/*
 * Runs the three-page attachment dialog of one record. Both toolbars send a key to Command, which
 * picks the target by the page shown: the grid on the list page, otherwise the picture list.
 * Reload fills just the page shown, and changing the tab saves the choice and reloads, so a hidden
 * page may hold old rows until it is opened again. OpenAttachments is the checked way in; the
 * constructor itself tests neither the record ID nor the table.
 */
#include "records/ui/dlgAttachments.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/SystemParams.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "records/AttachmentGrid.h"
#include "records/ui/GalleryView.h"
#include "records/ui/PictureListView.h"

namespace records::ui {

namespace {

// The numbers are tab indexes and also the value saved as ImgBrowMode, so they must match the
// order of the addTab calls in the constructor.
enum AttachmentPage { kPagePictures = 0, kPageGallery = 1, kPageGrid = 2 };

QToolBar* AttachmentBar(QWidget* parent, const QList<std::pair<const char*, const char*>>& buttons,
                        const std::function<void(const QString&)>& run) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QStringLiteral("tbrPropEx"));
  for (const auto& [caption, key] : buttons) {
    QAction* a = bar->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(key));
    // The handler keeps its own copies of run and the key, since both are gone from the caller's
    // scope by the time a button is clicked.
    QObject::connect(a, &QAction::triggered, bar, [run, k = QString::fromLatin1(key)] { run(k); });
  }
  return bar;
}

}  // namespace

// The session is held by reference and must outlive the dialog. The owner is moved into the
// member, so the body has to read owner_ and not the parameter.
dlgAttachments::dlgAttachments(params::AccountSession& session, AttachmentOwner owner, QWidget* parent)
    : QDialog(parent), session_(session), owner_(std::move(owner)), folders_(FoldersOf(session)) {
  setObjectName(QStringLiteral("dlgAttachments"));
  setWindowTitle(owner_.caption.isEmpty() ? QStringLiteral("附件") : owner_.caption + QStringLiteral(" - 附件"));
  resize(760, 480);
  auto* col = new QVBoxLayout(this);
  tabPropPic_ = new QTabWidget(this);
  tabPropPic_->setObjectName(QStringLiteral("TabPropPic"));

  const auto run = [this](const QString& key) { Command(key); };
  auto* pictures = new QWidget(tabPropPic_);
  auto* pl = new QVBoxLayout(pictures);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(AttachmentBar(pictures, {{"增加", "add"}, {"更名", "rename"}, {"删除", "delete"}, {"查看", "find"}}, run));
  lstProp_ = new PictureListView(pictures);
  PicListTarget target;
  target.table = owner_.table;
  target.objId = owner_.objId;
  // The table name serves as the tag, so lists on the same attachment table share their drawn
  // thumbnails.
  target.tag = owner_.table;
  lstProp_->SetTarget(&session_.db(), folders_, target);
  pl->addWidget(lstProp_, 1);
  tabPropPic_->addTab(pictures, QStringLiteral("传统模式"));

  web_ = new GalleryView(tabPropPic_);
  tabPropPic_->addTab(web_, QStringLiteral("预览模式"));

  auto* list = new QWidget(tabPropPic_);
  auto* ll = new QVBoxLayout(list);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->addWidget(AttachmentBar(list, {{"删除", "delete"}, {"查看", "find"}}, run));
  grdPropPic_ = new grid::FlexGrid(list);
  grdPropPic_->setObjectName(QStringLiteral("grdPropPic"));
  grid::mdlGridEx::InitGrid(*grdPropPic_->model(), kAttachmentLayout, true, 0);
  connect(grdPropPic_, &grid::FlexGrid::DblClick, this, [this] { openGridRow(); });
  ll->addWidget(grdPropPic_, 1);
  tabPropPic_->addTab(list, QStringLiteral("列表模式"));
  col->addWidget(tabPropPic_, 1);

  const int page = params::gImgBrowMode.toInt();
  // Text that is not a number converts to 0 and opens the pictures page; a number outside the
  // pages opens the gallery. So "2" gives the list page, "7" the gallery and an empty setting the
  // pictures.
  tabPropPic_->setCurrentIndex(page >= kPagePictures && page <= kPageGrid ? page : kPageGallery);
  // Connected only after the start page is set; otherwise choosing that page would write the
  // setting back and load the page a second time beside the Reload below.
  connect(tabPropPic_, &QTabWidget::currentChanged, this, [this](int index) {
    params::gImgBrowMode = QString::number(index);
    core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), index);
    Reload();
  });
  Reload();
}

int dlgAttachments::Page() const { return tabPropPic_->currentIndex(); }
// A change of page runs the currentChanged handler, so it also saves the setting and reloads;
// setting the page already shown does nothing.
void dlgAttachments::SetPage(int page) { tabPropPic_->setCurrentIndex(page); }

QString dlgAttachments::GalleryPageFile() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/index.html"); }

void dlgAttachments::Reload() {
  core::DbTool& db = session_.db();
  switch (Page()) {
    case kPagePictures:
      lstProp_->Reload();
      return;
    case kPageGallery:
      // When no file list comes back, the gallery keeps the page it had; the grid below likewise
      // keeps its rows when there is no query.
      if (const auto files = GalleryFilesOf(db, owner_))
        web_->LoadHttpPic(session_.params().ServerHTTP, *files, GalleryPageFile());
      return;
    default: {
      const std::optional<AttachmentQuery> q = AttachmentRowsQuery(db, owner_);
      if (q) grid::mdlGridEx::LoadGridBySQL(*grdPropPic_->model(), db, q->sql, true, 0, false, q->params);
      return;
    }
  }
}

void dlgAttachments::Command(const QString& key) {
  core::DbTool& db = session_.db();
  if (Page() == kPageGrid) {
    if (key == QLatin1String("delete")) {
      grid::FlexGridModel& g = *grdPropPic_->model();
      const int row = grdPropPic_->Row();
      // The current row counts as chosen when no row is ticked.
      if (g.SelectedRows() == 0) {
        if (row < g.FixedRows() || row >= g.Rows()) {
          platform::Warn(QStringLiteral("请选定要删除的行！"));
          return;
        }
        g.setIsSelected(row, true);
      }
      FtpDelFiles(g, db, owner_.table);
      // The rows are read again so that the grid shows what the table holds after the deletion.
      Reload();
    } else if (key == QLatin1String("find")) {
      openGridRow();
    }
    return;
  }
  if (key == QLatin1String("add")) lstProp_->AddPics();
  else if (key == QLatin1String("rename")) lstProp_->RenameSelected();
  else if (key == QLatin1String("delete")) lstProp_->DeleteSelected();
  else if (key == QLatin1String("find")) lstProp_->OpenSelected();
}

// Opens the current row only; ticked rows are not considered, unlike in the delete command. Fixed
// rows are headings and count as no choice.
void dlgAttachments::openGridRow() {
  const int row = grdPropPic_->Row();
  if (row < grdPropPic_->FixedRows() || row >= grdPropPic_->Rows()) {
    platform::Warn(QStringLiteral("请选定要查看的行！"));
    return;
  }
  const auto cell = [&](const char* key) {
    const int c = grdPropPic_->ColIndex(QString::fromLatin1(key));
    // A column absent from the layout gives empty text, so TextMatrix is not asked for column -1.
    return c < 0 ? QString() : grdPropPic_->TextMatrix(row, c);
  };
  // Only a file inside the picture or the shared folder is opened.
  if (!OpenAttachment(folders_, cell("FilePath"), cell("RelPath")))
    platform::Warn(QStringLiteral("文件不存在或不在允许的文件夹中！"));
}

bool OpenAttachments(QWidget* parent, params::AccountSession& session, const AttachmentOwner& owner) {
  if (owner.objId <= 0) {
    platform::Warn(QStringLiteral("请先保存，再管理附件！"));
    return false;
  }
  // The name is tested as an identifier first, and the database is asked about the table only when
  // that holds.
  if (!core::DbTool::IsValidIdentifier(owner.table) || !session.db().TableExists(owner.table)) {
    platform::Warn(QStringLiteral("附件表[") + owner.table + QStringLiteral("]不存在！"));
    return false;
  }
  dlgAttachments dialog(session, owner, parent);
  // True tells the caller that the dialog was shown, not that any attachment changed.
  core::Modal::Exec(dialog);
  return true;
}

}  // namespace records::ui
