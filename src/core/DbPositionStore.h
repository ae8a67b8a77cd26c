#pragma once
// Window places in table RegPostion of the system database: one row per window
// key (Name, State, Left, Top, Width, Height, in twips). A column without a
// value reads as 0.

#include "core/PositionStore.h"

namespace core {

class DbTool;

class DbPositionStore final : public PositionStore {
 public:
  explicit DbPositionStore(DbTool& db) : db_(db) {}
  // Missing only when the table has no row for the key; Failed when the table
  // cannot be read.
  LoadStatus Load(const QString& windowKey, WindowPlace& place) override;
  // Without `withPlace` only Name and State are written.
  bool Save(const QString& windowKey, const WindowPlace& place, bool withPlace) override;

 private:
  DbTool& db_;
};

}  // namespace core
