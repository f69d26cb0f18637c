#pragma once
// "Batch Entry - Lists": the lines of a stored list, with their stock
// figures, added to a document of any batch target kind. The user ticks
// the lines to take (or types a quantity against each line of an "Order
// Pad" list), may multiply every quantity by a factor, and creates the
// lines in one run. History lists show the past order each line came from.

#include "documents/batchlines.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace db {
class MemTable;
}

namespace ui {
class TGrid;
class TGridColumn;
class TGridDBTableView;
} // namespace ui

namespace documents {

class TfrmBatchLists : public TfrmBatchEntry {
    Q_OBJECT
public:
    TfrmBatchLists(const BatchTarget &Target, const QString &ListCode, QWidget *parent = nullptr);

    // --- state of the loaded list
    QString ListCode;
    QString ListDescription;
    double MultiplyBy = 1;
    bool HistoryList = false;
    bool OrderPad = false;

    // --- handlers by their names
    void FormShow();
    void FormClose();
    void edtListCodePropertiesButtonClick();
    void edtListCodeEnter();
    void edtListCodePropertiesEditValueChanged();
    void tblListData_MultiplyByChange();
    // The extended quantity of a row: its quantity per list times the factor.
    double qryDetailLines_CalcFields(int Row) const;
    // On the point of sale, a line ticked or given a quantity is tied to a
    // stock record first.
    void DBViewSelectLinePropertiesEditValueChanged();
    void qryDetailLines_LINEQTYChange();
    void btnCheckAllClick(int Tag);
    void DBViewFocusedItemChanged(int PreviousColumn, int Row, int Column);
    void btnCreateClick() override;
    // The point of sale's stock record for the current line: false when the
    // line cannot be sold (Cancelled true when the user cancelled the choice).
    bool PickPOSStockForListLine(bool &Cancelled);

    // The rows the run is handed: the lines taken and suited to the target,
    // their codes replaced by superseding items, their notes from the masters.
    QList<BatchSourceRow> takenRows();
    // Whether any line of the loaded list is an item in a grade, colour or size.
    bool listHoldsVariantItems() const;

    // --- components
    QGroupBox *gbListSelection = nullptr;
    QGroupBox *gbListContents = nullptr;
    QComboBox *edtListCode = nullptr;
    QPushButton *btnListCode = nullptr;
    QLineEdit *edtListDescription = nullptr;
    QLabel *lblMultiplyBy = nullptr;
    QLineEdit *edtMultiplyBy = nullptr;
    QPushButton *btnReCalculate = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    db::MemTable *qryDetailLines_ = nullptr;
    ui::TGrid *cxGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    ui::TGridColumn *column(const char *Field) const;
    void defineLines();
    void showMode();
    void lineFieldChanged(const QString &Field);
    void tieLineToStock();
    QList<int> shownRows() const;
    bool m_shown = false;
    bool m_inRules = false;
    QString m_loadedCode;
};

} // namespace documents
