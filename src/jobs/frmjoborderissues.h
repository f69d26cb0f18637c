#pragma once
// The job order issue batch: issue rows of one job built in a grid that
// lives in memory (task, code type, code, unit, quantity, charge style,
// place and the tracking values of tracked items), from typing, from the
// stock on hand or prefilled from the job's planned lines, and posted all
// at once into the job (jobissues.h). Nothing is stored before "Update Job
// with the Issues Above" is pressed; the screen closes only after the
// posting committed, and keeps every row as typed when it did not.

#include "documents/issuebatchform.h"

#include <QDate>
#include <QHash>
#include <QModelIndex>
#include <memory>

class QDateEdit;
class QPushButton;
class QToolButton;
class QMenu;

namespace db {
class DataSet;
class MemTable;
}
namespace documents {
class IssueGridRules;
}
namespace ui {
class TButtonEdit;
class TDBCheckBox;
struct ButtonEditorItem;
}

namespace jobs {

class TfrmJobOrderIssues : public documents::TIssueBatchForm {
    Q_OBJECT
public:
    TfrmJobOrderIssues(const QString &OrderNumber, const QDate &OrderDate);
    ~TfrmJobOrderIssues() override;

    QString orderNumber() const { return m_orderNumber; }

    // The handlers of the screen.
    void btnPostClick();
    bool CheckIssueTracking();
    void btnPrefillClick();
    void DBViewLinesISSUEQTYPropertiesButtonClick();
    void DBViewLinesLINECODEPropertiesButtonClick();
    void DBViewLinesTASKNAMEPropertiesButtonClick();
    // The row handlers.
    void tblIssues_NewRecord(db::DataSet &DataSet);
    void tblIssues_TASKNAMEChange();
    void tblIssues_CODETYPEChange();
    void tblIssues_LINECODEChange();
    void tblIssues_CHARGESTYLEChange();
    void tblIssues_AfterScroll();
    void tblIssues_BeforePost(db::DataSet &DataSet);
    // Whether the row's cell of the field may be edited.
    bool DBViewLinesEditing(int Row, const QString &FieldName) const;
    // False refuses the typed value (Error saying why); it comes back as
    // stored.
    bool DBViewLinesLINECODEPropertiesValidate(QString &Code, QString &Error);
    bool DBViewLinesTASKNAMEPropertiesValidate(QString &Task, QString &Error);
    void DBViewLinesFocusedItemChanged(const QModelIndex &Current);
    // The prefilling flag: new rows ask for no task meanwhile.
    bool prefilling() const { return m_prefilling; }


protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildGrid();
    void FormShow();
    void fillFromCode(bool FromButton);
    void itemPlaces(bool FromButton);
    void codeTypeList();
    void nonChargeLookup();
    QString m_orderNumber;
    QDate m_orderDate;
    bool m_orderOverride = false;
    QString m_orderWarehouse, m_orderLocation;
    QString m_singleTask;
    bool m_oneTask = false;
    QString m_lastTask;
    bool m_shown = false;
    bool m_prefilling = false;
    // The code button is filling the row: the typed-code handler waits.
    bool m_filling = false;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor, m_qtyEditor, m_taskEditor;
    std::unique_ptr<documents::IssueGridRules> m_rules;
};

// The open batch, or null (ShowJobOrderIssues in jobservices.h opens it).
TfrmJobOrderIssues *jobOrderIssuesScreen();

} // namespace jobs
