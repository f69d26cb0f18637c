/*
 * Defines one list screen over ITEMMASTER, built from a declaration, and the pair of routines that
 * open and close it. Both work on one shared guarded pointer, frmBenchItems: ShowBenchItems hands
 * it to the common open routine, and closeScreen closes whatever form it still points to, then
 * runs the pending deletions. A benchmark that opens the screen repeatedly calls closeScreen
 * between rounds, so that a form waiting for deletion does not linger into the next one.
 */
#pragma once
// The items list page of the benchmarks, as the item screens declare it,
// opened through its open routine like every screen.

#include "common/screenprep.h"
#include "platform/ui/screenform.h"

#include <QCoreApplication>
#include <QPointer>

namespace bench {

class TfrmBenchItems : public ui::TScreenForm {
public:
    explicit TfrmBenchItems(bool goFirst)
        : TScreenForm(QStringLiteral("frmBenchItems"), QStringLiteral("Items"))
    {
        ui::ScreenDeclaration d;
        d.master.selectSql = QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                                            "ITEMBARCODE from ITEMMASTER order by ITEMCODE");
        d.master.description = goFirst ? QStringLiteral("GoFirst") : QString();
        d.entry.selectSql = QStringLiteral("select * from ITEMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
        d.entry.updateTable = QStringLiteral("ITEMMASTER");
        d.listColumns = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 90},
                         {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 240},
                         {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 60},
                         {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 80},
                         {QStringLiteral("ITEMBARCODE"), QStringLiteral("Barcode"), 110}};
        d.statusCaption = QStringLiteral("Include Obsolete Status");
        d.statusConditionName = QStringLiteral("StatusExclude");
        d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
        declare(d, common::companyScreenContext());
        resize(900, 600);
    }
};

inline QPointer<TfrmBenchItems> frmBenchItems;

inline TfrmBenchItems *ShowBenchItems(bool goFirst)
{
    return common::OpenScreen(frmBenchItems, {}, {}, goFirst);
}

// Qt's processEvents leaves deferred deletions alone, so they are sent explicitly first. Without
// an open screen only the pending events are handled.
inline void closeScreen()
{
    if (frmBenchItems)
        frmBenchItems->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace bench
