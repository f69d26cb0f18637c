#pragma once
// The New User dialog: the name of a user to be created and whether it is
// an administrator. The user security screen creates the row itself; the
// dialog only gathers and checks the input.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace setup {

class TfrmNewUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewUser(QWidget *parent = nullptr);

    // OK: refuses a name that exists, is blank or holds a blank; otherwise
    // tells the user of the initial password and closes accepted.
    void btnOKClick();

    QGroupBox *gbxUserDetails = nullptr;
    QLineEdit *edtUsername = nullptr;
    QLineEdit *edtFirstName = nullptr;
    QLineEdit *edtLastName = nullptr;
    QGroupBox *gbxUserType = nullptr;
    QRadioButton *rbNormalUser = nullptr;
    QRadioButton *rbAdministrator = nullptr;
    QPushButton *btnOK = nullptr;

private:
    void refuse(const QString &message, bool asError);
};

struct NewUserResult {
    bool Accepted = false;
    QString UserName;
    QString FirstName;
    QString LastName;
    bool IsAdministrator = false;
};

// Shows the dialog modally; with LockUserType the user type cannot be
// changed from "Normal User".
NewUserResult AddNewUser(bool LockUserType);

} // namespace setup
