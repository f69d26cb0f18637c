// The small masters road through the real windows at 1366x768, each screen
// from its menu entry on a fresh demonstration company: "Cross
// Contamination" with the demo's NUTS-BOLTS matrix and an item added to
// each of its lists; "Content Group Matrix" with an exclude rule beside the
// demo's restrict rule for CRATE; "Off Site Containers" as the demo leaves
// it (no container shipped); "Hierarchical Structures" with REGIONS and its
// four levels in the tree; "Supplier Contracts" with Harbour Fasteners'
// bolt contract, read again after the demo's second receipt of bolts is
// posted on "Purchase Receipts"; "Supplier Sub Contractors" with a row on
// each tab; and "Tarvane Support" with its two links, the shell stood in.
// The stored rows are read back, each window lies whole on the screen and
// is grabbed to a picture in /tmp to be looked at. The contract's figure,
// worked out by hand: the contract is kept in EA and the bolts come by the
// BOX of 100; the demo's posted receipt of 2 BOX is 200, the second
// delivery's 3 BOX brings it to 500.
#include "roadtest.h"

#include "core/frmmain.h"
#include "crm/masters/frmcontentgroupmatrix.h"
#include "crm/masters/frmcrosscontamination.h"
#include "crm/masters/frmhierarchicalstructures.h"
#include "crm/masters/frmoffsitecontainers.h"
#include "crm/masters/frmsuppliercontracts.h"
#include "crm/masters/frmsuppliersubcontractors.h"
#include "crm/masters/frmtarvanesupport.h"
#include "platform/os/shell.h"
#include "purchasing/frmpurchasereceipts.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <tuple>

namespace {

using crm::TfrmContentGroupMatrix;

class MastersRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
        // The shell is not started: what it is asked to open is recorded.
        os::setDesktopOpener([this](const QUrl &url) {
            shellOpened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<common::TRecordScreen *>(w);
                r && r->qryMasterEntry_ && r->qryMasterEntry_->isEditing())
                r->qryMasterEntry_->cancel();
        os::setDesktopOpener({});
        RoadTest::TearDown();
    }

    // The window on the screen, grabbed to /tmp to be looked at.
    static void onScreen(QWidget *w, const char *picture)
    {
        fitsTheScreen(w);
        EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/road142-%1.png").arg(QLatin1String(picture))));
    }

    // The list's row of that key made current and its Detail page shown.
    static void detailOf(ui::TScreenForm *s, const char *column, const QString &key)
    {
        ASSERT_TRUE(s->qryMaster_->locate(QLatin1String(column), key)) << key.toStdString();
        settle();
        s->showEntryPage();
        settle();
        ASSERT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    }

    // Add on the grid, the text typed into the row's cell, Save: saved
    // without a word.
    static void addRow(ui::TScreenForm *s, ui::TGridDBTableView *view, const QString &field, const QString &text)
    {
        view->setFocus();
        settle();
        const int mark = messageMark();
        s->acAdd->trigger();
        settle();
        ROAD_STEP(typeIntoCell(view, view->currentIndex().row(), field, text));
        settle();
        s->acSave->trigger();
        settle();
        EXPECT_EQ(ui::shownMessages().size(), mark) << text.toStdString();
    }

    // The grid's rows, a column each.
    static QStringList listed(db::DataSet &rows, const char *column)
    {
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << rows.fieldByName(QLatin1String(column)).asString();
        return out;
    }

    static QStringList treeTexts(QTreeWidget *tree)
    {
        QStringList texts;
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            texts << QString(depth * 2, QLatin1Char(' ')) + item->text(0).trimmed();
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return texts;
    }

    QString contractValue() const
    {
        return rows(QStringLiteral("select cast(VALUETODATE as numeric(18,2)) from SUPPLIERCONTRACTS where SUPPLIER = "
                                   "'Harbour Fasteners' and LINECODE = 'BOLT-M8'"));
    }

