/*
 * Collects the criteria for creating deliveries in modal dialogs and returns them; no delivery is
 * created here. AskNewDeliveryCriteria sets the defaults, runs the dialog and copies its editors
 * into Criteria on OK. Inside the dialog the radio buttons drive updateControls, which opens the
 * fields that apply, and btnOKClick checks the entries against the database, where a refusal keeps
 * the dialog open. AskNextDeliveryDate asks for just one date.
 */
#include "sales/frmnewdelivery.h"
#include "sales/salesparts.h"

#include "common/existencetests.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// The dialog's default button and "Cancel", at the right of its last row.
void addButtons(QDialog *Dialog, QVBoxLayout *Column, const QString &OkCaption, QPushButton *&Ok,
                QPushButton *&Cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok = new QPushButton(OkCaption, Dialog);
    Ok->setObjectName(QStringLiteral("btnOK"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), Dialog);
    Cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    Column->addLayout(buttons);
}

// Read from the first SALESRULES row on each call and not kept, so each new dialog asks for the
// rule again.
int leadDays()
{
    return db::variantInt64(
        common::ReadFirstRow(QStringLiteral("select first 1 LEADTIMEFORREQUIREDDATE from SALESRULES"), {})
            .value(QStringLiteral("LEADTIMEFORREQUIREDDATE")));
}

} // namespace

TfrmNewDelivery::TfrmNewDelivery(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewDelivery"));
    setWindowTitle(QStringLiteral("Create Deliveries"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *column = new QVBoxLayout(this);
    auto *classes = new QHBoxLayout;
    rbSalesOrder = new QRadioButton(QStringLiteral("Sales Order"), this);
    rbSalesOrder->setObjectName(QStringLiteral("rbSalesOrder"));
    rbJobOrder = new QRadioButton(QStringLiteral("Job Order"), this);
    rbJobOrder->setObjectName(QStringLiteral("rbJobOrder"));
    classes->addWidget(rbSalesOrder);
    classes->addWidget(rbJobOrder);
    column->addLayout(classes);
    // The group box is the parent of the second pair of radio buttons for a reason: Qt makes radio
    // buttons with the same parent exclude each other, so directly under the dialog a click on the
    // single order would uncheck the order class.
    auto *kinds = new QGroupBox(this);
    auto *kindLayout = new QVBoxLayout(kinds);
    rbSingle = new QRadioButton(QStringLiteral("Create delivery for a single Order"), kinds);
    rbSingle->setObjectName(QStringLiteral("rbSingle"));
    rbRange = new QRadioButton(QStringLiteral("Create Deliveries for a range of Orders"), kinds);
    rbRange->setObjectName(QStringLiteral("rbRange"));
    kindLayout->addWidget(rbSingle);
    kindLayout->addWidget(rbRange);
    column->addWidget(kinds);
    auto *form = new QFormLayout;
    edtFromOrder = LookupEdit(this, "edtFromOrder", 1046);
    edtToOrder = LookupEdit(this, "edtToOrder", 1046);
    edtTaskName = LookupEdit(this, "edtTaskName", 3023);
    // The tasks offered are those of the job typed as the from order.
    edtTaskName->buttonCaptions = {QStringLiteral("ST;edtFromOrder;"), QString()};
    edtCustomer = LookupEdit(this, "edtCustomer", 1015);
    edtFromDate = DateEdit(this, "edtFromDate");
    // No lower bound unless the user types one (a new editor shows the
    // year 2000 otherwise).
    edtFromDate->setTypedValue(QVariant());
    edtToDate = DateEdit(this, "edtToDate");
    lblFromOrder = new QLabel(QStringLiteral("Order Number"), this);
    lblFromOrder->setObjectName(QStringLiteral("lblFromOrder"));
    form->addRow(lblFromOrder, edtFromOrder);
    form->addRow(QStringLiteral("To Order Number"), edtToOrder);
    form->addRow(QStringLiteral("Task Name"), edtTaskName);
    form->addRow(QStringLiteral("Customer"), edtCustomer);
    form->addRow(QStringLiteral("From Required Date"), edtFromDate);
    form->addRow(QStringLiteral("To Required Date"), edtToDate);
    column->addLayout(form);
    addButtons(this, column, QStringLiteral("Create"), btnOK, btnCancel);
    // The starting choices are made before the signals are connected, so updateControls does not
    // run in between; the call at the end of the constructor sets the fields once.
    rbSalesOrder->setChecked(true);
    rbSingle->setChecked(true);
    for (QRadioButton *b : {rbSalesOrder, rbJobOrder, rbSingle, rbRange})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // One click toggles two buttons, the old one off and the new one on. Acting only on
            // the one going on avoids a second pass.
            if (on)
                updateControls();
        });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateControls();
}

