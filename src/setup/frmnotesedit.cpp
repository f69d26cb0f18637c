#include "setup/frmnotesedit.h"

#include "common/commontext.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

TfrmNotesEdit::TfrmNotesEdit(db::DataSet *DataSet, const QString &FieldName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNotesEdit"));
    setWindowTitle(QStringLiteral("Notes Edit"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    memNotes = new ui::TDBMemo(this);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    memNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memNotes->setDataBinding(DataSet, FieldName);
    // The stored common texts are offered here as on the memo it came from.
    common::OfferCommonTexts(memNotes);
    layout->addWidget(memNotes, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void EditNotesField(db::DataSet *DataSet, const QString &FieldName)
{
    TfrmNotesEdit form(DataSet, FieldName, QApplication::activeWindow());
    form.exec();
}

} // namespace setup
