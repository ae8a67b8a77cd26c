#pragma once
// Stored codes of the front desk that the room module compares: the state of
// a tile (a hand card, guest room, leisure room or table; the State column of
// the tile tables), and the words of the technicians' table (YL_JS; JS =
// technician, 技师, in this place). The bill's stay, settlement and payment
// words are in params/SettleWords.h.

#include <QString>

namespace rooms {

// Tile states, stored as the number.
enum class TileState : int {
  Available = 0,  // 可供
  Open = 1,       // 开单: a bill is open on it
  Reserved = 2,   // 预订
  Cleaning = 3,   // 清洁
  Repair = 4,     // 维修
  Kept = 5,       // 保留
  Disabled = 6    // 停用
};
// A stored state against a named one: `hotel.State == TileState::Open`.
constexpr bool operator==(int state, TileState s) { return state == int(s); }
constexpr int Code(TileState s) { return int(s); }

// A technician's state (YL_JS.JSState).
inline const QString kTechnicianBusy = QStringLiteral("忙");
inline const QString kTechnicianIdle = QStringLiteral("闲");
// How a service line chose its technician (CusText1): by the rotation queue
// (轮单; the technician then goes to the end of the queue) or by name (选单).
inline const QString kRotationTurn = QStringLiteral("轮单");
inline const QString kChosenTurn = QStringLiteral("选单");

}  // namespace rooms
