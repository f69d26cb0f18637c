#pragma once
// "Lists": named lists of document lines (items, descriptors, labour codes,
// catalogue entries and kitsets with a quantity, unit, line number, group
// and attributes) that an order takes in one step. A list is available to
// all or tied to one customer or supplier, numbers its lines after the
// order's or keeps its own, and may be generated from order history.
//
// The "Lines" page keeps the list's lines: a typed code must exist in the
// master of its code type and is stored as stored there, its unit and
// description come from that master; a catalogue code is picked from a
// catalogue. The "Groups" page keeps the list's group names, which the
// lines' "Group" column offers (or the company's feature groups, when the
// constant "List Feature Groups" is "True"). A list deleted takes its lines
// and groups with it (the database deletes them with the list).

#include "common/recordscreen.h"

namespace common {
class TDBRadioGroup;
}

namespace documents {

class LineCodeCell;

class TfrmTemplates : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmTemplates(QWidget *parent = nullptr);
    ~TfrmTemplates() override;

    db::SqlDataSet *qryDetailEntry_ = nullptr;
    db::SqlDataSet *qryGroups_ = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    ui::TGridDBTableView *DBViewGroups = nullptr;
    common::TDBRadioGroup *rbgListType = nullptr;
    common::TDBRadioGroup *rbgDeliverTo = nullptr;

    // Items dropped on the lines from the drag-and-drop items list.
    void DBEntryViewDragDrop(QObject *Source);

protected:
    void fieldChanged(db::Field &field) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;

private:
    common::RecordScreenSpec listSpec();
    void buildRadioGroups();
    void bindLines();
    void pickGroup();
    bool pickCatalogueLine(db::DataSet &Row, const QString &Typed);
    LineCodeCell *m_codeCell = nullptr;
};

void ShowLists();

} // namespace documents
