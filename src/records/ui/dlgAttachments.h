#pragma once
// The attachments of one record in their three browse pages ("传统模式",
// "预览模式", "列表模式"): thumbnails with add, rename, delete and open; the
// gallery page of the files on the web server; the attachment grid in the
// attachment layout with delete and open. The page last used is kept in the
// user setting "ImgBrowMode". List, bill and goods windows open it through
// OpenAttachments.

#include <QDialog>

#include "records/Attachments.h"
#include "records/FileStore.h"

class QTabWidget;

namespace grid {
class FlexGrid;
}
namespace params {
class AccountSession;
}

namespace records::ui {

class GalleryView;
class PictureListView;

class dlgAttachments final : public QDialog {
  Q_OBJECT

 public:
  dlgAttachments(params::AccountSession& session, AttachmentOwner owner, QWidget* parent = nullptr);

  // Reloads the page shown.
  void Reload();
  int Page() const;
  void SetPage(int page);

  PictureListView* Pictures() const { return lstProp_; }
  GalleryView* Gallery() const { return web_; }
  grid::FlexGrid* Grid() const { return grdPropPic_; }
  // Where the gallery page is written (the program folder's index.html).
  QString GalleryPageFile() const;

  // The commands of the pages' toolbars by key: add, rename, delete, find.
  void Command(const QString& key);

 private:
  void openGridRow();

  params::AccountSession& session_;
  AttachmentOwner owner_;
  FileFolders folders_;
  QTabWidget* tabPropPic_ = nullptr;
  PictureListView* lstProp_ = nullptr;
  GalleryView* web_ = nullptr;
  grid::FlexGrid* grdPropPic_ = nullptr;
};

// Opens the attachments of `owner` (modal). A record not saved yet (id 0)
// or a table name that is not plain is told and opens nothing; false then.
bool OpenAttachments(QWidget* parent, params::AccountSession& session, const AttachmentOwner& owner);

}  // namespace records::ui
