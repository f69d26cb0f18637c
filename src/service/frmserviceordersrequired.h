#pragma once
// "Service Orders Required": the planned services of customer assets due
// by a date (the database's RETURN_REQUIREDSERVICES decides which), one
// row each in a memory table, ticked by the user and ordered as job orders
// in one run, one per service or grouped per customer and job type. The
// service date and notes changed on the Detail page are the schedule
// row's own and are written to it, so that the job made takes them.

#include "service/serviceselection.h"

#include <QDate>
#include <QHash>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace db {
class MemTable;
class SqlDataSet;
}

namespace ui {
class TAction;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TGrid;
class TGridDBTableView;
}

namespace service {

inline const QString kSelectAtLeastOneLine = QStringLiteral("Please select at least one line");
inline const QString kGeneratingOrders = QStringLiteral("Generating Orders...");
inline const QString kJobOrderCreationComplete = QStringLiteral("Job Order creation complete");

class TfrmServiceOrdersRequired : public TServiceSelectionScreen {
    Q_OBJECT
public:
    explicit TfrmServiceOrdersRequired(QWidget *parent = nullptr);

    // The grid set up, the due-by date today plus the company's default
    // days, and the list loaded.
    void FormShow() override;
    // RETURN_REQUIREDSERVICES up to the due-by date (the exclusion as the
    // box says) into tblServiceConfirmations_, nothing ticked.
    void LoadList();
    // Tag 1 ticks, 0 clears, every row the grid shows.
    void SelectAllPlanned(int Tag);
    // The ticked rows the grid shows ordered in one run; the screen closes
    // whatever happens.
    void GenerateJobOrders();

    // The additional fields of "Customer Assets" given a column, in order.
    const QStringList &additionalFields() const { return m_additionalFields; }

    db::MemTable *tblServiceConfirmations_ = nullptr;
    db::SqlDataSet *qryRequiredServices_ = nullptr;
    QCheckBox *chkExclude = nullptr;
    ui::TGrid *cxGridList = nullptr;
    ui::TGridDBTableView *tvServiceConfirmations = nullptr;
    QPushButton *btnReports = nullptr;
    QMenu *pumnuServiceOrdersRequiredReports = nullptr;
    ui::TDBEdit *edtAssetName = nullptr;
    ui::TDBEdit *edtAssetNumber = nullptr;
    ui::TDBEdit *edtCustomer = nullptr;
    ui::TDBEdit *edtDescription = nullptr;
    ui::TDBCheckBox *chkConfirmationRequired = nullptr;
    ui::TDBCheckBox *chkSelected = nullptr;
    ui::TDBEdit *edtConfirmationStatus = nullptr;
    ui::TDBDateEdit *dteServiceDate = nullptr;
    ui::TDBEdit *edtJobType = nullptr;
    ui::TDBEdit *edtTemplate = nullptr;
    ui::TDBMemo *memNotes = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override { return nullptr; }
    db::DataSet *rows() const override;
    void dueByClosed() override { LoadList(); }
    void selectAll(int Tag) override { SelectAllPlanned(Tag); }
    void generate() override { GenerateJobOrders(); }

private:
    void buildMemoryTable();
    void buildListPage();
    void buildDetailPage();
    void buildRelated();
    void addAdditionalFieldColumns();
    // The grid's rows, in its order, that its filter lets through.
    QList<int> shownRows() const;
    // A service date or notes changed on a row: written to its schedule row.
    void storeScheduleEdits();
    struct LoadedValues {
        QVariant ServiceDate;
        QString ServiceNotes;
    };
    QHash<qint64, LoadedValues> m_loaded;
    QStringList m_additionalFields;
    QStringList m_additionalCaptions;
};

// The screen, or the open one brought to the front.
void ShowServiceOrdersRequired();

} // namespace service
