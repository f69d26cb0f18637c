/*
 * Asks for the order, an optional single step and the line date with which a batch is to be
 * prefilled. The inputs for order and step are bound to a one-row memory table, whose change event
 * fills in the description and proposes the first step. Create checks the entries, copies them
 * into Answer and closes the dialog; the opening routine hands Answer to the caller if the dialog
 * was accepted. One class serves issues and receipts, told apart by a constructor flag.
 */
#include "production/frmassyissuesprefill.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/grideditors.h"
#include "production/assemblybatchscreen.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace production {

TfrmAssyIssuesPrefill::TfrmAssyIssuesPrefill(QWidget *parent) : TfrmAssyIssuesPrefill(true, parent) {}

// WithSteps false gives the receipts form. The step controls are still created but hidden, so the
// other methods can use them without testing for null, and the note on remaining quantities is
// shown in their place.
TfrmAssyIssuesPrefill::TfrmAssyIssuesPrefill(bool WithSteps, QWidget *parent) : QDialog(parent), m_withSteps(WithSteps)
{
    setObjectName(WithSteps ? QStringLiteral("frmAssyIssuesPrefill") : QStringLiteral("frmAssyReceiptsPrefill"));
    setWindowTitle(WithSteps ? QStringLiteral("Prefill Assembly Issues") : QStringLiteral("Prefill Assembly Receipts"));
    tblPrefill_ = new db::MemTable(this);
    tblPrefill_->setObjectName(QStringLiteral("tblPrefill_"));
    using FT = db::FieldType;
    tblPrefill_->addField(QStringLiteral("OrderNumber"), FT::VarChar, 15);
    tblPrefill_->addField(QStringLiteral("StepName"), FT::VarChar, 50);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtOrderNumber = new ui::TButtonEdit(this);
    edtOrderNumber->setObjectName(QStringLiteral("edtOrderNumber"));
    edtOrderNumber->setRepositoryItem(core::kEditOneButtonLookup);
    edtOrderNumber->setTag(1082);
    edtOrderNumber->setDataBinding(tblPrefill_, QStringLiteral("OrderNumber"));
    form->addRow(QStringLiteral("Assembly Order No"), edtOrderNumber);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    form->addRow(QStringLiteral("Description"), lblDescription);
    layout->addLayout(form);

    rbAllLines = new QRadioButton(QStringLiteral("Prefill with planned usage for all lines"), this);
    rbAllLines->setObjectName(QStringLiteral("rbAllLines"));
    rbSingleStep =
        new QRadioButton(QStringLiteral("Prefill with planned usage for all lines linked to a single step"), this);
    rbSingleStep->setObjectName(QStringLiteral("rbSingleStep"));
    // Checked before the toggled signals are connected: optionsChange uses edtStepName, which is
    // not created until further down. The constructor's last call sets the first state instead.
    rbAllLines->setChecked(true);
    for (QRadioButton *b : {rbAllLines, rbSingleStep}) {
        b->setVisible(WithSteps);
        layout->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this] { optionsChange(); });
    }

    auto *more = new QFormLayout;
    edtStepName = new ui::TButtonEdit(this);
    edtStepName->setObjectName(QStringLiteral("edtStepName"));
    edtStepName->setDataBinding(tblPrefill_, QStringLiteral("StepName"));
    connect(edtStepName, &ui::TButtonEdit::buttonClicked, this,
            [this](int) { core::RunHandler([this] { StepNameButtonClick(); }); });
    if (WithSteps)
        more->addRow(QStringLiteral("Step Name"), edtStepName);
    else
        edtStepName->hide();
    dteLineDate = new QDateEdit(QDate::currentDate(), this);
    dteLineDate->setObjectName(QStringLiteral("dteLineDate"));
    dteLineDate->setCalendarPopup(true);
    more->addRow(QStringLiteral("Date to be used for lines"), dteLineDate);
    layout->addLayout(more);
    lblNote = new QLabel(QStringLiteral("Note: The Remaining quantity for the Parent and all CoProducts will be prefilled"),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setVisible(!WithSteps);
    layout->addWidget(lblNote);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The step field reports its changes here too, also when OrderNumberChange sets it; testing
    // the name keeps the handler from answering its own change.
    tblPrefill_->onFieldChange = [this](db::DataSet &, db::Field &field) {
        if (field.name() == QLatin1String("OrderNumber"))
            OrderNumberChange();
    };
    tblPrefill_->open();
    // The single row that both bound editors write to; without it there would be no record to hold
    // the order and step.
    tblPrefill_->append();
    optionsChange();
}

