#pragma once
// The small modal dialogs the assignment board and its assignment dialog
// share: the resource lookup, the profile chooser, the two date prompts and
// the legend. Each routine makes its dialog, shows it modally, reads what
// was chosen and frees it.

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>

class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class MemTable;
class SqlDataSet;
class DataSet;
}

namespace ui {
class TButtonEdit;
class TGrid;
class TGridDBTableView;
}

namespace service {

// --- "Assign Resources"

// The resources that suit a profile, a search text and a capability; one
// is returned, or with Several every ticked one.
class TfrmAssignResLookup : public QDialog {
    Q_OBJECT
public:
    TfrmAssignResLookup(const QString &ProfileName, bool Several, QWidget *parent = nullptr);
    ~TfrmAssignResLookup() override;

    // Reads the resources again for the profile, the "Value" text and the
    // "Capability Req" text (earlier ticks are lost).
    void search();
    // The dataset the list shows: the in-memory copy with Several, else the
    // procedure's rows themselves.
    db::DataSet *resources() const;
    // "Return": the lines RESOURCENAME=RESOURCETYPE of the ticked rows the
    // list's filter lets through (Several), or the current row's type and
    // name; nothing when the list is empty.
    void takeResult();

    bool several() const { return m_several; }
    bool returned = false;
    QString ResourceType;
    QString ResourceName;
    QString SelectedResources;

    QLineEdit *edtValue = nullptr;
    ui::TButtonEdit *edtCapability = nullptr;
    QPushButton *btnSearch = nullptr;
    ui::TGrid *cxGridResources = nullptr;
    ui::TGridDBTableView *DBResourcesView = nullptr;
    ui::TGrid *cxGridCapabilities = nullptr;
    ui::TGridDBTableView *DBCapabilitiesView = nullptr;
    QPushButton *btnReturn = nullptr;
    QPushButton *btnCancel = nullptr;
    db::SqlDataSet *qryResources_ = nullptr;
    db::MemTable *tblResources_ = nullptr;
    db::SqlDataSet *qryCapabilities_ = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openResources(const QString &SearchValue, const QString &Capability);
    void copyResources();
    void buildResourceColumns();
    void fitColumns();
    void showCapabilities();
    QString m_profile;
    bool m_several;
};

// The outcome of the resource lookup: Returned false on Cancel or an empty
// list.
struct AssignedResources {
    bool Returned = false;
    QString ResourceType;
    QString ResourceName;
    // Several: one line per ticked resource, RESOURCENAME=RESOURCETYPE.
    QString Resources;
};
AssignedResources ShowAssignmentResourceLookup(const QString &ProfileName, bool Several);

// --- "Select Profile"

class TfrmSelectProfile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectProfile(QWidget *parent = nullptr);
    QLabel *lblPrompt = nullptr;
    ui::TButtonEdit *edtProfileName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The profile name shown; it comes back as the field holds it, also after
// Cancel. True when "OK" was pressed.
bool SelectAssignmentProfile(QString &ProfileName);

// --- "Select Date & Time"

class TfrmSelectDateTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDateTime(QWidget *parent = nullptr);
    QLabel *lblPrompt = nullptr;
    QDateTimeEdit *dtpDateTime = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// A prompt that is not blank replaces the label; the field's value comes
// back in DateTime, also after Cancel. True on "OK".
bool SelectDateTime(const QString &Prompt, QDateTime &DateTime);

// --- "Select Dates"

class TfrmAssignmentResourceDate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssignmentResourceDate(QWidget *parent = nullptr);
    QLabel *lblFrom = nullptr;
    QDateEdit *dtpFrom = nullptr;
    QLabel *lblTo = nullptr;
    QDateEdit *dtpTo = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// A prompt that is not blank replaces the label "From"; both fields come
// back, also after Cancel. True on "OK".
bool SelectAssignmentResourceDate(const QString &Prompt, QDate &FromDate, QDate &ToDate);

// --- "Legend"

// The picture that explains the board's colours and icons, drawn here.
QPixmap AssignmentLegendPicture();

class TfrmLegend : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLegend(QWidget *parent = nullptr);
    QLabel *imgLegend = nullptr;
};

void ShowAssignmentLegend();

} // namespace service
