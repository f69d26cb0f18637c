// "Where Used Inquiry" as a user asks it: the bills using a code, the bills
// using those, up to the top assemblies, as captions of the tree; a bill
// that reaches itself again ends the branch.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "platform/db/values.h"
#include "production/frmwhereused.h"
#include "production/productionservices.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using production::TfrmWhereUsed;

// Seeds a small bill structure, opens the inquiry through its open routine and reads its tree back
// as indented text. Bolts go into a kit and the kit into a trailer; a descriptor sits on the kit
// and a labour code on the trailer. SetUp writes these rows before a test opens the screen, open()
// finds the visible screen, and outline() turns its tree into lines to compare. TearDown closes
// the screens so that the next test's search cannot find an old one.
class WhereUsedTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // open() reaches the screen by the name of its routine, so the screens have to be
        // registered before a test body runs.
        production::RegisterProductionScreens();
        rows({item("BOLT-M8", "Bolt M8"), item("BOLTKIT-M8", "Bolt kit M8"), item("TRAILER-MTO", "Trailer to order"),
              item("SPARE", "Spare part"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('GREASE', 'Grease', 'EA')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('FITTING', "
                             "'Fitting', 'HR')")});
        // SPARE gets neither a bill nor a place on one, which makes it the code that is used
        // nowhere.
        bill("BOLTKIT-M8");
        bill("TRAILER-MTO");
        bomLine("BOLTKIT-M8", 10, "Item Code", "BOLT-M8", 4);
        bomLine("BOLTKIT-M8", 20, "Descriptor Code", "GREASE", 1);
        // The kit on two lines of the trailer.
        bomLine("TRAILER-MTO", 10, "Item Code", "BOLTKIT-M8", 2);
        // The two lines differ in quantity, 2 and 1, so the two trailer nodes can be told apart in
        // the outline.
        bomLine("TRAILER-MTO", 20, "Item Code", "BOLTKIT-M8", 1);
        bomLine("TRAILER-MTO", 30, "Labour Code", "FITTING", 2);
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmWhereUsed *>(w))
                w->close();
        // close() may leave the deletion to a posted event, and no event loop runs between tests.
        // The pending deletions are delivered by hand before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsTest::TearDown();
    }

    static QString item(const char *code, const char *description)
    {
        return QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('%1', '%2', 'EA')")
            .arg(QLatin1String(code), QLatin1String(description));
    }

    void bill(const char *assembly)
    {
        // One bound value fills both ASSEMBLYCODE and ITEMCODE, so the code itself is the key that
        // bomLine() passes as ITEMCODE.
        exec(QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY) "
                            "values (:A, 'STD', :A, 'Current', 1)"),
             {{QStringLiteral("A"), QLatin1String(assembly)}});
    }

    // The key is the assembly's code and the other code is what the line uses. The unit is EA
    // whatever the type, so the labour line shows ( EA ) although FITTING has HR in its master
    // row.
    void bomLine(const char *key, int lineNo, const char *type, const char *code, double qty)
    {
        exec(QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, PERBATCHQTY, "
                            "STEPSEQUENCE) values (:K, :L, :T, :C, 'EA', :Q, 0)"),
             {{QStringLiteral("K"), QLatin1String(key)}, {QStringLiteral("L"), lineNo},
              {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("Q"), qty}});
        refreshReads();
    }

    TfrmWhereUsed *open(const QString &type, const QString &code)
    {
        core::CallOpenRoutine(QStringLiteral("ShowWhereUsed"), {type, code});
        // The visibility test passes over a screen that is closed but not yet deleted. Null comes
        // back when no screen opened, so callers assert on it first.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmWhereUsed *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Every node below the root as "  " per level + caption, depth first.
    static QStringList outline(QTreeWidget *tree)
    {
        QStringList lines;
        // A std::function, because the lambda calls itself by name. Depth 0 is a child of the
        // root: a [1] node has no indent, a [3] node four spaces.
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *node, int depth) {
            for (int i = 0; i < node->childCount(); ++i) {
                lines << QString(depth * 2, QLatin1Char(' ')) + node->child(i)->text(0);
                walk(node->child(i), depth + 1);
            }
        };
        // The root is left out. An empty tree, or one with several roots, gives an empty list.
        if (tree->topLevelItemCount() == 1)
            walk(tree->topLevelItem(0), 0);
        return lines;
    }
};

// Captions part their pieces with three spaces and end in three as well, so these constants join
// directly to the quantity and unit.
const QString kKit = QStringLiteral("BOLTKIT-M8   ( Bolt kit M8 )   ");
const QString kTrailer = QStringLiteral("TRAILER-MTO   ( Trailer to order )   ");

