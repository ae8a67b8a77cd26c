#pragma once
// The function list of the template window: a formula to put into the
// current cell.

#include <QDialog>

class QListWidget;

namespace reports::ui {

class dlgFunctionList : public QDialog {
  Q_OBJECT

 public:
  explicit dlgFunctionList(QWidget* parent = nullptr);
  QString Formula() const;

 private:
  QListWidget* lstFunctions_;
};

}  // namespace reports::ui
