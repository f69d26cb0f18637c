#pragma once
// "Pricing Update from File": a price list received as a file (typically
// from a supplier) applied to the standard buy or sell prices of items or
// descriptors. An update (PRICINGFILEUPDATE) says how the file's codes are
// matched (item codes, or one supplier's own codes) and which price
// changes; importing the file makes one line per row whose code is found
// and whose price differs; posting writes every line's price and marks the
// update "Updated" in one unit of work, so a failed posting writes
// nothing and the update stays "Planned".
//
// The file comes through the data import wizard when the program has one;
// until then the screen reads a delimited text file with a header row and
// asks which of its columns are "Code" and "New Price". A file that cannot
// be read is refused whole, with what is wrong, before anything is stored.

#include "common/recordscreen.h"

class QPushButton;

namespace common {
class TDBRadioGroup;
}

namespace db {
class MemTable;
}

namespace items {

class TfrmPricingUpdateFromFile : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmPricingUpdateFromFile(QWidget *parent = nullptr);

    void updateActions() override;

    // --- components
    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    // The imported rows: "Code" and "New Price".
    db::MemTable *tblImport_ = nullptr;
    common::TDBRadioGroup *gbItemOrDescriptor = nullptr;
    common::TDBRadioGroup *rgMatchedTo = nullptr;
    common::TDBRadioGroup *rgBuySell = nullptr;
    QPushButton *btnWizard = nullptr;
    QPushButton *btnPost = nullptr;

protected:
    bool validateEntry(db::DataSet &entry) override;
    void linesShown(int Index) override;
    void recordShown() override;

private:
    static common::RecordScreenSpec updateSpec();
    void buildControls();
    void importFile();
    // The file read by the screen itself, into tblImport_; false when
    // nothing was chosen or the file was refused.
    bool readFileIntoImport();
    void generateLines();
    void postUpdate();
    bool updateHasLines() const;
    // The header's own rules, the same for Save and for the buttons that
    // save and process the update; false after telling the user why.
    bool headerAllowed(db::DataSet &entry) const;
    void applyEnabling();
    void applyLineColumns();
};

void ShowPricingUpdateFromFile();

} // namespace items
