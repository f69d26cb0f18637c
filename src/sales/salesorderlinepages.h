#pragma once
// The sub-pages of the sales order screen's line page control beyond the
// line itself, by index: 1 "Line Source", 2 "Line Properties", 3 "Planned
// Variants", 4 "Picked Lines", 5 "Kitset Contents", 6 "Warranty", 7
// "Rental Code", 8 "Order History", 9 "Additional Fields" (10 and later the
// user's own tabs). Pages 1 to 6 edit child rows of the focused line, each
// committed as it is posted; the index decides which rows the screen's Add,
// Save, Cancel and Delete act on.
//
// The source, property, variant and warranty rules are the shared line
// controllers' (documents/linesources.h, lineattributes.h); the picks and
// kitset components are the sales line's own:
// - A pick is added only on a "Counter" order and only a new pick is
//   edited; it is stored through the stock path (the picks' triggers), with
//   the header's places when "Override Locations" is ticked, the item's
//   issue places for the order's site otherwise.
// - A component requires its quantity per kitset times the line's quantity
//   (the database keeps it so when the line's quantity changes).

#include <QObject>
#include <QPointer>
#include <memory>

class QGroupBox;
class QTabWidget;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TGridDBTableView;
struct ButtonEditorItem;
struct ColumnDecl;
struct GroupSpec;
}

namespace common {
class PropertyValueEditor;
}

namespace documents {
class TLineSourceRules;
class TLineAttributeRules;
}

namespace sales {

class TfrmSalesOrders;

inline constexpr const char *kPickEnterACode = "Please enter a Code";
inline constexpr const char *kPickSelectACodeType = "Please select a Code Type";

class TSalesOrderLinePages : public QObject {
    Q_OBJECT
public:
    explicit TSalesOrderLinePages(TfrmSalesOrders *Screen);
    ~TSalesOrderLinePages() override;

    // The sub-pages by index.
    enum Page {
        SalesLine = 0, LineSource, LineProperties, PlannedVariants, PickedLines, KitsetContents, Warranty,
        RentalCode, OrderHistory, AdditionalFields
    };

    // --- page control
    // Before the switch away from Index: false keeps the page (its rows
    // could not be posted).
    bool pcLineEntryPageChanging(int Index);
    void pcLineEntryChange();
    // The rows the screen's commands act on while the Lines page shows the
    // sub-page (null: the lines).
    db::SqlDataSet *pageDataSet() const;
    // Add on the shown sub-page is allowed (its button panel shows).
    bool addAllowed() const;
    // The focused line changed: captions, page visibility and the columns
    // of the shown sub-page.
    void LineChanged();

    // --- handlers by their names
    void qryActualIssues_NewRecord(db::DataSet &Pick);
    void qryActualIssues_BeforePost(db::DataSet &Pick);
    void qryActualIssues_AfterPost();
    void SetPickedLineColumns();
    void cxGrid5Exit();
    // The "Qty" button of a new item pick: its stock chosen from the
    // item's inventory.
    void DBViewActualIssuesPICKEDQTYPropertiesButtonClick();
    // The "Code" button of a new pick: a code of the pick's type chosen
    // from its list, with its unit (and an item's issue places).
    void DBViewActualIssuesLINECODEPropertiesButtonClick();
    // Leaving the properties and the kitset grids posts their row.
    void cxGrid3Exit();
    void cxGrid2Exit();
    // The components' code lookup follows the focused component's type.
    void qryKitsetComponents_EndScroll();
    // The quantities panel follows the source rows.
    void qryLineSource_EndScroll();
    void chbxOverridelocationsPropertiesChange();
    void qryKitsetComponents_NewRecord(db::DataSet &Component);
    void qryKitsetComponents_COMPONENTCODEChange(db::DataSet &Component);
    void qryKitsetComponents_PERLINEQTYChange(db::DataSet &Component);
    void DBViewLineAllocationsCOMPONENTTYPEPropertiesChange(db::DataSet &Component);
    void SetPlannedVariantColumns();
    void btnSourceQuantitiesClick();

    // --- datasets
    db::SqlDataSet *qryLineSource_ = nullptr;
    db::SqlDataSet *qryLineProperties_ = nullptr;
    db::SqlDataSet *qryPlannedVariants_ = nullptr;
    db::SqlDataSet *qryActualIssues_ = nullptr;
    db::SqlDataSet *qryKitsetComponents_ = nullptr;
    db::SqlDataSet *qryWarrantyContents_ = nullptr;
    db::SqlDataSet *qryHistory_ = nullptr;

    // --- components
    ui::TGridDBTableView *DBViewSource = nullptr;
    ui::TGridDBTableView *DBViewLineProperties = nullptr;
    ui::TGridDBTableView *DBViewPlannedVariants = nullptr;
    ui::TGridDBTableView *DBViewActualIssues = nullptr;
    ui::TGridDBTableView *DBViewLineAllocations = nullptr;
    ui::TGridDBTableView *DBViewWarranty = nullptr;
    ui::TGridDBTableView *DBViewHistory = nullptr;
    QWidget *pnlSourceQuantities = nullptr;
    // The "Sales Line" sub-page's additional fields.
    QGroupBox *grpLineAdditionalFields = nullptr;

private:
    db::SqlDataSet *childRows(const char *Name, const char *Table, const char *Link, const char *OrderBy);
    ui::TGridDBTableView *gridPage(const char *Name, const QString &Caption, db::SqlDataSet *Rows,
                                   const QList<ui::ColumnDecl> &Columns);
    QWidget *formPage(const char *Name, const QString &Caption, const ui::GroupSpec &Form);
    db::SqlDataSet *dataSetOfPage(int Index) const;
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    bool counterOrder() const;
    void showButtonPanel(bool Shown);
    void updatePageVisibility();
    void gridLeft(QWidget *Grid);
    void enableIssuePlaces(bool Override);
    void editComponentCode();
    void buildLineAdditionalFields();
    void applyLineAdditionalFields();
    QPointer<TfrmSalesOrders> m_screen;
    QTabWidget *m_pages = nullptr;
    documents::TLineSourceRules *m_sourceRules = nullptr;
    documents::TLineAttributeRules *m_attributeRules = nullptr;
    std::unique_ptr<common::PropertyValueEditor> m_propertyEditor;
    std::unique_ptr<ui::ButtonEditorItem> m_pickQtyItem;
    std::unique_ptr<ui::ButtonEditorItem> m_pickCodeItem;
    bool m_lineAdditionalColumns = false;
    int m_shownIndex = 0;
    bool m_turningBack = false;
};

} // namespace sales
