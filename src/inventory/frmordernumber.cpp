#include "inventory/frmordernumber.h"

#include "common/existencetests.h"
#include "core/messagedialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

QString orderHeaderTable(const QString &OrderKind)
{
    if (OrderKind == QLatin1String("Job Orders"))
        return QStringLiteral("JOBHEADER");
    if (OrderKind == QLatin1String("Assembly Orders"))
        return QStringLiteral("ASSEMBLYHEADER");
    return QStringLiteral("PURCHASEHEADER");
}

} // namespace

TfrmOrderNumber::TfrmOrderNumber(const QString &OrderKind, QWidget *parent)
    : QDialog(parent), m_table(orderHeaderTable(OrderKind))
{
    setObjectName(QStringLiteral("frmOrderNumber"));
    setWindowTitle(QStringLiteral("Order Number"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Please type an Order Number"), this);
    layout->addWidget(label);
    edtOrderNumber = new QLineEdit(this);
    edtOrderNumber->setObjectName(QStringLiteral("edtOrderNumber"));
    edtOrderNumber->setMaxLength(15);
    label->setBuddy(edtOrderNumber);
    layout->addWidget(edtOrderNumber);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmOrderNumber::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmOrderNumber::okClicked()
{
    if (common::RecordExists(m_table, QStringLiteral("ORDERNUMBER"), edtOrderNumber->text().trimmed())) {
        core::ShowMessageDialog(QStringLiteral("Sorry, this Order Number exists"), core::MsgKind::Information,
                                ui::BtnOK);
        edtOrderNumber->setFocus();
        edtOrderNumber->selectAll();
        return;
    }
    accept();
}

QString AskManualOrderNumber(const QString &Prefix, const QString &OrderKind, bool &Accepted)
{
    TfrmOrderNumber dialog(OrderKind, QApplication::activeWindow());
    dialog.edtOrderNumber->setText(Prefix);
    dialog.edtOrderNumber->setCursorPosition(int(dialog.edtOrderNumber->text().size()));
    Accepted = dialog.exec() == QDialog::Accepted;
    return Accepted ? dialog.edtOrderNumber->text() : QString();
}

} // namespace inventory
