#pragma once
// "Select Company": one fixed drop-down of the companies the user may
// change to, "OK" and "Cancel".

#include <QDialog>

class QComboBox;
class QPushButton;

namespace setup {

class TfrmSelectCompany : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectCompany(const QStringList &Companies, QWidget *parent = nullptr);
    QString Chosen() const;

    QComboBox *cbxCompany = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The companies the dialog offers: "Default" first unless it is the
// current company, then the file's IDs in order, the current one left out.
QStringList SelectableCompanies(const QStringList &FileIDs, const QString &CurrentCompanyID);

} // namespace setup
