#pragma once
// The file button of a file-path field (filepath, gdpath): the chosen
// document is copied into the record's folder under the shared folder (when
// the share is used) and the form's name fields are filled from it. The
// record folder comes from the window that holds the form when it is a
// record editor; any other window uploads into the share's own folder.

#include <QString>

#include "records/FileStore.h"

namespace fieldrules {

// What a window offers the upload: the record's folder below the share and
// the folders to use; it is told the chosen file.
class FileUploadHost {
 public:
  virtual ~FileUploadHost() = default;
  virtual QString GetRelPath() const = 0;
  virtual records::FileFolders UploadFolders() const = 0;
  virtual void SetUploadedFile(const QString& chosen) = 0;
};

struct FileUpload {
  bool ok = false;
  QString error;      // shown to the user when not ok
  QString fieldText;  // the clicked field: the copy's name on the share, else the full path
  QString fileExt;    // without the dot
  QString fileName;   // the chosen file's base name
  QString relPath;
};

// The dialog's title and filter.
QString UploadDialogTitle();
QString UploadDialogFilter();

// Uploads `chosen` (not empty) into `relPath` below the share, replacing a
// file of that name there only once the copy is whole. Without a record
// folder the copy goes into the share's own folder under a free name: a file
// another record keeps is never replaced. A record folder that climbs out of
// the share is refused.
FileUpload UploadChosenFile(const records::FileFolders& folders, const QString& chosen, const QString& relPath);

}  // namespace fieldrules