QString TfrmAssyIssuesPrefill::orderNumber() const
{
    return tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).asString().trimmed();
}

// Choosing another order replaces the step by that order's first one, even if the user had picked
// a step, since the old step belongs to the old order. The receipts form leaves the step field
// empty.
void TfrmAssyIssuesPrefill::OrderNumberChange()
{
    const QString order = orderNumber();
    lblDescription->setText(core::GetFieldValueByKey(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ITEMDESCRIPTION"),
                                                     order, QStringLiteral("ORDERNUMBER")));
    if (m_withSteps)
        tblPrefill_->fieldByName(QStringLiteral("StepName")).setValue(documents::GetFirstAssemblyStepName(order));
}

void TfrmAssyIssuesPrefill::optionsChange()
{
    edtStepName->setEnabled(rbSingleStep->isChecked());
}

// Step is a reference, and btnCreateClick puts whatever it holds after the check into the answer.
// The shared check's own error text is replaced by the one for this dialog.
bool TfrmAssyIssuesPrefill::StepNameValidate(QString &Step, QString &Error)
{
    if (!TAssemblyBatchScreen::validateStep(orderNumber(), Step, Error)) {
        Error = QStringLiteral("Sorry - This Task Name does not exist");
        return false;
    }
    return true;
}

// An empty result leaves the step already entered as it is.
void TfrmAssyIssuesPrefill::StepNameButtonClick()
{
    const QString chosen = TAssemblyBatchScreen::pickStep(orderNumber(), false);
    if (!chosen.isEmpty())
        tblPrefill_->fieldByName(QStringLiteral("StepName")).setValue(chosen);
}

// A refusal is thrown before Answer is touched and before accept is reached, so the dialog stays
// open with its entries and Result stays unset. The step is required and checked only when a
// single step is asked for.
void TfrmAssyIssuesPrefill::btnCreateClick()
{
    const QString order = orderNumber();
    if (order.isEmpty())
        throw db::UsageError("Please select a Assembly Order No");
    QString step = tblPrefill_->fieldByName(QStringLiteral("StepName")).asString().trimmed();
    const bool single = m_withSteps && rbSingleStep->isChecked();
    if (single) {
        if (step.isEmpty())
            throw db::UsageError("Please select a Step");
        QString error;
        if (!StepNameValidate(step, error))
            throw db::UsageError(error);
    }
    Answer.Result = true;
    Answer.OrderNo = order;
    // Readers must go by this flag and not by whether StepName is filled. With "all lines" chosen
    // on the issues form, StepName still carries the step proposed for the order, but the flag is
    // true. On the receipts form the flag is true and StepName is empty.
    Answer.PrefillAllLines = !single;
    Answer.StepName = m_withSteps ? step : QString();
    Answer.LineDate = dteLineDate->date().startOfDay();
    accept();
}

// Result is cleared first, so a record reused from an earlier call can't pass for a new answer. On
// cancel the other fields keep what the caller had in them; on Create the whole record is
// overwritten, copied out before the local dialog is destroyed.
void ShowAssyIssuesPrefill(TAssyIssuesPrefill &Prefill)
{
    Prefill.Result = false;
    TfrmAssyIssuesPrefill dialog;
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
    if (dialog.result() == QDialog::Accepted)
        Prefill = dialog.Answer;
}

} // namespace production
