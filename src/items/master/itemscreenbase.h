#pragma once
// What the pricing and costing screens of items and of descriptors share:
// a list of the master's codes (search, the status box, "Filtering &&
// Sorting") with an entry page over the master row, whose head shows the
// code's identity, standard prices and dates read-only; the open routine's
// positioning on a code; the Related and Reports buttons bound to the main
// data module's actions; and the screen's own actions that answer those of
// the same names for the code shown. The master is declared once
// (ItemScreenMaster, DescriptorScreenMaster); "item" below is the code
// shown, of either master.

#include "platform/ui/formspec.h"
#include "platform/ui/screenform.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace ui {
class TActionStrip;
class TDBEdit;
}

namespace items {

// The master table a screen of the family lists and edits.
struct ScreenMaster {
    QString table;            // "ITEMMASTER"
    QString codeField;        // "ITEMCODE"
    QString codeCaption;      // "Item Code"
    QString descriptionField; // "ITEMDESCRIPTION"
    QString unitField;        // "ITEMUNIT"
    QString statusField;      // "ITEMSTATUS"
    // The status box and the condition it switches off while ticked.
    QString statusCaption;    // "Include Obsolete Status"
    QString statusCondition;  // "ITEMSTATUS<>'Obsolete'"
};
// ITEMMASTER, its obsolete items hidden unless asked.
const ScreenMaster &ItemScreenMaster();
// DESCRIPTORMASTER, its in-active descriptors hidden unless asked.
const ScreenMaster &DescriptorScreenMaster();

class TItemScreenBase : public ui::TScreenForm {
    Q_OBJECT
public:
    // ListSql selects the list page's rows from ITEMMASTER; the columns
    // are its fields with their captions. The head shows the item's
    // identity, its activity dates with the screen's MoreHeaderFields
    // under them, and its standard prices with their margin.
    TItemScreenBase(const ScreenMaster &Master, const QString &FormName, const QString &Caption,
                    const QString &ListSql, const QList<ui::ColumnDecl> &ListColumns,
                    const QList<ui::FieldSpec> &MoreHeaderFields = {});

    const ScreenMaster &master() const { return m_master; }

    // The list of the master's codes (key, code, description, unit and
    // status, then MoreFields) in code order, and its columns.
    static QString masterListSql(const ScreenMaster &Master, const QString &MoreFields = QString());
    static QList<ui::ColumnDecl> masterListColumns(const ScreenMaster &Master);
    // A column of the list page.
    static ui::ColumnDecl listColumn(const QString &Field, const QString &Caption, int Width);
    // A field of the item row in the head: read-only unless Editable,
    // named "edt" and "lbl" followed by the field.
    static ui::FieldSpec headerField(const QString &Caption, const QString &Field, bool Editable = false);

    // Positions the list on the item and shows its entry page; false when
    // the code is blank or not in the list.
    bool locateItem(const QString &ItemCode);
    // The code the open routine gave a new screen: positioned on once the
    // list is set up.
    void keepItemCode(const QString &ItemCode) { m_keptItemCode = ItemCode; }
    // The item code of the list's current row on the list page, of the
    // entry on the entry page.
    QString currentItemCode() const;

    // --- components
    QWidget *pnlHeader = nullptr;
    // Related and Reports beside the head.
    ui::TActionStrip *pnlButtons = nullptr;
    // "Standard Margin %": the margin of the standard prices, worked out.
    QLineEdit *edtStdMargin = nullptr;
    QPushButton *btnRelated = nullptr;
    QMenu *pmnuRelated = nullptr;
    QPushButton *btnReports = nullptr;
    QMenu *pumnuReports = nullptr;
    ui::TActionList *ScreenActions = nullptr;

protected:
    // A box under the head for the rest of the entry page.
    QVBoxLayout *entryBody() const { return m_body; }

    // An entry of the Related menu: runs the command of that name as the
    // record screens do (common::RunScreenCommand), the screen's own
    // actions being ScreenActions.
    void addRelatedEntry(const QString &ActionName, const QString &Caption);
    // An own action opening Routine's screen at the current item (MoreArgs
    // after the code); Related adds it to the Related menu too.
    void addItemCommand(const QString &ActionName, const QString &Caption, const QString &Routine, bool Related,
                        const QVariantList &MoreArgs = {});
    // The Reports button runs the main data module's action of that name,
    // which fills the button's menu with the screen's report outputs.
    void setReportsAction(const QString &ReportsAction);

    // A detail dataset of the item shown (its parameters named after item
    // fields). An editable one's pending edits are saved before the list
    // moves to another item and offered for saving on close.
    void addItemDetail(db::SqlDataSet *DataSet, bool Editable);
    // Runs a check of a row before it is saved: a refusal is shown to the
    // user and ends the save silently, the row staying as it was entered.
    static void checkRowBeforePost(const std::function<void()> &Check);

    // Another item is shown (or its row was read again).
    virtual void itemShown();
    // The item row changed: a value was entered, saved or cancelled.
    virtual void itemRowChanged();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The window's size and state are kept under the store's key
    // ("\Software\Tarvane\" and the screen's store name) for the next
    // opening.
    void keepWindowSize(const QString &StoreName);

private:
    QString m_storeName;
    void buildHeader(const QList<ui::FieldSpec> &MoreHeaderFields);
    void updateMargin();
    void postPendingEdits();
    ScreenMaster m_master;
    QList<db::SqlDataSet *> m_itemDataSets;
    QVBoxLayout *m_body = nullptr;
    QString m_keptItemCode;
};

} // namespace items
