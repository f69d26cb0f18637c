#pragma once
// "POS History": the invoiced sales of the operator's site, oldest first,
// and the invoice of one of them printed again. Shows only.

#include "documents/documentservices.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace pos {

class TfrmPOSHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOSHistory(QWidget *parent = nullptr);

    QString Site, Station;
    documents::PosStationSettings StationSettings;

    ui::TGrid *ListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    db::SqlDataSet *qryMaster_ = nullptr;
    QLineEdit *GridSearch = nullptr;
    QPushButton *btnRePrint = nullptr, *btnClose = nullptr;

    // Opens the list of the site (the station's settings loaded first).
    void openList();
    void searchList();
    // The station's invoice output for the focused sale; nothing for a
    // sale without an invoice number. The drawer stays shut.
    void btnRePrintClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int Result) override;
};

// Opens the history modally for the signed-in user's site.
void ShowPOSHistory();
// The history while it is open (tests answer it).
TfrmPOSHistory *frmPOSHistory();
void RegisterPOSHistory();

} // namespace pos
