#pragma once
// The "Code" cell of a grid of lines whose code type each row chooses (a
// kitset's components, a list's lines): its button picks a code of the
// row's type starting from the text before the cursor; a typed code must
// exist in the master of its type, and is stored as that master stores it;
// while the cell has the focus it offers the codes of the row's type. When
// a row's code changes its unit and description are filled from that
// master.

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class DataSet;
}
namespace ui {
class TGridColumn;
struct ButtonEditorItem;
}

namespace documents {

// What a code of one code type is checked against and filled from.
struct LineCodeType {
    QString codeType;     // "Item Code"
    int lookup = 0;       // the pick list of its codes
    QString table;        // where a typed code must exist ("ITEMMASTER"); blank: taken as typed
    QString keyField;     // "ITEMCODE"
    QString condition;    // a fixed condition the row must meet too
    QString message;      // the refusal of a code that is not there
    // Where the code as stored, its unit and description are read
    // (blank: table and keyField).
    QString fillTable;
    QString fillKey;
    QString unitField;    // "ITEMUNIT"
    QString descriptionField;
};

// The item, descriptor, labour, catalogue and kitset code types of lines.
LineCodeType LineCodeTypeOf(const QString &CodeType);
// A code typed for a code type: the code as its master stores it, or empty
// with Error set to the type's refusal when the master has no such code (a
// kitset that is a descriptor but no kitset too). A blank code, and a type
// without a master, are accepted as typed.
QString CheckedLineCode(const QString &CodeType, const QString &Typed, QString *Error);

// What a sales document's line takes from the master of its code: an item
// superseded by another becomes that item (Code), and unit, description,
// analysis group, sales notes and the tax code of the tax matrix (the
// customer's, or TaxGroup when given, against the code's) come from the
// item, or for descriptors and kitsets from the descriptor; nothing for
// any other type.
struct SalesLineCodeDefaults {
    QString Code;
    QString Unit;
    QString Description;
    QString AnalysisGroup;
    QString Notes;
    QString TaxCode;
};
SalesLineCodeDefaults ReadSalesLineCodeDefaults(const QString &CodeType, const QString &Code, const QString &Customer,
                                                const QString &TaxGroup);

struct LineCodeCellDecl {
    QString name;           // the button editor item's name, unique among open screens
    QString typeField;      // "COMPONENTTYPE"
    QString codeField;      // "COMPONENTCODE"
    QString unitField;      // "COMPONENTUNIT"
    QString descriptionField;
    QStringList codeTypes;  // the types the rows may have
    // A type's pick list in place of its usual one (type -> lookup).
    QMap<QString, int> lookups;
    // The chooser of a code type of its own ("Catalogue Code"): fills the
    // row itself; true when it handled the type.
    std::function<bool(db::DataSet &row, const QString &codeType, const QString &typed)> ownChooser;
};

class LineCodeCell : public QObject {
    Q_OBJECT
public:
    LineCodeCell(const LineCodeCellDecl &Decl, ui::TGridColumn *Column, db::DataSet *Rows, QObject *parent);
    ~LineCodeCell() override;

    // The row's code changed: its unit and description from the master of
    // its type (nothing for a type without one).
    void fillFromMaster(db::DataSet &Row);

    // The code as its master stores it, or empty (with Error set) when the
    // row's type refuses it. A blank code is accepted as it is.
    QString checkedCode(const QString &CodeType, const QString &Typed, QString *Error) const;
    // Before a row is posted: a code that came in any other way than typed
    // is held to its master too (refused with the type's message), and
    // stored as the master stores it.
    void holdToMaster(db::DataSet &Row) const;

private:
    LineCodeCellDecl m_decl;
    db::DataSet *m_rows;
    ui::TGridColumn *m_column;
    std::unique_ptr<ui::ButtonEditorItem> m_item;
};

} // namespace documents
