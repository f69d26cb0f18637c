#pragma once
// The shared document routines as the core and the common routines ask
// them: delivery addresses, job templates and the additional (user-defined)
// fields of a module. Each answers false when it could not do what was
// asked.

#include <QString>

namespace ui {
class TDBVerticalGrid;
}

namespace core {

// An address as the shared order routines give it.
struct DeliveryAddress {
    QString Name, Site, Address1, Address2, Address3, PostalCode, State, City, Country, Contact, Phone, Fax;
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // The address fields of a CUSTOMERDADDRESSES or COMPANYADDRESSES row by
    // its SYSUNIQUEID; false when there is none.
    virtual bool GetDeliveryAddressByID(qint64 UniqueId, DeliveryAddress &Address) = 0;
    // Single: the job template has exactly one task that takes part in
    // scheduling.
    virtual bool IsSingleScheduleTaskTemplate(const QString &TemplateCode, bool &Single) = 0;
    // Exist: the module has user-defined fields.
    virtual bool AdditionalFieldsExist(const QString &ModuleName, bool &Exist) = 0;
    // Shows the rows of a module's additional fields under their captions
    // and hides the rows of the fields the module does not use.
    virtual bool ApplyAdditionalFieldsToCardView(ui::TDBVerticalGrid *Grid, const QString &ModuleName) = 0;
    // The module's field list (",COL" each), captions and flags ("T," each).
    virtual bool BuildAdditionalFieldLists(const QString &ModuleName, QString &Fields, QString &Captions,
                                           const QString &Alias, int &Count, QString &Flags) = 0;
    // Appends "," and the name of every additional-field column of Table
    // (ADDITIONALFIELD_ or ADDITIONALDATEFIELD_ in its name), in column
    // order.
    virtual bool GetAdditionalFieldNames(const QString &Table, QString &Names) = 0;
};

inline const QString kDocumentsUnavailable = QStringLiteral("Documents are not available yet");

DocumentHost &documentHost();
// The module has additional fields; false too when the documents cannot tell.
bool HasAdditionalFields(const QString &ModuleName);
// Null restores the null provider.
void installDocumentHost(DocumentHost *host);
bool documentHostInstalled();

} // namespace core
