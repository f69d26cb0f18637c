/*
 * Asks whether to go on with the stored roll-up or make a new one, then opens the review screen.
 * Two datasets with the same two field names stand behind one pair of controls: a one-row memory
 * table for the new settings and the stored roll-ups for the previous one. applyChoice binds the
 * controls to whichever is chosen, and btnOKClick reads the memory table alone. The database is
 * written to only through CreateNewCostRollup, after the site check and any question.
 */
#include "items/costing/frmstdcostrollupcreate.h"

#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/costing/frmstdcostrollup.h"
#include "items/costing/stdcostrollup.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace items {

namespace {

QPointer<TfrmStdCostRollupCreate> frmStdCostRollupCreate;

// These names occur in both the memory table and BOMCOSTROLLUP, which is what lets applyChoice
// switch the controls from one to the other.
const QString kSpecific = QStringLiteral("SPECIFICSITE");
const QString kSite = QStringLiteral("SITENAME");

const ui::GroupSpec kSiteFields{.name = "grpSite", .columns = 1, .fields = {
    ui::checkField("chbxSpecificSite", "SPECIFICSITE", "Specific Site"),
    ui::lookupField("edtSiteName", "SITENAME", "Site", 1018)}};

} // namespace

TfrmStdCostRollupCreate::TfrmStdCostRollupCreate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStdCostRollupCreate"));
    setWindowTitle(QStringLiteral("Standard Cost Rollup"));
    common::InstallFormServices();
    qryCostRollup_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryCostRollup_->setObjectName(QStringLiteral("qryCostRollup_"));
    qryCostRollup_->setTransaction(core::companyReadTransaction());
    qryCostRollup_->setSelectSql(QStringLiteral("select SYSUNIQUEID, ROLLUPSTATUS, ROLLUPDATE, SPECIFICSITE, SITENAME "
                                                "from BOMCOSTROLLUP order by SYSDATECREATED, SYSUNIQUEID"));
    tblNewRollup_ = new db::MemTable(this);
    tblNewRollup_->setObjectName(QStringLiteral("tblNewRollup_"));
    tblNewRollup_->addField(kSpecific, db::FieldType::SmallInt);
    tblNewRollup_->addField(kSite, db::FieldType::VarChar, 50);
    tblNewRollup_->open();
    // The controls need a row to edit, so the table's single row is opened at once. SPECIFICSITE
    // starts at 0, which specificSite() reads as no.
    tblNewRollup_->append();
    tblNewRollup_->fieldByName(kSpecific).setValue(0);

    auto *column = new QVBoxLayout(this);
    rbOpenPrevious = new QRadioButton(QStringLiteral("Open Previous Standard Cost Rollup"), this);
    rbOpenPrevious->setObjectName(QStringLiteral("rbOpenPrevious"));
    rbCreateNew = new QRadioButton(QStringLiteral("Create New Standard Cost Rollup"), this);
    rbCreateNew->setObjectName(QStringLiteral("rbCreateNew"));
    column->addWidget(rbOpenPrevious);
    column->addWidget(rbCreateNew);
    auto *site = new QWidget(this);
    ui::TFormBuilder builder(tblNewRollup_);
    builder.fillGroup(kSiteFields, site);
    column->addWidget(site);
    // Found by the names given in kSiteFields; the two must stay the same, as findChild returns
    // null for an unknown name.
    chbxSpecificSite = site->findChild<QWidget *>(QStringLiteral("chbxSpecificSite"));
    edtSiteName = site->findChild<QWidget *>(QStringLiteral("edtSiteName"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // Only a roll-up in progress can be reopened; nothing is deleted here,
    // whichever is chosen.
    m_inProgress = CostRollupInProgressNow().id != 0;
    // With no roll-up in progress both buttons are disabled and "Create New" is set, so there is
    // no choice to make. Otherwise both are enabled and "Open Previous" is preset.
    rbOpenPrevious->setEnabled(m_inProgress);
    rbCreateNew->setEnabled(m_inProgress);
    (m_inProgress ? rbOpenPrevious : rbCreateNew)->setChecked(true);
    // Changing the choice makes both buttons emit toggled, so applyChoice runs twice and has to
    // stay repeatable. Connecting after setChecked leaves the first run to the call below.
    for (QRadioButton *r : {rbOpenPrevious, rbCreateNew})
        connect(r, &QRadioButton::toggled, this, [this] { applyChoice(); });
    // Lets a tick in "Specific Site" enable the site field at once.
    connect(tblNewRollup_, &db::DataSet::fieldChanged, this, [this] { applyChoice(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    applyChoice();
}

bool TfrmStdCostRollupCreate::specificSite() const
{
    // Null counts as no, the same as 0.
    const QVariant v = tblNewRollup_->fieldByName(kSpecific).value();
    return v.isValid() && !v.isNull() && v.toInt() != 0;
}

void TfrmStdCostRollupCreate::applyChoice()
{
    const bool createNew = rbCreateNew->isChecked();
    // The previous roll-up's site shows while it is chosen; the new one's
    // settings are kept meanwhile.
    db::DataSet *shown = tblNewRollup_;
    if (!createNew) {
        // Opened the first time the previous roll-up is shown and kept open after that. The select
        // sorts oldest first, so last() is the newest.
        if (!qryCostRollup_->isActive())
            qryCostRollup_->open();
        qryCostRollup_->last();
        shown = qryCostRollup_;
    }
    if (auto *box = qobject_cast<ui::TDBCheckBox *>(chbxSpecificSite))
        box->setDataBinding(shown, kSpecific);
    if (auto *site = qobject_cast<ui::TButtonEdit *>(edtSiteName))
        site->setDataBinding(shown, kSite);
    if (chbxSpecificSite)
        chbxSpecificSite->setEnabled(createNew);
    // The site can be typed only for a new roll-up with the box ticked. For a new one without the
    // tick the box alone is enabled; for the previous one neither is.
    if (edtSiteName)
        edtSiteName->setEnabled(createNew && specificSite());
}

bool TfrmStdCostRollupCreate::btnOKClick()
{
    // The post settles the row being edited, and edit() reopens the same row so that the fields
    // still accept input if the dialog stays open.
    if (tblNewRollup_->isEditing())
        tblNewRollup_->post();
    tblNewRollup_->edit();
    if (rbCreateNew->isChecked()) {
        const bool specific = specificSite();
        const QString site = db::variantText(tblNewRollup_->fieldByName(kSite).value()).trimmed();
        // The site was trimmed above, so one made of blanks counts as missing. Without the tick no
        // site is asked for.
        if (specific && site.isEmpty()) {
            core::ShowMessageDialog(QStringLiteral("Please enter a Site"), core::MsgKind::Information, ui::BtnOK);
            return false;
        }
        // An empty text means there is nothing to ask. Any answer but Yes leaves the dialog open
        // and creates nothing.
        const QString question = ReplaceCostRollupQuestion();
        if (!question.isEmpty()
            && core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
            return false;
        try {
            CreateNewCostRollup(specific, site);
        } catch (const std::exception &e) {
            // Nothing was written: the previous roll-up is still there.
            core::ShowMessageDialog(CostRollupRefusal(e), core::MsgKind::Error, ui::BtnOK);
            return false;
        }
    }
    // Both choices end here. The modal dialog is accepted before the review screen opens, so it
    // does not block that screen.
    accept();
    ShowStdCostRollup();
    return true;
}

void ShowStdCostRollupCreate()
{
    common::RunModalScreen(
        frmStdCostRollupCreate, [] { return new TfrmStdCostRollupCreate(QApplication::activeWindow()); }, {});
}

} // namespace items
