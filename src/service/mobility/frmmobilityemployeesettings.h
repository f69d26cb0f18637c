#pragma once
// "Employee Mobility Settings ": one row per field employee deciding what
// the employee's mobile device offers, the warehouses and picking classes
// the device is held to, and the pictures of its home screen.
//
// The typed device password never stays in the row: before every save an
// entry other than "****" is stored scrambled (with this installation's
// mobility password key, the one the devices read it back with) and the
// entry shows "****" again. The columns the screen does not offer are
// written back as they were read (only changed columns are written).

#include "common/recordscreen.h"

#include <functional>

class QPushButton;
class QTabWidget;

namespace service {

class TfrmMobilityEmployeeSettings : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmMobilityEmployeeSettings(QWidget *parent = nullptr);
    ~TfrmMobilityEmployeeSettings() override;

    db::SqlDataSet *qryWarehouses_ = nullptr;
    db::SqlDataSet *qryPickingClasses_ = nullptr;
    db::SqlDataSet *qryButtons_ = nullptr;
    QTabWidget *pcSettings = nullptr;
    QWidget *tsDevice = nullptr;
    QWidget *tsWarehouses = nullptr;
    QWidget *tsPickingClasses = nullptr;
    QWidget *tsButtons = nullptr;
    QPushButton *btnLayout = nullptr;

    void updateActions() override;
    // The "Layout" button's work: the layout dialog over the row's layout
    // text; a confirmed layout is saved at once.
    void editLayout();
    // The button of "Drill Down Product Inquiry Name": a product inquiry of
    // the employee's inquiry pack.
    void pickDrillDownInquiry();

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acDeleteExecute() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;

private:
    common::RecordScreenSpec settingsSpec();
    void buildButtonsPage();
    void buttonsPageShown();
    bool detailShown() const;
    bool buttonsShown() const;
    // The restricted-warehouse or picking-class rows of the sub-page shown.
    db::SqlDataSet *gridRowsShown() const;
    QString employeeName() const;
};

void ShowMobilityEmployeeSettings();

// The dialog the "Layout" button shows (the device layout dialog unless
// replaced); returns what it answered. Replacing it is for tests.
using DeviceLayoutShower = std::function<QString(const QString &Layout, QWidget *Parent)>;
void SetDeviceLayoutShower(DeviceLayoutShower Shower);

} // namespace service
