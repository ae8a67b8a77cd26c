#pragma once
// The gallery of an attachment tab whose files lie on a web server
// (mdlDraw's LoadHttpPic): one page, index.html in the program folder, with
// every file as a 100 × 100 thumbnail linked to the file and its name below.
// Names and addresses are escaped in the page, and the address parts are
// URL-encoded; only http(s) addresses are linked.

#include <QList>
#include <QString>
#include <QUrl>

namespace records {

struct GalleryFile {
  QString filePath;  // the file's folder below the web base
  QString fileName;
  QString fileExt;
};

// The web base of ServerHTTP: "http://" put in front unless it begins with
// "http" (lower case); one trailing "/" removed.
QString WebBase(const QString& serverHttp);
// picture, video or document, by the extension.
enum class GalleryKind { Picture, Video, Document };
GalleryKind KindOfExtension(const QString& ext);
// The file's address: base + "/" + folder + "/" + name + "." + ext, each
// path part encoded; invalid (empty) when the base is not http(s) or a part
// climbs out ("..").
QUrl FileAddress(const QString& webBase, const GalleryFile& file);
// The page text: a row of link cells and a row of name cells.
QString GalleryPageText(const QString& webBase, const QList<GalleryFile>& files);
// Writes the page to `pageFile` (replacing it); false when it cannot.
bool WriteGalleryPage(const QString& pageFile, const QString& text);

}  // namespace records
