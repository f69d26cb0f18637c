#pragma once
// The contents of a kitset or task-bill job line on the "Kitset Contents"
// ("Task Bill Contents") page of the job order screen: a new content's
// defaults, its code picked or typed by its component type (a catalogue
// line through its catalogue), the quantity per turned into the required
// quantity, a content with issues keeping its type and code, items dropped
// from the drag list, and the kitset's "Max Kitset Qty" with its listing.
// The contents a kitset or task bill brings, their following of the line's
// quantity and the roll-ups are the database's.
//
// Settings: JOBRULES.DEFAULTLINETYPE (a new content's type).

#include <QObject>
#include <QPointer>
#include <memory>

class QPushButton;

namespace db {
class DataSet;
}
namespace ui {
class TGridDBTableView;
}

namespace documents {
class LineCodeCell;
}

namespace jobs {

class TfrmJobOrders;

// The pick list of a content's code by its component type: items 1004,
// descriptors 1010 on a kitset's contents and 1047 (general-purpose, active)
// on a task bill's, labour (and catalogue, picked through its button) 1063.
int ContentCodeLookup(const QString &ComponentType, bool TaskBill);

// The caption of the kitset availability button: "Max Kitset Qty(n)".
QString MaxKitsetQtyCaption(int Available);

class TJobContents : public QObject {
    Q_OBJECT
public:
    explicit TJobContents(TfrmJobOrders *Screen);
    ~TJobContents() override;

    void qryKitsetComponents_NewRecord(db::DataSet &Content);
    void qryKitsetComponents_COMPONENTCODEChange(db::DataSet &Content);
    void qryKitsetComponents_PERLINEQTYChange(db::DataSet &Content);
    void qryKitsetComponents_AfterPost();
    void qryKitsetComponents_EndScroll();
    void DBViewKitsetsDragDrop(QObject *Source);
    void cxGrid2Exit();
    // "Kitsets Available Listing" of the focused kitset line.
    void mnuKitsetQtyClick();
    // The button shows on kitset lines with what the free stock makes.
    void UpdateKitsetQtyButton();

    ui::TGridDBTableView *DBViewKitsets = nullptr;
    QPushButton *mnuKitsetQty = nullptr;

private:
    db::DataSet &contents() const;
    db::DataSet &lines() const;
    bool taskBillLine() const;
    bool pickComponent(db::DataSet &Content, const QString &Type, const QString &Typed);
    void buildColumns();
    QPointer<TfrmJobOrders> m_screen;
    documents::LineCodeCell *m_codeCell = nullptr;
};

} // namespace jobs
