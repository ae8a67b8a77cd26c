#pragma once
// The values the member fields of an entry form take from their lists: the
// discount rate of a member grade and of a card's discount type. The rules
// that put them into the form are in ui/MemberFieldRules.

#include <optional>

#include <QString>

namespace core {
class DbTool;
}

namespace fieldrules {

// The discount rate of the grade as plain decimal text ("0.85"). A grade
// that is gone, cannot be read or has no rate gives "1" (no discount): an
// empty rate never reads as 0, which would make everything free.
QString GradeAgioText(core::DbTool& db, qint64 gradeId);

// The discount rate of the card's discount type (Mem_YHType) as plain
// decimal text, from the discount types loaded at login; nullopt when the
// type is not among them.
std::optional<QString> DiscountTypeAgioText(qint64 discountTypeId);

}  // namespace fieldrules
