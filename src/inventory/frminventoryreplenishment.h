#pragma once
// "Inventory Replenishment": reopens the last replenishment run or starts
// a new one. Nothing is deleted before OK: OK then replaces the previous
// run, its results and its unused requirements with the new run in one
// transaction on a worker attachment, so that a refusal, a failure or
// Escape leaves the previous run whole and the dialog open as typed.

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace db {
class SqlDataSet;
}

namespace common {
class TDBRadioGroup;
}

namespace inventory {

class TfrmInventoryReplenishment : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInventoryReplenishment(QWidget *parent = nullptr);
    ~TfrmInventoryReplenishment() override;

    // The run rows, oldest first; the dialog works on the last one (a new
    // run is appended and never posted by the dataset: OK stores it).
    db::SqlDataSet *qryReplenishment_ = nullptr;

    QRadioButton *rbCreateNew = nullptr;
    QRadioButton *rbOpenPrevious = nullptr;
    QGroupBox *gbNewRun = nullptr;
    common::TDBRadioGroup *rgHorizon = nullptr;
    QSpinBox *seHorizonDays = nullptr;
    QComboBox *cbxResultsBucket = nullptr;
    QComboBox *cbxForecastFrom = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The handlers of the Part's table, callable on a dialog never shown.
    void CreateNewClick();
    void OpenPreviousClick();
    // True when the run was generated (or the previous one opened) and the
    // dialog closed.
    bool btnOKClick();
    // Writes a run option into the new run row (the unattended run).
    void setRunValue(const QString &Field, const QVariant &Value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void appendNewRun();
    void setGroupEnabled(bool Enabled);
    void applyDependents();
    void daysCheck();
    QVariantMap runValues() const;
    QList<QWidget *> m_groupControls;
    QList<QWidget *> m_historyControls;
    QWidget *m_siteBox = nullptr;
    QWidget *m_supplierBox = nullptr;
    bool m_groupEnabled = false;
    bool m_shownOnce = false;
};

// Modal "Inventory Replenishment".
void ShowInventoryReplenishment();
// A new run with these options and the rules' defaults for the others,
// without a question or a window. True when it finished; a failure raises.
bool RunReplenishmentWithParameters(const QString &Horizon, int HorizonDays, const QString &ItemFrom,
                                    const QString &ItemTo, const QString &CategoryFrom, const QString &CategoryTo,
                                    const QString &ABCFrom, const QString &ABCTo, bool ExcludeForecast,
                                    bool MultiLevelExplosion, bool ConvertTransferToPurchase,
                                    bool IncludePricingForecast, bool SpecificSite, const QString &SiteName);
// Registers the dialog's routines.
void RegisterInventoryReplenishment();

} // namespace inventory
