// The pictures pane beside the goods tabs: one thumbnail per picture of the
// current goods, with add, rename, delete and open.

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogue/GoodsPictures.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "core/Globals.h"
#include "core/ui/ToolBarIcons.h"
#include "platform/PromptService.h"
#include "records/ui/dlgAttachments.h"

namespace catalogue::ui {

namespace {

// Shows the pictures of the current goods as thumbnails and runs the toolbar beside them.
// buildPicturePane creates the list and sends each button, and a double click, to PictureButton by
// its key. loadPictures fills the list from the database for current_, storing the picture's id in
// each item. PictureButton reads that id back to rename, delete or open the picture, so the list
// must be reloaded whenever current_ changes.
constexpr int kThumb = 128;
constexpr int kPictureIdRole = Qt::UserRole;
// Both values sit at and just above Qt::UserRole, clear of the roles Qt uses for an item's text
// and icon.
constexpr int kPicturePathRole = Qt::UserRole + 1;

// Adding and opening share this setup, so both use the same picture folder.
records::FileFolders PictureFolders() {
  records::FileFolders f;
  f.picture = core::gDftPathPhoto;
  return f;
}

// A missing or unreadable file gives an empty icon, and its item still appears by name. The aspect
// ratio is kept: 1024 x 512 becomes 128 x 64.
QIcon Thumbnail(const QString& path) {
  QImage image;
  if (!QFileInfo::exists(path) || !image.load(path)) return {};
  return QIcon(QPixmap::fromImage(image.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

QWidget* frmGoods::buildPicturePane(QWidget* parent) {
  auto* pane = new QWidget(parent);
  pane->setObjectName(QStringLiteral("elcPic"));
  auto* l = new QVBoxLayout(pane);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(QStringLiteral("图片信息"), pane));
  auto* bar = new QToolBar(pane);
  bar->setObjectName(QStringLiteral("tbrPropEx"));
  const std::pair<const char*, const char*> buttons[] = {
      {"增加", "add"}, {"修改", "edit"}, {"更名", "rename"}, {"删除", "delete"}, {"查看", "find"}, {"浏览", "browse"}};
  for (const auto& [caption, key] : buttons) {
    QAction* a = bar->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(key));
    // The key wraps a string literal, so the captured copy stays valid after the local buttons
    // array is gone.
    connect(a, &QAction::triggered, this, [this, k = QLatin1String(key)] { PictureButton(k); });
  }
  core::mdlSystem::InitToolBarIcons(bar);
  l->addWidget(bar);
  lstProp_ = new QListWidget(pane);
  lstProp_->setObjectName(QStringLiteral("lstProp"));
  lstProp_->setViewMode(QListView::IconMode);
  lstProp_->setIconSize(QSize(kThumb, kThumb));
  lstProp_->setResizeMode(QListView::Adjust);
  lstProp_->setMovement(QListView::Static);
  // A thumbnail with its name below it fits without scrolling.
  lstProp_->setMinimumHeight(kThumb + 2 * lstProp_->fontMetrics().height() + 16);
  connect(lstProp_, &QListWidget::itemDoubleClicked, this, [this] { PictureButton(QStringLiteral("find")); });
  l->addWidget(lstProp_, 1);
  return pane;
}

// The list is cleared first, so goods without an id, or a failed load, leave an empty pane rather
// than the previous goods' pictures.
void frmGoods::loadPictures() {
  lstProp_->clear();
  if (current_.ID <= 0) return;
  const auto pictures = LoadPictures(db(), current_.ID);
  if (!pictures) return;
  for (const GoodsPicture& p : *pictures) {
    // Passing lstProp_ appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(Thumbnail(p.path), p.name, lstProp_);
    item->setData(kPictureIdRole, p.id);
    item->setData(kPicturePathRole, p.path);
  }
}

// Add and browse work without a selected picture, so they come before the check on item. The keys
// after it need one.
void frmGoods::PictureButton(const QString& key) {
  QListWidgetItem* item = lstProp_->currentItem();
  const qint64 id = item ? item->data(kPictureIdRole).toLongLong() : 0;
  if (key == QLatin1String("add")) {
    if (current_.ID <= 0) {
      platform::Warn(NoPictureOwnerMessage());
      return;
    }
    if (DeniedMsg(msgID_, GoodsOper::Edit)) return;
    platform::FileRequest f;
    f.title = QStringLiteral("选用图片文件");
    f.filter = QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*");
    f.initialFolder = core::gDftPathPhoto;
    f.multiple = true;
    for (const QString& file : platform::PromptService::instance().files(f)) {
      const QString base = QFileInfo(file).completeBaseName();
      // Cancelling the name prompt does not skip the file; it is added under its base name, "a.b"
      // for "a.b.jpg".
      const QString name = platform::InputBox(PictureNamePrompt(), QString(), base).value_or(base);
      const goods::Outcome o = AddPicture(db(), PictureFolders(), current_.ID, file, name);
      if (!o.ok) platform::Warn(o.reason);
    }
    // One reload after the loop shows the pictures that were added even when others failed.
    loadPictures();
    return;
  }
  if (key == QLatin1String("browse")) {
    // The goods' pictures in the attachment window's pages (gallery, grid).
    if (params::AccountSession* s = session())
      records::ui::OpenAttachments(this, *s, {QStringLiteral("Pub_CJImg"), current_.ID, current_.name});
    loadPictures();
    return;
  }
  if (!item) return;
  if (key == QLatin1String("rename")) {
    if (DeniedMsg(msgID_, GoodsOper::Edit)) return;
    const auto name = platform::InputBox(PictureNamePrompt(), QString(), item->text());
    // A cancelled prompt or a blank name leaves the picture as it is.
    if (!name || name->trimmed().isEmpty()) return;
    const goods::Outcome o = RenamePicture(db(), id, *name);
    if (o.ok) item->setText(name->trimmed());
    else platform::Warn(o.reason);
  } else if (key == QLatin1String("delete")) {
    if (DeniedMsg(msgID_, GoodsOper::Edit)) return;
    if (!platform::AskYesNo(QStringLiteral("确实要删除选定的图片信息？"))) return;
    const goods::Outcome o = DeletePicture(db(), id);
    // Deleting a QListWidgetItem also takes it out of its list, so no reload is needed.
    if (o.ok) delete item;
    else platform::Warn(o.reason);
  } else if (key == QLatin1String("edit") || key == QLatin1String("find")) {
    // Both keys open the stored file; nothing happens when PictureFile finds none.
    const records::FileFolders folders = PictureFolders();
    if (const auto file = PictureFile(db(), folders, id)) records::OpenAttachment(folders, *file, QString());
  }
}

}  // namespace catalogue::ui
