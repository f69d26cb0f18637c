#pragma once
// "Selection Criteria": the criteria of an output that the caller did not
// answer, one row each in a card, edited by the criterion's edit type. OK
// puts the answers on the dataset as conditions and parameters (check-list
// values only ever as parameters) and appends the answers of typed
// criteria to the run's custom variables.

#include "reporting/outputs/outputdefinitions.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QPushButton;
class QWidget;

namespace db {
class MemTable;
class SqlDataSet;
}

namespace ui {
class TDBVerticalGrid;
struct ButtonEditorItem;
class TButtonEdit;
}

namespace reporting {

inline const QString kIncompleteCriteria =
    QStringLiteral("The selection criteria provided for report was incomplete or invalid");
inline const QString kCheckListInfoMissing =
    QStringLiteral("List information must be specified for a check list editor");
inline const QString kDbLookupInfoMissing =
    QStringLiteral("Field and SQL information must be specified for a DB Lookup");
inline const QString kComboValuesMissing = QStringLiteral("Combo Values must be specified for this editor");
inline const QString kUserDefinedLookup = QStringLiteral("ParamUserDefinedLookup");


class TfrmParam : public QDialog {
    Q_OBJECT
public:
    TfrmParam(db::SqlDataSet *DataSet, TReporterInfo &Info, bool Reuse, QWidget *Parent = nullptr);
    ~TfrmParam() override;

    ui::TDBVerticalGrid *pCardView = nullptr;
    QWidget *pnlBottom = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void FormShow();
    void btnOKClick();
    void ButtonEditClick(ui::TButtonEdit &Edit);
    // A check list's drop-down closed: its row and the text it showed.
    void CommonCheckComboCloseUp(const QString &RowName, const QString &Text);
    void FormClose();

    struct Row {
        QString name;
        int criterion = -1; // index into the record's Conditions
        bool typed = false;
        int editType = 0;
        QString marker; // a typed row's "{Boolean}" …
    };
    const QList<Row> &rows() const { return m_rows; }
    db::MemTable *values() const { return m_values; }
    // The check lists' selections as their drop-downs last closed: row
    // name and text, one pair per row.
    const QList<QPair<QString, QString>> &checkListSelections() const { return m_checkListSelections; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildParameterRows();
    void RestoreRememberedValues();
    // The check lists are always shown as editors, so that their drop-down
    // button is there at once and one click opens the list.
    void showCheckListEditors();
    QString rowText(int row) const;
    db::SqlDataSet *m_dataSet;
    TReporterInfo &m_info;
    bool m_reuse;
    bool m_shown = false;
    db::MemTable *m_values = nullptr;
    QList<Row> m_rows;
    std::unique_ptr<ui::ButtonEditorItem> m_lookupItem;
    QList<QPair<QString, QString>> m_checkListSelections;
};

// Asks for the criteria; true on OK. Reuse shows the answers of the last
// OK again when the rows are as many. In queue mode nobody can answer: the
// queue's error text is set and the run ends with the silent abort.
bool GetReportParameters(db::SqlDataSet *DataSet, TReporterInfo &Info, bool Reuse);

} // namespace reporting
