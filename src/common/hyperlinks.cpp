/*
 * Turns clicks on hyperlink cells of a grid into a new e-mail message, a shell call or a script
 * run. Both install functions share installClicks, which connects one handler per view widget and
 * keeps its state in dynamic properties of that widget. The handler reads the clicked value from
 * the view's dataset and passes anything but an e-mail cell through HyperPropertiesStartClick to
 * StartHyperlink.
 */
#include "common/hyperlinks.h"

#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/outputhost.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/workstation.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractItemView>

namespace common {

void HyperPropertiesStartClick(ui::TGridColumn *Column, const QVariant &Value)
{
    if (!Column)
        return;
    StartHyperlink(Column->fieldName(), Value);
}

void StartHyperlink(const QString &FieldName, const QVariant &Value)
{
    const QString text = db::variantText(Value);
    if (FieldName.compare(QLatin1String("SCRIPTLINK"), Qt::CaseInsensitive) == 0) {
        core::OpenFileWithShell(text, QStringLiteral("OPEN"));
        return;
    }
    // The lookup both finds the script and checks that it belongs to this user or to all users. A
    // value without such a row gives an empty text, and nothing is run.
    const QString script =
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select first 1 SCRIPTDESCRIPTION from CUSTOMSCRIPTS where "
                                       "SCRIPTDESCRIPTION=:SCRIPTDESCRIPTION and (USERNAME=:ALLUSERS or "
                                       "USERNAME=:USERNAME)"),
                        {{QStringLiteral("SCRIPTDESCRIPTION"), text},
                         {QStringLiteral("ALLUSERS"), QStringLiteral("ALL_USERS")},
                         {QStringLiteral("USERNAME"), core::run().CurrentUserName}},
                        core::companyReadTransaction())
            .toString();
    if (!script.isEmpty())
        core::scriptHost().RunCustomScript(script, false, false, false);
}

namespace {

// One click handler per view; what it starts besides the e-mail cells is
// the view's "allHyperlinks" setting.
void installClicks(ui::TGridView *View, bool AllHyperlinks)
{
    auto *table = View ? qobject_cast<QAbstractItemView *>(View->widget()) : nullptr;
    if (!table)
        return;
    // Set before the early return below, so a view first prepared for e-mail cells only is widened
    // by a later InstallHyperlinkClicks. It is not set back, so the order of the two calls does
    // not matter.
    if (AllHyperlinks)
        table->setProperty("tvAllHyperlinks", true);
    // A second connection would start each link twice per click.
    if (table->property("tvHyperlinkClicks").toBool())
        return;
    table->setProperty("tvHyperlinkClicks", true);
    QObject::connect(table, &QAbstractItemView::clicked, table, [View, table](const QModelIndex &index) {
        ui::TGridColumn *column = View->column(index.column());
        if (!column || column->properties.kind != ui::EditorKind::Hyperlink || !View->dataSet())
            return;
        const bool email = column->properties.repositoryName == core::kEmailHyperLink;
        // Read at the time of the click, so widening the view also reaches a handler that is
        // already connected.
        if (!email && !table->property("tvAllHyperlinks").toBool())
            return;
        const QVariant value = View->dataSet()->valueAt(index.row(), column->fieldName());
        core::RunHandler([&] {
            if (email)
                core::outputHost().ComposeEmailTo(db::variantText(value), false);
            else
                HyperPropertiesStartClick(column, value);
        });
    });
}

} // namespace

void InstallHyperlinkClicks(ui::TGridView *View)
{
    installClicks(View, true);
}

void InstallEmailHyperlinkClicks(ui::TGridView *View)
{
    installClicks(View, false);
}

} // namespace common
