#pragma once
// What the record editor's logic needs of its entry form, without a widget:
// field texts by field name (any case), the group combo's choice, focus and
// access, the required-field check and the transfer between the form and
// the record. The window implements it over its run-time control set; the
// tests over a plain map.

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "fieldrules/LookupFills.h"

namespace core {
class Recordset;
}

namespace recordeditor {

class EntryForm : public fieldrules::FormFields {
 public:
  bool Has(const QString& field) const override = 0;
  QString Text(const QString& field) const override = 0;
  void SetText(const QString& field, const QString& text) override = 0;
  // A combo box with one of its list items chosen.
  virtual bool IsChosen(const QString& field) const = 0;
  // Chooses the list item whose item data is `id` (none when no item has it).
  virtual void ChooseId(const QString& field, qint64 id) = 0;
  // The item data of the chosen list item; nullopt when none is chosen.
  virtual std::optional<qint64> ChosenId(const QString& field) const {
    (void)field;
    return std::nullopt;
  }
  virtual void Focus(const QString& field) = 0;
  // A field's hidden value beside its text (the id of a picked project or
  // payment plan); empty for a form that keeps none.
  virtual QVariant TagOf(const QString& field) const {
    (void)field;
    return {};
  }
  virtual void SetTagOf(const QString& field, const QVariant& tag) {
    (void)field;
    (void)tag;
  }
  virtual void SetEnabled(const QString& field, bool enabled) = 0;
  // A secret field: disabled, a text box masked, any other control hidden.
  virtual void Protect(const QString& field) = 0;
  // Every required field filled; otherwise the user was told which.
  virtual bool IsValidData() = 0;
  // load: the current row into the form; otherwise the form into the current
  // row (a password box writes a new salted hash only when typed into).
  // False when nothing could be transferred.
  virtual bool Serial(bool load, core::Recordset& rs) = 0;
  // Loads only the named fields the form shows from the current row; the
  // rest of the form stays as typed.
  virtual void LoadFields(core::Recordset& rs, const QStringList& fields) = 0;
};

}  // namespace recordeditor
