#pragma once
// How an order line is supplied: its source rows (the line's key in
// HEADERSYSUNIQUEID), each a supply method, who supplies it and from which
// supplier. The same rules serve a sales line, a job line, a job line's
// kitset content and an assembly line; the owner's kind names the owner's
// fields and the source table.
//
// - Methods: "Source on Demand" and "Supply from Stock" on an item line,
//   "Source on Demand" alone on any other line.
// - "Supply from Stock" is sourced "Internal"; "Source on Demand" by
//   "Purchasing" or "Assembly" on an item line, by "Purchasing" or
//   "Internal" on any other; a method changed clears what supplied it
//   before ("Supply from Stock" sets "Internal").
// - Sourced by "Purchasing": the supplier defaults to the primary supplier
//   of the line's item or descriptor, or the supplier of the catalogue a
//   catalogue line was taken from; a kitset line has none. Only such a row
//   names a supplier; its suppliers are those the item or descriptor
//   allows when its purchasing is restricted (lookup 3005, 3006), all
//   suppliers otherwise (1001). A job line's content, whose line is a
//   kitset or task bill, starts with no supplier and offers all (1001).
// - A row is stored only with a method and a sourced-by; the only source
//   row of a line is never deleted.

#include "documents/lineattributes.h"

#include <QObject>
#include <QStringList>

namespace ui {
class TGridDBTableView;
}

namespace documents {

inline const QString kSourceOnDemand = QStringLiteral("Source on Demand");
inline const QString kSupplyFromStock = QStringLiteral("Supply from Stock");
inline const QString kSourcedByPurchasing = QStringLiteral("Purchasing");
inline const QString kSourcedByAssembly = QStringLiteral("Assembly");
inline const QString kSourcedByInternal = QStringLiteral("Internal");
inline constexpr const char *kSelectSupplyMethod = "Please select a Supply Method";
inline constexpr const char *kSelectSourcedBy = "Please select the Sourced By";
inline constexpr const char *kOnlySourceRow = "Sorry, You cannot delete the Source record if it is the only one";

// The supply methods a line of the code type offers.
QStringList SupplyMethodsFor(const QString &CodeType);
// The sourced-by words a row of the method offers on a line of the code
// type (none for any other method).
QStringList SourcedByFor(const QString &SupplyMethod, const QString &CodeType);
// The supplier a "Purchasing" source of the line starts with (blank: none).
QString DefaultSourceSupplier(const LineOwner &Line);
// The supplier lookup of the line's source rows: 3005, 3006 or 1001.
int SourceSupplierLookup(const LineOwner &Line);
// The source table of the kind.
QString LineSourceTable(LineOwnerKind Kind);

class TLineSourceRules : public QObject {
    Q_OBJECT
public:
    // The rules chained before what Sources already does.
    TLineSourceRules(LineOwner Owner, db::SqlDataSet *Sources, QObject *parent);

    // --- the handlers
    void NewRecord(db::DataSet &Row);
    void SupplyMethodChange(db::DataSet &Row);
    void SourcedByChange(db::DataSet &Row);
    void BeforePost(db::DataSet &Row);
    void BeforeDelete(db::DataSet &Row);

    // The editors of the source grid follow the rules: the methods of the
    // line, the sourced-by words of each row's method, the supplier only
    // on a "Purchasing" row and through the line's supplier lookup, the
    // quantity and supply order never typed. Called again on every scroll
    // of the rows and change of the line (SetSourceSupplierLookup).
    void BindView(ui::TGridDBTableView *View);
    void SetSourceSupplierLookup();
    // The "Edit Source Quantities" panel: several rows, or one being
    // inserted.
    bool QuantitiesPanelShown() const;

private:
    LineOwner m_owner;
    db::SqlDataSet *m_sources;
    ui::TGridDBTableView *m_view = nullptr;
};

} // namespace documents
