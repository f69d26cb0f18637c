#pragma once
// "Prefill Sales Order Pick Qty's": confirms the order whose open lines the
// picking screen is seeded with, and the date the rows take.

#include <QDateTime>
#include <QDialog>
#include <QString>

class QPushButton;

namespace db {
class MemTable;
}
namespace ui {
class TButtonEdit;
class TDBEdit;
}

namespace sales {

struct TSalesPickPrefill {
    bool Result = false; // "Create" pressed with an order
    QString OrderNo;
    QString Description;
    QDateTime LineDate;
};

class TfrmSalesPickPrefill : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSalesPickPrefill(const QString &OrderNumber, QWidget *parent = nullptr);

    void btnOKClick();
    void OrderNoChange();

    TSalesPickPrefill Result;
    db::MemTable *tblPrefill_ = nullptr;
    ui::TButtonEdit *edtOrderNo = nullptr;
    QWidget *edtDescription = nullptr;
    QWidget *dteDateToUse = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void FormShow(const QString &OrderNumber);
};

// The dialog, modal; an order number given is fixed. Result false after
// "Cancel".
TSalesPickPrefill SelectSalesPickPrefill(const QString &OrderNumber);

// The open lines of an order a prefill gives pick rows for: every line but
// labour that has something left to pick, and every line ordered negative,
// by line number; each with the SALESLINES additional fields of Fields (a
// comma list beginning with a comma, blank for none).
QVector<QVariantMap> SalesPickPrefillLines(const QString &OrderNumber, const QString &Fields);

} // namespace sales
