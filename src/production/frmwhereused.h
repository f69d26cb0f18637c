#pragma once
// "Where Used Inquiry": the bills of material that use an item, descriptor
// or labour code, and the bills that use those in turn, as a tree. Only
// bills whose key is an item (first versions) are found. Below the first
// level the search is for the bills' items, so a descriptor's or labour
// code's higher assemblies show too; a bill already on a node's path is
// not expanded again. Nothing is written.

#include "common/hierarchytree.h"
#include "platform/ui/screenform.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
}

namespace production {

// The tree's statement for CodeType ("Item Code", "Descriptor Code" or
// "Labour Code"): the root's children are the bills with a line of that
// type, every further level the bills with an "Item Code" line.
common::HierarchyTreeDecl WhereUsedTreeDecl(const QString &CodeType);
// The description of Code in the master of CodeType (exact spelling
// first, then any case); blank when unknown. Stored: the code as the
// master spells it (as given when unknown).
QString WhereUsedDescription(const QString &CodeType, const QString &Code, QString *Stored = nullptr);

class TfrmWhereUsed : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmWhereUsed(QWidget *parent = nullptr);
    ~TfrmWhereUsed() override;

    // The code type (one of the three; anything else: "Item Code") and the
    // code, filling the description and the tree as typing does.
    void setCode(const QString &CodeType, const QString &Code);
    // Reads the description and the tree again for the code as it stands.
    void CodeChange();

    QComboBox *cbxCodeType = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QLineEdit *edtDescription = nullptr;
    QTreeWidget *tvWhereUsed = nullptr;
    QPushButton *btnCancel = nullptr;
    // The summed use per bill, for a list not shown: closed whenever the
    // selection changes.
    db::SqlDataSet *qryWhereUsedSummary_ = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void codeTypeChanged();
    bool m_setting = false;
};

// Brings the open inquiry to the front (or opens the one instance) with
// that code type and code.
void ShowWhereUsed(const QString &CodeType, const QString &Code);
void RegisterWhereUsed();

} // namespace production
