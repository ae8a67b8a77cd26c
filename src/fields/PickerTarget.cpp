/*
 * Gives picker callers default answers and a reference that notices their end. The target owns a
 * shared cell holding its own address, references watch that cell weakly, and destroying the
 * target empties them.
 */
#include "fields/PickerTarget.h"

namespace fields {

PickerTarget::PickerTarget() : self_(std::make_shared<PickerTarget*>(this)) {}

// Runs after the derived window's destructor, so references still give the pointer while that one
// is running.
PickerTarget::~PickerTarget() { self_.reset(); }

PickAnswer PickerTarget::SetControlText(const QString&, const QString&, qint64) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::SetSelGroup(qint64, const QString&, const QString&) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::SetMtl(goods::clsMtl&) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::InsertMtl(const goods::clsMtl&, bool) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::InsertMtlEx(const QString&, const QString&, const QVariant&) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::ReplaceMtl(const goods::clsMtl&) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::InsertRelOrderInfo(const grid::FlexGridModel&) { return PickAnswer::NotHandled; }
PickAnswer PickerTarget::InsertMtlByRelOrder(const QString&, int, const QString&, qint64) {
  return PickAnswer::NotHandled;
}
PickAnswer PickerTarget::InsertFeeBySQD(const QString&, int) { return PickAnswer::NotHandled; }
void PickerTarget::RefreshLineNumbers() {}

PickerTargetRef PickerTarget::Ref() { return PickerTargetRef(self_); }

// The lock ends on return and doesn't keep the target alive, so call get again after anything that
// may close the window.
PickerTarget* PickerTargetRef::get() const {
  const std::shared_ptr<PickerTarget*> p = self_.lock();
  return p ? *p : nullptr;
}

}  // namespace fields
