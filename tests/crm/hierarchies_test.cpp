// The Hierarchical Structures screen as a user builds a structure: node
// sequences counted over the structure's level, the level tabs that need a
// node above, the levels' caption, renames and deletes carried to the
// levels below by the database, and the tree of one structure only.
#include "masterstest.h"

#include "crm/masters/frmhierarchicalstructures.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using crm::TfrmHierarchicalStructures;

class HierarchiesTest : public masterstest::MastersTest {
protected:
    void node(int level, const QStringList &names, int seq, const char *structure = "REGIONS")
    {
        QStringList columns{"HIERARCHICALNAME"};
        QStringList values{QStringLiteral("'%1'").arg(QLatin1String(structure))};
        for (int i = 0; i < names.size(); ++i) {
            columns << QStringLiteral("LEVEL%1NAME").arg(i + 1);
            values << QStringLiteral("'%1'").arg(names.at(i));
        }
        exec(QStringLiteral("insert into HIERARCHYLEVEL%1 (%2, LEVELSEQ) values (%3, %4)")
                 .arg(level)
                 .arg(columns.join(", "), values.join(", "))
                 .arg(seq));
    }

    void structure(const char *name)
    {
        exec("insert into HIERARCHICALLISTS (HIERARCHICALNAME) values (:N)", {{"N", QLatin1String(name)}});
    }

    // The screen on the Detail page of the list's first structure.
    TfrmHierarchicalStructures *openDetail()
    {
        refreshReads();
        auto *f = openFromAction<TfrmHierarchicalStructures>("acHierarchicalStructures");
        if (f) {
            f->showEntryPage();
            QCoreApplication::processEvents();
        }
        return f;
    }

    // A node added on the level tab shown, named as typed into its grid.
    static void addNode(TfrmHierarchicalStructures *f, int level, const QString &name)
    {
        enter(f->levelView(level));
        ASSERT_TRUE(f->levelsInUse());
        f->acAdd->execute();
        ASSERT_EQ(f->levelRows(level)->state(), db::DataSetState::Insert);
        ui::TGridDBTableView *view = f->levelView(level);
        typeIntoCell(view, view->currentIndex().row(), columnOf(view, QStringLiteral("LEVEL%1NAME").arg(level)), name);
        f->acSave->execute();
        ASSERT_EQ(f->levelRows(level)->state(), db::DataSetState::Browse);
    }

    int seqOf(int level, const QString &name) const
    {
        return committed(QStringLiteral("select LEVELSEQ from HIERARCHYLEVEL%1 where LEVEL%1NAME = :N").arg(level),
                         {{"N", name}})
            .toInt();
    }

    static QStringList treeTexts(QTreeWidget *tree)
    {
        QStringList texts;
        QList<QPair<QTreeWidgetItem *, int>> pending;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            pending << qMakePair(tree->topLevelItem(i), 0);
        while (!pending.isEmpty()) {
            auto [item, depth] = pending.takeFirst();
            // A node without a description shows an empty pair of brackets.
            QString text = item->text(0).trimmed();
            if (text.endsWith(QLatin1String("(  )")))
                text = text.chopped(4).trimmed();
            texts << QString(depth * 2, QLatin1Char(' ')) + text;
            for (int c = item->childCount() - 1; c >= 0; --c)
                pending.prepend(qMakePair(item->child(c), depth + 1));
        }
        return texts;
    }
};

TEST_F(HierarchiesTest, NodesCountOnOverTheStructuresLevelAndLowerLevelsNeedANodeAbove)
{
    structure("REGIONS");
    TfrmHierarchicalStructures *f = openDetail();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->grpLevels->title(), "REGIONS");
    // The structure's fields in use: the commands work on the structure.
    EXPECT_FALSE(f->levelsInUse());

    // Level 2 needs a top node.
    ui::clearShownMessages();
    f->pcLevels->setCurrentIndex(1);
    EXPECT_EQ(lastMessageText(), "You must have a top level record to add lower levels");
    EXPECT_EQ(f->pcLevels->currentIndex(), 0);

    addNode(f, 1, "North");
    addNode(f, 1, "South");
    EXPECT_EQ(seqOf(1, "North"), 5);
    EXPECT_EQ(seqOf(1, "South"), 10);
    EXPECT_EQ(committed("select LEVELKEY from HIERARCHYLEVEL1 where LEVEL1NAME = 'North'").toString(), "North");

    // Two nodes under North, then the first under South continues the
    // level's count.
    f->levelRows(1)->locate("LEVEL1NAME", "North");
    f->pcLevels->setCurrentIndex(1);
    ASSERT_EQ(f->pcLevels->currentIndex(), 1);
    EXPECT_EQ(f->grpLevels->title(), "North");
    addNode(f, 2, "Harbour");
    addNode(f, 2, "Inland");
    f->pcLevels->setCurrentIndex(0);
    f->levelRows(1)->locate("LEVEL1NAME", "South");
    QCoreApplication::processEvents();
    f->pcLevels->setCurrentIndex(1);
    EXPECT_EQ(f->grpLevels->title(), "South");
    addNode(f, 2, "Coast");
    EXPECT_EQ(seqOf(2, "Harbour"), 5);
    EXPECT_EQ(seqOf(2, "Inland"), 10);
    EXPECT_EQ(seqOf(2, "Coast"), 15);
    EXPECT_EQ(committed("select HIERARCHICALNAME || '|' || LEVEL1NAME || '|' || LEVELKEY from HIERARCHYLEVEL2 "
                        "where LEVEL2NAME = 'Coast'").toString(),
              "REGIONS|South|South - Coast");

    // "Level 3" under a top node without children is refused, the tab stays.
    f->pcLevels->setCurrentIndex(0);
    const int before = committed("select count(*) from HIERARCHYLEVEL3").toInt();
    exec("delete from HIERARCHYLEVEL2 where LEVEL2NAME = 'Coast'");
    f->levelRows(1)->locate("LEVEL1NAME", "South");
    common::RefreshDataSet(*f->levelRows(2), true, false, false);
    QCoreApplication::processEvents();
    ui::clearShownMessages();
    f->pcLevels->setCurrentIndex(2);
    EXPECT_EQ(lastMessageText(), "You must have a top level record to add lower levels");
    EXPECT_EQ(f->pcLevels->currentIndex(), 0);
    EXPECT_EQ(committed("select count(*) from HIERARCHYLEVEL3").toInt(), before);

    // Entering the structure's fields gives the commands back to it.
    enter(f->findChild<QWidget *>("edtHierarchicalDescription"));
    EXPECT_FALSE(f->levelsInUse());
    f->acAdd->execute();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    f->acCancel->execute();
}

