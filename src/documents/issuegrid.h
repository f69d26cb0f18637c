#pragma once
// The rules an in-memory issue or pick grid shares (the picking screen,
// the job order issue batch): what a code of each type fills into its row
// (unit, description, the system cost), the checks of a typed code, the
// places of an item row, the catalogue road of the code button, and which
// tracking cells a row's item lets the user edit.
//
// The grid's rows name their unit, warehouse, location and cost fields as
// the screen does; the code, description, code type, catalogue name and
// kitset override fields are named alike everywhere (LineCode,
// LineDescription, CodeType, LinkedCatalogueName, OverrideLocations), as
// are the header's OverrideLocation, Warehouse and Location.

#include <QHash>
#include <QString>

namespace db {
class DataSet;
}

namespace documents {

struct IssueGridFields {
    QString unit, warehouse, location, cost;
};

// The order the grid issues to.
struct IssueGridOrder {
    QString kind;        // "Sales" or "Job", as the place routines name it
    QString headerTable; // its header, for the site
    QString number;
    bool overrideLocations = false; // the order's own places win
    QString warehouse, location;
};

// The catalogue road of a code button: a catalogue, then one of its lines
// ("Select a Catalogue Item"); Chosen false when either was cancelled.
struct CatalogueCodePick {
    bool Chosen = false;
    QString Code, Description, Unit, CatalogueName;
};
CatalogueCodePick PickCatalogueCodeLine();

class IssueGridRules {
public:
    IssueGridRules(db::DataSet *Rows, db::DataSet *Header, IssueGridFields Fields, IssueGridOrder Order);

    // False refuses a typed code of the row's type (Error the message); a
    // known code comes back as stored. Catalogue codes are not checked.
    bool validateCode(QString &Code, QString &Error) const;
    // The current row's unit, description, cost and places from its code.
    // FromButton: the code button chose the code (a catalogue row is
    // filled already; the item's places are always read).
    void fillFromCode(bool FromButton);
    // The code column's button: the picker of the row's code type.
    void codeButtonClick();
    // The current item row's places: the header's override, the order's,
    // else the item's default for the order's site.
    void itemPlaces(bool FromButton);
    // Whether a tracking cell (SerialNo, ExpiryDate, RevisionNo, BatchNo,
    // ItemColour, ItemGrade, ItemSize) of the row may be edited; -1 when
    // the field is none of them.
    int trackingCellEditable(int Row, const QString &FieldName) const;
    // The code is being written by these rules: the grid's own code-change
    // handler waits.
    bool filling() const { return m_filling; }

private:
    QString text(const QString &Field) const;
    void setCode(const QString &Code);
    db::DataSet *m_rows;
    db::DataSet *m_header;
    IssueGridFields m_fields;
    IssueGridOrder m_order;
    bool m_filling = false;
    mutable QHash<QString, int> m_trackedKinds;
};

} // namespace documents
