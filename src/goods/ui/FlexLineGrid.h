#pragma once
// The line-grid interface over the program's grid control: bill windows hand
// their grid::FlexGrid to the goods procedures and the postings through it.
// The lines live in the control's model; the control itself makes a row
// current and switches painting off during a bulk change.

#include "goods/ModelLineGrid.h"

namespace grid {
class FlexGrid;
}

namespace goods {

class FlexLineGrid final : public ModelLineGrid {
 public:
  explicit FlexLineGrid(grid::FlexGrid& grid);

  void setRedraw(bool on) override;

 private:
  grid::FlexGrid& g_;
};

}  // namespace goods
