#pragma once
// The multi-mode input box (dlgInput) without its window: the layout of each
// mode, the lists the modes show and the rules the box applies to them. The
// window (finder/ui/dlgInput.h) lays itself out from InputLayoutOf and fills
// its lists from the loaders below.

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

namespace core {
class DbTool;
}

namespace finder {

// One entry of a list of the box: the text shown, the stored number behind
// it, and for the check-list whether it starts ticked.
struct InputItem {
  QString text;
  qint64 data = 0;
  bool ticked = false;
  bool operator==(const InputItem&) const = default;
};

// How the list of the value combo or the check-list is filled.
enum class InputListSource {
  None,
  ValueList,       // the value list of a field code (params::mdlSystem::LoadCmbList)
  Users,           // users of the account set (modes 10, 11)
  FontSizes,       // mode 12: font styles and sizes of a grid
  HideableKinds,   // mode 14: order kinds with their hidden marks
  GridFields,      // modes 15, 19, 20: fields of a grid layout
  Vendors,         // mode 17
  Flows,           // mode 21: the approval flows the user may start
  PermTemplates,   // mode 22: users marked as permission templates
};

struct InputLayout {
  QString caption = QStringLiteral("输入框");
  // The prompt; nullopt keeps the window's designed prompt.
  std::optional<QString> prompt;
  bool fieldCombo = true;
  bool valueCombo = true;
  bool textBox = true;
  bool checkList = false;
  bool tall = false;          // a tall window whose check-list fills it
  bool masked = false;        // the text box shows "*" for each character
  bool emptyText = false;     // the text box starts empty
  bool textFromMessage = false;  // the text box starts with the message text
  bool gridTypeFromMessage = false;
  InputListSource list = InputListSource::None;
  QString valueListCode;      // the field code of a ValueList
  bool fieldComboList = false;   // Users fill the field combo, not the value combo
  bool preselectMessage = false; // mode 16: the last entry equal to the message
};

// The designed prompt of the window, kept by the modes that do not name one.
QString DesignedPrompt();

// The layout of a mode; modes 1, 8 and numbers outside 0..22 keep the window
// as designed under the caption "输入框". The message is the caller's
// strMsg as text (a caption, a prompt or a preset).
InputLayout InputLayoutOf(int mode, const QString& message);

// The leading number of a text (0 when it does not begin with one), as the
// box reads grid types and numbers.
qint64 LeadingWhole(const QString& text);

// The field key of an entry "Key|Caption" of the field combo (a text without
// "|" is the key whole).
QString FieldKeyOf(const QString& entry);

// The setting that remembers the field chosen for a grid type.
QString FieldChoiceSetting(int gridType);
// The remembered index (0 when none is stored); nullopt when it lies
// outside a list of `count` entries.
std::optional<int> RememberedField(int gridType, int count);
void RememberField(int gridType, int index);

// Mode 16: the index of the last entry whose text equals the message; 0
// (the first entry) when the message is empty or matches none; -1 for an
// empty list.
int OpinionIndex(const QList<InputItem>& items, const QString& message);

// Modes 15, 19, 20: whether a key stands whole in the "|"-separated keys of
// the message.
bool KeyListed(const QString& keys, const QString& key);

// ---- lists (a failing query answers nullopt, with the reason logged) ----
// Users of the account set, in their order (modes 10, 11).
std::optional<QList<InputItem>> LoadUsers(core::DbTool& db);
// Order kinds of the system database, in edition and id order, ticked when
// hidden (mode 14).
std::optional<QList<InputItem>> LoadHideableKinds(core::DbTool& sysDb);
// Fields "Key|Caption" of a grid layout, ticked when listed in `keys`
// (modes 15, 19, 20; the last two in the layout's order).
std::optional<QList<InputItem>> LoadGridFields(core::DbTool& sysDb, int gridType, const QString& keys, bool inOrder);
// Vendors, code and name (mode 17).
std::optional<QList<InputItem>> LoadVendors(core::DbTool& db);
// The approval flows of a record kind that the user may start: the user
// named whole in UserListPerm, or "[所有人]" there; in StepS order.
std::optional<QList<InputItem>> LoadStartableFlows(core::DbTool& db, int kind, const QString& userName);
// The users marked as permission templates (mode 22).
std::optional<QList<InputItem>> LoadPermTemplates(core::DbTool& db);
// The rows of a group table (the value list of the field GroupID); the
// table comes from the caller's configuration and must be a plain name.
std::optional<QList<InputItem>> LoadGroupRows(core::DbTool& db, const QString& table);

}  // namespace finder

namespace finder {

// The kinds ticked in the box of mode 14 become hidden, the others shown:
// every kind written, in one transaction on the system database. False
// (nothing changed, the reason logged) when a statement failed.
bool SaveHiddenKinds(core::DbTool& sysDb, const QList<InputItem>& kinds);

}  // namespace finder
