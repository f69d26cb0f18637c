#include "scripting/editor/frmwsoptions.h"

#include "scripting/editor/scripteditorrules.h"

#include "common/screenprep.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace scripting {

TfrmWsOptions::TfrmWsOptions(const QString &ScriptName, QWidget *parent) : QDialog(parent), m_scriptName(ScriptName)
{
    setObjectName(QStringLiteral("frmWsOptions"));
    setWindowTitle(QStringLiteral("Run Web Service Script"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtHost = new QLineEdit(QStringLiteral("127.0.0.1"), this);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    sePort = new QSpinBox(this);
    sePort->setObjectName(QStringLiteral("sePort"));
    sePort->setRange(0, 65535);
    sePort->setValue(80);
    form->addRow(QStringLiteral("Host"), edtHost);
    form->addRow(QStringLiteral("Port"), sePort);
    column->addLayout(form);
    lblNote = new QLabel(QStringLiteral("Run (Remote) requires the web service of the system to be running on the "
                                        "host and port above"),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    column->addWidget(lblNote);
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const char *caption, int choice) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        buttons->addWidget(b);
        return b;
    };
    btnSyntaxCheck = button("btnSyntaxCheck", "Syntax Check", 1);
    btnRunLocal = button("btnRunLocal", "Run (local)", 3);
    btnRunRemote = button("btnRunRemote", "Run (Remote)", 2);
    btnClose = button("btnClose", "Close", -1);
    btnSyntaxCheck->setDefault(true);
    column->addLayout(buttons);

    // The settings only replace the defaults; the dialog never writes them.
    const ScriptPreferences prefs = ReadScriptPreferences();
    if (!prefs.WebServiceHost.trimmed().isEmpty())
        edtHost->setText(prefs.WebServiceHost);
    if (prefs.WebServicePort != 0)
        sePort->setValue(prefs.WebServicePort);
}

QString TfrmWsOptions::address() const
{
    return RemoteWebServiceAddress(edtHost->text(), sePort->text(), m_scriptName);
}

void TfrmWsOptions::choose(int Choice)
{
    m_choice = Choice;
    if (Choice == -1)
        reject();
    else
        accept();
}

int ShowWebServiceRunOptions(const QString &ScriptName, QString &Address)
{
    TfrmWsOptions f(ScriptName);
    common::PrepareScreen(&f, -1, QString());
    f.exec();
    if (f.choice() == 2)
        Address = f.address();
    return f.choice();
}

} // namespace scripting
