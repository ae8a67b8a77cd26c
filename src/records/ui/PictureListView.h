#pragma once
// The pictures of one record as 128 × 128 thumbnails with their names under
// them (lstProp of the list window's picture tab, the bill window's
// attachment page, the goods catalogue's picture page). A thumbnail is drawn
// once per key while the program runs and shared by every list with the
// same tag. The commands call the picture-list logic with the list's target.

#include <QListWidget>

#include "records/FileStore.h"
#include "records/PictureList.h"

namespace core {
class DbTool;
}

namespace records::ui {

class PictureListView final : public QListWidget {
  Q_OBJECT

 public:
  explicit PictureListView(QWidget* parent = nullptr);

  // The database, folders and rows the list works on; `tag` is the list's Tag.
  void SetTarget(core::DbTool* db, const FileFolders& folders, const PicListTarget& target);
  const PicListTarget& Target() const { return target_; }
  // Shows the rows of the target's record.
  void Reload();
  // Shows these items.
  void ShowItems(const QList<PicItem>& items);

  // The commands of the list's toolbar and menu.
  void AddPics();
  void DeleteSelected();
  void RenameSelected();
  void SetDefaultSelected(const QString& masterTable, qint64 recordId);
  void OpenSelected();

  // The item of the selected picture (id 0 when none is selected).
  PicItem SelectedPic() const;

  // The 128 × 128 thumbnail of a key: drawn from the file the first time
  // (blank when it cannot be read), kept afterwards.
  static QIcon Thumbnail(const QString& key, const QString& path);
  // Forgets the drawn thumbnails (tests).
  static void ClearThumbnails();

 private:
  void addItem(const PicItem& item);

  core::DbTool* db_ = nullptr;
  FileFolders folders_;
  PicListTarget target_;
};

}  // namespace records::ui
