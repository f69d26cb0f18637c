#pragma once
// The e-mail routines of the output code: the script function
// SendEmailMessage's entry, assigning a logged e-mail to a record, and the
// customer's address an output is e-mailed to.

#include <QString>

namespace reporting {

// Hands every argument unchanged to the main data module's
// SendEmailMessage and returns its result.
bool SendEmailViaSmtp(const QString &Host, const QString &From, const QString &Recipients, const QString &Subject,
                      const QString &Body, const QString &Attachments, const QString &CC, const QString &BCC,
                      const QString &User, const QString &Password, int Port, bool SSL, const QString &ContentType,
                      bool UseTLS);

// A new message to Address in the user's mail program (SendEmailThroughClient
// without subject, body, sender or attachments, shown for editing); nothing
// for a blank address unless EvenIfBlank.
void ComposeEmailTo(const QString &Address, bool EvenIfBlank);
// Sets EMAILTYPE and EMAILVALUE of the EMAILLOG row of that id, committed at
// once; blank values remove the assignment (nulls).
void SetEmailLogLink(const QString &EmailId, const QString &EmailType, const QString &EmailValue);

// The address an output for a customer is e-mailed to: Address when it is
// not blank, else the customer's CUSTOMEREMAIL (blank for no customer).
void GetCustomerEmail(const QString &Customer, const QString &Address, QString &Email);
// The same for an order of the job style Style: none for "Company Asset"
// (the order is the company's own).
void GetOrderCustomerEmail(const QString &Customer, const QString &Address, const QString &Style, QString &Email);

} // namespace reporting
