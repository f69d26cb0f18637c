#pragma once
// The assembly order screen's rules that need no window.

#include <QString>
#include <QStringList>

namespace production {

// The statuses an order may be given, in the order the drop-down shows.
QStringList AssemblyStatusWords();
// The list's "StatusExclude" condition: the open statuses, and with
// IncludeClosed the closed orders of the archive period (blank
// ArchiveDays: the company's option). Initial is the condition the screen
// opens with, before the box was ever clicked (no lost quotes).
QString AssemblyStatusFilter(bool IncludeClosed, bool Initial = false, const QString &ArchiveDays = QString());
// The print run's parameter text: "SCREENPARAM;" + number, in quotes.
QString AssemblyScreenParameter(const QString &OrderNumber);
// The containers screen's title for the order.
QString AssemblyContainersText(const QString &OrderNumber, const QString &Item, const QString &Description);
// The lines frame's caption.
QString AssemblyLinesCaption(const QString &OrderNumber, const QString &Status);
// Whether leaving OldStatus for NewStatus asks to re-open the lines.
bool ReopensLines(const QString &OldStatus, const QString &NewStatus);
// The user's screen filter of the orders the required-orders run made.
QString LatestGeneratedCaption(const QString &UserName);

} // namespace production
