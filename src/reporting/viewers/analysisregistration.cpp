// The analysis viewer's open routines and the desktop panels' refresh.
//
// The run record travels whole as the first argument; a caller that has
// none (the budget comparisons) gives the title there and the output type
// as the fourth argument.

#include "reporting/viewers/frmanalysis.h"

#include "reporting/outputs/reportdata.h"

#include "core/frmmain.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"

namespace reporting {

namespace {

TReporterInfo requestOf(const QVariantList &args, int kindArg)
{
    const QVariant first = args.value(0);
    const bool whole = first.metaType() == QMetaType::fromType<TReporterInfo>();
    TReporterInfo info = ReporterInfoFromArgument(first);
    if (!whole)
        info.OutputType = kindArg >= 0 && args.size() > kindArg ? args.value(kindArg).toInt() : otAnalysis;
    return info;
}

db::DataSet *dataSetArg(const QVariantList &args, int index)
{
    return qobject_cast<db::DataSet *>(args.value(index).value<QObject *>());
}

// The main window's desktop panel 1 to 4.
QWidget *desktopPanel(int Number)
{
    QWidget *main = core::frmMain();
    return main ? main->findChild<QWidget *>(QStringLiteral("pnlView_%1").arg(Number)) : nullptr;
}

} // namespace

bool RefreshDesktopAnalysis(int PanelIndex)
{
    QWidget *panel = desktopPanel(PanelIndex + 1);
    if (!panel)
        return false;
    const QList<QWidget *> held = panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return !held.isEmpty() && RefreshAnalysisData(held.first());
}

void RegisterAnalysisViewer()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAnalysis"), [](const QVariantList &args) {
        ShowAnalysis(requestOf(args, 3), dataSetArg(args, 1), dataSetArg(args, 2));
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowDesktopAnalysis"), [](const QVariantList &args) {
        QWidget *panel = args.value(3).value<QObject *>() ? qobject_cast<QWidget *>(args.value(3).value<QObject *>())
                                                          : desktopPanel(args.value(3).toInt());
        ShowDesktopAnalysis(requestOf(args, -1), dataSetArg(args, 1), panel, dataSetArg(args, 2));
        return QVariant();
    });
}

} // namespace reporting
