/*
 * Runs the two container dialogs: a modal one that collects a type, quantity and reference, and a
 * modeless one that makes label records and prints them. AskNewContainer builds its dialog for
 * each call and writes back only on OK. ShowContainerLabels keeps one label dialog in a guarded
 * pointer and must name the container through setContainer before OK is pressed, since btnOKClick
 * works from that id. Both dialogs share the button row and quantity editor built here.
 */
#include "sales/frmnewcontainer.h"

#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "items/itemservices.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sales {

namespace {

// The pointer turns null by itself when the dialog is deleted, which tells ShowContainerLabels to
// create a new one.
QPointer<TfrmContainerLabels> frmContainerLabels;

// Hands both buttons back unconnected, because the dialogs differ: one accepts at once, the other
// has to make and print the labels first.
void addContainerDialogButtons(QDialog *Dialog, QVBoxLayout *Column, QPushButton *&Ok, QPushButton *&Cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok = new QPushButton(QStringLiteral("OK"), Dialog);
    Ok->setObjectName(QStringLiteral("btnOK"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), Dialog);
    Cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    Column->addLayout(buttons);
}

QSpinBox *containerQuantityEdit(QWidget *Parent, const char *Name)
{
    auto *e = new QSpinBox(Parent);
    e->setObjectName(QLatin1String(Name));
    // The spin box clamps what it is given, so neither dialog can return a quantity below 1, and a
    // passed 12000 shows as 9999.
    e->setRange(1, 9999);
    return e;
}

} // namespace

TfrmNewContainer::TfrmNewContainer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewContainer"));
    setWindowTitle(QStringLiteral("New Container"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtContainerType = new ui::TButtonEdit(this);
    edtContainerType->setObjectName(QStringLiteral("edtContainerType"));
    edtContainerType->setRepositoryItem(core::kEditTwoButtonLookup);
    edtContainerType->setTag(1258);
    edtContainerQty = containerQuantityEdit(this, "edtContainerQty");
    edtReference = new QLineEdit(this);
    edtReference->setObjectName(QStringLiteral("edtReference"));
    edtReference->setMaxLength(100);
    form->addRow(QStringLiteral("Container Type"), edtContainerType);
    form->addRow(QStringLiteral("Container Qty"), edtContainerQty);
    form->addRow(QStringLiteral("Reference"), edtReference);
    column->addLayout(form);
    addContainerDialogButtons(this, column, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool AskNewContainer(QString &ContainerType, int &Quantity, QString &Reference)
{
    TfrmNewContainer f;
    f.edtContainerType->setText(ContainerType);
    f.edtContainerQty->setValue(qMax(1, Quantity));
    f.edtReference->setText(Reference);
    common::PrepareScreen(&f, -1, QString());
    if (f.exec() != QDialog::Accepted)
        return false;
    // Reached only on OK, so a cancelled dialog leaves all three variables as they were. The type
    // is trimmed, the reference is kept as typed.
    ContainerType = f.edtContainerType->text().trimmed();
    Quantity = f.edtContainerQty->value();
    Reference = f.edtReference->text();
    return true;
}

TfrmContainerLabels::TfrmContainerLabels(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmContainerLabels"));
    setWindowTitle(QStringLiteral("Container Labels"));
    // Gone once answered: the next labels open it afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    // Both OK and Cancel emit finished. deleteLater waits for the event loop, so btnOKClick can
    // still return through a living dialog after its accept().
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtLabelQty = containerQuantityEdit(this, "edtLabelQty");
    cbxOption = new QComboBox(this);
    cbxOption->setObjectName(QStringLiteral("cbxOption"));
    core::TdmModule *dm = core::dmModule();
    // The choices come from the shared repository. Without the module, its repository or this
    // combo the list stays empty and the dialog still opens; the option passed on is then blank.
    if (core::RepositoryComboEditor *options = dm && dm->Repository ? dm->Repository->findCombo(QStringLiteral("LABEL_OPTIONS")) : nullptr)
        cbxOption->addItems(options->items);
    cbxOption->setCurrentIndex(cbxOption->count() > 0 ? 0 : -1);
    form->addRow(QStringLiteral("Label Qty"), edtLabelQty);
    form->addRow(QStringLiteral("Option"), cbxOption);
    column->addLayout(form);
    addContainerDialogButtons(this, column, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Also retargets a dialog that is already open: the typed label quantity is replaced, while the
// chosen option stays.
void TfrmContainerLabels::setContainer(const QString &ContainerId, int Quantity)
{
    m_containerId = ContainerId;
    edtLabelQty->setValue(qMax(1, Quantity));
}

QString ContainerLabelOutput(const QString &ContainerId)
{
    const QString output = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 T.LABELREPORT from PACKINGCONTAINERS C "
                                               "join PACKINGCONTAINERTYPES T on T.CONTAINERTYPE=C.CONTAINERTYPE "
                                               "where C.CONTAINERID=:CONTAINERID"),
                                {{QStringLiteral("CONTAINERID"), ContainerId}})
            .value(QStringLiteral("LABELREPORT")));
    // A name of nothing but spaces counts as none. Any other name is returned as stored,
    // untrimmed.
    return output.trimmed().isEmpty() ? QStringLiteral("Container Labels") : output;
}

void TfrmContainerLabels::btnOKClick()
{
    const QString output = ContainerLabelOutput(m_containerId);
    // The labels are made before the output runs, because the returned key is its parameter: a key
    // of 512 gives the condition "SCREENPARAM;512", with the quotes as part of the text.
    const int key = items::CreateContainerLabels(m_containerId, cbxOption->currentText(), edtLabelQty->value());
    core::OutputRunArgs args = core::OutputByName(output, 0);
    args.PrinterName = QStringLiteral("Default");
    args.DeviceIndex = 1;
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(key);
    core::outputHost().RunOutputByName(args);
    // Comes last, so that an exception in the steps above leaves the dialog open.
    accept();
}

void ShowContainerLabels(const QString &ContainerId, int Quantity)
{
    // Creation and preparation happen once per dialog; the container and quantity are set on each
    // call, before the dialog is shown.
    if (!frmContainerLabels) {
        frmContainerLabels = new TfrmContainerLabels();
        common::PrepareScreen(frmContainerLabels.data(), -1, QString());
    }
    frmContainerLabels->setContainer(ContainerId, Quantity);
    frmContainerLabels->show();
    frmContainerLabels->raise();
    frmContainerLabels->activateWindow();
}

} // namespace sales