void TfrmNewDelivery::updateControls()
{
    const bool job = rbJobOrder->isChecked();
    // A job order is always handled singly. Checking rbSingle calls this method again through its
    // signal; the nested call finds it checked and goes no further, and the outer one then repeats
    // the same settings. The single flag must be read after this step, or it would still describe
    // the range.
    if (job && !rbSingle->isChecked())
        rbSingle->setChecked(true);
    const bool single = rbSingle->isChecked();
    rbSingle->setEnabled(!job);
    rbRange->setEnabled(!job);
    // A job leaves the from order and the task open. A single sales order leaves the from order
    // and both dates; a range adds the to order and the customer. Disabling a field does not clear
    // it.
    edtFromDate->setEnabled(!job);
    edtToDate->setEnabled(!job);
    edtTaskName->setEnabled(job);
    edtToOrder->setEnabled(!job && !single);
    edtCustomer->setEnabled(!job && !single);
    // The from order's tag follows the order class, so it has to be set again at each change of
    // class and not just at creation.
    edtFromOrder->setTag(job ? 1114 : 1046);
    lblFromOrder->setText(single ? QStringLiteral("Order Number") : QStringLiteral("From Order Number"));
}

// Returns nothing so that btnOKClick can show the message and leave in one statement, before it
// reaches accept(). The text is selected, for a field that is a line edit, so that typing replaces
// the refused entry.
void TfrmNewDelivery::refuse(const QString &Message, QWidget *Field)
{
    core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
    Field->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(Field))
        e->selectAll();
}

