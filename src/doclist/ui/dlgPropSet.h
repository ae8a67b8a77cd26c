#pragma once
// "属性页显示设置": the second-row property tabs of one module, whose
// captions and visibility the user edits and whose order the row moves
// write at once. Apply and OK store the edits and have the list window
// rebuild its tabs.

#include <QDialog>
#include <QPointer>

class QAction;

namespace core {
class DbTool;
}

namespace grid {
class FlexGrid;
}

namespace doclist {

class frmDocument;

class dlgPropSet : public QDialog {
  Q_OBJECT
 public:
  explicit dlgPropSet(QWidget* parent = nullptr);
  ~dlgPropSet() override;

  // The list window to rebuild, the dialog's own grid layout (112) and the
  // module whose tabs it lists.
  void Init(frmDocument* list, int gridType, int softID);

  bool IsChangeGrid = false;
  int ModalResult = 0;

  // Toolbar buttons by key: "Top", "Up", "Down", "Bottom", "Set", "OK",
  // "Apply", "Cancel".
  void ButtonClick(const QString& key);
  grid::FlexGrid* Grid() const { return grdPage_; }

  void done(int result) override;

 private:
  bool save();

  QPointer<frmDocument> list_;
  core::DbTool* sys_ = nullptr;  // the list's system database
  int gridType_ = 0;
  int softID_ = 0;
  QString table_ = QStringLiteral("TabPropInfo");
  grid::FlexGrid* grdPage_ = nullptr;
  bool placeSaved_ = false;
};

}  // namespace doclist
