#include "dbversion.h"

#include "core/providers.h"

#include <QDebug>

namespace core {

// Fetching a patch from the maker's site and installing it is the work of
// the minor-update download, which is not built yet. A check the user asked
// for says so; the daily check after a log-in only notes it in the log, as
// nobody asked for it.
bool DownloadandInstallPatch(bool Manual)
{
    const QString text = QStringLiteral("Patch downloads are not available yet");
    if (Manual)
        return ReportUnavailable(text);
    qInfo().noquote() << text;
    return false;
}

} // namespace core
