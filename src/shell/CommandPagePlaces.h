#pragma once
// The icon places of the module command pages, kept in the system database:
// ListViewPos (a page's board of commands) and ListRelViewPos (its related
// functions), one row per page and key ("1221K": the command id followed by
// "K", also the icon's key); places are twips inside the list. And the
// report parent a page lists its reports under (AnlyList.ParentID).

#include <optional>

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace shell {

struct IconPlace {
  QString key;  // "1221K"
  QString name;
  int left = 0;  // twips
  int top = 0;
};

// The command id at the start of a key: "1221K" gives 1221, no digits give 0.
int CommandIdOfKey(const QString& key);

// The rows of a page in their places' order (row by row); nullopt when the table name is no
// valid name or the rows cannot be read.
std::optional<QList<IconPlace>> LoadIconPlaces(core::DbTool& sys, const QString& table, int page);
// Replaces the page's rows by the icons (No = the place in the list, from
// 1), as one unit: when one row is refused, the page keeps the rows it had.
bool SaveIconPlaces(core::DbTool& sys, const QString& table, int page, const QList<IconPlace>& icons);

// The report parent of a page number (162 → 2, 172 → 20, 145 → 5 …).
int ReportParent(int page);

}  // namespace shell
