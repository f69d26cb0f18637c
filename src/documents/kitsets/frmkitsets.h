#pragma once
// "Kitsets": the kitsets (descriptors that stand for a set of component
// items and descriptors) with the descriptor's description, unit, category,
// status and standard sell price, how the kitset's sell price is obtained,
// and on the "Lines" page its components.
//
// Choosing the kitset code fills the five values from the descriptor of
// that code (empty when there is none). A component's code must exist as
// an item or descriptor of its type and is stored as its master stores it;
// its unit and description come from there. A kitset deleted takes its
// components with it (the database deletes them with the kitset).

#include "common/recordscreen.h"

class QRadioButton;

namespace common {
class TDBRadioGroup;
}

namespace documents {

class LineCodeCell;

// The three ways a kitset's standard sell price is obtained, as stored.
const QStringList &KitsetSellPriceMethods();

class TfrmKitsets : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmKitsets(QWidget *parent = nullptr);
    ~TfrmKitsets() override;

    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    common::TDBRadioGroup *rgSellPrice = nullptr;
    QList<QRadioButton *> sellPriceButtons;

    // Items dropped on the components from the drag-and-drop items list
    // (Source): one component of quantity 1 each.
    void DBEntryViewDragDrop(QObject *Source);

protected:
    void fieldChanged(db::Field &field) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;

private:
    common::RecordScreenSpec kitsetSpec();
    void buildSellPrice();
    void bindLines();
    LineCodeCell *m_codeCell = nullptr;
};

void ShowKitsets();

// A bundle of components (a kitset, a task bill) is the descriptor of its
// code: the entry's Columns take, in order, the descriptor's description,
// unit, category, status and standard sell price (all empty when there is
// no such descriptor).
void FillFromDescriptor(db::DataSet &Entry, const QString &Code, const QStringList &Columns);

// The components of a kitset deleted, in a transaction of their own (the
// database deletes them with their kitset as well).
void DeleteKitsetLines(const QString &KitsetCode);
// The name the order routines use.
inline void DeleteKitsetContents(const QString &KitsetCode) { DeleteKitsetLines(KitsetCode); }

} // namespace documents
