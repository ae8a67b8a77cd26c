#pragma once
// The account-set selection at start-up and from the main window's command,
// the management database that lists the sets, and the single-user
// edition's opening of its one account-set file.
// Original names: Wzd wizard (the account-set window), DBMng the management
// database.
//
// Hand-over to the main window: the program installs the main window's
// OpenFile with SetOpenFileHandler. In the single-user edition ShowWzdFile(0)
// calls it straight away, and OpenFile calls OpenAccountSetFile for the file,
// the connection and the login. After the account-set window (network
// edition, or any edition from the main window's command) the set is already
// open and the user logged in when OpenFile is called.

#include <functional>
#include <optional>

#include <QString>

#include "core/SessionServices.h"

class QWidget;

namespace core {
class DbTool;
}

namespace core::mdlSystem {

// Opens the module window once an account set is open (soft ID 0 means
// gSoftID and is replaced by it); its result is the selection's result.
using OpenFileHandler = std::function<bool(int& softID)>;
void SetOpenFileHandler(OpenFileHandler handler);

// Mode 0 at start-up, -1 from the main window. True when an account set was
// opened (the result of the main window's OpenFile). The refusals named in
// the selection end the program (core::EndProgram).
bool ShowWzdFile(int mode, QWidget* owner = nullptr);

// Connects gDbMng to the server: with the stored settings, or first through
// the database server dialog when `ask` is true.
bool ConnectDBMng(bool ask, QWidget* owner = nullptr);

// ---- Single-user edition (the file itself: core/mdlAccountSetFile.h) -------------------
// The file part of the main window's OpenFile: when no account set is open,
// points gDBSource at the set to open (the one used last, made when missing),
// empties gDBPwd, connects it and shows the login window. A refused login
// ends the program when `refusedLoginEnds` (the start), else leaves no set
// open. True when a set is open with a user logged in.
bool OpenAccountSetFile(QWidget* owner = nullptr, bool refusedLoginEnds = true);

// With no set open (after 压缩数据, or a restore not done): opens one as the
// start does and hands it to the main window's OpenFile; the single-user
// edition its set (the one used last), the network edition through the
// account-set window. A refused login in the single-user edition leaves the
// program without a set. True when a set was opened.
bool OpenSetAgain(QWidget* owner = nullptr);

// The login window on `db`, modal; the confirmed user, not yet made current.
std::optional<LoginUser> ShowLogin(DbTool& db, QWidget* owner = nullptr);
// The login window on the open set; a confirmed login becomes the current
// user (the switch-user command, and the file opening above).
bool LoginToOpenSet(QWidget* owner = nullptr);

}  // namespace core::mdlSystem
