#include "crm/masters/frmsuppliersubcontractors.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmSupplierSubContractors> frmSupplierSubContractors;

const QStringList kEntryStyles{QStringLiteral("Times"), QStringLiteral("Quantities"), QStringLiteral("Claims")};
// What the descriptor of a row is for, by tab.
const QStringList kDescriptorCaptions{QStringLiteral("Descriptor Code for Generated Transaction"),
                                      QStringLiteral("Descriptor Code used for Quantity Capture"),
                                      QStringLiteral("Descriptor Code used for Claim")};

// A drop-down of a domain's words, as the main data module holds them.
ColumnDecl subContractorCombo(const char *Field, const char *Caption, const char *Domain)
{
    ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), 140};
    c.properties.kind = EditorKind::Combo;
    core::TdmModule *dm = core::dmModule();
    if (core::RepositoryComboEditor *words = dm && dm->Repository ? dm->Repository->findCombo(QLatin1String(Domain))
                                                                  : nullptr)
        c.properties.items = words->items;
    c.properties.dropDownListOnly = true;
    return c;
}

} // namespace

QString SubContractorEntryStyle(int Tab)
{
    return kEntryStyles.value(Tab, kEntryStyles.first());
}

common::RecordScreenSpec TfrmSupplierSubContractors::subContractorsSpec()
{
    common::RecordScreenSpec s{.formName = "frmSupplierSubContractors", .caption = "Supplier Sub Contractors"};
    s.list = common::MasterList(QStringLiteral("SUPPLIERMASTER"),
                                QStringLiteral("select * from SUPPLIERMASTER order by SUPPLIER"),
                                {{"SUPPLIER", "Supplier Name", 180}, {"SUPPLIERADDRESS1", "Address 1", 150},
                                 {"SUPPLIERADDRESS2", "Address 2", 150}, {"SUPPLIERADDRESS3", "Address 3", 150},
                                 {"PRIMARYCONTACT", "Contact", 140}, {"SUPPLIERPHONE", "Phone", 110},
                                 {"SUPPLIERFAX", "Fax", 110}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("SUPPLIERSTATUS<>'InActive'"));
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlHeader", .groups = {{.name = "grpSupplier", .fields = {
        readOnlyField("edtSupplier", "SUPPLIER", "Supplier")}}}}}};
    s.codeField = QStringLiteral("SUPPLIER");
    s.reportsAction = QStringLiteral("acBTNSupplierCatalogues");
    s.reportsMenu = QStringLiteral("pumnuSupplierCataloguesReports");
    s.storeName = QStringLiteral("SupplierSubContractors");
    // The employee lookup lists the employees of the row's supplier.
    ColumnDecl employee{"EMPLOYEENAME", "Sub Contractor Employee", 180, 3032};
    employee.properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qrySubContractors_;SUPPLIER;"));
    ColumnDecl labour{"LABOURCODE", "Labour Code", 120, 1063};
    labour.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ColumnDecl descriptor{"DESCRIPTORCODE", kDescriptorCaptions.first(), 200, 1010};
    descriptor.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ColumnDecl claimQty{"CLAIMQTYISCOST", "Claim Quantity is used as Cost", 90};
    claimQty.properties.kind = EditorKind::CheckBox;
    ColumnDecl effective{"EFFECTIVEDATE", "Effective Date From", 110};
    effective.properties.kind = EditorKind::Date;
    s.detailRows = {{.dataSet = "qrySubContractors_", .table = "EMPLOYEESUBCONTRACTOR", .linkFields = {"SUPPLIER"},
                     .orderBy = "EMPLOYEENAME, EFFECTIVEDATE",
                     .columns = {employee,
                                 labour,
                                 descriptor,
                                 effective,
                                 subContractorCombo("GENERATEDSTYLE", "Generated Transaction Style",
                                                    "SUBCONTRACTOR_GENERATED"),
                                 subContractorCombo("CLAIMSTYLE", "Claim Style", "SUBCONTRACTOR_CLAIMSTYLE"),
                                 {"CLAIMMARKUPPERCENT", "Claim Mark-up %", 90},
                                 claimQty},
                     .frame = "gbSubContractors", .grid = "cxGridSubContractors", .view = "DBSubContractorView",
                     .placedByScreen = true}};
    return s;
}