    // "Supplier Contracts" from its menu entry on the Detail page of the
    // bolt contract; the screen and its "Contract Value ToDate" box.
    std::pair<crm::TfrmSupplierContracts *, QLineEdit *> boltContract()
    {
        auto *contracts = openFromMenu<crm::TfrmSupplierContracts>(
            main->PurchasingMenu, QStringLiteral("acSupplierContracts"), QStringLiteral("Supplier Contracts"));
        if (!contracts)
            return {};
        onScreen(contracts, "contracts-list");
        detailOf(contracts, "LINECODE", QStringLiteral("BOLT-M8"));
        QLineEdit *toDate = valueToDateBox(contracts);
        EXPECT_TRUE(toDate);
        if (HasFailure() || !toDate)
            return {};
        return {contracts, toDate};
    }

    static QLineEdit *valueToDateBox(QWidget *contracts)
    {
        QWidget *box = contracts->findChild<QWidget *>(QStringLiteral("edtValueToDate"));
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line;
        return box ? box->findChild<QLineEdit *>() : nullptr;
    }

    QStringList shellOpened;
};

TEST_F(MastersRoadTest, TheSmallMastersFromTheirMenuEntries)
{
    // Inventory → "Cross Contamination": the demo's matrix on its Matrix
    // page, an item typed into each list as a user types it.
    auto *cross = openFromMenu<crm::TfrmCrossContamination>(main->InventoryMenu, QStringLiteral("acCrossContamination"),
                                                            QStringLiteral("Cross Contamination"));
    ASSERT_TRUE(cross);
    onScreen(cross, "cross-list");
    ROAD_STEP(detailOf(cross, "CROSSNAME", QStringLiteral("NUTS-BOLTS")));
    cross->pcMaster->setCurrentWidget(cross->tsMatrix);
    settle();
    ASSERT_EQ(cross->pcMaster->currentWidget(), cross->tsMatrix);
    EXPECT_EQ(listed(*cross->listRows(0), "CROSSLINECODE"), QStringList{"BOLT-M8"});
    EXPECT_EQ(listed(*cross->listRows(1), "CROSSLINECODE"), QStringList{"NUT-M8"});
    ROAD_STEP(addRow(cross, cross->listView(0), QStringLiteral("CROSSLINECODE"), QStringLiteral("cabinet")));
    ROAD_STEP(addRow(cross, cross->listView(1), QStringLiteral("CROSSLINECODE"), QStringLiteral("CRATE")));
    onScreen(cross, "cross-matrix");
    EXPECT_EQ(rows(QStringLiteral(
                  "select 1, CROSSLINECODE from CROSSCONTAMMATRIX1 where CROSSNAME = 'NUTS-BOLTS' union all select 2, "
                  "CROSSLINECODE from CROSSCONTAMMATRIX2 where CROSSNAME = 'NUTS-BOLTS' order by 1, 2")),
              QStringLiteral("1|BOLT-M8;1|CABINET;2|CRATE;2|NUT-M8"));
    cross->close();
    settle();

    // Inventory → "Content Group Matrix": CRATE's demo restrict rule, an
    // exclude rule added on "Exclude From" for a group set up beside it.
    exec(QStringLiteral("insert into PACKINGCONTGROUP (CONTAINERCONTENTGROUP) values ('CHEMICALS')"));
    auto *rules = openFromMenu<TfrmContentGroupMatrix>(main->InventoryMenu, QStringLiteral("acContentGroupMatrix"),
                                                       QStringLiteral("Content Group Matrix"));
    ASSERT_TRUE(rules);
    onScreen(rules, "content-list");
    ROAD_STEP(detailOf(rules, "CONTAINERTYPE", QStringLiteral("CRATE")));
    EXPECT_EQ(listed(*rules->rules(TfrmContentGroupMatrix::RestrictTo), "CONTAINERCONTENTGROUP"),
              QStringList{"DRY GOODS"});
    onScreen(rules, "content-restrict");
    rules->pcMaster->setCurrentWidget(rules->rulesPage(TfrmContentGroupMatrix::ExcludeFrom));
    settle();
    ROAD_STEP(addRow(rules, rules->rulesView(TfrmContentGroupMatrix::ExcludeFrom),
                     QStringLiteral("CONTAINERCONTENTGROUP"), QStringLiteral("CHEMICALS")));
    onScreen(rules, "content-exclude");
    EXPECT_EQ(rows(QStringLiteral("select CONTAINERTYPE, RESTRICTOREXCLUDE, CONTAINERCONTENTGROUP from "
                                  "PACKINGCONTTYPEMATRIX order by RESTRICTOREXCLUDE")),
              QStringLiteral("CRATE|Exclude|CHEMICALS;CRATE|Restrict|DRY GOODS"));
    rules->close();
    settle();

    // Inventory → "Off Site Containers": the demo ships no container, so
    // CRATE is listed with none off site and no customer holds one.
    auto *offSite = openFromMenu<crm::TfrmOffSiteContainers>(main->InventoryMenu, QStringLiteral("acOffSiteContainers"),
                                                             QStringLiteral("Off Site Containers"));
    ASSERT_TRUE(offSite);
    onScreen(offSite, "offsite");
    ASSERT_EQ(offSite->qryMaster_->recordCount(), 1);
    EXPECT_EQ(fieldText(offSite->qryMaster_, "CONTAINERTYPE") + '|' + fieldText(offSite->qryMaster_, "ITEMDESCRIPTION")
                  + '|' + fieldText(offSite->qryMaster_, "OFFSITEQTY"),
              QStringLiteral("CRATE|Returnable plastic crate|0"));
    offSite->showEntryPage();
    settle();
    EXPECT_EQ(offSite->DBDetailView->dataModel()->rowCount(), 0);
    onScreen(offSite, "offsite-detail");
    offSite->close();
    settle();

    // General → "Hierarchical Structures": REGIONS, its Detail page and
    // its tree of four levels.
    auto *levels = openFromMenu<crm::TfrmHierarchicalStructures>(
        main->GeneralMenu, QStringLiteral("acHierarchicalStructures"), QStringLiteral("Hierarchical Structures"));
    ASSERT_TRUE(levels);
    onScreen(levels, "hierarchy-list");
    ROAD_STEP(detailOf(levels, "HIERARCHICALNAME", QStringLiteral("REGIONS")));
    EXPECT_EQ(listed(*levels->levelRows(1), "LEVEL1NAME"), QStringList{"North"});
    onScreen(levels, "hierarchy-detail");
    levels->pcMaster->setCurrentWidget(levels->tsHierarchyTree);
    settle();
    ASSERT_EQ(levels->pcMaster->currentWidget(), levels->tsHierarchyTree);
    levels->tvHierarchy->expandAll();
    settle();
    EXPECT_EQ(
        treeTexts(levels->tvHierarchy),
        (QStringList{"REGIONS", "  [1]  North   ( Northern region )", "    [2]  Harbour   ( Port Ellery harbour )",
                     "      [3]  Quay   ( The quay front )", "        [4]  Berth 1   ( First berth )"}));
    EXPECT_EQ(rows(QStringLiteral("select CHILDCODE, PARENTCODE from RETURN_HIERARCHYTREE")),
              QStringLiteral("REGIONS :: North|REGIONS;REGIONS :: North - Harbour|REGIONS :: North;REGIONS :: North - "
                             "Harbour - Quay|REGIONS :: North - Harbour;REGIONS :: North - Harbour - Quay - Berth "
                             "1|REGIONS :: North - Harbour - Quay"));
    onScreen(levels, "hierarchy-tree");
    levels->close();
    settle();

    // Purchasing → "Supplier Contracts": the bolt contract of Harbour
    // Fasteners with the demo's posted receipt of 2 BOX counted.
    auto [contracts, toDate] = boltContract();
    ASSERT_TRUE(contracts);
    EXPECT_EQ(fieldText(contracts->qryMasterEntry_, "SUPPLIER") + '|'
                  + fieldText(contracts->qryMasterEntry_, "CODEDESCRIPTION") + '|'
                  + fieldText(contracts->qryMasterEntry_, "CODEUNIT"),
              QStringLiteral("Harbour Fasteners|Steel bolt M8 x 40 zinc plated|EA"));
    const QString before = toDate->text();
    const QString storedBefore = contractValue();
    onScreen(contracts, "contracts-detail");
    contracts->close();
    settle();

    // Purchasing → "Purchase Receipts": the demo's second delivery of
    // PO1001 (3 BOX of bolts) posted.
    auto *receipts = openFromMenu<purchasing::TfrmPurchaseReceipts>(
        main->PurchasingMenu, QStringLiteral("acPurchaseReceipts"), QStringLiteral("Purchase Receipts"));
    ASSERT_TRUE(receipts);
    ASSERT_TRUE(receipts->qryMaster_->locate(QStringLiteral("RECEIPTNUMBER"), 102));
    settle();
    receipts->showEntryPage();
    settle();
    receipts->pcMaster->setCurrentWidget(receipts->tsDetail);
    settle();
    ASSERT_TRUE(receipts->btnPost->isEnabled());
    int mark = messageMark();
    receipts->btnPost->click();
    settle();
    EXPECT_EQ(messagesSince(mark),
              (QStringList{purchasing::kPostReceiptQuestion, QStringLiteral("Posting is complete")}));
    EXPECT_EQ(rows(QStringLiteral("select RECEIPTSTATUS from PURCHASERECEIPTS where RECEIPTNUMBER = 102")),
              QStringLiteral("Updated"));
    receipts->close();
    settle();

    // "Supplier Contracts" opened again from its menu entry, the contract
    // read again.
    std::tie(contracts, toDate) = boltContract();
    ASSERT_TRUE(contracts);
    EXPECT_EQ(storedBefore + " -> " + contractValue(), QStringLiteral("200.00 -> 500.00"));
    EXPECT_EQ(before + " -> " + toDate->text(), QStringLiteral("200.00 -> 500.00"));
    onScreen(contracts, "contracts-again");
    contracts->close();
    settle();

    // Purchasing → "Supplier Sub Contractors": Harbour Fasteners, a row
    // for its fitter on each tab.
    auto *subs = openFromMenu<crm::TfrmSupplierSubContractors>(
        main->PurchasingMenu, QStringLiteral("acSupplierSubContractors"), QStringLiteral("Supplier Sub Contractors"));
    ASSERT_TRUE(subs);
    onScreen(subs, "subcontractors-list");
    ROAD_STEP(detailOf(subs, "SUPPLIER", QStringLiteral("Harbour Fasteners")));
    for (int tab = 0; tab < subs->pcEntryStyle->count(); ++tab) {
        subs->pcEntryStyle->setCurrentIndex(tab);
        settle();
        SCOPED_TRACE(subs->pcEntryStyle->tabText(tab).toStdString());
        ROAD_STEP(addRow(subs, subs->DBSubContractorView, QStringLiteral("EMPLOYEENAME"), QStringLiteral("Rob Tide")));
        onScreen(subs, QStringLiteral("subcontractors-%1").arg(tab).toLatin1().constData());
    }
    // Beside the demo's own times row.
    EXPECT_EQ(rows(QStringLiteral("select ENTRYSTYLE, count(*) from EMPLOYEESUBCONTRACTOR where SUPPLIER = 'Harbour "
                                  "Fasteners' and EMPLOYEENAME = 'Rob Tide' group by ENTRYSTYLE")),
              QStringLiteral("Claims|1;Quantities|1;Times|2"));
    subs->close();
    settle();

    // Help → "Tarvane Support": the demo's partner, both links clicked.
    QAction *support = menuEntry(main->HelpMenu, QStringLiteral("acSupport"));
    ASSERT_TRUE(support);
    bool seen = false;
    whenModalUp(
        [](QWidget *w) {
            return qobject_cast<crm::TfrmTarvaneSupport *>(w) != nullptr;
        },
        [&](QWidget *w) {
            auto *d = static_cast<crm::TfrmTarvaneSupport *>(w);
            seen = true;
            settle();
            onScreen(d, "support");
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Tarvane Support"));
            EXPECT_EQ(d->edtPartnerName->text() + '|' + d->edtPartnerContact->text(),
                      QStringLiteral("Port Ellery Systems|Sam Lee"));
            for (QLabel *link : {d->lnkPartnerWeb, d->lnkPartnerEmail}) {
                const QPoint at(link->fontMetrics().averageCharWidth() * 2, link->height() / 2);
                QTest::mouseClick(link, Qt::LeftButton, {}, at);
                settle();
            }
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
    support->trigger();
    settle();
    ASSERT_TRUE(seen) << "no \"Tarvane Support\"";
    EXPECT_EQ(shellOpened, (QStringList{"https://support.port-ellery.example", "mailto:help@port-ellery.example"}));
}

} // namespace
