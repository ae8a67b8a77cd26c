/*
 * Forwards the value-list calls to a plain combo target, except AddItem and SetText, which go
 * through the shared combo rules so that loading a list leaves the field's choice alone.
 */
#include "fields/ui/ItemComboTarget.h"

#include <QComboBox>

#include "fields/ui/ControlWidgets.h"

namespace fields {

// Both members refer to the same box, so the two routes act on one list.
ItemComboTarget::ItemComboTarget(QComboBox* combo) : combo_(combo), plain_(combo) {}

void ItemComboTarget::Clear() { plain_.Clear(); }
int ItemComboTarget::AddItem(const QString& text) { return AppendComboItem(combo_, text); }
void ItemComboTarget::SetItemData(int index, qint64 data) { plain_.SetItemData(index, data); }
int ItemComboTarget::ListCount() const { return plain_.ListCount(); }
void ItemComboTarget::SetListIndex(int index) { plain_.SetListIndex(index); }
QString ItemComboTarget::Text() const { return plain_.Text(); }
void ItemComboTarget::SetText(const QString& text) { SetComboText(combo_, text); }
QString ItemComboTarget::Tag() const { return plain_.Tag(); }
void ItemComboTarget::SetTag(const QString& tag) { plain_.SetTag(tag); }
void ItemComboTarget::RestoreChoice() { plain_.RestoreChoice(); }

}  // namespace fields
