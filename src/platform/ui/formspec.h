#pragma once
// The Detail page of a record screen as a declaration: a form holds pages,
// a page holds groups, a group holds fields. One builder makes the
// widgets from it, binds each to its field of the entry dataset and names
// it with the component name scripts and tests look for (objectName), so a
// screen writes down what it shows instead of wiring every control:
//
//     const ui::FormSpec form{{
//         {.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
//             {.name = "edtCode", .field = "CODE", .caption = "Code", .maxLength = 20, .required = true},
//             {.name = "edtUnit", .field = "UNIT", .kind = ui::FieldKind::Lookup, .caption = "Unit",
//              .lookup = 1002},
//             {.name = "cbxStatus", .field = "STATUS", .kind = ui::FieldKind::Combo, .caption = "Status",
//              .domain = "ITEM_STATUS"}}}}},
//         {.name = "tsSettings", .caption = "Settings", .tabs = "pcSettings", .groups = {...}},
//     }};
//     ui::TFormBuilder b(qryMasterEntry_);
//     b.build(form, column);
//
// Pages with the same `tabs` name that follow one another are the pages of
// one tab control of that name; a page without one is laid straight into
// the column; a group may sit beside the group before it. A group lays its fields in `columns` pairs of caption and
// field (a check box or button is its own caption); a field may take the
// whole row (span 2), start a new row, or sit beside the previous one in
// its cell (a button after its box). A group whose only field is a memo
// without a caption is that memo, filling the page (the notes tabs).
//
// What the builder applies from the database: a combo offers the words of
// its domain; an edit over a money field (by its column's domain) shows the
// company's decimal places, right-aligned; the additional-fields grid has
// the module's eight text and eight date fields. The layer that knows the
// domains installs them with setFormServices.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QLabel;
class QWidget;

namespace db {
class DataSet;
}

