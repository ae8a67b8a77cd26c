/*
 * Shows a record's pictures as icon items and passes the user's commands on to the picture-list
 * functions. SetTarget has to come first, because without a database the commands do nothing and
 * Reload leaves the list empty. Each item carries its key and path as item data, from which
 * SelectedPic rebuilds the PicItem that the commands work on. The drawn icons sit in one cache
 * shared by the lists.
 */
#include "records/ui/PictureListView.h"

#include <QHash>
#include <QImage>
#include <QPixmap>

namespace records::ui {

namespace {

constexpr int kThumb = 128;
constexpr int kKeyRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;

QHash<QString, QIcon>& Thumbnails() {
  static QHash<QString, QIcon> icons;
  return icons;
}

}  // namespace

PictureListView::PictureListView(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("lstProp"));
  setViewMode(QListView::IconMode);
  setIconSize(QSize(kThumb, kThumb));
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setSpacing(8);
  setWordWrap(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
}

QIcon PictureListView::Thumbnail(const QString& key, const QString& path) {
  QHash<QString, QIcon>& icons = Thumbnails();
  // A hit is returned without a look at the path or the file, so a changed picture under the same
  // key keeps its old thumbnail until the entry is removed. Blank thumbnails are kept in the same
  // way.
  if (const auto it = icons.constFind(key); it != icons.constEnd()) return *it;
  // Stretched to the square, as the thumbnails have always been drawn; a
  // file that cannot be read leaves a blank one.
  QImage image(path);
  QPixmap pixmap(kThumb, kThumb);
  pixmap.fill(Qt::white);
  if (!image.isNull()) pixmap = QPixmap::fromImage(image.scaled(kThumb, kThumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  const QIcon icon(pixmap);
  icons.insert(key, icon);
  return icon;
}

void PictureListView::ClearThumbnails() { Thumbnails().clear(); }

void PictureListView::SetTarget(core::DbTool* db, const FileFolders& folders, const PicListTarget& target) {
  db_ = db;
  folders_ = folders;
  target_ = target;
}

void PictureListView::Reload() {
  clear();
  if (db_) ShowItems(LoadPictures(*db_, target_));
}

void PictureListView::ShowItems(const QList<PicItem>& items) {
  clear();
  // Painting is held back while the items go in, so a long list is drawn once and not after each
  // item.
  setUpdatesEnabled(false);
  for (const PicItem& item : items) addItem(item);
  setUpdatesEnabled(true);
}

void PictureListView::addItem(const PicItem& item) {
  // Passing the list as parent already appends the item and gives the list ownership; a further
  // addItem call is not needed.
  auto* w = new QListWidgetItem(Thumbnail(item.key, item.path), item.name, this);
  w->setData(kKeyRole, item.key);
  w->setData(kPathRole, item.path);
  w->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

PicItem PictureListView::SelectedPic() const {
  PicItem out;
  const QListWidgetItem* w = currentItem();
  // Qt can keep a current item that is not selected; it does not count as chosen, and the commands
  // stop at the returned id of 0.
  if (!w || !w->isSelected()) return out;
  out.key = w->data(kKeyRole).toString();
  out.id = IdOfThumbnailKey(out.key);
  out.name = w->text();
  out.path = w->data(kPathRole).toString();
  return out;
}

void PictureListView::AddPics() {
  if (!db_) return;
  for (const PicItem& item : AddPictures(*db_, folders_, target_)) {
    // A new row may take the id of a picture deleted since its thumbnail
    // was drawn: the thumbnail is drawn anew.
    Thumbnails().remove(item.key);
    addItem(item);
  }
}

void PictureListView::DeleteSelected() {
  const PicItem item = SelectedPic();
  if (!db_ || item.id == 0) return;
  // Deleting a QListWidgetItem also takes it out of its list. SelectedPic has just shown that the
  // current item is the picture meant, and it goes only after DeletePicture reports success.
  if (DeletePicture(*db_, target_.table, item)) delete currentItem();
}

void PictureListView::RenameSelected() {
  const PicItem item = SelectedPic();
  if (!db_ || item.id == 0) return;
  // Without a new name the item keeps its old text.
  if (const std::optional<QString> name = RenamePicture(*db_, target_.table, item)) currentItem()->setText(*name);
}

void PictureListView::SetDefaultSelected(const QString& masterTable, qint64 recordId) {
  const PicItem item = SelectedPic();
  if (db_ && item.id != 0) SetDefaultPicture(*db_, target_.table, item, masterTable, recordId);
}

void PictureListView::OpenSelected() {
  const PicItem item = SelectedPic();
  if (db_ && item.id != 0) OpenPicture(*db_, folders_, target_.table, item);
}

}  // namespace records::ui
