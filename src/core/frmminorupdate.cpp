#include "frmminorupdate.h"

#include <QLabel>
#include <QVBoxLayout>

namespace core {

TfrmMinorUpdate::TfrmMinorUpdate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMinorUpdate"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    lblMessage = new QLabel(QStringLiteral("Installing minor update\nDo not close Tarvane or turn off PC"), this);
    lblMessage->setObjectName(QStringLiteral("pnlMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setAutoFillBackground(true);
    QPalette pal = lblMessage->palette();
    pal.setColor(QPalette::Window, QColor(0, 160, 0));
    pal.setColor(QPalette::WindowText, Qt::white);
    lblMessage->setPalette(pal);
    QFont f = lblMessage->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblMessage->setFont(f);
    lblMessage->setMinimumSize(380, 110);
    layout->addWidget(lblMessage);
}

} // namespace core
