#pragma once
// The error log, text files, file and folder dialogs and path helpers.
// Paths use "/" throughout.

#include <QString>

class QObject;

namespace core::mdlFile {

// The error the caller trapped: its number and description. The error log
// writes the number into every line and the description when the error text
// is empty.
struct ErrorInfo {
  int number = 0;
  QString description;
};

// Appends one line to <program folder>/Log/ErrorOper.log:
//   "<title>.Ver:3.7.2 <yyyy/M/d> <H:mm:ss> <source><procedure>(<extra>) Err(<n>):<text>" CR LF
// The source is an object (written as its class name and ".", "Nothing." for
// none) or a module name (written as is). Never creates the Log folder, never
// fails towards the caller, never shows anything. A class that is no QObject
// passes its name followed by "." as the text.
void WriteErrorLog(const QObject* source, const QString& procedure, const QString& extra, const QString& errorText,
                   const ErrorInfo& error = {});
void WriteErrorLog(const QString& source, const QString& procedure, const QString& extra, const QString& errorText,
                   const ErrorInfo& error = {});
// The line's text between the quotes, as WriteErrorLog builds it.
QString ErrorLogEntry(const QString& source, const QString& procedure, const QString& extra,
                      const QString& errorText, const ErrorInfo& error);
// The class name of an object without its namespace, followed by "."; "Nothing." for none.
QString SourceName(const QObject* source);
QString ErrorLogPath();

// Writes the text and CR LF (UTF-8); appends (creating a missing file) or
// replaces the content. False when the file could not be written.
bool WriteTextFile(const QString& text, const QString& path, bool append);

// --- dialogs (through the prompt service) ---
// The chosen path, or "" when cancelled or when the user will not overwrite a read-only file.
QString ShowSaveFileDialog(const QString& suggestedPath, const QString& kind, const QString& title = {});
// The chosen path, or "" when cancelled. Several chosen files give the folder
// followed by each name, each name preceded by a NUL character.
QString ShowOpenFileDialog(const QString& suggestedPath, const QString& kind, bool multiple = false,
                           const QString& reportFolder = {});
QString BrowseForFolder(const QString& title);
QString BrowseForFolderAt(const QString& startFolder);

// --- paths ---
// folder + "/" (unless it ends with one) + name.
QString JoinPath(const QString& folder, const QString& name);
// Joins a name that comes from data or typed text; "" when it would leave the folder.
QString JoinPathInside(const QString& folder, const QString& name);
// Joins and creates the folder with its missing ancestors; `ok` tells whether it exists now.
QString JoinPathAndCreate(const QString& folder, const QString& name, bool* ok = nullptr);
bool CreateFolderTree(const QString& path);
// The parent folder without a trailing "/"; "" for a bare name; the parent of
// the program folder for an empty path.
QString ParentFolderOf(const QString& path);

}  // namespace core::mdlFile
