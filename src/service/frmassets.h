#pragma once
// "Company Assets": the business's own equipment (vans, machines, tools),
// the RESOURCEMASTER rows of type "Asset", with their notes, capabilities
// and additional fields, the job orders raised for them ("History"), and
// the link to the customer asset they are serviced as. An asset booked in
// an activity that is not free may not be made inactive, and an asset's
// name may not be another resource's, employee or asset, in any letter
// case. The assignment picture is stored as its index plus 7 (the first
// seven pictures of the resource picture list are the employees').

#include "common/recordscreen.h"

class QComboBox;
class QPushButton;

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace service {

// The stored RESOURCEIMAGEID of a picture index, and back (a value below 7,
// blank included, shows the first picture).
int AssetPictureToStored(int PictureIndex);
int StoredToAssetPicture(int Stored);

// Why the asset cannot be saved (blank: it can), in this order: made
// "InActive" while an activity that is not free books it; no name; a new
// asset taking a resource's name (an employee's, else another asset's).
QString CompanyAssetRefusal(db::DataSet &Entry);

// Makes the asset a customer asset of its site with the plan's services
// (CREATE_SERVICEASSET) in a unit of work of its own; the message says why
// it was not made, blank when it was.
QString CreateServiceAsset(const QString &AssetName, const QString &ServicePlan);

class TfrmAssets : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmAssets(QWidget *parent = nullptr);
    ~TfrmAssets() override;

    db::SqlDataSet *capabilities() const { return detailRows(0); }
    ui::TGridDBTableView *capabilitiesView() const { return detailRowsView(0); }
    bool capabilitiesShown() const;

    // Runs "Create Service Asset" with the plan the pick-list would give
    // (blank: none chosen).
    void createServiceAsset(const QString &ServicePlan);
    // Asks for the plan (lookup 1080); replaced by tests.
    std::function<QString(const QString &typed)> pickServicePlan;

    // --- components
    QTabWidget *pcAssetDetails = nullptr;
    QWidget *tsNotes = nullptr;
    QWidget *tsCapabilities = nullptr;
    QWidget *tsAdditional = nullptr;
    QWidget *tsHistory = nullptr;
    db::SqlDataSet *qryHistory_ = nullptr;
    ui::TGrid *GridHistory = nullptr;
    ui::TGridDBTableView *DBHistoryView = nullptr;
    QComboBox *cbxAssignmentImage = nullptr;
    QPushButton *btnCreateServiceAsset = nullptr;
    QPushButton *btnAssetTracking = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void acAddExecute() override;
    bool validateEntry(db::DataSet &entry) override;
    void recordShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    common::RecordScreenSpec assetSpec();
    void buildPictures();
    void buildHistory();
    void pageTurned();
    void showPicture();
    bool checkOriginalValue();

    bool m_showingRecord = false;
    bool m_inserted = false;
    QWidget *m_pageBefore = nullptr;
    QVariant m_valueAtEntry;
};

// The screen, or the open one brought to the front.
void ShowAssets();

} // namespace service
