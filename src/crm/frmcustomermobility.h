#pragma once
// "Customer Mobility": a customer's access to the companion mobile and web
// product, kept in the customer's own row: the list of customers and, on
// "Detail", the access switch, the membership ID the customer signs in
// with, the employee whose mobile settings the access uses, the address
// the password is mailed to and the password itself, masked and never
// typed into.
//
// A new password reaches the customer only by mail: the command makes one,
// opens the mail in the user's mail client for editing, and stores the new
// password only once the mail was sent; a cancelled or failed mail leaves
// the password the customer has ("The Mobility password was not changed,
// as the e-mail was not sent").

#include "platform/ui/screenform.h"

#include <QPointer>

class QPushButton;

namespace crm {

class TfrmCustomerMobility : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmCustomerMobility(const QString &Customer = QString(), QWidget *parent = nullptr);

    // The send-password command of the Detail page.
    void btnSendPasswordClick();

    QPushButton *btnSendPassword = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void acAddExecute() override {}
    void acDeleteExecute() override {}
    void updateActions() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_customer;
    bool m_positioned = false;
};

// Six characters of a new database UUID: a new mobility password.
QString NewCustomerMobilityPassword();
// The form the companion product reads: Base64 of the bytes of the
// password scrambled under the installation's key (core::MobilityPasswordKey).
// False, with nothing made, while the key is not set.
bool MobilityPasswordStoredForm(const QString &Password, QString &StoredForm);
// Stores the password's stored form as the customer's, committed at once;
// false (and the message saying why) while the key is not set.
bool StoreCustomerMobilityPassword(const QString &Customer, const QString &Password);
// A new password stored as the customer's at once, and given back in
// plain text; false, storing nothing, while the key is not set.
bool GenerateCustomerMobilityPassword(const QString &Customer, QString &Password);

// Modal; on the customer's Detail page when the customer exists.
void ShowCustomerMobility(const QString &Customer);

} // namespace crm
