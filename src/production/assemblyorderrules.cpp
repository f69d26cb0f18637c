/*
 * Holds the assembly order screen's status lists, filter condition and fixed texts as functions of
 * their arguments alone, with no database or window involved. The filter is either a literal
 * condition or one built by the shared document code from the same split into open and closed
 * statuses.
 */
#include "production/assemblyorderrules.h"

#include "documents/documentscreen.h"

namespace production {

namespace {

documents::DocumentListStatusDecl listStatus()
{
    return {.field = QStringLiteral("ORDERSTATUS"),
            .open = {QStringLiteral("Planned"), QStringLiteral("Open"), QStringLiteral("InProgress"),
                     QStringLiteral("Finished"), QStringLiteral("OnHold")},
            .archived = QStringLiteral("Closed")};
}

} // namespace

QStringList AssemblyStatusWords()
{
    return {QStringLiteral("Planned"), QStringLiteral("Open"),   QStringLiteral("InProgress"),
            QStringLiteral("Finished"), QStringLiteral("OnHold"), QStringLiteral("Closed")};
}

QString AssemblyStatusFilter(bool IncludeClosed, bool Initial, const QString &ArchiveDays)
{
    // "Lost" takes part only after the first showing. Unticked and not initial returns the literal
    // below, so the shared builder serves the opening condition and the ticked box.
    const QStringList leading = Initial ? QStringList{QStringLiteral("Quote")}
                                        : QStringList{QStringLiteral("Lost"), QStringLiteral("Quote")};
    // Unticked after a click: the open statuses, lost quotes among them.
    if (!IncludeClosed && !Initial)
        // clang-format off
        return QStringLiteral("( (ORDERSTATUS='Lost') or (ORDERSTATUS='Quote') or (ORDERSTATUS='Planned') or (ORDERSTATUS='Open') or (ORDERSTATUS='InProgress') or (ORDERSTATUS='Finished') or (ORDERSTATUS='OnHold'))");
        // clang-format on
    const QString text = documents::DocumentStatusFilter(listStatus(), IncludeClosed, leading, ArchiveDays);
    // Closes up the space before the last bracket: "='OnHold' )" becomes "='OnHold')". Text with
    // closed orders is left as built.
    return !IncludeClosed && text.endsWith(QLatin1String(" )")) ? text.chopped(2) + QLatin1Char(')') : text;
}

QString AssemblyScreenParameter(const QString &OrderNumber)
{
    return QStringLiteral("\"SCREENPARAM;") + OrderNumber + QStringLiteral("\"");
}

QString AssemblyContainersText(const QString &OrderNumber, const QString &Item, const QString &Description)
{
    return QStringLiteral("Assembly Order: ") + OrderNumber + QStringLiteral(" Item: ") + Item + QLatin1Char(' ')
           + Description.left(50);
}

QString AssemblyLinesCaption(const QString &OrderNumber, const QString &Status)
{
    QString caption = QStringLiteral("Order No: ") + OrderNumber + QStringLiteral(" [") + Status + QStringLiteral("]");
    // Qt captions take a single ampersand as a shortcut mark, so "A&B" becomes "A&&B" and is shown
    // as "A&B".
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool ReopensLines(const QString &OldStatus, const QString &NewStatus)
{
    // Going from "Closed" to "Open" gives true; "Closed" to "Closed" gives false.
    return OldStatus == QLatin1String("Closed") && NewStatus != QLatin1String("Closed");
}

QString LatestGeneratedCaption(const QString &UserName)
{
    return QStringLiteral("LATEST GENERATED AOS (") + UserName + QStringLiteral(")");
}

} // namespace production
