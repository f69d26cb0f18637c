#pragma once
// "Assignment Loading": how loaded each resource (or department) is in
// each of the next 30 days or weeks, as the database works it out when the
// view opens (GENERATE_ASSIGNMENTLOADING); the screen only selects, captions
// the periods with their dates and colours the cells. Read-only.

#include "platform/ui/screenform.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QVariant>

class QComboBox;
class QLabel;

namespace service {

// The background of a period cell from its stored colour number (red in
// the low byte, blue in the high byte; text that is no number counts as
// 0, black); invalid (the normal background) when it is empty.
QColor LoadingCellColour(const QVariant &Stored);
// The date captioning period column k (1 to 30): today + k - 1 days for
// "Days", today + 7 (k - 1) for any other length.
QDate LoadingPeriodDate(const QString &PeriodLength, int k, const QDate &Today);

class TfrmAssignmentLoading : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmAssignmentLoading(QWidget *parent = nullptr);
    ~TfrmAssignmentLoading() override;

    // Reads the rows of the two boxes' level and period length again.
    void loadGrid();

    QLabel *lblSPRun = nullptr;
    QComboBox *cbxResourceLevel = nullptr;
    QComboBox *cbxPeriodLength = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBLoadingView = nullptr;
    db::SqlDataSet *qryLoading_ = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_shownOnce = false;
};

// Runs the loading procedure and shows the view, or brings the open one
// to the front without running it again.
void ShowAssignmentLoading();

} // namespace service