TfrmSupplierSubContractors::TfrmSupplierSubContractors(QWidget *parent) : TRecordScreen(subContractorsSpec(), parent)
{
    // The Claims tab's columns shown whole, the claim settings in sight.
    resize(1040, 560);
    qrySubContractors_ = detailRows();
    DBSubContractorView = detailRowsView();
    // Only the suppliers flagged as sub-contractors, whatever the status box.
    qryMaster_->addCondition(QStringLiteral("isSub"), QStringLiteral("SUBCONTRACTOR=1"));
    for (const QString &style : kEntryStyles)
        qrySubContractors_->addCondition(style, QStringLiteral("ENTRYSTYLE='%1'").arg(style), false);
    auto linkValues = qrySubContractors_->onNewRecord;
    qrySubContractors_->onNewRecord = [this, linkValues](db::DataSet &row) {
        if (linkValues)
            linkValues(row);
        row.fieldByName(QStringLiteral("ENTRYSTYLE")).setValue(SubContractorEntryStyle(pcEntryStyle->currentIndex()));
    };
    qrySubContractors_->afterDelete = [this](db::DataSet &) { updateActions(); };

    // Three tabs over the one dataset of the supplier's settings rows.
    pcEntryStyle = new QTabWidget(tsEntry);
    pcEntryStyle->setObjectName(QStringLiteral("pcEntryStyle"));
    for (const QString &style : kEntryStyles) {
        auto *tab = new QWidget(pcEntryStyle);
        tab->setObjectName(QStringLiteral("ts") + style);
        new QVBoxLayout(tab);
        pcEntryStyle->addTab(tab, style);
    }
    static_cast<QVBoxLayout *>(tsEntry->layout())->addWidget(pcEntryStyle, 1);
    connect(pcEntryStyle, &QTabWidget::currentChanged, this, [this] { tabShown(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (onDetail())
            tabShown();
        if (pnlToolBar)
            pnlToolBar->setVisible(onDetail());
        if (btnReports)
            btnReports->setVisible(true);
        updateActions();
    });
    if (btnRelated)
        btnRelated->hide();
    tabShown();
}

TfrmSupplierSubContractors::~TfrmSupplierSubContractors() = default;

bool TfrmSupplierSubContractors::onDetail() const
{
    return pcMaster && pcMaster->currentWidget() == tsEntry;
}

// The shown tab's rows only, with its captions; a pending row of another
// tab is stored first (a refused one keeps its tab).
void TfrmSupplierSubContractors::tabShown()
{
    const int tab = pcEntryStyle->currentIndex();
    QWidget *frame = detailRowsFrame();
    if (QWidget *page = pcEntryStyle->currentWidget(); frame->parentWidget() != page) {
        frame->setParent(page);
        page->layout()->addWidget(frame);
        frame->show();
    }
    for (int i = 0; i < kEntryStyles.size(); ++i)
        qrySubContractors_->setConditionEnabled(kEntryStyles.at(i), i == tab);
    if (ui::TGridColumn *c = DBSubContractorView->columnByFieldName(QStringLiteral("DESCRIPTORCODE")))
        c->setCaption(kDescriptorCaptions.value(tab));
    const auto show = [this](const char *field, bool on) {
        if (ui::TGridColumn *c = DBSubContractorView->columnByFieldName(QLatin1String(field)))
            c->setVisible(on);
    };
    show("LABOURCODE", tab == 0);
    for (const char *claims : {"CLAIMSTYLE", "CLAIMMARKUPPERCENT", "CLAIMQTYISCOST"})
        show(claims, tab == 2);
    DBSubContractorView->columnsChanged();
    if (onDetail() || qrySubContractors_->isActive())
        core::RunHandler([this] {
            if (qrySubContractors_->isEditing())
                common::PostDataSetWithRetry(*qrySubContractors_);
            if (qrySubContractors_->isEditing())
                return;
            qrySubContractors_->close();
            qrySubContractors_->open();
        });
    updateActions();
}

db::SqlDataSet *TfrmSupplierSubContractors::actionDataSet() const
{
    return onDetail() ? qrySubContractors_ : TRecordScreen::actionDataSet();
}

// The suppliers are kept on their own screen: the commands work on the
// settings rows of the Detail page only.
void TfrmSupplierSubContractors::updateActions()
{
    TRecordScreen::updateActions();
    if (MasterActions && !onDetail())
        for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
            a->setEnabled(false);
}

void TfrmSupplierSubContractors::acAddExecute()
{
    if (onDetail())
        AppendRecordRow(*qryMasterEntry_, *qrySubContractors_, [this] { return saveEntry(); });
}

void TfrmSupplierSubContractors::acDeleteExecute()
{
    if (onDetail())
        TRecordScreen::acDeleteExecute();
}

void ShowSupplierSubContractors()
{
    common::OpenScreen(frmSupplierSubContractors);
}

} // namespace crm
