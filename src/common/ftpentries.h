#pragma once
// The FTP entries of the script functions: each hands its arguments
// unchanged to the main data module's FTP routine and drops the boolean
// result; failures come through as the routine's errors.

#include <QString>

namespace common {

void SendFileByFtp(const QString &Host, const QString &User, const QString &Password, const QString &SourceFileName,
                   const QString &DestFileName, bool PassiveMode, int Port);
void DownloadFileByFtp(const QString &Host, const QString &User, const QString &Password,
                       const QString &SourceFileName, const QString &DestFileName, bool CanOverwrite, bool PassiveMode,
                       int Port);
// The remote folder's file names, each ended by a line break.
QString ListFtpFolder(const QString &Host, const QString &User, const QString &Password, const QString &RemoteFolder,
                      bool PassiveMode, int Port);
void DeleteFileByFtp(const QString &Host, const QString &User, const QString &Password, const QString &FileName,
                     bool PassiveMode, int Port);

} // namespace common
