#pragma once
// The user properties of the parties: "Customer Properties", "Supplier
// Properties", "Employee Properties", "Customer Asset Properties" and
// "Contact Properties", members of the owner-properties screen
// (common/frmownerproperties.h), each modal and opened on its record from
// the record's screen or on the whole list from the main menu.

#include "common/frmownerproperties.h"

namespace crm {

class TfrmCustomerProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmCustomerProperties();
};

class TfrmSupplierProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmSupplierProperties();
};

// The resources of type "Employee", their rows by EMPLOYEENAME.
class TfrmEmployeeProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmEmployeeProperties();
};

class TfrmCustAssetProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmCustAssetProperties();
};

// A contact's rows follow the contact's SYSUNIQUEID (HEADERSYSUNIQUEID)
// and carry its name.
class TfrmContactProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmContactProperties();

protected:
    void newRowDefaults(db::DataSet &entry) override;
};

// The contact of that name, type and company, each in any letter case;
// invalid when there is none.
QVariant ContactKey(const QString &ContactName, const QString &ContactType, const QString &Company);

void ShowCustomerProperties(const QString &Customer);
void ShowSupplierProperties(const QString &Supplier);
void ShowEmployeeProperties(const QString &EmployeeName);
void ShowCustAssetProperties(const QString &AssetName);
void ShowContactProperties(const QString &ContactName, const QString &ContactType, const QString &Company);

// Registers the five open routines.
void RegisterPartyPropertiesScreens();

} // namespace crm
