#pragma once
// The open account set as one object: its connection, the logged-in user,
// the system parameters (with the charging rules), the edition, the state
// colours of the board, the change hub, and typed extensions that modules
// above this one fill (the rooms module's rate lists). It is built when an
// account set opens (OpenAccountSession, called by the program's open road)
// and handed to the code that works on the set; tests build one from their
// own values.

#include <array>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <QString>

#include "core/ChangeHub.h"
#include "core/DbGlobals.h"
#include "core/SessionServices.h"
#include "params/SystemParams.h"

namespace core {
class DbTool;
}

namespace params {

// The colours of the board's tile states and a few other objects, as the
// classic colour numbers (red + 256 * green + 65536 * blue; negative numbers
// name system colours). Element state + 1 holds tile state `state` (0 可供,
// 1 开单, 2 预订, 3 清洁, 4 维修, 5 保留, 6 停用); element 10 the background of
// the objects.
struct StateColors {
  static constexpr int kCount = 22;
  std::array<qint32, kCount> fore{};
  std::array<qint32, kCount> back{};
  qint32 Fore(int state) const { return at(fore, state); }
  qint32 Back(int state) const { return at(back, state); }
  bool operator==(const StateColors&) const = default;

 private:
  static qint32 at(const std::array<qint32, kCount>& a, int state) {
    return state + 1 >= 0 && state + 1 < kCount ? a[size_t(state + 1)] : 0;
  }
};

// The window colour, which the object background takes when none is set.
inline constexpr qint32 kWindowBackgroundColor = qint32(0x80000005u);

// Reads the colour table `table` (from the software parameters, never from
// input), rows of ObjID `objID` into `colors`; the object background comes
// from the setting ObjBackColor9. A row ID outside -1..20 stops the read
// (the rows before it stay). False with the reason when the read failed.
bool LoadStateColors(core::DbTool& db, const QString& table, int objID, StateColors& colors, QString* error = nullptr);

// A piece of the session that a module above params defines and fills.
class SessionExtension {
 public:
  virtual ~SessionExtension() = default;
};

class AccountSession {
 public:
  struct Parts {
    SessionUser user;
    SystemParams params;
    int softID = 0;  // the edition (software number)
    StateColors colors;
  };

  // The session owns its connection with whoever opened it; the owner of
  // the open set ends the session (End) before it closes or replaces it.
  AccountSession(core::DbToolPtr db, Parts parts);
  ~AccountSession();
  AccountSession(const AccountSession&) = delete;
  AccountSession& operator=(const AccountSession&) = delete;

  core::DbTool& db() const { return *db_; }
  const SessionUser& user() const { return parts_.user; }
  const SystemParams& params() const { return parts_.params; }
  const ChargingRules& charging() const { return parts_.params.charging; }
  int softID() const { return parts_.softID; }
  const StateColors& colors() const { return parts_.colors; }
  core::ChangeHub& changes() const { return *changes_; }

  // Ends the session: the windows and timers built on it are told
  // (changes().OnEnd) and go. Its connection stays until the session does,
  // so a window that still holds it reads a closed set, never freed memory.
  void End() { changes_->End(); }
  bool Ended() const { return changes_->Ended(); }

  // After another user logged in on the same set, or the parameters were
  // written: the session follows.
  void SetUser(SessionUser user) { parts_.user = std::move(user); }
  void SetParams(SystemParams params) { parts_.params = std::move(params); }

  // The extension of type E, nullptr until a module set it.
  template <class E>
  E* extension() const {
    const auto it = extensions_.find(std::type_index(typeid(E)));
    return it == extensions_.end() ? nullptr : static_cast<E*>(it->second.get());
  }
  // Sets (or replaces) the extension of type E and returns it.
  template <class E>
  E& SetExtension(std::unique_ptr<E> extension) {
    static_assert(std::is_base_of_v<SessionExtension, E>, "a session extension derives from SessionExtension");
    E& ref = *extension;
    extensions_[std::type_index(typeid(E))] = std::move(extension);
    return ref;
  }

 private:
  core::DbToolPtr db_;
  Parts parts_;
  std::unique_ptr<core::ChangeHub> changes_;
  std::unordered_map<std::type_index, std::unique_ptr<SessionExtension>> extensions_;
};

using AccountSessionPtr = std::shared_ptr<AccountSession>;

// The session of the account set `db` just opened and logged into by `user`:
// loads what every login loads into the classic globals too (drop-down
// dictionaries, units and currencies, the system parameters, the user's
// rights, department and warehouses, member discount types, the state
// colours) and returns them as one value. `db` is the set the classic
// globals describe: the program's open account set.
AccountSessionPtr OpenAccountSession(const core::DbToolPtr& db, const core::LoginUser& user);

// The values of the classic globals as they stand, as a session's parts
// (what OpenAccountSession returns after its loads).
AccountSession::Parts CurrentParts();

}  // namespace params
