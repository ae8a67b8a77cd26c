#pragma once
// Who and where the program runs: the login user of the desktop, the computer
// name and the computer's IPv4 address. Start-up asks once and keeps the
// answers in gWinUser, gComputerName and gLocalIP.

#include <QString>

namespace core::mdlMachine {

// The classic sockets service needed starting and releasing around a lookup;
// Linux needs neither, so these only keep the calling pattern.
bool SocketsInitialize(QString& message);
void SocketsCleanup();

// The user of the process: USER, else USERNAME, else LOGNAME; "" when none is set.
QString GetWinUserName();
// The host name as the system reports it.
QString GetComputerName();
// The first IPv4 address of the named host (blanks around the name removed),
// or of this computer when the name is empty, in dotted form; "" on failure.
QString GetLocalIP(const QString& hostName = {});

}  // namespace core::mdlMachine
