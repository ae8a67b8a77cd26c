/*
 * Builds and searches a tree of report templates. A node owns its children through shared
 * pointers, in order and paired with a collection key, and a child points back weakly, so the two
 * do not keep each other alive. Init() fills the tree from disk and InitEx() from RptList rows;
 * both attach a child with Add() before filling it.
 */
#include "reports/clsRpt.h"

#include <QSet>

#include <QDir>
#include <QFileInfo>

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "reports/ReportLog.h"

namespace reports {

namespace {
const ModuleLog kClsRptLog(QStringLiteral("clsRpt."));
}

void clsRpt::Add(const Ptr& entry) {
  if (!entry) return;
  if (IsExist(entry->FileName)) RemoveByFileName(entry->FileName);
  if (IsExistEx(entry->Key)) Remove(entry->Key);
  // Needs this node to be held by a shared pointer, as Create() gives; otherwise Parent stays
  // empty and GetFileName() stops at the child.
  entry->Parent = weak_from_this();
  entries_.emplace_back(entry->Key, entry);
}

clsRpt::Ptr clsRpt::AddNew(const Ptr& entry, int before, int after) {
  if (!entry || IsExistEx(entry->Key)) return nullptr;
  // Only the collection key gets the "K"; entry->Key is unchanged. An entry "5" is found by
  // Item("5K") but by FindItem("5").
  const QString key = entry->Key + 'K';
  auto at = entries_.end();
  // A valid `before` wins over `after`. Before 1 is the front; after 2 makes the entry the third.
  if (before >= 1 && before <= Count()) at = entries_.begin() + (before - 1);
  else if (after >= 1 && after <= Count()) at = entries_.begin() + after;
  entries_.emplace(at, key, entry);
  return entry;
}

clsRpt::Ptr clsRpt::Item(const QString& key) const {
  for (const auto& [k, e] : entries_)
    if (k == key) return e;
  return nullptr;
}

clsRpt::Ptr clsRpt::Item(int position) const {
  return position >= 1 && position <= Count() ? entries_[size_t(position - 1)].second : nullptr;
}

clsRpt::Ptr clsRpt::FindItem(const QString& key) const {
  for (const auto& [k, e] : entries_) {
    // Compares the entry's own Key, not the collection key, and searches a folder's content before
    // its next sibling.
    if (e->Key == key) return e;
    if (e->IsFolder)
      if (Ptr found = e->FindItem(key)) return found;
  }
  return nullptr;
}

bool clsRpt::Remove(const QString& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == key) {
      entries_.erase(it);
      return true;
    }
  return false;
}

bool clsRpt::Remove(int position) {
  if (position < 1 || position > Count()) return false;
  entries_.erase(entries_.begin() + (position - 1));
  return true;
}

bool clsRpt::RemoveByFileName(const QString& fileName) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    // A folder is matched by its own name before its content is searched, and goes with its whole
    // branch.
    if (it->second->FileName == fileName) {
      entries_.erase(it);
      return true;
    }
    if (it->second->IsFolder && it->second->RemoveByFileName(fileName)) return true;
  }
  return false;
}

clsRpt::Ptr clsRpt::GetRptByFileName(const QString& fileName) const {
  for (const auto& [k, e] : entries_)
    if (e->FileName == fileName) return e;
  return nullptr;
}

std::vector<clsRpt::Ptr> clsRpt::Entries() const {
  std::vector<Ptr> out;
  for (const auto& [k, e] : entries_) out.push_back(e);
  return out;
}

int clsRpt::GetTotalPageNumberEx(int& total) const {
  for (const auto& [k, e] : entries_) {
    // The running total is passed down and never reset, so the caller sets its starting value.
    if (e->IsFolder) e->GetTotalPageNumberEx(total);
    else total += e->PageNumber();
  }
  return 0;
}

QString clsRpt::GetFileName() const {
  const Ptr parent = Parent.lock();
  // The root's name counts even when empty: a.tab in folder "bills" under an unnamed root gives
  // "/bills/a.tab".
  return parent ? parent->GetFileName() + '/' + FileName : FileName;
}

void clsRpt::Init(const QString& folder) {
  const QDir dir(folder);
  if (!dir.exists()) {
    kClsRptLog.Error(QStringLiteral("Init"), folder, QStringLiteral("文件夹不存在"));
    return;
  }
  // Files come before subfolders, both sorted by name. Existing entries are not cleared first.
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.tab")}, QDir::Files, QDir::Name)) {
    auto e = Create();
    e->Key = f.absoluteFilePath();
    e->FileName = f.fileName();
    Add(e);
  }
  for (const QFileInfo& d : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto e = Create();
    e->Key = d.absoluteFilePath();
    e->FileName = d.fileName();
    e->IsFolder = true;
    Add(e);
    e->Init(d.absoluteFilePath());
  }
}

void clsRpt::InitEx(core::DbTool& db, core::Recordset& rows) {
  QSet<qint64> visited;
  initEx(db, rows, visited);
}

void clsRpt::initEx(core::DbTool& db, core::Recordset& rows, QSet<qint64>& visited) {
  // Starts at the recordset's current row, so the caller positions it. `visited` spans the whole
  // walk, not one branch.
  for (; !rows.Eof(); rows.MoveNext()) {
    const qint64 id = rows.Int(QStringLiteral("ID"));
    // A row met again (its ParentID leads back into its own branch) ends there.
    if (visited.contains(id)) {
      kClsRptLog.Error(QStringLiteral("InitEx"), QString::number(id) + 'K', QStringLiteral("RptList has a loop of parents"));
      continue;
    }
    visited.insert(id);
    auto e = Create();
    e->Key = QString::number(id) + 'K';
    e->FileName = rows.Text(QStringLiteral("FileName"));
    e->RptType = int(rows.Int(QStringLiteral("RptType")));
    e->OrderNo = int(rows.Int(QStringLiteral("OrderNo")));
    Add(e);
    const core::RecordsetPtr children =
        db.OpenRecordset(QStringLiteral("Select * From RptList Where ParentID=? Order By OrderNo"), {id});
    if (!children) {
      kClsRptLog.Error(QStringLiteral("InitEx"), e->Key, db.LastError());
      // Ends this level only: its remaining rows are not read, entries already added stay, and the
      // levels above go on.
      return;
    }
    if (children->RecordCount() > 0) {
      // A row counts as a folder once it has child rows; nothing in the row itself is asked.
      e->IsFolder = true;
      children->MoveFirst();
      e->initEx(db, *children, visited);
    }
  }
}

}  // namespace reports
