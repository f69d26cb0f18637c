/*
 * Builds the modal New User dialog and runs it for AddNewUser, which hands the input back as a
 * plain result. OK leads to btnOKClick, which tests the name step by step: a failed test goes
 * through refuse and leaves the dialog open, a good name shows the password notice and accepts.
 * Nothing is written to the database here, so the name is only known to be free at the moment of
 * the test.
 */
#include "setup/users/frmnewuser.h"

#include "common/existencetests.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace setup {

namespace {

// The initial password itself is an installation setting and is never
// shown; the user is told how to change it.
const QString kPasswordNotice = QStringLiteral(
    "The password for this user will be set to the default password you may change this after logging in and "
    "selecting \"Change Password\" from the File menu");

QLineEdit *nameEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The edit takes no more than 50 characters, typed or pasted, so btnOKClick needs no length
    // test of its own.
    edit->setMaxLength(50);
    return edit;
}

} // namespace

TfrmNewUser::TfrmNewUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewUser"));
    setWindowTitle(QStringLiteral("New User"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    gbxUserDetails = new QGroupBox(QStringLiteral("User Details"), this);
    gbxUserDetails->setObjectName(QStringLiteral("gbxUserDetails"));
    auto *details = new QFormLayout(gbxUserDetails);
    edtUsername = nameEdit(gbxUserDetails, QStringLiteral("edtUsername"));
    edtFirstName = nameEdit(gbxUserDetails, QStringLiteral("edtFirstName"));
    edtLastName = nameEdit(gbxUserDetails, QStringLiteral("edtLastName"));
    details->addRow(QStringLiteral("Username"), edtUsername);
    details->addRow(QStringLiteral("First name"), edtFirstName);
    details->addRow(QStringLiteral("Last name"), edtLastName);
    layout->addWidget(gbxUserDetails);
    // User names are upper case: the input converts as the user types.
    connect(edtUsername, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so the position is kept and put back; otherwise a
        // letter typed in the middle of a name would throw the user to its end. setText raises
        // textChanged but not textEdited, so this handler does not call itself.
        const int at = edtUsername->cursorPosition();
        edtUsername->setText(upper);
        edtUsername->setCursorPosition(at);
    });

    gbxUserType = new QGroupBox(QStringLiteral("User Type"), this);
    gbxUserType->setObjectName(QStringLiteral("gbxUserType"));
    auto *type = new QHBoxLayout(gbxUserType);
    rbNormalUser = new QRadioButton(QStringLiteral("Normal User"), gbxUserType);
    rbNormalUser->setObjectName(QStringLiteral("rbNormalUser"));
    rbAdministrator = new QRadioButton(QStringLiteral("Administrator"), gbxUserType);
    rbAdministrator->setObjectName(QStringLiteral("rbAdministrator"));
    // AddNewUser relies on this default: with the type locked the group is disabled and stays on
    // "Normal User".
    rbNormalUser->setChecked(true);
    type->addWidget(rbNormalUser);
    type->addWidget(rbAdministrator);
    layout->addWidget(gbxUserType);

    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    strip->addWidget(btnOK);
    layout->addLayout(strip);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
}

void TfrmNewUser::refuse(const QString &message, bool asError)
{
    core::ShowMessageDialog(message, asError ? core::MsgKind::Error : core::MsgKind::Information, ui::BtnOK);
    // The dialog is still open, and with the whole name selected the next key replaces it.
    edtUsername->setFocus();
    edtUsername->selectAll();
}

void TfrmNewUser::btnOKClick()
{
    const QString name = edtUsername->text();
    if (common::RecordExists(QStringLiteral("USERMASTER"), QStringLiteral("USERNAME"), name)) {
        refuse(QStringLiteral("Sorry, this user already exists"), false);
        return;
    }
    // This comes before the test for spaces so that a name of blanks only is told that a name is
    // missing, not that it holds spaces.
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("You must provide a username"), true);
        return;
    }
    if (name.contains(QLatin1Char(' '))) {
        refuse(QStringLiteral("The username contains spaces, please remove them"), false);
        return;
    }
    core::ShowInformationMessage(kPasswordNotice);
    accept();
}

NewUserResult AddNewUser(bool LockUserType)
{
    TfrmNewUser dialog;
    dialog.gbxUserType->setEnabled(!LockUserType);
    common::PrepareScreen(&dialog);
    NewUserResult r;
    r.Accepted = dialog.exec() == QDialog::Accepted;
    // The edits are read after a cancel too, so the names may be filled while Accepted is false;
    // test Accepted first.
    r.UserName = dialog.edtUsername->text();
    r.FirstName = dialog.edtFirstName->text();
    r.LastName = dialog.edtLastName->text();
    r.IsAdministrator = !LockUserType && dialog.rbAdministrator->isChecked();
    return r;
}

} // namespace setup
