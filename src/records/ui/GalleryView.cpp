/*
 * Writes the gallery page to a file and shows it in a text browser that does not follow links
 * itself: a click only emits anchorClicked, and the handler decides what is opened.
 */
#include "records/ui/GalleryView.h"

#include <QUrl>

#include "platform/ShellService.h"

namespace records::ui {

GalleryView::GalleryView(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("WebBrowser1"));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    // Only the web addresses the page was written with leave the program.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
      platform::ShellService::instance().openUrl(url);
  });
}

bool GalleryView::LoadHttpPic(const QString& serverHttp, const QList<GalleryFile>& files, const QString& pageFile) {
  if (!WriteGalleryPage(pageFile, GalleryPageText(WebBase(serverHttp), files))) return false;
  clearHistory();
  // The file name is usually the same as before, and setSource does not load an unchanged address
  // again; emptying the source first makes the rewritten page show.
  setSource(QUrl());
  setSource(QUrl::fromLocalFile(pageFile));
  reload();
  return true;
}

}  // namespace records::ui
