#pragma once
// "POS End of Day": the open end of day of this computer's station, one
// line per payment method. The operator counts each method's opening float
// and closing balance by denominations, prints the interim report as often
// as needed and closes the day with the final report. The database opens,
// totals and removes an end of day; the screen shows what it stored and
// writes only the counts, the comments and the closing.

#include "platform/ui/screenform.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace ui {
class TDBEdit;
}

namespace pos {

class TfrmPOSEndofDay : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmPOSEndofDay(QWidget *parent = nullptr);
    ~TfrmPOSEndofDay() override;

    QString Site, Station;
    // The user counts without seeing what the till should hold.
    bool BlindCount = false;

    // qryMasterEntry_ is the end of day's header.
    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGrid *cxGridLines = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;

    ui::TDBEdit *edtEODNumber = nullptr, *edtEODStatus = nullptr, *edtSiteName = nullptr, *edtStationID = nullptr,
                *edtTimeStarted = nullptr;
    ui::TDBEdit *edtOpeningBalance = nullptr, *edtTillBalance = nullptr, *edtOfficeBalance = nullptr,
                *edtClosingBalance = nullptr, *edtVariance = nullptr, *edtTotalPayments = nullptr,
                *edtTotalSales = nullptr, *edtAverageSale = nullptr, *edtNumberOfSales = nullptr,
                *edtNumberOfNoSales = nullptr;
    QPushButton *btnSave = nullptr, *btnCancelLine = nullptr;
    QPushButton *btnXReport = nullptr, *btnZReport = nullptr, *btnRemove = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // The end of day of the user's site and this computer's station that
    // is "Open", made first when there is none. False when none could be
    // opened (the error has been shown).
    bool openEndOfDay();
    int endOfDayNumber() const;

    // The count of the line's opening float or closing balance; on OK the
    // balance is the counted sum and the line is stored.
    void countBalance(int Row, bool Closing);
    void acXReportExecute();
    void acZReportExecute();
    void acRemoveExecute();

    db::SqlDataSet *actionDataSet() const override { return qryDetailLines_; }
    void updateActions() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPanels();
    void applyBlindCount();
    // Stores a line being edited; false when it is still pending.
    bool saveLine();
    void runEndOfDayReport(const QString &OutputName);
};

// Opens the screen, or brings the open one to the front.
void ShowPOSEndOfDay();
// The screen while it is open.
TfrmPOSEndofDay *frmPOSEndofDay();
void RegisterPOSEndOfDay();

} // namespace pos
