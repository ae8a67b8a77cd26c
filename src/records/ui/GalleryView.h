#pragma once
// The gallery of an attachment tab whose files lie on a web server: the
// page written to index.html in the program folder, shown in a browser
// part; a click on a file hands its http(s) address to the shell.

#include <QTextBrowser>

#include "records/GalleryPage.h"

namespace records::ui {

class GalleryView final : public QTextBrowser {
  Q_OBJECT

 public:
  explicit GalleryView(QWidget* parent = nullptr);

  // Writes the page of `files` to `pageFile` and shows it; false when the
  // page could not be written (the former page stays).
  bool LoadHttpPic(const QString& serverHttp, const QList<GalleryFile>& files, const QString& pageFile);
};

}  // namespace records::ui
