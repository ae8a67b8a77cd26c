#pragma once
// A module command page: a banner, a board of command icons, a smaller list
// of related functions under it and the module's reports on the right.
// Clicking an icon runs its command through the module dispatcher; in
// arrange mode (the pop-up entry "设置拖动") the icons can be dragged, and
// their places are written back when the page closes.
//
// Icon places live in the system database, ListViewPos (the board) and
// ListRelViewPos (related functions), one row per page and key ("1221K");
// the reports are the AnlyList rows under the page's report parent.

#include <QListWidget>
#include <QWidget>

#include "shell/WinCmdTarget.h"

class QLabel;

namespace shell {

// An icon list whose items sit where the place table says.
class PlaceList final : public QListWidget {
  Q_OBJECT
 public:
  explicit PlaceList(QWidget* parent = nullptr);
  void SetItemPlace(QListWidgetItem* item, const QPoint& pixels);
  QPoint ItemPlace(QListWidgetItem* item) const;
};

class dlgCommand final : public QWidget, public WinCmdTarget {
  Q_OBJECT
 public:
  explicit dlgCommand(QWidget* parent = nullptr);
  ~dlgCommand() override;

  // Page number, 1 = single-page mode (every opener passes it), caption.
  void Init(int page, int showNav, const QString& caption);
  // 57665 closes the page; every other id goes to the module dispatcher.
  void WinCmdMsg(int id, const QString& wParam, const QString& lParam) override;
  void ShowPopupMenu(int type);

  bool CanDrag() const { return mbCanDrag_; }
  void SetCanDrag(bool on);
  int CurrentPage() const { return mcurPage_; }

  // The report parent of a page number (162 → 2, 172 → 20, 145 → 5 …).
  static int ReportParent(int page);
  static void LoadListViewPos(PlaceList* list, int page);
  // The list's places as one unit; false (logged) when refused.
  static bool SaveListViewPos(PlaceList* list, int page);
  static void LoadRptListView(QListWidget* list, int page);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormLoad();
  void itemChosen(QListWidgetItem* item, bool related);

  int mcurPage_ = 0;
  int mlngHideNav_ = 1;
  bool mbCanDrag_ = false;
  QString mstrCaption_;
  bool loaded_ = false;
  QLabel* lblSoftTitle_ = nullptr;
  QLabel* lblSlogan_ = nullptr;
  PlaceList* lstNav_ = nullptr;
  PlaceList* lstRelFunc_ = nullptr;
  QListWidget* lstRpt_ = nullptr;
};

}  // namespace shell
