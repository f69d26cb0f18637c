#include "crm/masters/frmcontentgroupmatrix.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"

#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmContentGroupMatrix> frmContentGroupMatrix;

const QString kRestrictOrExclude = QStringLiteral("RESTRICTOREXCLUDE");

common::LinesPageDecl rulePage(const char *Page, const char *Caption, const char *DataSet)
{
    ColumnDecl group{"CONTAINERCONTENTGROUP", "Container Content Group", 260, 1259};
    group.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return {.page = Page, .caption = Caption, .frame = QStringLiteral("gb") + QLatin1String(Page + 2),
            .framePrefix = "Container Type: ", .dataSet = DataSet, .table = "PACKINGCONTTYPEMATRIX",
            .linkField = "CONTAINERTYPE", .orderBy = "CONTAINERCONTENTGROUP",
            .columns = {group},
            .grid = QStringLiteral("grd") + QLatin1String(Page + 2),
            .view = QStringLiteral("DB") + QLatin1String(Page + 2) + QStringLiteral("View")};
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
    s.linesPages = {rulePage("tsRestrictTo", "Restrict To", "qryRestrict_"),
                    rulePage("tsExcludeFrom", "Exclude From", "qryExclude_")};
    return s;
}

TfrmContentGroupMatrix::TfrmContentGroupMatrix(QWidget *parent) : TRecordScreen(matrixSpec(), parent)
{
    resize(640, 520);
    rules(RestrictTo)->addCondition(QStringLiteral("Restrict"), QStringLiteral("RESTRICTOREXCLUDE='Restrict'"));
    rules(ExcludeFrom)->addCondition(QStringLiteral("Exclude"), QStringLiteral("RESTRICTOREXCLUDE='Exclude'"));
    // The types are kept by the code-table editor: here they are only
    // chosen, and a chosen type opens on its restrict rules.
    pcMaster->setTabVisible(pcMaster->indexOf(tsEntry), false);
    if (btnRelated)
        btnRelated->hide();
    if (btnReports)
        btnReports->hide();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    pageShown();
}

TfrmContentGroupMatrix::~TfrmContentGroupMatrix() = default;

void TfrmContentGroupMatrix::pageShown()
{
    if (pcMaster->currentWidget() == tsEntry) {
        QTimer::singleShot(0, this, [this] { pcMaster->setCurrentWidget(linesPage(RestrictTo)); });
        return;
    }
    // The commands belong to the rule pages.
    if (pnlToolBar)
        pnlToolBar->setVisible(pcMaster->currentWidget() != tsList);
    updateActions();
}

void TfrmContentGroupMatrix::updateActions()
{
    TRecordScreen::updateActions();
    if (MasterActions && linesPageShown() < 0)
        for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
            a->setEnabled(false);
}

void TfrmContentGroupMatrix::newLineDefaults(int Index, db::DataSet &Row)
{
    Row.fieldByName(kRestrictOrExclude)
        .setValue(Index == ExcludeFrom ? QStringLiteral("Exclude") : QStringLiteral("Restrict"));
}

void ShowContentGroupMatrix()
{
    common::OpenScreen(frmContentGroupMatrix);
}

} // namespace crm
