#pragma once
// The shared document routines as the core and the common routines ask
// them: delivery addresses and job templates. Each answers false when it
// could not do what was asked.

#include <QString>

namespace core {

// An address as the shared order routines give it.
struct DeliveryAddress {
    QString Name, Site, Address1, Address2, Address3, PostalCode, State, City, Country, Contact, Phone, Fax;
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // The address fields of a CUSTOMERDADDRESSES (CustomerAddress) or
    // COMPANYADDRESSES row by its SYSUNIQUEID; false, every field empty,
    // when there is none.
    virtual bool GetDeliveryAddressByID(qint64 UniqueId, bool CustomerAddress, DeliveryAddress &Address) = 0;
    // Single: the job template has exactly one task that takes part in
    // scheduling.
    virtual bool IsSingleScheduleTaskTemplate(const QString &TemplateCode, bool &Single) = 0;
    // Applies the customer's unapplied deposits to what the invoice still
    // owes, in one transaction, before it prints; Applied is the total.
    virtual bool ApplyDepositToInvoice(const QString &InvoiceNumber, QString &Applied) = 0;
};

inline const QString kDocumentsUnavailable = QStringLiteral("Documents are not available yet");

DocumentHost &documentHost();
// Null restores the null provider.
void installDocumentHost(DocumentHost *host);
bool documentHostInstalled();

} // namespace core
