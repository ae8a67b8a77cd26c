#pragma once
// The borderless pop-up of the code pickers: one grid, grdPage, and nothing
// else; its size follows the grid. Enter or a double click on a row
// confirms (ModalResult 1), Escape or closing cancels (2).

#include <functional>

#include <QDialog>

namespace grid {

class FlexGrid;

class PopGridForm : public QDialog {
  Q_OBJECT

 public:
  explicit PopGridForm(QWidget* parent = nullptr);

  FlexGrid* grdPage() const { return grid_; }
  int ModalResult() const { return modalResult_; }
  // Sizes the form to the grid's columns (at most 800 pixels wide).
  void FitToGrid();
  // Shown modally; starts as cancelled.
  int exec() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

 private:
  void confirm();

  FlexGrid* grid_ = nullptr;
  int modalResult_ = 2;
};

// How a picker shows its pop-up: modal (through core::Modal, like every
// other dialog), returning ModalResult. Tests install their own way.
using PopGridShow = std::function<int(PopGridForm& form)>;
void SetPopGridShow(PopGridShow show);
int ShowPopGrid(PopGridForm& form);

}  // namespace grid
