#pragma once
// The sub-form family: the small screens that keep one detail table of a
// parent record (an item's unit conversions, bar codes, customer codes ...;
// a customer's or a supplier's rows alike). Every member has the same
// shape: the parent's records on the "List" page and, on the "Detail" page,
// the chosen record read-only ("gbMain") above an editable grid of its rows
// in the member's table ("cxGrid1", view "DBEntryView"), with Close, Add,
// Save, Cancel and Delete at the right.
//
// A member is a declaration (SubformDeclaration: the parent table with its
// key and code columns, the member's table, the columns of the grid with
// their lookup numbers, which records it lists, the fields a row needs, the
// key a new row may not repeat, the values a new row starts with) and,
// where it has rules of its own, a small subclass overriding the hooks of
// TfrmSubform. The rows refer to their parent by its code: a table keyed by
// CUSTOMER for customer records, by ITEMCODE for items.
//
//     SubformDeclaration customerContacts()
//     {
//         SubformDeclaration d;
//         d.parent = {.table = "CUSTOMERMASTER", .codeField = "CUSTOMER", .listName = "qryCustomerMaster_",
//                     .header = {{"CUSTOMER", "Customer", "edtCustomer", 120},
//                                {"PRIMARYCONTACT", "Contact", "edtContact", 200}}};
//         d.formName = "frmCustomerContacts"; d.caption = "Customer Contacts"; d.storeName = "CustomerContacts";
//         d.table = "CUSTOMERCONTACTS";
//         d.columns = {SubformColumn("CONTACTNAME", "Name", 200)};
//         d.requiredFields = {{"CONTACTNAME", "Please enter a Name"}};
//         d.duplicateKey = "CONTACTNAME";
//         return d;
//     }
//     void ShowCustomerContacts(const QString &Code) { ShowSubform(frmCustomerContacts, customerContacts(), Code); }
//
// What every member does:
// - Opening on a code positions the list on that record and shows its
//   Detail page (a Detail page already shown runs its guards again for the
//   record); a blank or unknown code leaves the List page at its first
//   record (at its last for a list that is not "GoFirst").
// - The rows shown are those of the list's record, read again whenever the
//   list moves; a new row takes that record's code and the declared values.
// - Before a save: the declared fields must not be blank (in their order,
//   each with its message), a new row may not repeat the declared key of
//   another row of the record, in any letter case ("Sorry - Duplicates are
//   not allowed"), then the member's own checks. A refused save shows its
//   message and leaves the row as the user typed it.
// - Leaving the Detail page saves a pending row first (a refused save keeps
//   the page); the Detail page is not shown while the list is empty, unless
//   a row is being added. Add does nothing while the list is empty: a row
//   must belong to a record.
// - Delete works on the Detail page, on the grid's current row, after the
//   member's own guard and the confirmation.
// - A member with a declared stock column locks the key of a value that the
//   record's stock carries and refuses to delete it; its restriction box is
//   saved as it is changed and greyed once the record has stock (what
//   "stock" is, the family says: parentHoldsStock, valueHoldsStock).
// - Closing with a pending row asks "Do you wish to save pending changes?":
//   Yes saves it (a refused save keeps the screen open), No discards it. The
//   grid layouts and the window's size are kept for the next opening.

#include "platform/ui/screenform.h"

#include "common/screenprep.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QFormLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace ui {
class TDBCheckBox;
class TDBEdit;
}

namespace common {

// A field of the parent shown read-only above the rows (component Name),
// and a column of the plain list (ListWidth).
struct SubformHeaderField {
    QString field;
    QString caption;
    QString name;
    int listWidth = 100;
};

// The parent table of a family: its records are listed, its Code column is
// what the member's rows carry (the same column name in the member's table).
struct SubformParent {
    QString table;                                   // "CUSTOMERMASTER"
    QString keyField = QStringLiteral("SYSUNIQUEID"); // the record's key
    QString codeField;                               // "CUSTOMER"
    QString listName;                                // "qryCustomerMaster_"
    // The first one is the code itself.
    QList<SubformHeaderField> header;
};

struct SubformDeclaration {
    // The parent table whose records the list shows and whose rows the
    // member keeps; blank in a member of a family that gives its own.
    SubformParent parent;
    QString formName;      // "frmItemUnits"
    QString caption;       // "Item Unit Conversions"
    QString storeName;     // the registry store of the window size ("ItemUnits")
    // The window's size before the user sizes it: a member with a wide grid
    // opens wide enough to show all its columns.
    QSize windowSize{760, 480};
    bool modal = true;     // modal members live for one call of their routine
    // A modeless member opened again while open moves to the given code.
    bool repositionWhenOpen = false;

