#pragma once
// "Location Properties": the typed user properties of a location
// (LOCATIONPROPERTIES, by warehouse and location), each value edited as
// its standard property asks (items::PropertyValueEditor).

#include "common/frmsubform.h"

namespace items {
class PropertyValueEditor;
}

namespace inventory {

class TfrmLocationProperties : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmLocationProperties();

protected:
    void newRowDefaults(db::DataSet &entry) override;

private:
    items::PropertyValueEditor *m_valueEditor = nullptr;
};

// The SYSUNIQUEID of the location; invalid when there is none.
QVariant LocationKey(const QString &Warehouse, const QString &Location);

// Modal; opens on the location's Detail page when the warehouse is given
// and the location exists, else on the List page.
void ShowLocationProperties(const QString &Warehouse, const QString &Location);

} // namespace inventory
