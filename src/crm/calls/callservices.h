#pragma once
// The database routines of the call centre: a prospect caller made a
// customer, the e-mail of a ticket's action, and the last day a ticket's
// actions reach.

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace crm {

// Makes Name a "Prospect" customer with the given numbers, address, notes
// and lead source and a new customer's defaults, with Contact (when not
// blank) as its primary contact, through the database procedure
// CREATE_CUSTOMER in a transaction of its own. A name that exists in any
// letter case makes nothing: ReturnedName and ReturnedStyle are then the
// stored customer's. ReturnedName is empty when no customer was named.
// False when the database refused (the error handler has shown why).
bool CreateProspectCustomer(const QString &Name, const QString &Phone, const QString &Email,
                            const QString &Notes, const QString &Mobile, const QString &Address1,
                            const QString &Address2, const QString &Address3, const QString &PostCode,
                            const QString &State, const QString &City, const QString &Country,
                            const QString &LeadSource, const QString &Contact, QString &ReturnedStyle,
                            QString &ReturnedName);

// The subject and body of the e-mail of the action line ActionID (its
// SYSUNIQUEID), written by the database procedure CREATE_CALLACTIONEMAIL
// in a committed transaction of its own. False when the database refused.
bool CreateCallActionEmail(QString &Subject, QString &Body, qint64 ActionID);

// The latest ACTIONREQUIREDDATE of the ticket's action lines when it is
// later than Date, else Date (also when the ticket has no actions).
QDate GetTicketLastActionDate(int TicketID, const QDate &Date);

} // namespace crm
