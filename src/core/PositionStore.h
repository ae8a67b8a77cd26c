#pragma once
// Where window places are kept. The settings store keeps them in the per-user
// registry until start-up hands it a store over table RegPostion of the system
// database; both sit behind this interface so the place rules stay in one spot.

#include <QString>

namespace core {

// State (0 normal, 1 minimised, 2 maximised), place and size in twips.
struct WindowPlace {
  qint32 State = 0;
  qint32 Left = 0;
  qint32 Top = 0;
  qint32 Width = 0;
  qint32 Height = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

class PositionStore {
 public:
  enum class LoadStatus { Found, Missing, Failed };

  virtual ~PositionStore() = default;
  // Reads the record of a window key into `place`, which holds the defaults
  // on entry; Missing and Failed leave it unchanged. The registry keeps a
  // default for a value the record lacks; the table reads an empty column as 0.
  virtual LoadStatus Load(const QString& windowKey, WindowPlace& place) = 0;
  // Stores the record, adding it when missing. Without `withPlace` only the
  // state is written and the stored place and size stay as they were.
  virtual bool Save(const QString& windowKey, const WindowPlace& place, bool withPlace) = 0;
};

// Records under the registry key of window places: one key per window key,
// with the DWORD values State, Left, Top, Width and Height.
class RegistryPositionStore final : public PositionStore {
 public:
  explicit RegistryPositionStore(QString baseKey) : baseKey_(std::move(baseKey)) {}
  LoadStatus Load(const QString& windowKey, WindowPlace& place) override;
  bool Save(const QString& windowKey, const WindowPlace& place, bool withPlace) override;

 private:
  QString baseKey_;
};

}  // namespace core
