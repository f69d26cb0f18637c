/*
 * Describes a labour code to the shared sub-form base and adds the labour buttons to its window.
 * LabourSubform starts from LabourSubformParent and derives the list's select from the header
 * fields, so the two stay in step. The declaration goes to the TfrmLabourSubform constructor,
 * which runs the base constructor first, then adds its own buttons and ties the record buttons to
 * the current page. The Brief flag runs through both functions and decides the header fields, the
 * status filter and whether the form is modal.
 */
#include "items/labour/frmlaboursubform.h"

#include "common/recordscreen.h"
#include "core/messagedialog.h"
#include "platform/ui/actions.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace items {

// The fields are appended in header order, so the Brief tests sit between them rather than around
// one block. The full header has seven fields, the brief one three: code, description and status.
common::SubformParent LabourSubformParent(bool Brief)
{
    common::SubformParent p;
    p.table = QStringLiteral("LABOURMASTER");
    p.codeField = QStringLiteral("LABOURCODE");
    p.listName = QStringLiteral("qryLabourMaster_");
    p.header = {{QStringLiteral("LABOURCODE"), QStringLiteral("Labour Code"), QStringLiteral("edtLabourCode"), 120}};
    if (!Brief)
        p.header << common::SubformHeaderField{QStringLiteral("LABOURUNIT"), QStringLiteral("Unit"), QStringLiteral("edtLabourUnit"), 70};
    p.header << common::SubformHeaderField{QStringLiteral("LABOURDESCRIPTION"), QStringLiteral("Description"),
                                           QStringLiteral("edtLabourDescription"), 260};
    if (!Brief)
        p.header << common::SubformHeaderField{QStringLiteral("ANALYSISGROUP"), QStringLiteral("Analysis Group"),
                                               QStringLiteral("edtAnalysisGroup"), 100};
    p.header << common::SubformHeaderField{QStringLiteral("LABOURSTATUS"), QStringLiteral("Status"),
                                           QStringLiteral("edtLabourStatus"), 80};
    if (!Brief)
        p.header << common::SubformHeaderField{QStringLiteral("STDSELLRATE"), QStringLiteral("Standard Rate"),
                                               QStringLiteral("edtStdSellRate"), 90}
                 << common::SubformHeaderField{QStringLiteral("STANDARDCOST"), QStringLiteral("Standard Cost"),
                                               QStringLiteral("edtStandardCost"), 90};
    return p;
}

common::SubformDeclaration LabourSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                         const QString &Table, bool Brief)
{
    common::SubformDeclaration d;
    d.parent = LabourSubformParent(Brief);
    d.formName = FormName;
    d.caption = Caption;
    d.storeName = StoreName;
    d.table = Table;
    d.modal = Brief;
    d.repositionWhenOpen = false;
    d.listColumns = {{QStringLiteral("LABOURCODE"), QStringLiteral("Labour Code"), 120},
                     {QStringLiteral("LABOURDESCRIPTION"), QStringLiteral("Description"), 260},
                     {QStringLiteral("LABOURUNIT"), QStringLiteral("Unit"), 70},
                     {QStringLiteral("LABOURSTATUS"), QStringLiteral("Status"), 80}};
    // The select is built from the header fields, so a field added in LabourSubformParent is read
    // without a change here.
    QStringList fields;
    for (const common::SubformHeaderField &h : d.parent.header)
        fields << h.field;
    // The list columns include the unit even when the brief header leaves it out, so it is added
    // if missing; the full header already has it and would otherwise select it twice. A brief form
    // reads SYSUNIQUEID, LABOURCODE, LABOURDESCRIPTION, LABOURSTATUS and LABOURUNIT.
    if (!fields.contains(QStringLiteral("LABOURUNIT")))
        fields << QStringLiteral("LABOURUNIT");
    d.listSelect = QStringLiteral("select SYSUNIQUEID, %1 from LABOURMASTER").arg(fields.join(QStringLiteral(", ")));
    if (!Brief) {
        d.statusCaption = QStringLiteral("Include In-Active Status");
        d.statusConditionName = QStringLiteral("StatusExclude");
        d.statusCondition = QStringLiteral("LABOURSTATUS<>'InActive'");
    }
    return d;
}

TfrmLabourSubform::TfrmLabourSubform(const common::SubformDeclaration &declaration, QWidget *parent)
    : TfrmSubform(declaration, parent)
{
    // A second pointer to the base's data set under the labour name; nothing here creates or frees
    // it.
    qryLabourMaster_ = qryParent_;
    buildLinks();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { followPage(); });
    // The signal comes only when the page changes, so the page shown at the start needs a call of
    // its own.
    followPage();
}

TfrmLabourSubform::~TfrmLabourSubform() = default;

void TfrmLabourSubform::buildLinks()
{
    QVBoxLayout *buttons = memberButtonsLayout();
    btnRelated = new QToolButton(this);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    btnRelated->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The menu is a child of the button, so it is deleted along with it.
    auto *links = new QMenu(btnRelated);
    links->setObjectName(QStringLiteral("pmnuLinks"));
    QAction *rateLevels = links->addAction(QStringLiteral("Rate Levels"));
    rateLevels->setObjectName(QStringLiteral("acRateLevels"));
    connect(rateLevels, &QAction::triggered, this,
            [this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acRateLevels")); });
    btnRelated->setMenu(links);
    buttons->addWidget(btnRelated);

    reportsMenu = new QMenu(this);
    reportsMenu->setObjectName(QStringLiteral("pumnuLabourRatesReports"));
    btnReports = new QToolButton(this);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    btnReports->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Unlike the Related menu, this one is not attached to its button; each click hands both to
    // DropDownReports.
    connect(btnReports, &QToolButton::clicked, this, [this] {
        common::DropDownReports(QStringLiteral("acBTNLabourRatesReports"), btnReports, reportsMenu);
    });
    buttons->addWidget(btnReports);
}

void TfrmLabourSubform::followPage()
{
    // The rows are kept on the Detail page; labour codes themselves are
    // added and deleted by their master.
    pnlDBButtons->setVisible(pcMaster->currentWidget() == tsDetail);
}

} // namespace items
