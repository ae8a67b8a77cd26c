#pragma once
// The list windows' commands the asset and staff modules serve: scrapping
// (1467), rents (1468), the forced recalculation (1515), the split into
// attached rows (1829) and send-message (1901); and the daily
// recalculation when a list loads.

#include <QString>

namespace params {
class AccountSession;
}

namespace modules::ui {

// True when `id` is one of these commands (it then ran, with its message).
// The commands that write ask operation 6 (执行) of `listRight`, the list's
// right, first; with no list right (0) they ask the administrator right.
bool RunListCommand(int id, params::AccountSession& session, const QString& table, qint64 currentId, int listRight);
// The unforced daily recalculation of the list's table; shows nothing.
void RunListLoad(params::AccountSession& session, const QString& table);
// Send-message: nothing is sent in this edition; the busy pointer goes.
void ProcSendMsg();

}  // namespace modules::ui
