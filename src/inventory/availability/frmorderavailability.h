#pragma once
// "Order Inventory Availability": the run dialog. It starts a new run (the
// settings row made afresh from the replenishment rules, then generated)
// or opens the previous one, and hands over to the results screen.

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace inventory {

// The run's settings shown in Parent's layout, bound to Settings: the
// dialog edits them, the results screen shows them read only. The site,
// receipt and supply-date boxes follow their check boxes.
class TOrderAvailabilitySettings : public QObject {
    Q_OBJECT
public:
    TOrderAvailabilitySettings(QWidget *Parent, db::DataSet *Settings);
    QWidget *panel = nullptr;
    // Every option control but the labels (EnableNonLabelControls).
    void EnableNonLabelControls(bool Enabled);

private:
    void followChecks();
    QWidget *m_parent;
    db::DataSet *m_settings;
    bool m_enabled = true;
};

class TfrmOrderAvailability : public QDialog {
    Q_OBJECT
public:
    TfrmOrderAvailability(bool NewRun, const QString &ReceiptNumber, QWidget *parent = nullptr);
    db::SqlDataSet *qryOrderAvailability_ = nullptr;
    QRadioButton *rbCreateNewRun = nullptr;
    QRadioButton *rbOpenPreviousRun = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    TOrderAvailabilitySettings *settings = nullptr;

    void CreateNewRun();
    void OpenPreviousRun();
    // OK: a new run is saved and generated; then the results screen.
    void acOKExecute();

private:
    QString m_receipt;
    bool m_newRun = false;
};

// Closes an open results screen, then shows the dialog modally.
void ShowOrderAvailability(bool NewRun, const QString &ReceiptNumber);
// Runs ORDERAVAILABILITY_GENERATE through the planning runner under
// "Generating Results" (Escape cancels); false, the reason
// shown, when it failed or was cancelled, and nothing of it is kept.
bool GenerateOrderAvailabilityResults();

} // namespace inventory
