#pragma once
// The bills of material: each assembly's versions with their component
// lines, routing steps and resources, by-products, hazards and costing,
// and the multi-level tree of a bill. A record screen over BOMMASTER; a
// bill is kept here, never priced. No line may make a bill contain itself.
//
// Settings: ASSEMBLYRULES.STEPSUSED and SETUPUSED (each on only when the
// one rules row sets it).

#include "common/recordscreen.h"

#include <QPointer>

#include <memory>
#include <vector>

class QGroupBox;
class QTabWidget;
class QTreeWidget;

namespace ui {
struct ButtonEditorItem;
}

namespace documents {
class LineCodeCell;
}

namespace production {

class TfrmBillsofMaterial : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmBillsofMaterial(QWidget *parent = nullptr);
    ~TfrmBillsofMaterial() override;

    // The list on the assembly's "Current" version and its Detail page;
    // the list stays when there is none.
    void locateAssembly(const QString &AssemblyCode);
    // Rebuilds the tree of the open bill.
    void RefreshTree();
    // The assembly of the list's row on the List page, of the bill elsewhere.
    QString currentAssembly() const;
    // The key of the version of the list's row on the List page, of the
    // bill elsewhere (ITEMCODE: each version has its own): what the bill's
    // attachments are filed under.
    QString currentBillKey() const;
    void updateActions() override;
    // "Set Current": the version shown becomes its assembly's Current one.
    void btnSetCurrentClick();
    // Add on a bill: "Bills of Material Creation", then the bill it made.
    void addBill();

    QString PendingCode;
    QWidget *tsBOMTree = nullptr;
    QWidget *tsFeatures = nullptr;
    QWidget *tsFeatureGroups = nullptr;
    QTreeWidget *tvBOMTree = nullptr;
    QTabWidget *pcBOMDetail = nullptr;
    QTabWidget *pcFeatures = nullptr;
    QGroupBox *grpOptions = nullptr;
    db::SqlDataSet *qryItemMaster_ = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryAssemblySteps_ = nullptr;
    db::SqlDataSet *qryAssemblyResources_ = nullptr;
    db::SqlDataSet *qryByProducts_ = nullptr;
    db::SqlDataSet *qryHazards_ = nullptr;
    db::SqlDataSet *qryFeatures_ = nullptr;
    db::SqlDataSet *qryOptions_ = nullptr;
    db::SqlDataSet *qryFeatureGroups_ = nullptr;

protected:
    void acAddExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    void formShow() override;
    void recordShown() override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;
    bool validateEntry(db::DataSet &entry) override;
    void fieldChanged(db::Field &field) override;

private:
    static common::RecordScreenSpec bomSpec();
    db::SqlDataSet *billRows(const QString &Name, const QString &Table, const QString &Where, const QString &OrderBy,
                             db::SqlDataSet *Master);
    void buildDetailGrids();
    void buildTreeAndFeaturePages();
    void buildFeaturePages();
    void bindLines();
    void bindLineEditor();
    void bindSteps();
    void bindHazards();
    void addCommands();
    void pageShown();
    QString billKey() const;
    documents::LineCodeCell *m_codeCell = nullptr;
    documents::LineCodeCell *m_optionCodeCell = nullptr;
    std::vector<std::unique_ptr<ui::ButtonEditorItem>> m_pickItems;
    bool m_batchEdited = false;
};

} // namespace production
