#pragma once
// Lists of people kept in one text: user names separated by "," (the
// approvers of a step, the users who may see or start a record), or the
// token "[所有人]" for everybody. A name counts only when it stands whole
// in the list: 李 is not in "李四,王五".

#include <QString>
#include <QStringList>

namespace records {

inline constexpr char16_t kEveryoneToken[] = u"[所有人]";

// The names of the list, trimmed, empty parts dropped, in their order.
QStringList SplitNameList(const QString& list);
// True when the trimmed name stands whole in the list (an empty name never).
bool NameListHas(const QString& list, const QString& name);
// True when the list names the user whole or holds the everybody token.
bool NameListAdmits(const QString& list, const QString& userName);

}  // namespace records
