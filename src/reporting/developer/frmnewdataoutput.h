#pragma once
// "New Data Output": asked whenever a definition is added on the reports
// and views developer. A definition is made from scratch (a type and a
// name) or copied from an existing one (which one, under which name, and
// for a new report its file name); the answers are checked here and handed
// back, the developer builds the row.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class MemTable;
}
namespace ui {
class TButtonEdit;
class TDBEdit;
}

namespace reporting {

// The answers of the dialog, in the order ShowNewDataOutput gives them.
struct NewDataOutputAnswers {
    int OutputType = 0;       // 0 report … 5 edit view
    QString OutputName;       // from scratch
    QString NameToCopy;       // the definition copied
    double CopyKey = 0;       // its SYSUNIQUEID
    QString OutputFileName;   // the report file of a new report copy
    QString CopyOutputName;   // the name of the copy
    int OutputUse = 0;        // 0 "Copy to Company", 1 "Add New to Company"
};

class TfrmNewDataOutput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewDataOutput(QWidget *parent = nullptr);

    void rbScratchClick();
    void rbCopyClick();
    void edtCopyFromPropertiesButtonClick();
    void rgpUsePropertiesChange();
    void btnOKClick();
    void btnCancelClick();

    // The answers as the memory row holds them.
    NewDataOutputAnswers answers() const;
    bool Result = false;

    db::MemTable *tblNew_ = nullptr;
    QRadioButton *rbScratch = nullptr;
    QGroupBox *rbType = nullptr;
    QButtonGroup *rbTypeButtons = nullptr;
    ui::TDBEdit *edtName = nullptr;
    QRadioButton *rbCopy = nullptr;
    ui::TButtonEdit *edtCopyFrom = nullptr;
    ui::TDBEdit *edtCopyName = nullptr;
    QGroupBox *rgpUse = nullptr;
    QButtonGroup *rgpUseButtons = nullptr;
    ui::TDBEdit *edtReportName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    int intField(const char *Name) const;
    QString textField(const char *Name) const;
    void setField(const char *Name, const QVariant &Value);
    void showType();
    void showUse();
    // The check failed: its message, the focus on Editor, its text selected.
    void refuse(const QString &Message, QWidget *Editor);
    void enableReportName();
    bool copying() const;
    double m_copyKey = 0;
    bool m_showing = false;
};

// Shows the dialog modally over a new memory row; true when "Create" was
// accepted, Answers then filled.
bool ShowNewDataOutput(NewDataOutputAnswers &Answers);

// A "Company" definition of that name exists (exactly, else in any case).
bool CompanyOutputExists(const QString &Name);

inline const QString kNewDataOutputEnterName = QStringLiteral("Please enter a Name");
inline const QString kNewDataOutputSelectCopy = QStringLiteral("Please select the output to be copied");
inline const QString kNewDataOutputCompanyExists =
    QStringLiteral("Sorry a company level output with this name already exists");
inline const QString kNewDataOutputEnterReportName = QStringLiteral("Please enter a report file name");
inline const QString kNewDataOutputRemoveExtension =
    QStringLiteral("Please remove the file extention from the report file name");
inline const QString kNewDataOutputRemovePath = QStringLiteral("Please remove the file path from the report file name");

} // namespace reporting
