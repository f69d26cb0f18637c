#include "pos/posservices.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include "core/poshost.h"
#include "core/providers.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/query.h"
#include "documents/documentservices.h"
#include "documents/possessions.h"

namespace pos {

QAction *AddWindowAction(QWidget &Window, const char *Name, const QString &Caption, const QKeySequence &Key,
                         std::function<void()> Work, QAbstractButton *Button)
{
    auto *a = new QAction(Caption, &Window);
    a->setObjectName(QLatin1String(Name));
    if (!Key.isEmpty())
        a->setShortcut(Key);
    a->setShortcutContext(Qt::WindowShortcut);
    Window.addAction(a);
    QObject::connect(a, &QAction::triggered, &Window, [Work = std::move(Work)] { core::RunHandler(Work); });
    if (Button)
        QObject::connect(Button, &QAbstractButton::clicked, a, &QAction::trigger);
    return a;
}

void ShowImageView(const QString &Kind, const QString &Key, int Option1, int Option2)
{
    core::CallOpenRoutine(QStringLiteral("ShowImageView"), {Kind, Key, Option1, Option2});
}

QStringList GetPOSStationFormNames()
{
    // The stations in key order, each one's receipt form before its
    // invoice form; a name is listed where it is first met.
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RECEIPTFORMNAME, INVOICEFORMNAME from POSSTATIONIDS order by SYSUNIQUEID"),
                dm->ReadTransaction);
    q.execute();
    QStringList names;
    while (q.next())
        for (int column = 0; column < 2; ++column) {
            const QString name = q.value(column).toString().trimmed();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    return names;
}

namespace {

class PosStationsHost final : public core::PosHost {
public:
    bool GetUserPOSSiteName(QString &SiteName) override
    {
        SiteName = documents::GetUserPOSSiteName();
        return true;
    }
    bool FindPosStation(const QString &SiteName, bool &Exists, QString &ComputerName, QString &StationId) override
    {
        documents::FindPosStation(Exists, ComputerName, SiteName, StationId);
        return true;
    }
    bool LoadPosStationSettings(const QString &StationId, const QString &SiteName) override
    {
        documents::currentPosStationSettings() = documents::LoadPosStationSettings(StationId, SiteName);
        return true;
    }
    bool IsEndOfDayInProgress(bool &InProgress) override
    {
        InProgress = documents::HasOpenEndOfDay();
        return true;
    }
    bool GetPOSStationFormNames(QStringList &Names) override
    {
        Names = pos::GetPOSStationFormNames();
        return true;
    }
};

} // namespace

core::PosHost &posHost()
{
    static PosStationsHost host;
    return host;
}

} // namespace pos
