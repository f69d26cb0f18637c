#pragma once
// "Supplier Catalogues": a supplier's price list kept as a catalogue of
// codes that are sold without being inventory items. "List" shows the
// catalogues, "Detail" one header with its notes and its price-level rules
// (how each customer price level prices the catalogue's codes), "Lines" its
// codes. The lines hold their changes in the screen until Save is pressed
// on "Lines", which writes them all at once; held changes are never
// dropped without asking. Chosen codes are made inventory items, and a
// file of lines comes in through the data import wizard.

#include "common/recordscreen.h"

#include <QSet>

class QPushButton;
class QTabWidget;

namespace common {
class TLineSet;
}

namespace items {

class TfrmSupplierCatalogues : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSupplierCatalogues(QWidget *parent = nullptr);

    // "Select All Codes" / "De-Select All Codes": every line the grid shows
    // that is not linked to an item yet.
    void SelectAllCodes(bool Selected);
    // "Convert Selected Codes to Inventory Items".
    void ConvertSelectedCodes();
    // "( Import / Update / Delete ) Catalogue from File".
    void ImportCatalogueFromFile();
    // Save on "Lines": the held line changes written in one unit of work
    // and the lines read again; false when they are still held.
    bool SaveLines();
    // New, changed or deleted lines not saved yet (or the line being edited).
    bool linesPending() const;
    // The "Selected" tick of a line of the grid.
    bool isSelected(int Row) const;
    void setSelected(int Row, bool Selected);
    int selectedCount() const;

    void updateActions() override;

    // --- components
    db::SqlDataSet *qryCataloguePrices_ = nullptr;
    common::TLineSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    ui::TGridDBTableView *DBPricesView = nullptr;
    ui::TGridColumn *colSelected = nullptr;
    ui::TAction *acSelectAll = nullptr;
    ui::TAction *acDeSelectAll = nullptr;
    ui::TAction *acConvert = nullptr;
    ui::TAction *acImport = nullptr;
    QPushButton *btnImport = nullptr;
    QTabWidget *pcDetail = nullptr;
    QWidget *tsPricingLevels = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acSaveExecute() override;
    // On "Lines": Cancel also gives up held lines (after the confirmation).
    void acCancelExecute() override;
    void acDeleteExecute() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void linesShown(int Index) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void recordShown() override;
    void closeEvent(QCloseEvent *event) override;

private:
    static common::RecordScreenSpec catalogueSpec();
    void buildCommands();
    void buildPricesGrid();
    void buildLinesGrid();
    // Held lines before they would be lost: asked "Do you wish to save
    // pending changes?"; Yes writes them, No drops them. False when the
    // user's Yes could not be written (they stay held).
    bool resolvePendingLines();
    void dropPendingLines();
    void readLines();
    void applyEnabling();
    bool pricingShown() const;
    QVariant lineKey(int Row) const;
    QSet<QString> m_selected;
    // While the import wizard writes the lines.
    bool m_importing = false;
};

void ShowSupplierCatalogues();
void RegisterSupplierCatalogues();

} // namespace items