TEST_F(WhereUsedTest, AnItemUpToItsTopAssemblyOncePerLine)
{
    TfrmWhereUsed *f = open(QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Where Used Inquiry"));
    EXPECT_EQ(f->edtDescription->text(), QStringLiteral("Bolt M8"));
    ASSERT_EQ(f->tvWhereUsed->topLevelItemCount(), 1);
    QTreeWidgetItem *root = f->tvWhereUsed->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("BOLT-M8"));
    EXPECT_TRUE(root->isExpanded());
    // Quantities are those of the single line and are not multiplied up the tree: 4 bolts per kit
    // and 2 kits per trailer show as 4 and 2, not 8.
    EXPECT_EQ(outline(f->tvWhereUsed),
              (QStringList{QStringLiteral("[1]  ") + kKit + QStringLiteral("( 4 )   ( EA )   "),
                           QStringLiteral("  [2]  ") + kTrailer + QStringLiteral("( 2 )   ( EA )   "),
                           QStringLiteral("  [2]  ") + kTrailer + QStringLiteral("( 1 )   ( EA )   ")}));
    // Each level in its colour.
    EXPECT_EQ(root->child(0)->child(1)->foreground(0).color(), common::BomTreeLevelColour(2));
}

// A descriptor or labour code: the bills with such a line at [1], and above
// them the bills using those as items.
TEST_F(WhereUsedTest, ADescriptorsAndALabourCodesBillsAndTheirAssemblies)
{
    TfrmWhereUsed *f = open(QStringLiteral("Item Code"), QString());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->edtCode->text().isEmpty());
    f->cbxCodeType->setCurrentText(QStringLiteral("Descriptor Code"));
    settle(2);
    f->edtCode->setFocus();
    // Typed in lower case on purpose: the code must still be found as GREASE.
    QTest::keyClicks(f->edtCode, QStringLiteral("grease"));
    settle(2);
    EXPECT_EQ(f->edtDescription->text(), QStringLiteral("Grease"));
    EXPECT_EQ(outline(f->tvWhereUsed),
              (QStringList{QStringLiteral("[1]  ") + kKit + QStringLiteral("( 1 )   ( EA )   "),
                           QStringLiteral("  [2]  ") + kTrailer + QStringLiteral("( 2 )   ( EA )   "),
                           QStringLiteral("  [2]  ") + kTrailer + QStringLiteral("( 1 )   ( EA )   ")}));
    // Another type clears the code, its description and the tree.
    f->cbxCodeType->setCurrentText(QStringLiteral("Labour Code"));
    settle(2);
    EXPECT_TRUE(f->edtCode->text().isEmpty());
    EXPECT_TRUE(f->edtDescription->text().isEmpty());
    // With no code there is not even a root, unlike a code that no bill uses, which keeps its
    // root.
    EXPECT_EQ(f->tvWhereUsed->topLevelItemCount(), 0);
    QTest::keyClicks(f->edtCode, QStringLiteral("FITTING"));
    settle(2);
    EXPECT_EQ(outline(f->tvWhereUsed), QStringList{QStringLiteral("[1]  ") + kTrailer + QStringLiteral("( 2 )   ( EA )   ")});
}

TEST_F(WhereUsedTest, ACodeInNoBillIsTheRootAlone)
{
    TfrmWhereUsed *f = open(QStringLiteral("Item Code"), QStringLiteral("SPARE"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->tvWhereUsed->topLevelItemCount(), 1);
    EXPECT_EQ(f->tvWhereUsed->topLevelItem(0)->text(0), QStringLiteral("SPARE"));
    EXPECT_EQ(f->tvWhereUsed->topLevelItem(0)->childCount(), 0);
    // A top assembly is used nowhere either; asked again the one screen
    // takes the new code.
    EXPECT_EQ(open(QStringLiteral("Item Code"), QStringLiteral("TRAILER-MTO")), f);
    EXPECT_EQ(f->tvWhereUsed->topLevelItem(0)->text(0), QStringLiteral("TRAILER-MTO"));
    EXPECT_EQ(f->tvWhereUsed->topLevelItem(0)->childCount(), 0);
}

// A kit that holds the trailer that holds the kit: the kit shows again
// under the trailer but is not expanded a second time.
TEST_F(WhereUsedTest, ABillReachingItselfEndsTheBranch)
{
    // The circular line is written with the table's rules switched off, so that they cannot stand
    // in its way, and they are on again before the screen reads.
    exec(QStringLiteral("alter trigger BOMLINES_RULES inactive"));
    bomLine("BOLTKIT-M8", 30, "Item Code", "TRAILER-MTO", 1);
    exec(QStringLiteral("alter trigger BOMLINES_RULES active"));
    // With one trailer line left the loop has a single branch. With both, the outline would have
    // five lines instead of three.
    exec(QStringLiteral("delete from BOMLINES where ITEMCODE='TRAILER-MTO' and LINENUMBER=20"));
    refreshReads();
    TfrmWhereUsed *f = open(QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"));
    ASSERT_NE(f, nullptr);
    const QStringList lines = outline(f->tvWhereUsed);
    // Asserted before the at() calls below, which need three entries; a tree that went on
    // expanding would have more.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("[1]  ") + kKit));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("  [2]  ") + kTrailer));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("    [3]  ") + kKit));
}

} // namespace
