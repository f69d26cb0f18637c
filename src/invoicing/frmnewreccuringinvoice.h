#pragma once
// "Recurring Invoice Creation": one new recurring contract with its first
// invoice line, entered on one row of RECURRINGINVOICES. Only that row is
// written; the database makes the contract's first line and schedule from
// it. The fields shown follow the contract's style and type.

#include <QDialog>

class QLabel;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace invoicing {

class TfrmNewReccuringInvoice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewReccuringInvoice(QWidget *parent = nullptr);

    // "Create": the checks in order, then the contract numbered and
    // posted; false (the dialog open, the row unposted) on a refusal.
    bool btnCreateClick();
    // The contract number stored by the last successful Create.
    int createdContract() const { return m_created; }

    db::SqlDataSet *qryMasterEntry_ = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void fieldChanged(const QString &Field);
    void styleChanged();
    void typeChanged();
    void chooseAssetLookup();
    void showField(const char *Name, bool Shown);
    QString text(const char *Field) const;
    bool m_cascading = false;
    bool m_fromAsset = false;
    int m_created = 0;
};

// Shows the dialog modally; true when a contract was created.
bool ShowNewRecurringInvoice();

} // namespace invoicing
