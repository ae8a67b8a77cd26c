/*
 * Shows a grid in a frameless pop-up and reports the outcome through modalResult_, where 1 means
 * confirmed and 2 cancelled. Enter and double click lead to confirm; Escape and closing lead to
 * reject.
 */
#include "grid/ui/PopGridForm.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"
#include "grid/ui/FlexGrid.h"

namespace grid {

namespace {
PopGridShow& ShowHook() {
  static PopGridShow hook;
  return hook;
}
}  // namespace

PopGridForm::PopGridForm(QWidget* parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("popBillCode"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  grid_ = new FlexGrid(this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setSelectionMode(SelByRow);
  layout->addWidget(grid_);
  connect(grid_, &FlexGrid::DblClick, this, &PopGridForm::confirm);
  grid_->setEnterKeyHandler([this](FlexGrid&) {
    confirm();
    return true;
  });
  resize(480, 240);
}

// Adds up the visible columns only and clamps the result: 300 pixels of columns give 324, 50 give
// the minimum of 200, and 900 give 800. The height stays at 240.
void PopGridForm::FitToGrid() {
  int width = 4;
  for (int c = 0; c < grid_->Cols(); ++c)
    if (!grid_->ColHidden(c)) width += TwipsToPixels(grid_->ColWidth(c));
  resize(std::clamp(width + 20, 200, 800), 240);
}

int PopGridForm::exec() {
  // Reset at each run, so a form that is shown again doesn't report the earlier confirmation.
  modalResult_ = 2;
  return QDialog::exec();
}

void PopGridForm::confirm() {
  modalResult_ = 1;
  hide();
  // done ends the event loop of exec; a form shown without being modal only needs hiding.
  if (isModal()) done(QDialog::Accepted);
}

void PopGridForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(e);
}

void PopGridForm::reject() {
  modalResult_ = 2;
  QDialog::reject();
}

void SetPopGridShow(PopGridShow show) { ShowHook() = std::move(show); }

// An installed function replaces the modal run and supplies the result itself. Setting an empty
// function brings the modal way back.
int ShowPopGrid(PopGridForm& form) {
  if (ShowHook()) return ShowHook()(form);
  core::Modal::Exec(form);
  return form.ModalResult();
}

}  // namespace grid
