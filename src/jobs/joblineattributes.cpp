/*
 * Wires the grids that belong to a job line and its contents to their rows, with nearly all of the
 * work done once in the constructor. It makes the rule objects over the screen's datasets, looks
 * the grid views up by object name, sets up their columns and then connects the signals. From then
 * on the datasets and the tab control drive it: a stored row rereads the rows that depend on it, a
 * move to another line renews what follows from that line, and a change of tab stores pending
 * edits. Rules and views have to exist before the columns are bound, because the binding hands one
 * to the other.
 */
#include "jobs/joblineattributes.h"

#include "common/datasetops.h"
#include "common/propertyvalueeditor.h"
#include "core/messagedialog.h"
#include "documents/lineattributes.h"
#include "documents/linesources.h"
#include "jobs/frmjoborders.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/screenform.h"

#include <QTabWidget>

namespace jobs {

namespace {

// The contents' tabs in their order.
enum ContentTab { ContentLines = 0, ContentSource = 1 };

// A missing view or column is passed over in silence, so a grid laid out without the field still
// works. The lookup's number travels in the column's tag.
void lookupColumn(ui::TGridDBTableView *View, const char *Field, int Lookup)
{
    if (ui::TGridColumn *c = View ? View->columnByFieldName(QLatin1String(Field)) : nullptr) {
        c->properties.kind = ui::EditorKind::ButtonLookup;
        c->setTag(Lookup);
    }
}

// The column of the field, added at Position when the grid lacks it, and
// captioned.
ui::TGridColumn *placeColumn(ui::TGridDBTableView *View, const char *Field, const char *Caption, int Position)
{
    // Null comes back for a missing view, so a caller that uses the result has to test the view
    // first.
    if (!View)
        return nullptr;
    ui::TGridColumn *c = View->columnByFieldName(QLatin1String(Field));
    if (!c) {
        c = View->addColumn(QLatin1String(Field), QLatin1String(Caption), 100);
        // Position counts only for a column added here; one the grid already had keeps its place
        // and gets just the caption.
        View->moveColumn(c, Position);
    }
    c->setCaption(QLatin1String(Caption));
    return c;
}

void readOnlyColumns(ui::TGridDBTableView *View, std::initializer_list<const char *> Fields)
{
    for (const char *f : Fields)
        if (ui::TGridColumn *c = View ? View->columnByFieldName(QLatin1String(f)) : nullptr)
            c->readOnly = true;
}

// A missing set or a row not being edited is left alone, so callers may pass every set they know
// without testing it.
void postIfEditing(db::SqlDataSet *Rows)
{
    if (Rows && Rows->isEditing())
        common::PostDataSetWithRetry(*Rows);
}

// Closed sets stay closed, and a set with a row in edit is skipped so that the refresh cannot
// disturb what is being typed.
void reread(std::initializer_list<db::SqlDataSet *> Rows)
{
    for (db::SqlDataSet *r : Rows)
        if (r && r->isActive() && !r->isEditing())
            r->refresh();
}

} // namespace

TJobLineAttributes::TJobLineAttributes(TfrmJobOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    db::SqlDataSet *lines = Screen->qryDetailLines_;
    db::SqlDataSet *contents = Screen->qryKitsetComponents_;
    // Without these two sets nothing is made or connected: views and rules stay null, which is why
    // later code tests them before use.
    if (!lines || !Screen->qryLineSource_)
        return;
    const documents::LineOwner line{.Row = lines, .Kind = documents::LineOwnerKind::JobLine};
    const documents::LineOwner content{.Row = contents, .Kind = documents::LineOwnerKind::JobContent};
    // The rule objects are children of this one, so Qt deletes them with it and the plain pointers
    // own nothing.
    LineSourceRules = new documents::TLineSourceRules(line, Screen->qryLineSource_, this);
    m_lineRules = new documents::TLineAttributeRules(line, Screen->qryLineProperties_, Screen->qryPlannedVariants_,
                                                     Screen->qryWarrantyContents_, this);
    // A screen without a contents set leaves both content rules null. The null passed below stands
    // where the line's rules get the planned variants, which contents do not have.
    if (contents) {
        ContentSourceRules = new documents::TLineSourceRules(content, Screen->qryContentSource_, this);
        m_contentRules = new documents::TLineAttributeRules(content, Screen->qryContentProperties_, nullptr,
                                                            Screen->qryContentWarranty_, this);
    }

    // Each of these is null when the screen has no grid view of that name.
    DBViewSource = view("DBViewLineSource");
    DBViewContentSource = view("DBViewContentSource");
    DBViewLineProperties = view("DBViewLineProperties");
    DBViewContentProperties = view("DBViewContentProperties");
    DBViewPlannedVariants = view("DBViewPlannedVariants");
    DBViewWarranty = view("DBViewWarranty");
    DBViewContentWarranty = view("DBViewContentWarranty");
    bindColumns();

    // A stored line or content reads its rows again: the database may have
    // made or changed them.
    connect(lines, &db::DataSet::recordPosted, this, [this] {
        reread({m_screen->qryLineProperties_, m_screen->qryWarrantyContents_});
    });
    if (contents)
        connect(contents, &db::DataSet::recordPosted, this, [this] {
            reread({m_screen->qryContentSource_, m_screen->qryContentProperties_, m_screen->qryContentWarranty_});
        });
    // Another line may restrict its purchasing: its sources' supplier
    // lookup follows it.
    connect(lines, &db::DataSet::currentRowChanged, this, [this] {
        // The variant columns depend on the line's code, so they are worked out again for each
        // line moved to.
        SetupPlannedVariantColumns();
        if (LineSourceRules)
            LineSourceRules->SetSourceSupplierLookup();
    });
    // The setup does nothing while the lines are closed, so opening them has to run it too.
    connect(lines, &db::DataSet::opened, this, [this] { SetupPlannedVariantColumns(); });

    m_contentTabs = Screen->pcKitsetContents;
    if (m_contentTabs)
        connect(m_contentTabs, &QTabWidget::currentChanged, this, [this](int Index) {
            // Setting the tab back below raises this same signal again; the flag makes that inner
            // call return at once instead of storing the refused row a second time.
            if (m_turningBack)
                return;
            core::RunHandler([this] { pcContentsChange(); });
            // A row that could not be stored keeps its tab.
            for (db::SqlDataSet *r : {m_screen->qryKitsetComponents_, m_screen->qryContentSource_,
                                      m_screen->qryContentProperties_, m_screen->qryContentWarranty_})
                if (r && r->isEditing()) {
                    // Success is judged by the rows themselves: one still in edit after the
                    // handler was not stored. For example, with m_contentTab 0 and a click on tab
                    // 1, a refused content sets the index back to 0 and m_contentTab stays 0.
                    m_turningBack = true;
                    m_contentTabs->setCurrentIndex(m_contentTab);
                    m_turningBack = false;
                    return;
                }
            // Reached only when none of the four sets is in edit, so the remembered tab is one
            // that may be returned to.
            m_contentTab = Index;
        });

    // Pairs each view with the set whose row is stored on leaving it. A grid added to this class
    // needs its pair here to be stored the same way.
    const struct {
        ui::TGridDBTableView *view;
        db::SqlDataSet *rows;
    } grids[] = {{DBViewSource, Screen->qryLineSource_},
                 {DBViewContentSource, Screen->qryContentSource_},
                 {DBViewLineProperties, Screen->qryLineProperties_},
                 {DBViewContentProperties, Screen->qryContentProperties_},
                 {DBViewPlannedVariants, Screen->qryPlannedVariants_},
                 {DBViewWarranty, Screen->qryWarrantyContents_},
                 {DBViewContentWarranty, Screen->qryContentWarranty_}};
    for (const auto &g : grids)
        documents::PostRowOnLeavingGrid(this, g.view, g.rows);
}

// Defined here because the header only declares PropertyValueEditor, and the unique_ptr members
// need the complete type to delete it.
TJobLineAttributes::~TJobLineAttributes() = default;

ui::TGridDBTableView *TJobLineAttributes::view(const char *Name) const
{
    return m_screen->findChild<ui::TGridDBTableView *>(QLatin1String(Name));
}

// Runs once, after the views are looked up. Missing views are tolerated throughout.
void TJobLineAttributes::bindColumns()
{
    // Sources: the method first, the supply order and its progress read
    // only.
    placeColumn(DBViewSource, "SUPPLYMETHOD", "Supply Method", 0);
    // Positions count the columns already in the grid, so the calls go from left to right: 0, 2
    // and 4 here, then the progress columns.
    placeColumn(DBViewSource, "SOURCEQTY", "Source Qty", 2);
    placeColumn(DBViewSource, "PURCHASEORDERNUMBER", "Supply Order Number", 4);
    const struct {
        const char *field, *caption;
    } progress[] = {{"PURCHASEORDERQTY", "Purchase Order Qty"},
                    {"PURCHASERECEIPTQTY", "Purchase Receipt Qty"},
                    {"PURCHASEINVOICEQTY", "Purchase Invoice Qty"},
                    {"ASSEMBLYORDERQTY", "Assembly Order Qty"},
                    {"ASSEMBLYRECEIPTQTY", "Assembly Receipt Qty"}};
    // The view is tested in the loop's condition because the result of placeColumn is used
    // directly. The five columns take positions 5 to 9.
    for (int i = 0; DBViewSource && i < int(std::size(progress)); ++i)
        placeColumn(DBViewSource, progress[i].field, progress[i].caption, 5 + i)->readOnly = true;
    placeColumn(DBViewContentSource, "SUPPLYMETHOD", "Supply Method", 0);
    placeColumn(DBViewContentSource, "SOURCEQTY", "Source Qty", 2);
    placeColumn(DBViewContentSource, "PURCHASEORDERNUMBER", "Supply Order Number", 4);
    // Bound after the columns are placed, so the rules meet the finished grid.
    if (LineSourceRules)
        LineSourceRules->BindView(DBViewSource);
    if (ContentSourceRules)
        ContentSourceRules->BindView(DBViewContentSource);

    // Properties: the standard names, the value edited as the property
    // asks; a line's may be copied to the invoice.
    lookupColumn(DBViewLineProperties, "PROPERTYNAME", 1087);
    lookupColumn(DBViewContentProperties, "PROPERTYNAME", 1087);
    if (ui::TGridColumn *copy =
            DBViewLineProperties ? DBViewLineProperties->columnByFieldName(QStringLiteral("COPYPROPERTYTOINVOICE"))
                                 : nullptr)
        copy->properties.kind = ui::EditorKind::CheckBox;
    // The editor is made only when the grid has the value column. It is held by this object for as
    // long as the column uses it.
    if (ui::TGridColumn *value =
            DBViewLineProperties ? DBViewLineProperties->columnByFieldName(QStringLiteral("PROPERTYVALUE")) : nullptr)
        m_lineValues = std::make_unique<common::PropertyValueEditor>(value, m_screen->qryLineProperties_,
                                                                     QStringLiteral("JobLinePropertyValue"), false,
                                                                     nullptr);
    if (ui::TGridColumn *value = DBViewContentProperties
                                     ? DBViewContentProperties->columnByFieldName(QStringLiteral("PROPERTYVALUE"))
                                     : nullptr)
        m_contentValues = std::make_unique<common::PropertyValueEditor>(
            value, m_screen->qryContentProperties_, QStringLiteral("JobContentPropertyValue"), false, nullptr);

    // Variants by grade, colour and size.
    lookupColumn(DBViewPlannedVariants, "ITEMGRADE", 1013);
    lookupColumn(DBViewPlannedVariants, "ITEMCOLOUR", 1012);
    lookupColumn(DBViewPlannedVariants, "ITEMSIZE", 1014);

    // Warranties: the code chosen, the rest filled from it.
    placeColumn(DBViewContentWarranty, "WARRANTYTIMEUNIT", "Time Unit", 2);
    for (ui::TGridDBTableView *v : {DBViewWarranty, DBViewContentWarranty}) {
        lookupColumn(v, "WARRANTYCODE", 1032);
        readOnlyColumns(v, {"WARRANTYDESCRIPTION", "WARRANTYTIMEUNIT", "WARRANTYTERM"});
    }
}

// The call is qualified because the plain name would find this method itself. The screen is tested
// first, as its QPointer turns null once the screen is gone.
void TJobLineAttributes::SetupPlannedVariantColumns()
{
    if (m_screen && m_screen->qryDetailLines_ && m_screen->qryDetailLines_->isActive())
        documents::SetupPlannedVariantColumns(DBViewPlannedVariants,
                                              documents::LineRowText(*m_screen->qryDetailLines_, "LINECODE"));
}

void TJobLineAttributes::pcContentsChange()
{
    // The content goes first because its sources, properties and warranties belong to it. An
    // exception from a post leaves the method before the commands follow the new tab.
    for (db::SqlDataSet *r : {m_screen->qryKitsetComponents_, m_screen->qryContentSource_,
                              m_screen->qryContentProperties_, m_screen->qryContentWarranty_})
        postIfEditing(r);
    // The rows of the tab shown drive the add, save, cancel and delete
    // commands.
    ui::TScreenForm *form = m_screen.data();
    form->followActionDataSet(form->actionDataSet());
    m_screen->updateActions();
    // Only the source tab needs the rest.
    if (!m_contentTabs || m_contentTabs->currentIndex() != ContentSource)
        return;
    // Read again: the database may have made or changed the rows.
    reread({m_screen->qryContentSource_});
    // Set after the reread, so that it works on the fresh rows.
    if (ContentSourceRules)
        ContentSourceRules->SetSourceSupplierLookup();
}

} // namespace jobs
