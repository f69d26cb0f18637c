#pragma once
// The Lines page of the sales invoicing screen: the "Invoice Line" form of
// a direct invoice and its handlers by their names (line type, code and
// its defaults, pricing and its triggers, posting), the stock rows of the
// line ("Line Variants") with their tracking columns, the line's
// properties, the sub-pages, the "Batch Entry" pickers and speed entry.
//
// A line and the stock row kept in step with its typed quantity are
// written in the save's one unit of work, and the stock test of a raised
// quantity runs inside it, so that the test and the write read the same
// stock; a stock row that cannot be stored leaves the line at its old
// quantity with its old row.
//
// Settings: SALESRULES.DEFAULTINVOICELINETYPE (a new line's type),
// DEACTIVATEORDERPRICINGMATRIX, SPEEDENTRY and SPEEDENTRYORDERDI; the
// user's CANNOTCHANGEORDERPRICES and ALLOWCHANGINGCUSTOMERPRICE.

#include "platform/db/decimal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
class Transaction;
}

namespace items {
class PropertyValueEditor;
}

namespace ui {
class TButtonEdit;
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace invoicing {

class TfrmBatchInvoicing;

class TInvoiceLines : public QObject {
    Q_OBJECT
public:
    explicit TInvoiceLines(TfrmBatchInvoicing *Screen);
    ~TInvoiceLines() override;

    // --- handlers by their names
    void qryDetailLines_NewRecord(db::DataSet &Lines);
    void cbxLineTypePropertiesChange();
    void edtCodePropertiesButtonClick(int Button);
    bool edtCodePropertiesValidate(QString &Value, QString &Message);
    void edtCodeEnter();
    void qryDetailLines_LINECODEChange();
    void PriceInvoiceLine(bool CodeChanged);
    void qryDetailLines_BeforePost(db::DataSet &Lines);
    void qryDetailLines_AfterPost();
    void qryDetailLines_AfterDelete();
    void qryVariants_NewRecord(db::DataSet &Variant);
    void qryVariants_BeforePost(db::DataSet &Variant);
    void qryLineProperties_NewRecord(db::DataSet &Property);
    bool pcLineEntryPageChanging();
    void pcLineEntryChange();
    void btnEnterQtysClick();
    void acSetSpeedEntryOrderExecute();
    // "Batch Entry": 0 lists, 1 items, 2 descriptors, 3 kitsets, 4
    // catalogue items.
    void BatchEntry(int Which);
    // The Lines page was shown: the line rules, the focus and, in direct
    // mode, the first line of an empty invoice 350 ms later.
    void LinesPageShown();
    // The controls of the current line by its type, quantity rule and
    // the invoice's status.
    void RefreshLineControls();

    // The last typed value was a discount (true) or a price (false).
    bool DiscountTyped = false;
    // Lines copied by a credit are stored as they are.
    bool CreditCopy = false;

    // --- components
    QWidget *tsInvoiceLine = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QPushButton *btnEnterQtys = nullptr;
    QPushButton *btnBatchEntry = nullptr;
    QLabel *lblAlert = nullptr;
    ui::TGridDBTableView *DBViewVariants = nullptr;
    ui::TGridDBTableView *DBViewProperties = nullptr;
    QTimer LineAddTimer;
    QTimer VariantPriceTimer;

private:
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    bool directInvoice() const;
    bool planned() const;
    bool quantityMayBeTyped();
    // "Price Override" is enabled only while the line's override is set.
    void applyPriceOverrideRule();
    void buildPage();
    void fieldChanged(const QString &Field);
    void priceFieldChanged(const QString &Field);
    void applyCodeDefaults();
    void takeCatalogueLine();
    void applyVariantColumns();
    // The stock rows and properties of the current line read again.
    void readLineRows();
    void afterLinesChanged(const QVariant &LineKey);
    void runOrderPricing(const QVariant &LineKey);
    void beforeWrite(db::Transaction &Transaction);
    void afterWrite(db::Transaction &Transaction);
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    // What a post remembered for the save that stores it.
    struct LinePost {
        bool NewLine = false;
        db::Decimal NewQty;
        db::Decimal OldQty;
        qint64 LineId = 0;
        QString CodeType;
        QString Code;
        QString Unit;
        // The stock row kept in step with the quantity, and where it goes.
        bool SyncVariant = false;
        QString Warehouse;
        QString Location;
    };
    // What the page asks of an item again and again while lines are
    // typed, read once per item (and page showing): the kinds it is tracked
    // by (bit per kind, 0 serial … 6 size) and its issue place at the site.
    struct ItemFacts {
        int TrackedKinds = 0;
        QString Warehouse;
        QString Location;
    };
    const ItemFacts &itemFacts(const QString &Code);
    QHash<QString, ItemFacts> m_itemFacts;
    std::optional<bool> m_singlePlace;
    std::optional<QString> m_defaultType;
    QString m_columnsShownFor;
    std::optional<LinePost> m_post;
    std::optional<LinePost> m_checked;
    bool m_variantFailed = false;
    QPointer<TfrmBatchInvoicing> m_screen;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
    std::unique_ptr<ui::ButtonEditorItem> m_qtyItem;
    std::unique_ptr<items::PropertyValueEditor> m_propertyEditor;
};

} // namespace invoicing
