#include "common/ftpentries.h"

#include "core/maindm.h"

#include <stdexcept>

namespace common {

namespace {

core::TdmModule &module()
{
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        throw std::runtime_error("The main data module is not created");
    return *dm;
}

} // namespace

void SendFileByFtp(const QString &Host, const QString &User, const QString &Password, const QString &SourceFileName,
                   const QString &DestFileName, bool PassiveMode, int Port)
{
    module().SendFTP(Host, User, Password, SourceFileName, DestFileName, PassiveMode, Port);
}

void DownloadFileByFtp(const QString &Host, const QString &User, const QString &Password,
                       const QString &SourceFileName, const QString &DestFileName, bool CanOverwrite, bool PassiveMode,
                       int Port)
{
    module().ReceiveFTP(Host, User, Password, SourceFileName, DestFileName, CanOverwrite, PassiveMode, Port);
}

QString ListFtpFolder(const QString &Host, const QString &User, const QString &Password, const QString &RemoteFolder,
                      bool PassiveMode, int Port)
{
    return module().ListFTP(Host, User, Password, RemoteFolder, PassiveMode, Port);
}

void DeleteFileByFtp(const QString &Host, const QString &User, const QString &Password, const QString &FileName,
                     bool PassiveMode, int Port)
{
    module().DeleteFTP(Host, User, Password, FileName, PassiveMode, Port);
}

} // namespace common
