#pragma once
// "Locations": the stock locations of each warehouse (LOCATIONMASTER), a
// list and a detail page. While the company builds location codes
// (ITEMRULES.AUTOBUILDLOCATIONCODE) a new location's code is its aisle,
// rack and row joined by points and cannot be typed; an existing
// location's code is never rebuilt.

#include "common/recordscreen.h"

namespace inventory {

// The code built from aisle, rack and row ("A1.R2.3"; "A1.." from the
// aisle alone).
QString BuildLocationCode(const QString &Aisle, const QString &Rack, const QString &Row);

class TfrmLocations : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmLocations(QWidget *parent = nullptr);

    bool autoBuildLocationCode() const { return m_autoBuild; }
    // "Delete" acts on the list's location only.
    void updateActions() override;

protected:
    bool validateEntry(db::DataSet &entry) override;
    void fieldChanged(db::Field &field) override;
    void recordShown() override;
    void formShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyCodeEnabling();
    bool m_autoBuild = false;
};

// The open routine: the one window, brought to the front when open.
void ShowLocations();

} // namespace inventory
