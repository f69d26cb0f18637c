/*
 * Reads the ANNOUNCEMENTS table and shows the number of unread items on the main window's button.
 * The functions do not call each other to refresh the button: a caller passes the count from
 * CountUnreadAnnouncements on to UpdateAnnouncementButton. Both table readers first check the
 * connection and then the table, and answer false when either is missing.
 */
#include "announcements.h"

#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QAction>

namespace core {

namespace {

bool announcementsReachable()
{
    TdmModule *dm = dmModule();
    return dm && dm->IBDatabase && dm->IBDatabase->isConnected();
}

} // namespace

// The count is zeroed first, so a false result always comes with 0. A row whose read flag is null
// is not counted, as SQL's <> is not true for null.
bool CountUnreadAnnouncements(int &count)
{
    count = 0;
    // Older databases have no announcements.
    if (!announcementsReachable() || !TableExists(QStringLiteral("ANNOUNCEMENTS")))
        return false;
    TdmModule *dm = dmModule();
    count = db::selectValue(*dm->IBDatabase,
                            QStringLiteral("select count(SYSUNIQUEID) as reccnt from ANNOUNCEMENTS where ANNOUCEMENTREAD<>1"),
                            {}, dm->ReadTransaction)
                .toInt();
    return count > 0;
}

QString AnnouncementButtonCaption(int count)
{
    if (count < 1)
        return QStringLiteral("Tarvane Announcements");
    if (count == 1)
        return QStringLiteral("1 Unread Announcement");
    return QString::number(count) + QStringLiteral(" Unread Announcements");
}

// Bold is set or cleared on a copy of the button's font, so its other font settings stay as they
// are.
void UpdateAnnouncementButton(int count)
{
    TfrmMain *main = frmMain();
    if (!main || !main->btnAnnouncement || run().CurrentUserName.isEmpty())
        return;
    main->btnAnnouncement->setText(AnnouncementButtonCaption(count));
    QFont font = main->btnAnnouncement->font();
    font.setBold(count > 0);
    main->btnAnnouncement->setFont(font);
}

// Only the presence of a row matters: a subject equal to the parameter cannot be null, so a valid
// value means one was found.
bool HasHalvernSiteAnnouncement()
{
    if (!announcementsReachable() || !TableExists(QStringLiteral("ANNOUNCEMENTS")))
        return false;
    TdmModule *dm = dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral(
                               "select ANNOUCEMENTSUBJECT from ANNOUNCEMENTS where ANNOUCEMENTSUBJECT=:ANNOUCEMENTSUBJECT"),
                           {{QStringLiteral("ANNOUCEMENTSUBJECT"), QStringLiteral("Tarvane Halvern Site")}},
                           dm->ReadTransaction)
        .isValid();
}

} // namespace core
