#pragma once
// "Work Times": the company's standard working week (WORKTIMES, one row):
// whether each day is worked and the start and end of its morning and
// afternoon periods. The week's total hours are kept by the database and
// only shown. "OK" stores the row and closes; "Close" drops the edits.

#include "platform/ui/screenform.h"

#include <QPointer>

class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TDBCheckBox;
class TDBEdit;
}

namespace inventory {

class TfrmWorkTimes : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmWorkTimes(QWidget *parent = nullptr);

    // Sunday (0) to Saturday (6), as the database names the days.
    static const char *const kDays[7];

    db::SqlDataSet *qryWorkTimes_ = nullptr;
    ui::TDBCheckBox *chbxWork[7] = {};
    // Morning start, morning end, afternoon start, afternoon end.
    ui::TDBEdit *edtTimes[7][4] = {};
    ui::TDBEdit *edtTotalHours = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;

    void btnOKClick();

protected:
    void closeEvent(QCloseEvent *event) override;
};

void ShowWorkTimes();

} // namespace inventory
