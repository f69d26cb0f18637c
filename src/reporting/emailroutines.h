#pragma once
// The e-mail routines of the output code: the script function
// SendEmailMessage's entry, assigning a logged e-mail to a record, and the
// customer's address an output is e-mailed to.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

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
// The address an output for a supplier is e-mailed to: Address when it is
// not blank, else the supplier's PURCHASEEMAIL, else its SUPPLIEREMAIL.
void GetSupplierEmail(const QString &Supplier, const QString &Address, QString &Email);

// The address a message to a customer or supplier (CompanyType "Customer"
// or "Supplier") goes to, among the company's own addresses and its
// contacts' (RETURN_COMPANYEMAILADDRESSES): the only one, or the one the
// user picks from "Select an Email Address" when there are several (a
// cancel gives an empty address). With none, Address keeps its value.
void SelectCompanyEmailAddress(const QString &CompanyType, const QString &CompanyName, QString &Address);

// --- the templates of a print form (SPECIFICEMAILTEXT)

// "Invoice", "Proforma Invoice", "Statement", "Sales Order", "Job Order",
// "Delivery Document", "Purchase Order", "Job Quote", "Sales Quote" in any
// letter case, or any part of "Call Centre (Email Action)".
bool IsEmailTemplatePrintForm(const QString &PrintForm);
// Result becomes the form's subject, body or attachment name with its field
// tags filled from the current row of DataSet, when that is not blank;
// otherwise (no such form, no row, a blank text) Result keeps its value.
// The attachment name keeps its folder and loses \ / : * ? " < > | from its
// file name.
void GetEmailSubjectTemplate(const QString &PrintForm, db::DataSet *DataSet, QString &Result);
void GetEmailBodyTemplate(const QString &PrintForm, db::DataSet *DataSet, QString &Result);
void GetEmailFileNameTemplate(const QString &PrintForm, db::DataSet *DataSet, QString &Result);

// --- documents that travel with an output (DOCUMENTMASTER)

// "Sales" for "Sales Quote", "Job" for "Job Quote", else Kind.
QString DocumentTypeOfPrintForm(const QString &Kind);
// One line per document linked to LinkedTo and flagged to go with the
// kind's output ("Statement": with statements, of customers; the quote
// kinds: with quotes; any other: with orders): its name, "=" and its file,
// expanded.
void GetLinkedDocumentAttachments(const QString &Kind, const QString &LinkedTo, QString &Text);
// Opens (OpenInstead) or prints those documents through the shell, after
// one question unless NoPrompt; nothing without documents.
void PrintLinkedDocuments(const QString &Kind, const QString &LinkedTo, bool NoPrompt, bool OpenInstead);
inline const QString kOpenLinkedQuestion = QStringLiteral("Do you wish to open linked documents that are set to print with ");
inline const QString kPrintLinkedQuestion = QStringLiteral("Do you wish to print linked documents that are set to print with ");

// --- links instead of attachments (EMAILLINK)

// The FTP site whose links replace the attachments of mails to Address:
// the "All Emails" row, else the address's own. False without a row or
// without the table (the outputs then untouched). FtpPass stays in its
// stored, protected form: open it with OpenStoredPassword for the log-in
// only.
bool GetEmailLinkSettings(const QString &Address, QString &FtpHost, QString &FtpUser, QString &FtpPass,
                          QString &HttpLink);
// Eight characters of "0"-"9" and "A"-"Y" from the system's secure random
// source, "." and Extension, free in Folder (so a link cannot be guessed
// from another one).
void MakeUniqueUploadFileName(const QString &Folder, const QString &Extension, QString &Name);
// The clear text of a password stored in the protected form (one stored
// in the clear before it was protected is returned as it is).
QString OpenStoredPassword(const QString &Stored);

// --- the sender and the recipients

// The signed-in user's own address when the company's rule
// EMAILREPORTONBEHALF is on and the address is not blank; otherwise
// Address keeps its value.
void GetOnBehalfSenderAddress(QString &Address);
// The user's address-type prefix (EMAILPREFIX) before every recipient,
// after a "CC:" or "BCC:" marker; nothing with a blank prefix.
void AddMapiAddressPrefix(QStringList &Recipients);
// Text as a body block of its own in Html: after the head end, or after
// the last line with AtEnd; without AtEnd and without a head end Html comes
// back unchanged.
void InsertTextIntoHtmlBody(const QString &Text, const QString &Html, bool AtEnd, QString &Result);

// The placeholder of a mail that nobody is addressed to yet.
inline const QString kRecipientNotAssigned = QStringLiteral("Recipient-Not-Assigned");

// --- the client road

// The message through the user's mail client: "Other" (or blank) and
// "Outlook" are both served by the program's own window, which sends
// through the company's outgoing server; any other client sends nothing.
// Shown for editing when ShowDialog or when it has no real recipient (an
// unattended run refuses that and logs it). True only when the message was
// sent; a refused or failed send says why. A blank SenderAddress sends on
// behalf of the user when the company says so (GetOnBehalfSenderAddress),
// else from the company's default sender.
bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &SenderAddress,
                            const QString &SenderName, const QStringList &Recipients,
                            const QStringList &Attachments, bool RequestReceipt, bool ShowDialog);

} // namespace reporting
