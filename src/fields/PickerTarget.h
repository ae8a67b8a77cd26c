#pragma once
// The hand-back of picker windows: a list, goods catalogue, room or
// technician picker, related-bill picker or group tree opened by a window
// answers by calling one of these methods on that window (its caller). The
// bill window, the record editor and the document list window implement the
// ones they take; every other method answers "not handled", so a picker
// can tell a window that takes nothing of that kind.
//
// Original names kept because configuration and the pickers key on them:
//   SetControlText  a picked record (code, name, ID) into the field the
//                   caller opened the picker for;
//   SetSelGroup     a picked group (its id, text and group table);
//   SetMtl          picked goods into the bill header or its manual input
//                   row ("Mtl": a goods line, clsMtl);
//   InsertMtl       a goods or service line added to the lines;
//   InsertMtlEx     a picked technician ("js") or room ("fj") completing the
//                   line the bill window keeps pending;
//   ReplaceMtl      the goods of the current line replaced;
//   InsertRelOrderInfo   the bills picked in the related-bill picker
//                   ("RelOrder": a referenced bill) become lines;
//   InsertMtlByRelOrder  the open lines of one referenced goods bill;
//   InsertFeeBySQD  the fee lines of application lines ("SQD": application
//                   bill) that refer to one bill.
//
// Nothing here is a widget: a picker keeps its caller as a PickerTargetRef,
// which turns null when the caller is destroyed while the picker is open.

#include <memory>

#include <QString>
#include <QVariant>

namespace goods {
class clsMtl;
}
namespace grid {
class FlexGridModel;
}

namespace fields {

enum class PickAnswer {
  NotHandled,  // the caller takes nothing of this kind
  Done,        // taken (a Boolean method of the caller returned True)
  Refused,     // the caller refused it (and said why); a Boolean method returned False
};

class PickerTargetRef;

class PickerTarget {
 public:
  virtual ~PickerTarget();

  // Code, name or display text, and ID of the picked record.
  virtual PickAnswer SetControlText(const QString& code, const QString& text, qint64 id);
  // The id and text of a picked group node, and the group table.
  virtual PickAnswer SetSelGroup(qint64 id, const QString& text, const QString& table);
  // The picked goods; the caller may change the line (its Amount becomes 1).
  virtual PickAnswer SetMtl(goods::clsMtl& line);
  // A copy of the line is added; addRow false skips goods already in the lines.
  virtual PickAnswer InsertMtl(const goods::clsMtl& line, bool addRow = false);
  // Code and name of a picked technician or room; the technician's OrderNo.
  virtual PickAnswer InsertMtlEx(const QString& code, const QString& text, const QVariant& parameter = {});
  virtual PickAnswer ReplaceMtl(const goods::clsMtl& line);
  // The bill grid of the related-bill picker, its picked rows selected.
  virtual PickAnswer InsertRelOrderInfo(const grid::FlexGridModel& pickedBills);
  // The code and order type of a referenced bill; optionally one of its
  // lines (goods code and line id, 0 = every open line).
  virtual PickAnswer InsertMtlByRelOrder(const QString& billCode, int orderType, const QString& goodsCode = {},
                                         qint64 lineId = 0);
  // The code and order type of the bill the application lines refer to.
  virtual PickAnswer InsertFeeBySQD(const QString& billCode, int orderType);
  // After a picker handed over several lines at once: the caller writes its
  // line numbers 1, 2, 3 … again (a caller without numbered lines ignores it).
  virtual void RefreshLineNumbers();

  PickerTargetRef Ref();

 protected:
  PickerTarget();
  PickerTarget(const PickerTarget&) = delete;
  PickerTarget& operator=(const PickerTarget&) = delete;

 private:
  friend class PickerTargetRef;
  std::shared_ptr<PickerTarget*> self_;
};

// A guarded reference to a picker's caller: null once the caller is gone.
class PickerTargetRef {
 public:
  PickerTargetRef() = default;
  PickerTarget* get() const;
  explicit operator bool() const { return get() != nullptr; }
  PickerTarget* operator->() const { return get(); }

 private:
  friend class PickerTarget;
  explicit PickerTargetRef(const std::shared_ptr<PickerTarget*>& self) : self_(self) {}
  std::weak_ptr<PickerTarget*> self_;
};

}  // namespace fields
