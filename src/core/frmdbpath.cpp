#include "frmdbpath.h"

#include "core/messagedialog.h"
#include "core/workstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

// The longest database path the company list and the setting can hold.
constexpr int kLongestPath = 255;

} // namespace

TfrmDBPath::TfrmDBPath(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDBPath"));
    setWindowTitle(QStringLiteral("Set Default Database Path"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    lblInfo = new QLabel(QStringLiteral("Registry information for your default database is missing or invalid, "
                                        "please select your default database file now"),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    layout->addWidget(lblInfo);

    auto *grid = new QGridLayout;
    lblFilename = new QLabel(QStringLiteral("Filename"), this);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    edtFilename = new QLineEdit(this);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    edtFilename->setMinimumWidth(320);
    lblFilename->setBuddy(edtFilename);
    edtFilenameButton = new QToolButton(this);
    edtFilenameButton->setObjectName(QStringLiteral("edtFilenameButton"));
    edtFilenameButton->setText(QStringLiteral("..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(edtFilename);
    fileRow->addWidget(edtFilenameButton);
    grid->addWidget(lblFilename, 0, 0);
    grid->addLayout(fileRow, 0, 1);

    chbxClientServer = new QCheckBox(QStringLiteral("This is a Terminal Server or Client/Server network installation"),
                                     this);
    chbxClientServer->setObjectName(QStringLiteral("chbxClientServer"));
    grid->addWidget(chbxClientServer, 1, 1);

    lblComputerName = new QLabel(QStringLiteral("Computer Name"), this);
    lblComputerName->setObjectName(QStringLiteral("lblComputerName"));
    edtComputerName = new QComboBox(this);
    edtComputerName->setObjectName(QStringLiteral("edtComputerName"));
    edtComputerName->setEditable(true);
    lblComputerName->setBuddy(edtComputerName);
    lblComputerName->setEnabled(false);
    edtComputerName->setEnabled(false);
    grid->addWidget(lblComputerName, 2, 0);
    grid->addWidget(edtComputerName, 2, 1);
    layout->addLayout(grid);

    lblWarn1 = new QLabel(QStringLiteral("Make sure you are on the server when setting values"), this);
    lblWarn1->setObjectName(QStringLiteral("lblWarn1"));
    lblWarn2 = new QLabel(QStringLiteral("This is the local file path, DO NOT use a mapped drive here"), this);
    lblWarn2->setObjectName(QStringLiteral("lblWarn2"));
    for (QLabel *warning : {lblWarn1, lblWarn2}) {
        warning->setStyleSheet(QStringLiteral("color: red;"));
        warning->hide();
        layout->addWidget(warning);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setNameFilters({QStringLiteral("Firebird Database File (*.fdb)"), QStringLiteral("All Files (*.*)")});

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtFilenameButton, &QToolButton::clicked, this, &TfrmDBPath::edtFilenamePropertiesButtonClick);
    connect(chbxClientServer, &QCheckBox::toggled, this, &TfrmDBPath::chbxClientServerClick);
}

QString TfrmDBPath::ConnectionString() const
{
    if (chbxClientServer->isChecked())
        return edtComputerName->currentText() + QLatin1Char(':') + edtFilename->text();
    return edtFilename->text();
}

void TfrmDBPath::edtFilenamePropertiesButtonClick()
{
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog->selectedFiles();
    if (!chosen.isEmpty())
        FileNameChosen(chosen.first());
}

void TfrmDBPath::FileNameChosen(const QString &fileName)
{
    if (fileName.size() > kLongestPath) {
        core::ShowMessageDialog(
            QStringLiteral("The database path is too long, please move the file to another directory"),
            core::MsgKind::Error, ui::BtnOK);
        return;
    }
    edtFilename->setText(fileName);
}

void TfrmDBPath::chbxClientServerClick()
{
    const bool clientServer = chbxClientServer->isChecked();
    lblComputerName->setEnabled(clientServer);
    edtComputerName->setEnabled(clientServer);
    lblWarn1->setVisible(clientServer);
    lblWarn2->setVisible(clientServer);
    if (clientServer) {
        const QString name = GetWorkstationName();
        if (edtComputerName->findText(name) < 0)
            edtComputerName->addItem(name);
        edtComputerName->setCurrentText(name);
    } else {
        edtComputerName->setCurrentText(QString());
        edtComputerName->clearEditText();
    }
}

} // namespace core
