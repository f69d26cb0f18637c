#pragma once
// "Accounting Link": sends the "Ready to Send" financial rows as numbered
// batch files, reads the package's result files back, writes an old batch
// again and exports the lookup files; for the script style it runs the
// stored process script, for the online styles it asks the posting worker
// to post now.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace invoicing {

class TfrmAccountingLink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountingLink(QWidget *parent = nullptr);

    QLineEdit *edtLastBatch = nullptr;
    QLabel *lblBatchCount = nullptr;
    QLineEdit *edtBatchCount = nullptr;
    QCheckBox *chbxImport = nullptr;
    QCheckBox *chbxExport = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *btnFailedBatches = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnReProcess = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnCancel = nullptr;

    QString Style;
    // The numbers of the failed batches as comma text.
    QString FailedBatchList;

    void FormShow();
    void btnOKClick();
    void btnReProcessClick();
    void btnExportClick();
    void btnFailedBatchesClick();
    void RefreshFailedBatchWarning();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool batchStyle() const;
    void fillBatchCount();
    void fillLastBatch();
    // Runs Work, showing an error it raises in a box.
    bool guarded(const std::function<void()> &Work);
    bool m_shown = false;
};

// The caption: "Accounting Link - Output to: " and the style with every
// "Link" removed.
QString AccountingLinkCaption(const QString &Style);
// Unattended false: the modal screen. True: the mode "Export", "Import" or
// "Import and Export" run without a screen; nothing while the screen is
// open; the online styles ask the posting worker instead.
void RunAccountingLink(bool Unattended, const QString &Mode);
// True while the modal screen is open.
bool IsAccountingLinkOpen();
// The number of the batch to write again, chosen on "Select Batch".
bool SelectBatchNumber(int &BatchNo);
// Registers RunAccountingLink and ShowFailedBatches.
void RegisterAccountingLinkScreens();

} // namespace invoicing
