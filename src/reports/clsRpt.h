#pragma once
// A tree of report template files: each entry is a template file or a
// folder of them and keeps the entries below it in order, under a key. A
// tree is read from a folder on disk (the ".tab" files and the subfolders)
// or from the rows of the table RptList (linked by ParentID). Entries read
// from disk are keyed by their path, so a folder keeps every file it holds.

#include <memory>
#include <utility>
#include <vector>

#include <QSet>
#include <QString>

#include "core/db/DbTool.h"

namespace reports {

class clsRpt : public std::enable_shared_from_this<clsRpt> {
 public:
  using Ptr = std::shared_ptr<clsRpt>;

  QString Key;
  int ParentID = 0;
  QString Path;
  QString FileName;
  QString FilePathName;
  bool IsCheck = false;
  bool IsCal = false;
  bool IsFolder = false;
  std::weak_ptr<clsRpt> Parent;
  int OrderNo = 0;
  int RptType = 0;
  int Level = 0;

  static Ptr Create() { return std::make_shared<clsRpt>(); }

  int GetParent() const { return 0; }
  // The RptList rows of the recordset and, below each, its child rows.
  void InitEx(core::DbTool& db, core::Recordset& rows);
  // The ".tab" files of the folder and its subfolders, recursively.
  void Init(const QString& folder);

  // Replaces a direct entry of the same file name, then one of the same key.
  void Add(const Ptr& entry);
  // Stores the entry under its key followed by "K" before position `before`
  // or after position `after` (from 1), else at the end. Null when an entry
  // of that key is there already.
  Ptr AddNew(const Ptr& entry, int before, int after);
  void ReName(const Ptr&, const QString&) {}
  void Clear() { entries_.clear(); }

  // Null for a key or position (from 1) that is not there.
  Ptr Item(const QString& key) const;
  Ptr Item(int position) const;
  // Depth-first search by key.
  Ptr FindItem(const QString& key) const;
  int Count() const { return int(entries_.size()); }
  bool Remove(const QString& key);
  bool Remove(int position);
  // Removes the first entry of that file name, searching folders too.
  bool RemoveByFileName(const QString& fileName);
  Ptr GetRptByFileName(const QString& fileName) const;
  bool IsExist(const QString& fileName) const { return bool(GetRptByFileName(fileName)); }
  bool IsExistEx(const QString& key) const { return bool(Item(key)); }
  // The entries directly below, in order.
  std::vector<Ptr> Entries() const;

  int GetTotalPageNumber() const { return 0; }
  // Adds the page numbers of the template entries below to `total`; returns 0.
  int GetTotalPageNumberEx(int& total) const;
  // The entry's path within the tree: the ancestors' file names and its own, joined by "/".
  QString GetFileName() const;

  int PageNumber() const { return pageNumber_; }
  void SetPageNumber(int n) { pageNumber_ = n; }
  int StartPageNumber() const { return startPageNumber_; }
  void SetStartPageNumber(int n) { startPageNumber_ = n; }

 private:
  void initEx(core::DbTool& db, core::Recordset& rows, QSet<qint64>& visited);

  std::vector<std::pair<QString, Ptr>> entries_;  // collection key -> entry
  int pageNumber_ = 0;
  int startPageNumber_ = 0;
};

}  // namespace reports
