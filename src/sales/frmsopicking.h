#pragma once
// The sales order picking screen: pick rows of one sales order built in a
// grid that lives in memory (code type, code, unit, quantity, place and
// the tracking values of tracked items), from typing or from the stock on
// hand, and posted all at once into the order (pickposting.h). Nothing is
// stored before "Update Sales Order " is pressed; the screen closes only
// after the posting committed.

#include "documents/issuebatchform.h"

#include <QDate>
#include <QHash>
#include <QModelIndex>
#include <QPointer>
#include <memory>

class QCheckBox;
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

namespace sales {

class TfrmSOPicking : public documents::TIssueBatchForm {
    Q_OBJECT
public:
    TfrmSOPicking(const QString &OrderNumber, const QDate &OrderDate);
    ~TfrmSOPicking() override;

    QString orderNumber() const { return m_orderNumber; }

    // The handlers of the screen.
    void btnPostClick();
    bool CheckPickTracking();
    void btnPrefillClick();
    void DBViewLinesISSUEQTYPropertiesButtonClick();
    void DBViewLinesLINECODEPropertiesButtonClick();
    // The row handlers.
    void tblIssues_NewRecord(db::DataSet &DataSet);
    void tblIssues_CODETYPEChange();
    void tblIssues_LINECODEChange();
    void tblIssues_AfterScroll();
    void tblIssues_BeforePost(db::DataSet &DataSet);
    // Whether the row's cell of the field may be edited.
    bool DBViewLinesEditing(int Row, const QString &FieldName) const;
    // False refuses the typed code (Error saying why); Code comes back as
    // stored.
    bool DBViewLinesLINECODEPropertiesValidate(QString &Code, QString &Error);
    void DBViewLinesFocusedItemChanged(const QModelIndex &Current);


protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildGrid();
    void FormShow();
    void fillFromCode(bool FromButton);
    void itemPlaces(bool FromButton);
    QString m_orderNumber;
    QDate m_orderDate;
    bool m_orderOverride = false;
    QString m_orderWarehouse, m_orderLocation;
    bool m_shown = false;
    // The code button is filling the row: the typed-code handler waits.
    bool m_filling = false;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor, m_qtyEditor;
    std::unique_ptr<documents::IssueGridRules> m_rules;
};

// The open routine, registered as "ShowSalesOrderPicking" (order number,
// order date).
void ShowSalesOrderPicking(const QString &OrderNumber, const QDate &OrderDate);
// The open picking screen, or null.
TfrmSOPicking *salesOrderPickingScreen();
void RegisterPickingScreens();

} // namespace sales