void TfrmNewDelivery::btnOKClick()
{
    const QString from = edtFromOrder->text().trimmed();
    if (rbJobOrder->isChecked()) {
        // A blank order number is not looked up, so a job can be confirmed without one; the task
        // name is required in either case.
        if (!from.isEmpty() && !common::RecordExists(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), from))
            return refuse(QStringLiteral("Sorry, this (From) JOB OrderNumber does not exist"), edtFromOrder);
        if (edtTaskName->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please select a Task Name"), edtTaskName);
        accept();
        return;
    }
    // A blank number skips the lookup here too. In a range that lets the lower bound stay empty;
    // for a single order the style test below still applies.
    if (!from.isEmpty() && !common::RecordExists(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER"), from))
        return refuse(QStringLiteral("Sorry, this (From) SO Number does not exist"), edtFromOrder);
    // A single order must itself qualify: its style has to be exactly "Delivery", and its status
    // is tested as well. For a range neither is tested here; only the upper bound has to exist
    // when it is given.
    if (rbSingle->isChecked()) {
        const common::FirstRow order = common::ReadFirstRow(
            QStringLiteral("select ORDERSTYLE, ORDERSTATUS from SALESHEADER where ORDERNUMBER=:ORDERNUMBER"),
            {{QStringLiteral("ORDERNUMBER"), from}});
        if (db::variantText(order.value(QStringLiteral("ORDERSTYLE"))) != QLatin1String("Delivery"))
            return refuse(QStringLiteral("Sorry, this Sales Order is not a Delivery Style Order"), edtFromOrder);
        const QString status = db::variantText(order.value(QStringLiteral("ORDERSTATUS")));
        if (status == QLatin1String("Quote") || status == QLatin1String("Lost"))
            return refuse(QStringLiteral("Sorry, this Sales Order is not Quote"), edtFromOrder);
    } else {
        const QString to = edtToOrder->text().trimmed();
        if (!to.isEmpty() && !common::RecordExists(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER"), to))
            return refuse(QStringLiteral("Sorry, this (To) SO Number does not exist"), edtToOrder);
    }
    accept();
}

bool AskNewDeliveryCriteria(DeliveryCriteria &Criteria, bool Preset)
{
    TfrmNewDelivery f;
    // Proposed with or without a preset: with a lead time of 14 days, a dialog opened on 1 June
    // shows 15 June.
    f.edtToDate->setTypedValue(QDate::currentDate().addDays(leadDays()));
    if (Preset) {
        f.edtFromOrder->setText(Criteria.fromOrder);
        // Of a preset only the order and its class are used. A class other than "Job Order" keeps
        // the constructor's choice of a sales order.
        if (Criteria.orderClass == QLatin1String("Job Order")) {
            // The signals are connected by now, so this also runs updateControls, which opens the
            // task field before a name is put into it.
            f.rbJobOrder->setChecked(true);
            // The job's one task that takes any number of lines.
            const common::FirstRow tasks = common::ReadFirstRow(
                QStringLiteral("select count(*) as ALLTASKS, max(TASKNAME) as TASKNAME, sum(iif(TASKTOJOBLINES="
                               "'Multiple Job Lines can be linked to this Task', 1, 0)) as MULTIPLE "
                               "from JOBTASKS where ORDERNUMBER=:ORDERNUMBER"),
                {{QStringLiteral("ORDERNUMBER"), Criteria.fromOrder}});
            // With exactly one task, max(TASKNAME) is that task's name. A job with two tasks gives
            // ALLTASKS 2 and leaves the choice to the user, even when just one of them takes
            // multiple lines.
            if (db::variantInt64(tasks.value(QStringLiteral("ALLTASKS"))) == 1
                && db::variantInt64(tasks.value(QStringLiteral("MULTIPLE"))) == 1)
                f.edtTaskName->setText(db::variantText(tasks.value(QStringLiteral("TASKNAME"))));
        }
    }
    common::PrepareScreen(&f, -1, QString());
    if (f.exec() != QDialog::Accepted)
        return false;
    // Criteria is changed only from here on, so Cancel leaves the caller's values alone. Every
    // field is copied, also from disabled editors that still hold text, so orderClass and single
    // tell which ones apply.
    Criteria.orderClass = f.rbJobOrder->isChecked() ? QStringLiteral("Job Order") : QStringLiteral("Sales Order");
    Criteria.taskName = f.edtTaskName->text().trimmed();
    Criteria.single = f.rbSingle->isChecked();
    Criteria.fromOrder = f.edtFromOrder->text().trimmed();
    Criteria.toOrder = f.edtToOrder->text().trimmed();
    Criteria.fromDate = DateOf(f.edtFromDate);
    Criteria.toDate = DateOf(f.edtToDate);
    Criteria.customer = f.edtCustomer->text().trimmed();
    return true;
}

TfrmNextDelivery::TfrmNextDelivery(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNextDelivery"));
    setWindowTitle(QStringLiteral("Create Next Delivery"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtUpToDate = DateEdit(this, "edtUpToDate");
    form->addRow(QStringLiteral("Up to Required Date"), edtUpToDate);
    column->addLayout(form);
    addButtons(this, column, QStringLiteral("OK"), btnOK, btnCancel);
    // OK accepts directly, without a check of the date.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool AskNextDeliveryDate(QDate &UpTo)
{
    TfrmNextDelivery f;
    // UpTo is both the date proposed and the answer; on Cancel it keeps the value passed in.
    f.edtUpToDate->setTypedValue(UpTo);
    common::PrepareScreen(&f, -1, QString());
    if (f.exec() != QDialog::Accepted)
        return false;
    UpTo = DateOf(f.edtUpToDate);
    return true;
}

} // namespace sales
