#pragma once
// Files and pictures of records (mdlDraw): where they may lie, free names in
// the picture folder, a record's picture, and opening an attachment. Every
// path this module reads, writes or hands to the shell lies inside the
// picture folder or the shared folder; name parts with "..", separators or
// roots are refused.

#include <optional>

#include <QString>

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace records {

struct FileFolders {
  QString picture;  // DftPathPhoto
  QString shared;   // ServerSharePath
  bool useShare = false;
  bool saveToDb = false;
};
// The folders and switches of the session: the user's picture folder, the
// shared folder, UseServerShare and FileSaveToDB.
FileFolders FoldersOf(const params::AccountSession& session);

// A single name part (a file name, a base name, an extension, a folder of
// RelPath): refused when it is empty, "." / "..", holds a separator or a
// drive colon.
bool IsSafeNamePart(const QString& part);
// A relative folder: each of its parts safe (an empty folder is fine).
bool IsSafeRelPath(const QString& relPath);
// True when `path` lies inside `folder` (both made absolute and clean).
bool IsInside(const QString& path, const QString& folder);
// True when the path lies inside the picture or the shared folder.
bool IsAllowedPath(const FileFolders& folders, const QString& path);

// Creates a new empty file named after `fileName` in `folder`: the name
// itself, else base + "_" + n + "." + ext for the first free n; the file is
// created exclusively, so two callers never get the same name. Empty when
// the name is refused or nothing could be created.
QString CreateFreeFile(const QString& folder, const QString& fileName);
// Copies `source` into the picture folder under a free name; the copy's path.
QString CopyIntoFolder(const QString& source, const QString& folder);

// Where a record's picture goes: its own row of a main table, or the only
// row of the record in an attachment table (ObjID = the record).
enum class PicTarget { OwnRow, AttachmentTable };
struct PicResult {
  bool ok = false;
  QString reason;
  QString copy;  // the copy in the picture folder
};
// Copies the picture and stores it; on an attachment table the earlier rows
// go and the new one comes in one transaction. The content is kept in
// `contentField` (ContB) on the network edition.
PicResult SetRecordPic(core::DbTool& db, const FileFolders& folders, const QString& table, PicTarget target,
                       qint64 objId, const QString& source, const QString& contentField = QStringLiteral("ContB"));

// The file of an attachment row as it lies on disk: in the shared folder
// below RelPath while sharing is on, else FilePath; a stored path outside
// both folders becomes the picture folder + its file name. nullopt when a
// part is refused.
std::optional<QString> LocateFile(const FileFolders& folders, const QString& filePath, const QString& relPath);
// Opens it with the shell when it is there (false otherwise, or refused).
bool OpenAttachment(const FileFolders& folders, const QString& filePath, const QString& relPath);
// The file attached to a record of `table` (its FilePath / RelPath): opened
// where it lies; when it is missing and files are kept in the database, its
// stored content (ContB) is written to the picture folder below RelPath
// under FileName.FileExt (an existing copy is not rewritten) and that copy
// is opened. False when nothing could be opened.
bool OpenRecordFile(core::DbTool& db, const FileFolders& folders, const QString& table, qint64 recordId);

}  // namespace records
