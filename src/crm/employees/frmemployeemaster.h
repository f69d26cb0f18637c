#pragma once
// The "Employees" screen: the RESOURCEMASTER rows of type "Employee", a
// searchable list and the Detail page of one employee with its notes,
// address, HR details, capabilities and additional fields, and two pages
// of its own children: the days the employee is away and the labour codes
// the employee charges, each with its unit cost. Add, Save, Cancel and
// Delete act on what the user sees: the absentee days or the labour codes
// on their pages, the capabilities while their tab shows, the employee
// otherwise. The employee and its lists are one record
// (common::TLinedRecord): a save of the employee writes the rows being
// edited on its lists with it, in one unit of work.
//
// The point-of-sale password is not a field here: "Set Password" opens the
// log-in dialog to set it, and nothing else writes it.

#include "common/recordscreen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace common {
class TLinedRecord;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace crm {

class TfrmEmployeeMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmEmployeeMaster(QWidget *parent = nullptr);
    ~TfrmEmployeeMaster() override;

    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;

    // --- components
    db::SqlDataSet *qryCapabilities_ = nullptr;
    db::SqlDataSet *qryAbsentees_ = nullptr;
    db::SqlDataSet *qryLabourCodes_ = nullptr;
    // The employee with its three lists as one record.
    common::TLinedRecord *employeeLists = nullptr;
    QWidget *tsAbsentees = nullptr;
    QWidget *tsLabourCodes = nullptr;
    QGroupBox *gbAbsentees = nullptr;
    QGroupBox *gbLabourCodes = nullptr;
    ui::TGrid *GridCapabilities = nullptr;
    ui::TGridDBTableView *DBCapabilitiesView = nullptr;
    ui::TGrid *GridAbsentees = nullptr;
    ui::TGridDBTableView *DBAbsenteesView = nullptr;
    ui::TGrid *GridLabourCodes = nullptr;
    ui::TGridDBTableView *DBLabourCodesView = nullptr;
    QPushButton *btnSetPassword = nullptr;
    QComboBox *cbxAssignmentImage = nullptr;
    QGroupBox *gbPosButtons = nullptr;
    // One box per point-of-sale button, in the order of their bits.
    QList<QCheckBox *> posButtonBoxes;

protected:
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    bool validateEntry(db::DataSet &entry) override;
    void acAddExecute() override;
    void acSaveExecute() override;

private:
    void buildChildren();
    void buildPosButtons();
    void buildAssignmentImages();
    void bindEvents();
    void pageTurned();
    void showPosButtons();
    void posButtonClicked();
    void setPasswordClick();
    void labourCostChanged(db::DataSet &row);
    QString groupCaption() const;
    bool onPage(QWidget *page) const;

    QWidget *m_pageBefore = nullptr;
    bool m_turningBack = false;
    bool m_showingRecord = false;
    bool m_costsChanged = false;
    bool m_inserted = false;
};

void ShowEmployeeMaster();

} // namespace crm
