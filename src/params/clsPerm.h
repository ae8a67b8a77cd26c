#pragma once
// The permission record of one rights holder for one permission id. The
// rights checks keep one per function of the logged-in user's function tree
// (Permissions.h). It lives here, below the checks that need it, although the
// permission window of the administration is its main editor.
//
// PermString: for a function, one character per operation, "A" = allowed
// (anything else, and a position past the end, denies: "X" not allowed, "S"
// locked); for report rights and data scopes a list of ids between bars,
// "|12|40|".

#include <QString>

namespace params {

class clsPerm {
 public:
  int UserID = 0;
  int PermID = 0;
  QString UserName;
  QString RoleID;
  QString RoleName;
  QString PermString;
  QString PermStringEx;
  int MsgID = 0;

  // "<UserID>K<MsgID>", e.g. 5K1162, 12K-1.
  QString Key() const { return KeyOf(UserID, MsgID); }
  static QString KeyOf(int userID, int msgID) {
    return QString::number(userID) + QLatin1Char('K') + QString::number(msgID);
  }
  // Operation `lOper` (1-based) is allowed. Positions below 1 are never allowed.
  bool IsValidOper(int lOper) const;
  bool IsValidRpt(int lID) const;
  // By grid column key: "R10" tests position 10.
  bool IsValidOperByKey(const QString& strOper) const;
};

}  // namespace params
