/*
 * Wires the shared line rules to the sources and properties grids of one assembly order screen and
 * adds a button panel below the sources grid. The constructor does the whole set-up once and finds
 * the grids by object name, so the screen must have built its datasets and grids before it runs.
 * From then on the source dataset's signals drive followSources, which shows or hides the panel.
 * The button stores a pending source row, opens the quantities dialog for the current line and
 * reads the sources again.
 */
#include "production/assemblylineattributes.h"

#include "common/datasetops.h"
#include "common/propertyvalueeditor.h"
#include "core/messagedialog.h"
#include "documents/frmsourcequantities.h"
#include "documents/lineattributes.h"
#include "documents/linesources.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "production/frmassemblyorders.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace production {

TAssemblyLineAttributes::TAssemblyLineAttributes(TfrmAssemblyOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    db::SqlDataSet *sources = Screen->qryLineSource_;
    // Without both datasets nothing is set up, and the public pointers, SourceRules among them,
    // stay null for whoever reads them.
    if (!Screen->qryDetailLines_ || !sources)
        return;
    const documents::LineOwner line{.Row = Screen->qryDetailLines_, .Kind = documents::LineOwnerKind::AssemblyLine};
    SourceRules = new documents::TLineSourceRules(line, sources, this);
    m_propertyRules = new documents::TLineAttributeRules(line, Screen->qryLineProperties_, nullptr, nullptr, this);
    DBViewSource = Screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewLineSource"));
    DBViewLineProperties = Screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewLineProperties"));
    SourceRules->BindView(DBViewSource);
    documents::PostRowOnLeavingGrid(this, DBViewSource, sources);
    documents::PostRowOnLeavingGrid(this, DBViewLineProperties, Screen->qryLineProperties_);

    // The grid and each of its two columns may be absent; a missing column only drops the editor
    // it would have carried.
    if (DBViewLineProperties) {
        if (ui::TGridColumn *name = DBViewLineProperties->columnByFieldName(QStringLiteral("PROPERTYNAME"))) {
            name->properties.kind = ui::EditorKind::ButtonLookup;
            name->setTag(1087);
        }
        if (ui::TGridColumn *value = DBViewLineProperties->columnByFieldName(QStringLiteral("PROPERTYVALUE")))
            m_values = std::make_unique<common::PropertyValueEditor>(
                value, Screen->qryLineProperties_, QStringLiteral("AssemblyLinePropertyValue"), false, nullptr);
    }

    // "Edit Source Quantities" below the sources grid.
    QWidget *host = DBViewSource ? DBViewSource->parentWidget() : nullptr;
    // The grid's direct parent may have no layout, so this climbs to the nearest ancestor with
    // one. If none has, the screen goes without the panel.
    while (host && !host->layout())
        host = host->parentWidget();
    if (!host)
        return;
    pnlSourceQuantities = new QWidget(host);
    pnlSourceQuantities->setObjectName(QStringLiteral("pnlSourceQuantities"));
    auto *row = new QHBoxLayout(pnlSourceQuantities);
    row->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(QStringLiteral("Edit Source Quantities"), pnlSourceQuantities);
    button->setObjectName(QStringLiteral("btnSourceQuantities"));
    row->addWidget(button);
    row->addStretch();
    if (auto *column = qobject_cast<QBoxLayout *>(host->layout()))
        column->addWidget(pnlSourceQuantities);
    pnlSourceQuantities->hide();
    connect(button, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSourceQuantitiesClick(); }); });
    // Rows can come, go or change state while the current row stays the same, so the rules are
    // asked again on each of these signals.
    const auto follow = [this] { followSources(); };
    connect(sources, &db::DataSet::opened, this, follow);
    connect(sources, &db::DataSet::closed, this, follow);
    connect(sources, &db::DataSet::rowInserted, this, follow);
    connect(sources, &db::DataSet::rowRemoved, this, follow);
    connect(sources, &db::DataSet::rowsFetched, this, follow);
    connect(sources, &db::DataSet::currentRowChanged, this, follow);
    connect(sources, &db::DataSet::stateChanged, this, follow);
}

// Defined here because unique_ptr needs the complete PropertyValueEditor to delete it, and the
// header only declares that class.
TAssemblyLineAttributes::~TAssemblyLineAttributes() = default;

void TAssemblyLineAttributes::followSources()
{
    if (pnlSourceQuantities && SourceRules)
        pnlSourceQuantities->setVisible(SourceRules->QuantitiesPanelShown());
}

void TAssemblyLineAttributes::btnSourceQuantitiesClick()
{
    db::SqlDataSet &sources = *m_screen->qryLineSource_;
    // The dialog is given the line's key, not this dataset, so a row still being typed is stored
    // first. If the dataset is still editing afterwards the row was not stored, and the dialog
    // stays closed.
    if (sources.isEditing()) {
        common::PostDataSetWithRetry(sources);
        if (sources.isEditing())
            return;
    }
    db::SqlDataSet &l = *m_screen->qryDetailLines_;
    if (l.recNo() < 0)
        return;
    documents::ShowSourceQuantities(documents::LineRowText(l, "LINECODE"), documents::LineRowText(l, "LINEDESCRIPTION"),
                                    int(documents::LineOwnerKind::AssemblyLine),
                                    l.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong(),
                                    l.fieldByName(QStringLiteral("ORDERQTY")).asDouble());
    sources.reopen();
}

} // namespace production