    // --- the list of the parent's records
    // Narrows the items listed ("QTYDIMPACKSIZE=1"); blank: all items.
    QString listCondition;
    // Further columns of the parent table the list reads (and, with
    // listEditable, writes back by its key).
    QStringList listFields;
    bool listEditable = false;
    // The list opens at its first record (else at its last).
    bool listGoFirst = true;
    // The list's order (blank: by the parent's code).
    QString listOrder;
    // Opening on a code finds the record in any letter case.
    bool locateIgnoringCase = false;
    // A list that is not the plain list of the parent: its own statement (without
    // WHERE and ORDER BY; listFields and listCondition are then not used),
    // named conditions that are always on ("Tablelink"), its columns,
    // and the status box with the condition it switches off while ticked.
    QString listSelect;
    QList<std::pair<QString, QString>> listConditions;
    QList<ui::ColumnDecl> listColumns;
    QString statusCaption;
    QString statusConditionName;
    QString statusCondition;
    // The member's rows are those of the list row (the statement's
    // parameters named after list fields), not all of the record's code.
    QString entrySelect;

    // --- the member's rows
    QString table;                      // "ITEMUNITS", keyed by the parent's code
    // The member's column that holds the record's code, where it is named
    // otherwise than the parent's (an employee's rows by EMPLOYEENAME);
    // blank: the parent's code column.
    QString linkField;
    QList<ui::ColumnDecl> columns;      // of DBEntryView
    QList<ui::RequiredFieldDecl> requiredFields;
    // The key a new row may not repeat for the record (blank: none).
    QString duplicateKey;
    // Values a new row starts with, beside the record's code.
    QVariantMap newRowValues;
    // Columns of the table the member shows but never writes.
    QStringList entryReadOnlyFields;

    // --- values the parent's stock carries (an item's colours, sizes ...)
    // The record's restriction flag, a list column (listFields,
    // listEditable): the box chbxRestricts above the grid with this
    // caption, saved at once, enabled only while the record has no stock.
    QString restrictionField;
    QString restrictionCaption;
    // The stock column that carries the member's key (duplicateKey): a
    // value that stock of the record carries keeps its key, and Delete on
    // it shows stockInUseMessage and deletes nothing.
    QString stockColumn;
    QString stockInUseMessage;
};

// The columns of a member's grid: a plain column; one that picks a code of a
// lookup number; a drop-down of an edit-repository list; a date.
ui::ColumnDecl SubformColumn(const QString &Field, const QString &Caption, int Width = 100);
ui::ColumnDecl SubformLookupColumn(const QString &Field, const QString &Caption, int LookupNumber, int Width = 100);
ui::ColumnDecl SubformComboColumn(const QString &Field, const QString &Caption, const QString &RepositoryName,
                                  int Width = 100);
ui::ColumnDecl SubformDateColumn(const QString &Field, const QString &Caption, int Width = 100);

class TfrmSubform : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmSubform(const SubformDeclaration &declaration, QWidget *parent = nullptr);
    ~TfrmSubform() override;

    const SubformDeclaration &subform() const { return m_subform; }
    // The member's column that holds the record's code.
    const QString &linkField() const;

    // The code the screen opens on (the open routine's argument).
    void setCode(const QString &Code) { m_code = Code; }
    // Positions the list on the record and shows its Detail page; false
    // (and the List page stays) for a blank or unknown code.
    bool positionOnCode(const QString &Code);
    // The same by the list's key (SYSUNIQUEID): a record whose code alone
    // does not name it (a location is its warehouse and its code).
    bool positionOnKey(const QVariant &Key);
    // The key the screen opens on instead of its code.
    void setStartKey(const QVariant &Key) { m_startKey = Key; }
    // The code of the list's current record; blank when the list is empty.
    QString currentCode() const;

    // --- components
    db::SqlDataSet *qryParent_ = nullptr;     // the list (qryMaster_), named by the parent
    QWidget *tsDetail = nullptr;              // the Detail page (tsEntry)
    QGroupBox *gbMain = nullptr;
    QGroupBox *gbNotes = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    QWidget *pnlButtons = nullptr;
    QPushButton *btnClose = nullptr;
    QWidget *pnlDBButtons = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    // The restriction box (only with a declared restriction field).
    ui::TDBCheckBox *chbxRestricts = nullptr;

