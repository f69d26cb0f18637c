/*
 * Edits two sets of content group rules for each container type, one on the entry page and one on
 * a lines page. Both sets live in the same table and differ only in RESTRICTOREXCLUDE, so each
 * data set is filtered on that value and stamps it on its new rows. The commands act on the set
 * whose page is showing, and the type list itself is only for choosing. Moving between pages
 * stores a pending rule and refreshes the toolbar, the caption and the command states.
 */
#include "crm/masters/frmcontentgroupmatrix.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmContentGroupMatrix> frmContentGroupMatrix;

const QString kRestrictOrExclude = QStringLiteral("RESTRICTOREXCLUDE");
const QString kContainerTypeCaption = QStringLiteral("Container Type: ");

ColumnDecl contentGroupColumn()
{
    ColumnDecl group{"CONTAINERCONTENTGROUP", "Container Content Group", 260, 1259};
    group.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return group;
}

} // namespace

common::RecordScreenSpec TfrmContentGroupMatrix::matrixSpec()
{
    common::RecordScreenSpec s{.formName = "frmContentGroupMatrix", .caption = "Content Group Matrix"};
    ColumnDecl type{"CONTAINERTYPE", "Container Type", 160};
    type.footer = SummaryKind::Count;
    s.list = common::MasterList(QStringLiteral("PACKINGCONTAINERTYPES"),
                                QStringLiteral("select * from PACKINGCONTAINERTYPES order by CONTAINERTYPE"),
                                {type, {"TYPEDESCRIPTION", "Description", 300}});
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlHeader", .groups = {{.name = "grpType", .fields = {
        readOnlyField("edtContainerType", "CONTAINERTYPE", "Container Type")}}}}}};
    s.codeField = QStringLiteral("CONTAINERTYPE");
    s.storeName = QStringLiteral("ContentGroupMatrix");
    // The restrict rules are detail rows on the entry page, while the exclude rules have a page of
    // their own. Both declarations name the same table and link field, and neither says which kind
    // of rule it wants.
    s.detailRows = {{.dataSet = "qryRestrict_", .table = "PACKINGCONTTYPEMATRIX", .linkFields = {"CONTAINERTYPE"},
                     .orderBy = "CONTAINERCONTENTGROUP", .columns = {contentGroupColumn()}, .frame = "gbRestrictTo",
                     .grid = "grdRestrictTo", .view = "DBRestrictToView"}};
    s.linesPages = {{.page = "tsExcludeFrom", .caption = "Exclude From", .frame = "gbExcludeFrom",
                     .framePrefix = kContainerTypeCaption, .dataSet = "qryExclude_",
                     .table = "PACKINGCONTTYPEMATRIX", .linkField = "CONTAINERTYPE",
                     .orderBy = "CONTAINERCONTENTGROUP", .columns = {contentGroupColumn()},
                     .grid = "grdExcludeFrom", .view = "DBExcludeFromView"}};
    return s;
}

TfrmContentGroupMatrix::TfrmContentGroupMatrix(QWidget *parent) : TRecordScreen(matrixSpec(), parent)
{
    resize(640, 520);
    // Without these two conditions each page would list both kinds of rule. The texts must match
    // what is stamped on new rows, or a rule would vanish from its page when the rows are read
    // again.
    rules(RestrictTo)->addCondition(QStringLiteral("Restrict"), QStringLiteral("RESTRICTOREXCLUDE='Restrict'"));
    rules(ExcludeFrom)->addCondition(QStringLiteral("Exclude"), QStringLiteral("RESTRICTOREXCLUDE='Exclude'"));
    // Assigning a new handler replaces the one already there. The old one is therefore kept and
    // run first, and the kind of rule is added after it.
    auto linkValues = rules(RestrictTo)->onNewRecord;
    rules(RestrictTo)->onNewRecord = [linkValues](db::DataSet &row) {
        if (linkValues)
            linkValues(row);
        row.fieldByName(kRestrictOrExclude).setValue(QStringLiteral("Restrict"));
    };
    // Deleting may remove the last rule, and the command states then have to be worked out again.
    rules(RestrictTo)->afterDelete = [this](db::DataSet &) { updateActions(); };
    // The types are kept by the code-table editor: the page a chosen type
    // opens on holds its restrict rules under the type's caption.
    pcMaster->setTabText(pcMaster->indexOf(tsEntry), QStringLiteral("Restrict To"));
    // The type's name already stands in the title of the rules' frame, which recordShown sets.
    if (auto *header = component<QWidget>(QStringLiteral("grpType")))
        header->hide();
    if (btnRelated)
        btnRelated->hide();
    if (btnReports)
        btnReports->hide();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    // The signal comes only when the page changes, so the first page is set up by hand.
    pageShown();
}

TfrmContentGroupMatrix::~TfrmContentGroupMatrix() = default;

void TfrmContentGroupMatrix::pageShown()
{
    // The commands belong to the rule pages.
    if (pnlToolBar)
        pnlToolBar->setVisible(pcMaster->currentWidget() != tsList);
    recordShown();
    updateActions();
}

void TfrmContentGroupMatrix::recordShown()
{
    if (auto *frame = qobject_cast<QGroupBox *>(detailRowsFrame()))
        frame->setTitle(kContainerTypeCaption + common::EntryText(qryMasterEntry_, QStringLiteral("CONTAINERTYPE")));
}

db::SqlDataSet *TfrmContentGroupMatrix::actionDataSet() const
{
    // On this page the commands must reach the restrict rules and not the container type's record.
    if (pcMaster && pcMaster->currentWidget() == tsEntry)
        return rules(RestrictTo);
    return TRecordScreen::actionDataSet();
}

void TfrmContentGroupMatrix::updateActions()
{
    // The base class runs first because it sets the states afresh; called last, it could enable
    // again what is switched off here for the list.
    TRecordScreen::updateActions();
    if (MasterActions && pcMaster && pcMaster->currentWidget() == tsList)
        for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
            a->setEnabled(false);
}

// Leaving "Restrict To" stores its pending rule (a refused one keeps it).
bool TfrmContentGroupMatrix::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left == tsEntry)
        if (db::SqlDataSet *restrict = rules(RestrictTo); restrict->isEditing()) {
            // RunHandler hands back no result here, so the data set itself tells the outcome: if
            // it is still editing, the post did not go through, and false keeps the user on the
            // page.
            core::RunHandler([&] { common::PostDataSetWithRetry(*restrict); });
            if (restrict->isEditing())
                return false;
        }
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmContentGroupMatrix::acAddExecute()
{
    // On the entry page a rule is appended to the restrict set, with saveEntry at hand for the
    // type's own record. On the list nothing is added, and the exclude page goes the base class's
    // way.
    if (pcMaster->currentWidget() == tsEntry)
        AppendRecordRow(*qryMasterEntry_, *rules(RestrictTo), [this] { return saveEntry(); });
    else if (pcMaster->currentWidget() != tsList)
        TRecordScreen::acAddExecute();
}

void TfrmContentGroupMatrix::newLineDefaults(int Index, db::DataSet &Row)
{
    Q_UNUSED(Index);
    // Counterpart of the "Restrict" stamp set in the constructor. The index is not needed, since
    // the spec declares a single lines page.
    Row.fieldByName(kRestrictOrExclude).setValue(QStringLiteral("Exclude"));
}

void ShowContentGroupMatrix()
{
    common::OpenScreen(frmContentGroupMatrix);
}

} // namespace crm