namespace ui {

struct RequiredFieldDecl;
class TDBVerticalGrid;

enum class FieldKind {
    Edit,             // TDBEdit
    Lookup,           // TButtonEdit with the lookup number as its tag
    Combo,            // TDBComboBox of a domain's words
    Check,            // TDBCheckBox; the caption is the box's own text
    Memo,             // TDBMemo
    Date,             // TDBDateEdit
    Time,             // TDBTimeEdit: a time of day
    Spin,             // TDBSpinEdit
    Button,           // QPushButton (not bound); the caption is its text
    Label,            // QLabel (not bound)
    Image,            // TDBImage of a picture field
    AdditionalFields, // TDBVerticalGrid of the additional fields
};

struct FieldSpec {
    QString name;         // objectName: "edtItemUnit"
    QString field;        // the entry's field: "ITEMUNIT"
    FieldKind kind = FieldKind::Edit;
    QString caption;      // the label before it; a box's or button's text
    // A check box's own text when it has a caption label before it too.
    QString text;
    int lookup = 0;       // lookup number
    // Where a parameterised lookup takes its parameter
    // ("DS1;qryMasterEntry_;ITEMCATEGORY;").
    QString lookupParam;
    QString domain;       // Combo: the database domain of its words
    int maxLength = 0;
    int width = 0;        // fixed width (0: as the layout gives)
    bool readOnly = false;
    // A blank value is refused on save: requiredMessage, or "Please enter
    // a " and the caption.
    bool required = false;
    QString requiredMessage;
    QString labelName;    // objectName of the caption label ("lblItemCode")
    bool boldLabel = false;
    int span = 1;         // 2: the whole row
    bool newRow = false;
    bool besidePrevious = false;
};

// Short forms of the usual fields, and of their layout marks.
inline FieldSpec editField(const QString &name, const QString &field, const QString &caption, int maxLength = 0)
{
    return {.name = name, .field = field, .caption = caption, .maxLength = maxLength};
}
inline FieldSpec readOnlyField(const QString &name, const QString &field, const QString &caption)
{
    return {.name = name, .field = field, .caption = caption, .readOnly = true};
}
inline FieldSpec lookupField(const QString &name, const QString &field, const QString &caption, int lookup,
                             const QString &param = QString())
{
    return {.name = name, .field = field, .kind = FieldKind::Lookup, .caption = caption, .lookup = lookup,
            .lookupParam = param};
}
inline FieldSpec comboField(const QString &name, const QString &field, const QString &caption, const QString &domain)
{
    return {.name = name, .field = field, .kind = FieldKind::Combo, .caption = caption, .domain = domain};
}
inline FieldSpec checkField(const QString &name, const QString &field, const QString &caption)
{
    return {.name = name, .field = field, .kind = FieldKind::Check, .caption = caption};
}
inline FieldSpec buttonField(const QString &name, const QString &caption)
{
    return {.name = name, .kind = FieldKind::Button, .caption = caption};
}
inline FieldSpec fieldOf(FieldKind kind, const QString &name, const QString &field, const QString &caption = QString())
{
    return {.name = name, .field = field, .kind = kind, .caption = caption};
}
inline FieldSpec wholeRow(FieldSpec f)
{
    f.span = 2;
    return f;
}
inline FieldSpec onNewRow(FieldSpec f)
{
    f.newRow = true;
    return f;
}
inline FieldSpec besidePrevious(FieldSpec f)
{
    f.besidePrevious = true;
    return f;
}
inline FieldSpec labelled(FieldSpec f, const QString &labelName)
{
    f.labelName = labelName;
    return f;
}

struct GroupSpec {
    QString name;         // objectName of the group ("grpHeader")
    QString caption;      // a titled frame; blank a plain panel
    int columns = 2;
    QList<FieldSpec> fields;
    // Sits to the right of the group before it on the page (the postal and
    // the physical address side by side), both aligned at the top.
    bool besidePrevious = false;
};

struct PageSpec {
    QString name;         // objectName of the page ("tsSettings")
    QString caption;      // the tab's caption
    QString tabs;         // objectName of the tab control; blank: no tab
    QList<GroupSpec> groups;
};

struct FormSpec {
    QList<PageSpec> pages;
};

// What the builder asks the layer that knows the database.
struct FormServices {
    // The words of a domain a combo offers.
    std::function<QStringList(const QString &domain)> domainValues;
    // The decimal places of a money field of that domain; -1 when the
    // domain is not money.
    std::function<int(const QString &domain)> currencyDecimals;
    // The edit-repository item of the lookup fields.
    QString lookupEditor;
    // Fills the additional-fields grid (bound to the form's dataset) with
    // the rows of its module's defined fields; unset, the grid stays empty.
    std::function<void(TDBVerticalGrid *grid)> additionalFieldRows;
};
void setFormServices(const FormServices &services);
const FormServices &formServices();

// Makes the widgets of a declaration, bound to one dataset.
class TFormBuilder {
public:
    explicit TFormBuilder(db::DataSet *entry);

    // Lays the pages of the form into the column, in order.
    void build(const FormSpec &form, QBoxLayout *column);
    // One group into a widget of its own (a pop-up panel): the widget
    // takes the group's grid.
    void fillGroup(const GroupSpec &group, QWidget *target);
    // One field's widget (its caption label is made by the layouts).
    QWidget *makeField(const FieldSpec &field, QWidget *parent);

    // The fields declared required, in declaration order, with their
    // messages.
    QList<RequiredFieldDecl> requiredFields() const;
    // The additional-fields grid, when the form has one.
    TDBVerticalGrid *additionalFields() const { return m_additional; }

private:
    QWidget *makeGroup(const GroupSpec &group, QWidget *parent);
    db::DataSet *m_entry;
    QList<FieldSpec> m_fields;
    TDBVerticalGrid *m_additional = nullptr;
};

// A field's caption label names the field: the label is its buddy (Alt
// and the caption's letter reach it) and its caption is the field's
// accessible name, so screen readers and keyboard users find the field by
// what the label says. setCaption changes the caption and the name with it.
void nameFieldByCaption(QLabel *caption, QWidget *field);
void setCaption(QLabel *caption, const QString &text);

// The rows of the module's defined additional fields (FormServices).
void addAdditionalFieldRows(TDBVerticalGrid *grid);

} // namespace ui
