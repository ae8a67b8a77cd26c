#pragma once
// What the finder's related-line picker hands back to the bill window that
// opened it: one goods line per picked row. The default takes nothing.

namespace goods {
class clsMtl;
}

namespace finder {

class LinePickerTarget {
 public:
  virtual ~LinePickerTarget() = default;
  virtual bool InsertMtl(const goods::clsMtl& line) { return false; }
};

}  // namespace finder
