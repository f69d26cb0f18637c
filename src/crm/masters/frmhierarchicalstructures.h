#pragma once
// "Hierarchical Structures": named trees of up to four levels. The Detail
// page holds the structure and, in its "Levels" group, one grid per level,
// each following the focused node of the level above; "Hierarchy Tree"
// shows the structure as a tree. The commands work on the nodes of the
// level tab shown while the levels are in use (a level tab or grid was
// entered last), on the structure otherwise. The database carries a
// renamed or deleted node into the levels under it.

#include "common/recordscreen.h"

class QGroupBox;
class QTabWidget;
class QTreeWidget;

namespace crm {

// The sequence of a new node of level table Table ("HIERARCHYLEVEL2") in
// the structure: the largest of that level in the whole structure plus 5,
// 5 for the first.
int NextHierarchyNodeSeq(const QString &Table, const QString &HierarchicalName);

class TfrmHierarchicalStructures : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmHierarchicalStructures(QWidget *parent = nullptr);
    ~TfrmHierarchicalStructures() override;

    bool levelsInUse() const { return m_levelsInUse; }
    // The nodes of level 1 to 4.
    db::SqlDataSet *levelRows(int Level) const { return detailRows(Level - 1); }
    ui::TGridDBTableView *levelView(int Level) const { return detailRowsView(Level - 1); }

    QGroupBox *grpLevels = nullptr;
    QTabWidget *pcLevels = nullptr;
    QWidget *tsHierarchyTree = nullptr;
    QTreeWidget *tvHierarchy = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void recordShown() override;

private:
    common::RecordScreenSpec structuresSpec();
    void setLevelsInUse(bool InUse);
    void levelTabChanged(int Index);
    void pageShown();
    void updateLevelsCaption();
    void fillTree();
    bool m_levelsInUse = false;
    bool m_turningLevels = false;
    int m_levelTab = 0;
};

void ShowHierarchicalStructures();

} // namespace crm
