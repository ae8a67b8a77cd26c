#pragma once
// What the main window expects of the windows it routes commands to. A
// window takes part by deriving from one of these and carrying the object
// name the lookups compare ("frmHotel" for the front-desk board,
// "frmDocument" for a document list window).

#include <QString>

namespace shell {

class WinCmdTarget {
 public:
  virtual ~WinCmdTarget() = default;
  // An absent wParam or lParam is the empty text.
  virtual void WinCmdMsg(int id, const QString& wParam, const QString& lParam) = 0;
};

// A document list window of one module.
class DocumentWindow : public WinCmdTarget {
 public:
  virtual int SoftID() const = 0;
  virtual int GetMsgID() const = 0;
  // 1 approval list, 2 reminder list, 0 neither.
  virtual int GetAuthState() const = 0;
};

}  // namespace shell
