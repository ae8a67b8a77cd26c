// The file and folder dialogs of mdlFile: a short kind key picks the filter,
// the title and the default folder.

#include <QFile>
#include <QFileInfo>

#include "core/Globals.h"
#include "core/mdlFile.h"
#include "platform/PromptService.h"

namespace core::mdlFile {

namespace {

// The default folders by role. The tables below hold only the role, and folderOf reads the
// matching global at each call, so a changed path setting takes effect at the next dialog.
enum class Folder { None, Work, Output, Report, Backup, Price, Photo };

// One row of the tables below. The texts are raw UTF-8 and are turned into QString with fromUtf8
// when a dialog is built.
struct Kind {
  // Must be lower case: findKind lowers the key it is asked for, not this one.
  const char* key;
  // Pairs of caption and patterns, all separated by "|"; several patterns within one pair are
  // separated by ";".
  const char* filter;
  const char* title;  // nullptr: the dialog's own title
  Folder folder;
};


// Starts with "|" because it is glued to the literal before it as one more pair.
#define TV_ALL "|所有文件(*.*)|*.*"
// Kinds for saving. The title stays nullptr in every row, since ShowSaveFileDialog takes its title
// from the caller and does not read this field.
const Kind kSaveKinds[] = {
    {"grd", "设计样式文件(*.grd)|*.grd" TV_ALL, nullptr, Folder::Work},
    {"mdb", "Access数据库(*.mdb)|*.mdb" TV_ALL, nullptr, Folder::Work},
    {"csv", "电子表格文件(*.csv)|*.csv" TV_ALL, nullptr, Folder::Output},
    {"xls", "电子表格文件(*.xls)|*.xls" TV_ALL, nullptr, Folder::Output},
    {"xlsx", "电子表格文件(*.xlsx)|*.xlsx" TV_ALL, nullptr, Folder::Output},
    {"rpt", "报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt" TV_ALL, nullptr, Folder::Report},
    {"tab", "报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt" TV_ALL, nullptr, Folder::Report},
    {"bak", "备份文件(*.bak)|*.bak" TV_ALL, nullptr, Folder::Backup},
    {"bmp", "位图文件(*.bmp)|*.bmp" TV_ALL, nullptr, Folder::Backup},
    {"txt", "文本文件(*.txt)|*.txt" TV_ALL, nullptr, Folder::Backup},
    {"mtl", "电子表格文件(*.mtl)|*.mtl" TV_ALL, nullptr, Folder::Price},
};

// TV_ALL is expanded where TV_PICS is used, not here, so both macros must stay defined until the
// end of the table below.
#define TV_PICS "所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;" TV_ALL
// Kinds for opening. A key found in both tables may differ between them: "xls" saves to the output
// folder but opens in the work folder, and "bmp" saves to the backup folder but opens in the work
// folder.
const Kind kOpenKinds[] = {
    {"grd", "设计样式文件(*.grd)|*.grd" TV_ALL, nullptr, Folder::Work},
    {"bmp", "位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg", nullptr, Folder::Work},
    {"mdb", "Access数据库(*.mdb)|*.mdb" TV_ALL, "Access数据库", Folder::Work},
    // Interface files of two outside estimating and tendering programs.
    {"lb_mdb", "造价软件接口文件(*.mdb)|*.mdb" TV_ALL, "造价软件接口文件", Folder::Output},
    {"yd_mdb", "招投标软件接口文件(*.mdb)|*.mdb" TV_ALL, "招投标软件接口文件", Folder::Output},
    {"xls", "电子表格文件(*.xls)|*.xls" TV_ALL, "电子表格文件", Folder::Work},
    {"imp", "电子表格文件(*.xlsx *.xls)|*.xlsx;*.xls|CSV 文件(*.csv)|*.csv" TV_ALL, "电子表格文件", Folder::Work},
    {"accountset", "账套文件(*.sys *.db)|*.sys;*.db" TV_ALL, "账套文件", Folder::Work},
    {"sys", "系统文件(*.sys)|*.sys" TV_ALL, nullptr, Folder::Work},
    {"mtl", "电子表格文件(*.mtl)|*.mtl" TV_ALL, "商品价格文件", Folder::Price},
    {"ini", "INI文件(*.ini)|*.ini" TV_ALL, nullptr, Folder::Work},
    {"txt", "文本文件(*.txt)|*.txt" TV_ALL, "文本文件", Folder::Backup},
    {"rtf", "RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt" TV_ALL, nullptr, Folder::Work},
    {"doc", "Word 文档(*.doc)|*.doc|RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt" TV_ALL, nullptr, Folder::Work},
    {"xls_mdb", "电子表格文件(*.xls)|*.xls|Access数据库(*.mdb)|*.mdb", nullptr, Folder::Work},
    {"rpt", "报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt" TV_ALL, nullptr, Folder::Report},
    {"tab", "报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt" TV_ALL, nullptr, Folder::Report},
    {"fmt", "报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt" TV_ALL, nullptr, Folder::Report},
    {"bak", "备份文件(*.bak)|*.bak" TV_ALL, "选用备份文件", Folder::Backup},
    {"jpg", "图片文件(*.jpg)|*.jpg" TV_ALL, "选用图片文件", Folder::Photo},
    {"pic", TV_PICS, "选用图片文件", Folder::Photo},
    {"picex", TV_PICS, "选用图片文件", Folder::None},
};
#undef TV_PICS
#undef TV_ALL

// N is deduced from the array, so one function serves both tables despite their different lengths.
// "XLS" finds the row "xls"; an unknown key gives nullptr, which callers must test. The pointer
// refers to a constant table and stays valid.
template <size_t N>
const Kind* findKind(const Kind (&kinds)[N], const QString& key) {
  const QString k = key.toLower();
  for (const Kind& kind : kinds)
    if (k == QLatin1String(kind.key)) return &kind;
  return nullptr;
}

QString folderOf(Folder f) {
  switch (f) {
    case Folder::Work: return gDftPathWork;
    case Folder::Output: return gDftPathOutput;
    case Folder::Report: return gDftPathRpt;
    case Folder::Backup: return gDftPathBackup;
    case Folder::Price: return gDftPathMtl;
    case Folder::Photo: return gDftPathPhoto;
    case Folder::None: break;
  }
  // Reached for Folder::None: an empty text, so the request names no start folder.
  return {};
}

struct Split {
  QString folder;
  QString fileName;
};

// A path ending in "/" is a folder; otherwise the last part is the file name.
Split splitSuggested(const QString& path) {
  if (path.endsWith('/')) return {path.left(path.size() - 1), {}};
  const qsizetype slash = path.lastIndexOf('/');
  // A bare name such as "x.csv" has no folder, which lets the dialogs fall back on the folder of
  // the kind.
  if (slash < 0) return {{}, path};
  // "/x.csv" keeps "/" as its folder, since left(0) would be empty and read as no folder given.
  // "/a/x.csv" gives "/a" and "x.csv".
  return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// Looks at the owner's write permission only. A file that does not exist yet is not read-only, so
// a new name raises no question.
bool isReadOnly(const QString& path) {
  return QFileInfo::exists(path) && !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

}  // namespace

QString ShowSaveFileDialog(const QString& suggestedPath, const QString& kind, const QString& title) {
  const Split split = splitSuggested(suggestedPath);
  const Kind* k = findKind(kSaveKinds, kind);
  platform::FileRequest r;
  r.save = true;
  r.title = title.isEmpty() ? QStringLiteral("另存为...") : title;
  r.filter = k ? QString::fromUtf8(k->filter) : QString();
  r.defaultSuffix = kind;
  // The condition is the whole "empty and k": the kind's folder is used only when the suggestion
  // names none and the kind is known. An unknown kind leaves filter and folder as they are, and
  // the dialog is still shown.
  r.initialFolder = split.folder.isEmpty() && k ? folderOf(k->folder) : split.folder;
  r.fileName = split.fileName;
  const QStringList chosen = platform::PromptService::instance().files(r);
  if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
  const QString path = chosen.first();
  // Refusing to overwrite gives the same "" as cancelling, so a caller needs just one test.
  if (isReadOnly(path) &&
      platform::MsgBox('[' + path + QStringLiteral("]是一个只读文件,是否强行覆盖它?"), platform::Buttons::YesNo,
                       platform::Icon::Question, gAppTitle) != platform::Yes)
    return {};
  return path;
}

QString ShowOpenFileDialog(const QString& suggestedPath, const QString& kind, bool multiple,
                           const QString& reportFolder) {
  const Kind* k = findKind(kOpenKinds, kind);
  platform::FileRequest r;
  r.title = k && k->title ? QString::fromUtf8(k->title) : QStringLiteral("打开");
  r.filter = k ? QString::fromUtf8(k->filter) : QString();
  r.defaultSuffix = kind.toLower();
  // Only the folder of the suggestion is used; a file name in it is dropped.
  r.initialFolder = splitSuggested(suggestedPath).folder;
  if (r.initialFolder.isEmpty() && k) r.initialFolder = folderOf(k->folder);
  // Comes last on purpose: for the report kinds "rpt", "tab" and "fmt" the caller's report folder
  // wins over both the suggested path and the default.
  if (k && k->folder == Folder::Report && !reportFolder.isEmpty()) r.initialFolder = reportFolder;
  r.multiple = multiple;
  const QStringList chosen = platform::PromptService::instance().files(r);
  if (chosen.isEmpty()) return {};
  if (chosen.size() == 1) return chosen.first();
  // Choosing "/d/a.jpg" and "/d/b.jpg" gives "/d", NUL, "a.jpg", NUL, "b.jpg". The folder of the
  // first file stands for all of them. A caller should split the QString at the NULs, because a
  // conversion to a C string would end at the first one.
  QString out = QFileInfo(chosen.first()).absolutePath();
  for (const QString& f : chosen) out += QChar(0) + QFileInfo(f).fileName();
  return out;
}

QString BrowseForFolder(const QString& title) { return platform::PromptService::instance().folder(title, {}); }

// The service takes a title and a start folder in one call; this function leaves the title empty,
// BrowseForFolder the start folder.
QString BrowseForFolderAt(const QString& startFolder) {
  return platform::PromptService::instance().folder({}, startFolder);
}

}  // namespace core::mdlFile
