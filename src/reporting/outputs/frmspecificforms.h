#pragma once
// "Specific Form Layouts": the FORMLAYOUTS rows that give a print form
// (an invoice, a sales order …) another layout for a customer, a supplier
// or a type, kept in one editable grid.

#include "platform/ui/grideditors.h"
#include "platform/ui/screenform.h"

#include <QStringList>

#include <memory>

namespace reporting {

inline const QString kPleaseSelectPrintForm = QStringLiteral("Please select a Print Form Name");
inline const QString kPleaseSelectCondition = QStringLiteral("Please select a Condition");
inline const QString kPleaseSelectConditionValue = QStringLiteral("Please select a Condition Value");
inline const QString kPleaseSelectFilename = QStringLiteral("Please select a Filename");
inline const QString kReportFileFilter = QStringLiteral("Report Files (*.fr3)|*.fr3|All Files (*.*)|*.*");
inline const QString kSpecificFormFile = QStringLiteral("SpecificFormFile");

// The print forms offered: the system's own, then the point-of-sale
// stations' receipt and invoice forms.
QStringList SpecificPrintForms();
// The conditions a print form offers.
QStringList SpecificFormConditionNames(const QString &PrintFormName);
// The lookup number of a condition's values; 0 for an unknown condition.
int SpecificFormValueLookup(const QString &ConditionName);

class TfrmSpecificForms : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmSpecificForms(QWidget *parent = nullptr);
    ~TfrmSpecificForms() override;

    // The picker of a file column: a full path chosen or nothing.
    QString pickFile(const QString &Current);

protected:
    bool validateEntry(db::DataSet &entry) override;

private:
    // The Condition column offers the row's print form's conditions, the
    // Value column looks up the row's condition's values.
    void followRow();
    std::unique_ptr<ui::ButtonEditorItem> m_fileItem;
};

// Opens the screen modally, or brings the open one to the front.
void ShowSpecificForms();
// Registers the open routines of the output screens.
void RegisterOutputScreens();

} // namespace reporting
