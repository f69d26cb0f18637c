#include "scripting/editor/frminserthtml.h"

#include "common/screenprep.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scripting {

TfrmInsertHTML::TfrmInsertHTML(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsertHTML"));
    setWindowTitle(QStringLiteral("Insert HTML"));
    setMinimumSize(550, 380);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("TStringList Name:"), this));
    edtListName = new QLineEdit(QStringLiteral("HTML"), this);
    edtListName->setObjectName(QStringLiteral("edtListName"));
    row->addWidget(edtListName);
    row->addWidget(new QLabel(QStringLiteral("(Paste HTML code into memo below)"), this), 1);
    column->addLayout(row);
    memHTML = new QPlainTextEdit(this);
    memHTML->setObjectName(QStringLiteral("memHTML"));
    memHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(memHTML, 1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    column->addLayout(buttons);
    memHTML->setFocus();
}

void ShowInsertHTMLDialog(QString &ListName, QString &Html)
{
    TfrmInsertHTML f;
    common::PrepareScreen(&f, -1, QString());
    f.memHTML->setFocus();
    f.exec();
    ListName = f.edtListName->text();
    Html = f.memHTML->toPlainText();
}

} // namespace scripting
