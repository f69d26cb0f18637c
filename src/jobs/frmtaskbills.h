#pragma once
// "Task Bills": the task bills (descriptors of use "Task Bill Code" that
// stand for a priced bundle of work) with the descriptor's description,
// unit, category, status and standard sell price, how the task bill's sell
// price is found, and on the "Lines" page its components: items,
// descriptors, labour codes and supplier-catalogue codes.
//
// Choosing the code fills the five values from the descriptor of that code
// (empty when there is none). A component's code must exist in the master
// of its type and its unit and description come from there; a catalogue
// component is picked from its catalogue. A task bill deleted takes its
// components with it (the database deletes them in the same transaction).

#include "common/recordscreen.h"

class QRadioButton;

namespace common {
class TDBRadioGroup;
}

namespace documents {
class LineCodeCell;
}

namespace jobs {

// The three ways a task bill's standard sell price is found, as stored.
const QStringList &TaskBillSellPriceMethods();

class TfrmTaskBills : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmTaskBills(QWidget *parent = nullptr);
    ~TfrmTaskBills() override;

    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    common::TDBRadioGroup *rgSellPrice = nullptr;
    QList<QRadioButton *> sellPriceButtons;

    // Rows dropped on the components from the drag-and-drop list (Source):
    // one component of quantity 1 each.
    void DBEntryViewDragDrop(QObject *Source);

protected:
    void fieldChanged(db::Field &field) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;

private:
    common::RecordScreenSpec taskBillSpec();
    void buildSellPrice();
    void bindLines();
    // The catalogue road of a "Catalogue Code" component; true when it was
    // the row's type (whether or not a line was chosen).
    bool pickCatalogueComponent(db::DataSet &Row, const QString &Typed);
    documents::LineCodeCell *m_codeCell = nullptr;
};

void ShowTaskBills();

} // namespace jobs
