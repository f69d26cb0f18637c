#pragma once
// "Inquiry Drill-Down": the Goto entries of the inquiries (OUTPUTMASTERLINKS),
// one page per kind of target: a main screen, another inquiry, a script.
// Each page lists only its kind of rows; a row added on a page is of its
// kind.

#include "platform/ui/screenform.h"

#include <QStringList>

class QWidget;

namespace db {
class DataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
class TGridView;
}

namespace reporting {

// The categories of the main actions, in the order first met, without
// "File", "Help", "System Configuration" and "Reporting".
QStringList DrillDownModules();
// The captions of the main actions of a category, without the category's
// own caption and "Views", "Reports", "Settings", "Inquiries".
QStringList DrillDownScreens(const QString &Module);
// The grids the entries can start from: "Header", "Lines 1" … "Lines 12".
QStringList DrillDownLinkedTo();

class TfrmInquiryDrillDown : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmInquiryDrillDown(QWidget *parent = nullptr);

    QWidget *tsLinktoScreen = nullptr;
    QWidget *tsLinktoInquiry = nullptr;
    QWidget *tsLinktoScript = nullptr;
    ui::TGrid *LinkGrid = nullptr;
    ui::TGridDBTableView *DBView2 = nullptr;
    ui::TGrid *ScriptLinkGrid = nullptr;
    ui::TGridDBTableView *DBView3 = nullptr;

    // Fills the Module column's list.
    void LoadModuleCombo();
    // The page's condition alone, the rows read again.
    void pcMasterChange();
    // A new row is of the shown page's kind.
    void qryMaster_NewRecord(db::DataSet &DataSet);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ui::TGridDBTableView *addPage(QWidget *&Page, const QString &PageName, const QString &Caption,
                                  ui::TGrid *&Grid, const QString &GridName, const QString &ViewName);
    // The Screen list follows the row's Module when that column is focused.
    void DBViewFocusedItemChanged(ui::TGridDBTableView *View);
    bool m_shown = false;
};

// Opens the screen modally, or brings the open one to the front.
void ShowInquiryDrillDown();
void RegisterInquiryDrillDown();

} // namespace reporting
