/*
 * Builds a small HTML page that shows a record's files as a row of linked thumbnails above a row
 * of names, and writes it to disk. WebBase normalises the server address, FileAddress joins it
 * with each file's path, GalleryPageText makes the table from the results and WriteGalleryPage
 * stores the text.
 */
#include "records/GalleryPage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "core/ModuleLog.h"

namespace records {

namespace {

const core::ModuleLog kGalleryPageLog(QStringLiteral("mdlDraw"));

// Escapes text for the page and for a quoted attribute.
QString Esc(const QString& s) { return s.toHtmlEscaped(); }

bool SafeUrlPart(const QString& part) { return part != QLatin1String("..") && part != QLatin1String("."); }

}  // namespace

QString WebBase(const QString& serverHttp) {
  QString base = serverHttp.startsWith(QLatin1String("http")) ? serverHttp : QStringLiteral("http://") + serverHttp;
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}

// Expects the extension without its dot; an empty or unknown one counts as a document.
GalleryKind KindOfExtension(const QString& ext) {
  static const QStringList pictures{"jpg", "gif", "bmp", "ico", "png", "jpeg"};
  static const QStringList videos{"avi", "dat", "mkv", "vob", "flv", "mp4", "m4v",
                                  "swf", "wmv", "asf", "asx", "mpg", "mpeg", "mpe"};
  const QString e = ext.toLower();
  if (pictures.contains(e)) return GalleryKind::Picture;
  if (videos.contains(e)) return GalleryKind::Video;
  return GalleryKind::Document;
}

// Gives an empty address unless the base is a valid http or https URL with a host. A "." or ".."
// part also voids the whole address, since it could lead out of the base folder.
QUrl FileAddress(const QString& webBase, const GalleryFile& file) {
  const QUrl base(webBase, QUrl::StrictMode);
  const QString scheme = base.scheme().toLower();
  if (!base.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || base.host().isEmpty())
    return {};
  QStringList parts = QString(file.filePath).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  parts << file.fileName + QLatin1Char('.') + file.fileExt;
  QString path = base.path(QUrl::FullyEncoded);
  for (const QString& part : parts) {
    if (!SafeUrlPart(part)) return {};
    // Each part is encoded by itself, so the slashes between parts survive while special
    // characters inside a name do not split the URL: "a b" and "c#1.jpg" become
    // "/a%20b/c%231.jpg".
    path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
  }
  QUrl url(base);
  url.setPath(path, QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

QString GalleryPageText(const QString& webBase, const QList<GalleryFile>& files) {
  QString links, names;
  for (const GalleryFile& f : files) {
    const QUrl address = FileAddress(webBase, f);
    const QString href = address.toString(QUrl::FullyEncoded);
    QString thumb, alt;
    switch (KindOfExtension(f.fileExt)) {
      case GalleryKind::Picture:
        thumb = href;
        alt = QStringLiteral("点击查看大图");
        break;
      case GalleryKind::Video:
        thumb = address.isEmpty() ? QString() : webBase + QStringLiteral("/video.jpg");
        alt = QStringLiteral("点击查看视频");
        break;
      case GalleryKind::Document:
        thumb = address.isEmpty() ? QString() : webBase + QStringLiteral("/word.jpg");
        alt = QStringLiteral("点击查看相应文档");
        break;
    }
    // The three values go in with a single arg call. Chained calls would take a "%20" inside an
    // address for a place marker and damage it. A file without an address still gets its cell, so
    // pictures and names stay in the same columns.
    links += QStringLiteral("<td><a href=\"%1\" target=\"_blank\"><img width=100 height=100 src=\"%2\" border=0 alt=\"%3\"></a></td>")
                 .arg(Esc(href), Esc(thumb), alt);
    names += QStringLiteral("<td>") + Esc(f.fileName + QLatin1Char('.') + f.fileExt) + QStringLiteral(" </td>");
  }
  return QStringLiteral("<table><tr>") + links + QStringLiteral("</tr><tr>") + names + QStringLiteral("</tr></table>");
}

bool WriteGalleryPage(const QString& pageFile, const QString& text) {
  // QSaveFile replaces the target only on commit, so a failed write leaves an existing page as it
  // was.
  QSaveFile out(pageFile);
  if (!out.open(QIODevice::WriteOnly) || out.write((text + QLatin1Char('\n')).toUtf8()) < 0 || !out.commit()) {
    kGalleryPageLog.Error(QStringLiteral("LoadHttpPic"), pageFile, out.errorString());
    return false;
  }
  return true;
}

}  // namespace records