// A renamed node keeps the levels under it, which take its new name into
// their keys; a deleted node or structure takes what is under it.
TEST_F(HierarchiesTest, RenamesAndDeletesReachTheLevelsBelow)
{
    structure("REGIONS");
    node(1, {"North"}, 5);
    node(2, {"North", "Harbour"}, 5);
    node(3, {"North", "Harbour", "Quay"}, 5);
    node(4, {"North", "Harbour", "Quay", "Berth 1"}, 5);
    node(1, {"South"}, 10);
    node(2, {"South", "Coast"}, 10);
    TfrmHierarchicalStructures *f = openDetail();
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *view = f->levelView(1);
    enter(view);
    f->levelRows(1)->locate("LEVEL1NAME", "North");
    typeIntoCell(view, view->currentIndex().row(), columnOf(view, "LEVEL1NAME"), "Northern");
    f->acSave->execute();
    EXPECT_EQ(f->levelRows(1)->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select list(LEVELKEY, ',') from (select LEVELKEY from HIERARCHYLEVEL2 union all "
                        "select LEVELKEY from HIERARCHYLEVEL3 union all select LEVELKEY from HIERARCHYLEVEL4 "
                        "order by 1)").toString(),
              "Northern - Harbour,Northern - Harbour - Quay,Northern - Harbour - Quay - Berth 1,South - Coast");
    // The screen shows the renamed node's children under it.
    f->levelRows(1)->locate("LEVEL1NAME", "Northern");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->levelRows(2)->fieldByName("LEVEL2NAME").asString(), "Harbour");

    // The structure renamed: its nodes follow it.
    exec("update HIERARCHICALLISTS set HIERARCHICALNAME = 'AREAS'");
    EXPECT_EQ(committed("select count(*) from HIERARCHYLEVEL4 where HIERARCHICALNAME = 'AREAS'").toInt(), 1);
    // A deleted second-level node takes the levels under it, nothing else.
    exec("delete from HIERARCHYLEVEL2 where LEVEL2NAME = 'Harbour'");
    EXPECT_EQ(committed("select (select count(*) from HIERARCHYLEVEL3) || '|' || (select count(*) from "
                        "HIERARCHYLEVEL4) || '|' || (select count(*) from HIERARCHYLEVEL2) from RDB$DATABASE")
                  .toString(),
              "0|0|1");
    // A deleted structure takes its nodes.
    exec("delete from HIERARCHICALLISTS");
    EXPECT_EQ(committed("select (select count(*) from HIERARCHYLEVEL1) + (select count(*) from HIERARCHYLEVEL2) "
                        "from RDB$DATABASE").toInt(),
              0);
}

// Each structure's tree holds its own nodes only, even where two
// structures have a node of the same name; one without nodes is its root.
TEST_F(HierarchiesTest, TheTreeShowsTheStructuresOwnNodes)
{
    structure("DEPOTS");
    structure("EMPTY");
    structure("REGIONS");
    node(1, {"North"}, 5, "REGIONS");
    node(2, {"North", "Harbour"}, 5, "REGIONS");
    node(3, {"North", "Harbour", "Quay"}, 5, "REGIONS");
    node(4, {"North", "Harbour", "Quay", "Berth 1"}, 5, "REGIONS");
    node(1, {"North"}, 5, "DEPOTS");
    node(2, {"North", "Yard"}, 5, "DEPOTS");
    TfrmHierarchicalStructures *f = openDetail();
    ASSERT_NE(f, nullptr);
    const auto treeOf = [&](const char *name) {
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
        f->qryMaster_->locate("HIERARCHICALNAME", QLatin1String(name));
        QCoreApplication::processEvents();
        f->pcMaster->setCurrentWidget(f->tsHierarchyTree);
        QCoreApplication::processEvents();
        return treeTexts(f->tvHierarchy);
    };
    EXPECT_EQ(treeOf("DEPOTS"), (QStringList{"DEPOTS", "  [1]  North", "    [2]  Yard"}));
    EXPECT_EQ(treeOf("REGIONS"),
              (QStringList{"REGIONS", "  [1]  North", "    [2]  Harbour", "      [3]  Quay", "        [4]  Berth 1"}));
    EXPECT_EQ(treeOf("EMPTY"), QStringList{"EMPTY"});
    EXPECT_FALSE(f->levelsInUse());
}

} // namespace
