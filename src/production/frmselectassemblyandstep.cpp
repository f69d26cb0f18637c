/*
 * Asks for an order and a step in a modal dialog and hands both texts back when the user accepts.
 */
#include "production/frmselectassemblyandstep.h"

#include "documents/dialogeditors.h"
#include "platform/ui/grideditors.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace production {

TfrmSelectAssemblyandStep::TfrmSelectAssemblyandStep(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectAssemblyandStep"));
    setWindowTitle(QStringLiteral("Select Assembly Order & Step"));
    auto *column = new QVBoxLayout(this);
    const auto prompt = [this, column](const char *Name, const QString &Text) {
        auto *label = new QLabel(Text, this);
        label->setObjectName(QLatin1String(Name));
        column->addWidget(label);
    };
    prompt("lblAssemblyOrder", QStringLiteral("Please select an Assembly Order"));
    // The step's lookup below refers to this edit by the object name given here, so the two
    // strings have to stay equal.
    edtAssemblyOrder = documents::UpperCaseLookupEdit(this, "edtAssemblyOrder", 1082, 15);
    column->addWidget(edtAssemblyOrder);
    prompt("lblAssemblyStep", QStringLiteral("Please select an Assembly Step"));
    edtAssemblyStep = documents::LookupEdit(this, "edtAssemblyStep", 3008);
    // The steps offered are the order's typed above.
    edtAssemblyStep->buttonCaptions = {QStringLiteral("ST;edtAssemblyOrder")};
    column->addWidget(edtAssemblyStep);
    documents::AddOkCancelButtons(this, column, btnOK, btnCancel);
}

bool SelectAssemblyAndStep(QString &OrderNumber, QString &StepName)
{
    TfrmSelectAssemblyandStep dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The texts are read while the dialog, a local object, still exists; its edits are destroyed
    // with it when the function returns.
    OrderNumber = dialog.edtAssemblyOrder->text();
    StepName = dialog.edtAssemblyStep->text();
    return true;
}

} // namespace production