    // Stock of the list's record carries the grid's current value (see
    // SubformDeclaration::stockColumn); a new row is free.
    bool currentValueInStock() const { return m_valueInStock; }

protected:
    // --- what the family says about stock (none by default)
    virtual bool parentHoldsStock(const QString &Code) const { Q_UNUSED(Code); return false; }
    virtual bool valueHoldsStock(const QString &Code, const QString &StockColumn, const QString &Value) const
    {
        Q_UNUSED(Code); Q_UNUSED(StockColumn); Q_UNUSED(Value);
        return false;
    }

    // --- the hooks of members with rules of their own
    // The Detail page was entered (for the list's current record).
    virtual void detailShown() {}
    // The grid's current row changed (another row, a new row, a saved row).
    virtual void entryRowFocused() {}
    // A new row, after the record's code and the declared values.
    virtual void newRowDefaults(db::DataSet &entry) { Q_UNUSED(entry); }
    // Before an existing row is edited, a save and a delete: throw
    // core::RecordRefused to refuse with a message.
    virtual void beforeEntryEdit(db::DataSet &entry) { Q_UNUSED(entry); }
    virtual void checkBeforePost(db::DataSet &entry) { Q_UNUSED(entry); }
    virtual void beforeEntryDelete(db::DataSet &entry) { Q_UNUSED(entry); }
    // Delete's guard before the confirmation: false refuses it (the member
    // has told the user why).
    virtual bool deleteAllowed(db::DataSet &entry) { Q_UNUSED(entry); return true; }

    // Where members put what they add: read-only fields of the header, a
    // row of controls above the grid, buttons under the standard ones.
    QFormLayout *headerLayout() const { return m_headerLayout; }
    QVBoxLayout *detailLayout() const { return m_detailLayout; }
    QVBoxLayout *memberButtonsLayout() const { return m_memberButtons; }
    // The grid's column of the field (null when there is none).
    ui::TGridColumn *entryColumn(const QString &Field) const;
    // The grid's current cell goes to the field's column of the current row.
    void focusEntryField(const QString &Field);
    bool onDetailPage() const;
    // A further dataset of the Detail page (the rows of a sub-page): its
    // pending changes are saved on leaving the Detail page and offered for
    // saving on close with the entry's, and the actions may follow it
    // (actionDataSet).
    void addDetailDataSet(db::SqlDataSet *dataSet);
    // Saves the list row (the record's own columns) at once, as a change of
    // a header field does; a pending row of the grid is saved first, and
    // while it cannot be, the record's change is undone.
    void postListRowNow();

    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildComponents();
    void bindEntryEvents();
    void pageChanged(int index);
    // The Detail page shows the list's current record: the guards of the
    // record and the member's own (detailShown) are run for it.
    void detailEntered();
    void setPage(QWidget *page);
    bool positionOnRow(const QString &Field, const QVariant &Value, int Options);
    void checkDeclaredFields(db::DataSet &entry);
    void focusNewRow();
    void buildRestriction();
    void guardTrackingValue();
    // The entry and the further datasets of the Detail page.
    QList<db::SqlDataSet *> detailDataSets() const;
    // Saves what they have pending; false when a save was refused.
    bool postDetailDataSets();

    SubformDeclaration m_subform;
    QString m_code;
    QFormLayout *m_headerLayout = nullptr;
    QVariant m_startKey;
    QVBoxLayout *m_detailLayout = nullptr;
    QVBoxLayout *m_memberButtons = nullptr;
    QWidget *m_page = nullptr;   // the page shown before the current change
    bool m_changingPage = false;
    bool m_positioned = false;
    bool m_closed = false;
    bool m_valueInStock = false;
    QList<db::SqlDataSet *> m_details;
};

// The entry routine of a member: an open instance is only brought to the
// front (a modeless member that repositions moves to the code as well);
// otherwise the form is created for the code (Make builds it), prepared and
// shown, modal members until they close.
template <class Form, class Make>
void ShowSubformWith(QPointer<Form> &instance, const QString &Code, Make make)
{
    if (BringFormToFront(instance.data())) {
        if (instance->subform().repositionWhenOpen)
            instance->positionOnCode(Code);
        return;
    }
    Form *form = make();
    instance = form;
    form->setCode(Code);
    PrepareScreen(form);
    if (form->subform().modal)
        RunScreenModally(form);
    else
        form->show();
}

// A member that is its declaration alone.
inline void ShowSubform(QPointer<TfrmSubform> &instance, const SubformDeclaration &declaration, const QString &Code)
{
    ShowSubformWith(instance, Code, [&] { return new TfrmSubform(declaration); });
}

} // namespace common
