#pragma once
// The state editor (房态更改): the state of one tile chosen by hand among
// the seven board states, each beside its board colour. It writes nothing;
// the board stores the chosen state. A new dialog is made for every use, so
// it always shows the tile it was opened on.

#include <array>
#include <optional>

#include <QDialog>

#include "params/AccountSession.h"
#include "rooms/clsHotel.h"

class QLabel;
class QRadioButton;

namespace frontdesk {

class dlgHotelEdit : public QDialog {
  Q_OBJECT

 public:
  // `word` is the object word ("房间", "餐桌").
  dlgHotelEdit(const rooms::clsHotel& tile, const QString& word, const params::StateColors& colors,
               QWidget* parent = nullptr);

  // 1 after a confirmation, 2 otherwise.
  int mRet = 2;
  // The state chosen at confirmation.
  int mlngState = 0;

  QString Message() const;
  QRadioButton* Option(int state) const { return options_[size_t(state)]; }
  QLabel* Swatch(int state) const { return swatches_[size_t(state)]; }

  // Shows the editor for the tile modally; the chosen state, or nullopt when
  // it was cancelled.
  static std::optional<int> Ask(const rooms::clsHotel& tile, const QString& word, const params::StateColors& colors,
                                QWidget* parent = nullptr);

 private:
  QLabel* lblMsg_ = nullptr;
  std::array<QRadioButton*, 7> options_{};
  std::array<QLabel*, 7> swatches_{};
};

}  // namespace frontdesk
