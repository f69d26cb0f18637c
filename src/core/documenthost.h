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
    // The next free column of a module's additional fields (the date series
    // when Date): Name blank when all are taken.
    virtual bool GetNextAdditionalFieldName(const QString &ModuleName, bool Date, int &FieldNo, QString &Name) = 0;
    // Makes the column of a new additional field exist (refused, throwing,
    // while others use the database); Added false for an unknown module.
    virtual bool AddAdditionalFieldColumn(const QString &ModuleName, const QString &FieldName, const QString &SqlType,
                                          int FieldNo, bool &Added) = 0;
    // Empties the column of a deleted additional field on the module's rows.
    virtual bool ClearAdditionalFieldValues(const QString &ModuleName, const QString &FieldName) = 0;
};

inline const QString kDocumentsUnavailable = QStringLiteral("Documents are not available yet");

DocumentHost &documentHost();
// Null restores the null provider.
void installDocumentHost(DocumentHost *host);
bool documentHostInstalled();

} // namespace core
