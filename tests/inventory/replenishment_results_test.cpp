// "Replenishment Results" as a buyer works a run: a suggestion typed into
// one bucket moves the later buckets only (and none while the item's
// suggestions are overridden), the item master's multiple rounds them, a
// cleared suggestion is stored as 0, items with nothing to order are hidden
// and cannot be chosen, sourcing by assembly greys the supplier, and
// accepting twice leaves each bucket's requirement once.
#include "../items/itemstest.h"

#include "inventory/frmreplenishmentresults.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using inventory::TfrmReplenishmentResults;

// Date of the first bucket. Bucket w lies 7 * w days later, so bucket 3 falls on 22 June.
const QDate kWeek1(2026, 6, 1);

// Fixture with one weekly run and item R netted over five buckets. The tests work the results
// screen as a user would and then read the stored figures, so what they check is what the screen
// has saved. Weeks are counted from 0, and the same number is the row in the projection grid.
class ReplenishmentResultsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // The supplier goes in first because the items name it, both as primary supplier and as
        // the source of the run's rows.
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('SUP')"));
        exec(QStringLiteral("insert into INVREPLENISHMENT (SYSUNIQUEID, REPLENISHSTATUS, REPLENISHDATE, "
                            "REPLENISHHORIZON, REPLENISHDAYS, RESULTSBUCKET) "
                            "values (900, 'InProgress', :D, 'Fixed', 5, 'Weekly')"),
             {{QStringLiteral("D"), kWeek1}});
        // Item R: level 10, reorder 5, multiple 2, demand 5 a week from 12
        // on hand, netted by the rules.
        item("R", 2);
        runItem(1, "R", 30, 2);
        // In each bucket projected = opening - demand, closing = projected + suggested, and the
        // closing opens the next bucket. Week 0: 12 - 5 = 7 is 3 below the level of 10, raised to
        // the reorder quantity 5 and rounded up to 6 by the multiple 2, so it closes at 13. Week 3
        // projects exactly 10, which is not below the level, and suggests 0.
        const struct {
            double opening, projected, suggested, closing;
        } chain[] = {{12, 7, 6, 13}, {13, 8, 6, 14}, {14, 9, 6, 15}, {15, 10, 0, 10}, {10, 5, 6, 11}};
        for (int b = 0; b < 5; ++b)
            bucket("R", b, chain[b].opening, 5, chain[b].projected, chain[b].suggested, chain[b].closing);
        // Questions from the screen are answered with Yes unless a test installs another handler,
        // so no message box can hold a test up.
        answerAll(ui::mrYes);
    }
    void TearDown() override
    {
        // The tests leave the results screen open. It is deleted before the base class tears down,
        // so that its datasets do not outlive the database they read.
        if (TfrmReplenishmentResults *f = inventory::ReplenishmentResultsScreen())
            delete f;
        ItemsTest::TearDown();
    }

    // The multiple set here is the item master's own. runItem() writes a separate one into the
    // run's row, and the two may differ.
    void item(const char *code, double multiple)
    {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, REORDERMULTIPLE, "
                            "PRIMARYSUPPLIER, LEADTIME) values (:C, :C, 'EA', 'Active', :M, 'SUP', 7)"),
             {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("M"), multiple}});
    }
    // Adds the item's row to run 900, neither selected nor overridden, with reorder level 10 and
    // reorder quantity 5. The total decides whether the list shows the item: a total of 0 is
    // hidden at first.
    void runItem(qint64 id, const char *code, double total, double multiple)
    {
        exec(QStringLiteral("insert into INVREPLENISHMENTITEMS (SYSUNIQUEID, REPLENISHSYSUNIQUEID, ITEMSELECTED, "
                            "ITEMCODE, ITEMDESCRIPTION, TOTALSUGGESTEDQTY, ONHANDQTY, SOURCEDBY, SOURCESUPPLIER, "
                            "LEADTIME, REORDERMULTIPLE, REORDERLEVEL, REORDERQTY, OVERRIDESUGGESTEDQTY) "
                            "values (:ID, 900, 0, :C, :C, :T, 12, 'Purchasing', 'SUP', 7, :M, 10, 5, 0)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("T"), total},
              {QStringLiteral("M"), multiple}});
    }
    // The row finds its item by ITEMCODE, not by a key. The demand goes into both the sales column
    // and the calculated total, and purchase and assembly supply are 0, so the sums hold with the
    // opening quantity alone.
    void bucket(const char *code, int week, double opening, double demand, double projected, double suggested,
                double closing)
    {
        exec(QStringLiteral("insert into INVREPLENISHMENTDETAIL (SYSUNIQUEID, ITEMCODE, REQUIREMENTDATE, "
                            "SUPPLYOPENINGQTY, SUPPLYPURCHASEQTY, SUPPLYASSEMBLYQTY, DEMANDSALESQTY, CALCDEMANDQTY, "
                            "CALCPROJECTEDQTY, CALCSUGGESTEDQTY, CALCCLOSINGQTY) "
                            "values (next value for SYSUNIQUEID, :C, :D, :O, 0, 0, :DEM, :DEM, :P, :S, :CL)"),
             {{QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("D"), QDateTime(kWeek1.addDays(7 * week), QTime())},
              {QStringLiteral("O"), opening},
              {QStringLiteral("DEM"), demand},
              {QStringLiteral("P"), projected},
              {QStringLiteral("S"), suggested},
              {QStringLiteral("CL"), closing}});
    }
    // Bucket's stored opening, projected, suggested and closing.
    QList<double> stored(const char *code, int week) const
    {
        // The order of the columns is the order of the values in each Figures list. The date is
        // built as in bucket(): a QDateTime from a valid date and an empty QTime means midnight,
        // so both sides name the same moment.
        QList<double> v;
        for (const char *column : {"SUPPLYOPENINGQTY", "CALCPROJECTEDQTY", "CALCSUGGESTEDQTY", "CALCCLOSINGQTY"})
            v << committed(QStringLiteral("select %1 from INVREPLENISHMENTDETAIL where ITEMCODE = :C "
                                          "and REQUIREMENTDATE = :D")
                               .arg(QLatin1String(column)),
                           {{QStringLiteral("C"), QLatin1String(code)},
                            {QStringLiteral("D"), QDateTime(kWeek1.addDays(7 * week), QTime())}})
                     .toDouble();
        return v;
    }
    static void answerAll(int answer)
    {
        ui::setMessageAnswerer([answer](const ui::MessageRequest &) { return answer; });
    }
    // Lets events that were posted or timed by a click or a key run before the test looks at the
    // outcome. Ten rounds of 5 ms also give short timers a chance to fire, which a single
    // processEvents might miss.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    // Yields null when the routine created no screen, so callers assert on the result before using
    // it.
    TfrmReplenishmentResults *openResults()
    {
        core::CallOpenRoutine(QStringLiteral("ShowReplenishmentResults"), {});
        TfrmReplenishmentResults *f = inventory::ReplenishmentResultsScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }
    // The item is located before the page is turned, because the detail page belongs to the
    // current master row. False means that the item is not in the list, that the page did not
    // change, or that the detail dataset did not open.
    static bool toDetail(TfrmReplenishmentResults *f, const char *code)
    {
        if (!f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QLatin1String(code)))
            return false;
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        return f->pcMaster->currentWidget() == f->tsDetail && f->qryDetail_->isActive();
    }
    // Types into bucket Week's "Suggested" as the user does.
    static void typeSuggested(TfrmReplenishmentResults *f, int week, const QString &text)
    {
        // The column is looked up by field name, so the test does not depend on the order of the
        // grid's columns.
        typeIntoCell(f->DBProjectedView, week, columnOf(f->DBProjectedView, QStringLiteral("CALCSUGGESTEDQTY")), text);
        settle();
    }
    int replenishRequirements() const
    {
        return committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish'")).toInt();
    }
};

using Figures = QList<double>;

TEST_F(ReplenishmentResultsTest, AChangedSuggestionMovesOnlyTheLaterBuckets)
{
    TfrmReplenishmentResults *f = openResults();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Replenishment Results"));
    EXPECT_EQ(f->lblHorizon->text(), QStringLiteral("Fixed Period in Weeks"));
    ASSERT_TRUE(toDetail(f, "R"));
    ASSERT_EQ(f->qryDetail_->recordCount(), 5);

    // Week 2 now closes at 9 + 0 = 9. Week 3 opens at 9 and projects 4, which is 6 short and a
    // multiple of 2, so it suggests 6 and closes at 10. That is what week 4 opened with before, so
    // its figures stay the same.
    typeSuggested(f, 2, QStringLiteral("0"));
    EXPECT_EQ(stored("R", 0), (Figures{12, 7, 6, 13}));
    EXPECT_EQ(stored("R", 1), (Figures{13, 8, 6, 14}));
    EXPECT_EQ(stored("R", 2), (Figures{14, 9, 0, 9}));
    EXPECT_EQ(stored("R", 3), (Figures{9, 4, 6, 10}));
    EXPECT_EQ(stored("R", 4), (Figures{10, 5, 6, 11}));
    // The grid shows what is stored, on the bucket typed into.
    EXPECT_EQ(f->qryDetail_->recNo(), 2);
    EXPECT_DOUBLE_EQ(f->qryDetail_->valueAt(3, QStringLiteral("CALCCLOSINGQTY")).toDouble(), 10);

    // A cleared suggestion is 0.
    clearCell(f->DBProjectedView, 4, columnOf(f->DBProjectedView, QStringLiteral("CALCSUGGESTEDQTY")));
    settle();
    // The empty cell is stored as the number 0 and goes through the same sum: 5 + 0 closes at 5.
    // Week 3 is read again to show that the earlier bucket did not move.
    EXPECT_EQ(stored("R", 4), (Figures{10, 5, 0, 5}));
    EXPECT_EQ(stored("R", 3), (Figures{9, 4, 6, 10}));
}

TEST_F(ReplenishmentResultsTest, OverriddenSuggestionsStandAsTyped)
{
    TfrmReplenishmentResults *f = openResults();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(toDetail(f, "R"));
    // Ticked before typing, since it decides whether the typed figure sets off a recalculation.
    f->chbxOverrideSuggestedQty->click();
    settle();
    typeSuggested(f, 2, QStringLiteral("0"));
    EXPECT_EQ(committed(QStringLiteral("select OVERRIDESUGGESTEDQTY from INVREPLENISHMENTITEMS where ITEMCODE='R'")).toInt(),
              1);
    // The closing stays at 15 although 9 + 0 would make 9: while overridden, even the bucket typed
    // into keeps its other figures. Without the override the same entry gives 9.
    EXPECT_EQ(stored("R", 2), (Figures{14, 9, 0, 15}));
    EXPECT_EQ(stored("R", 3), (Figures{15, 10, 0, 10}));
    EXPECT_EQ(stored("R", 4), (Figures{10, 5, 6, 11}));
}

TEST_F(ReplenishmentResultsTest, TheItemMastersMultipleRoundsTheRecalculation)
{
    // Sets the run's copy to 3 while the item master keeps the 2 from SetUp, and does so before
    // the screen opens and reads the row.
    exec(QStringLiteral("update INVREPLENISHMENTITEMS set REORDERMULTIPLE = 3 where ITEMCODE = 'R'"));
    TfrmReplenishmentResults *f = openResults();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(toDetail(f, "R"));
    // The box shows the run's 3, so the rounding by 2 below cannot come from a row that was read
    // before the update.
    EXPECT_EQ(f->edtOrderMultiple->text().toDouble(), 3);
    // Bucket 1 without its supply: bucket 2 projects 2, short of the level
    // by 8, a whole number of 2s (3s would make 9).
    typeSuggested(f, 0, QStringLiteral("0"));
    EXPECT_EQ(stored("R", 0), (Figures{12, 7, 0, 7}));
    // 7 - 5 = 2, and 2 + 8 = 10. The shortfall of 8 exceeds the reorder quantity of 5, so here it
    // is the shortfall that counts.
    EXPECT_EQ(stored("R", 1), (Figures{7, 2, 8, 10}));
    // 10 - 5 = 5 is short by 5, which 2s round up to 6, so it closes at 11. The next two buckets
    // fall short by 4 and 3, are raised to 5 and rounded to 6 again, and close at 12 and 13.
    EXPECT_EQ(stored("R", 2), (Figures{10, 5, 6, 11}));
    EXPECT_EQ(stored("R", 3), (Figures{11, 6, 6, 12}));
    EXPECT_EQ(stored("R", 4), (Figures{12, 7, 6, 13}));
}

TEST_F(ReplenishmentResultsTest, ItemsWithNothingToOrderAreHiddenAndCannotBeChosen)
{
    // Z has a total of 0 and A one of 4. Together with R from SetUp the run holds three items, of
    // which the list shows two at first.
    item("Z", 0);
    runItem(2, "Z", 0, 0);
    item("A", 0);
    runItem(3, "A", 4, 0);
    TfrmReplenishmentResults *f = openResults();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chbxIncludeZeros->isChecked());
    EXPECT_EQ(f->chbxIncludeZeros->text(), QStringLiteral("Include Zero Qty's"));
    EXPECT_FALSE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("Z")));
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);

    f->chbxIncludeZeros->click();
    settle();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("Z")));
    // Its tick neither takes in the grid nor through "Select All Items".
    const int select = columnOf(f->DBView, QStringLiteral("ITEMSELECTED"));
    QAbstractItemModel *m = f->DBView->model();
    // The dataset's record number is used directly as the model's row, so the cursor has to be on
    // the item whose cell is asked for.
    const QModelIndex zCell = m->index(f->qryMaster_->recNo(), select);
    EXPECT_FALSE(m->flags(zCell) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("A")));
    // A serves as the counterpart: its tick box can be used, so the missing flags on Z come from
    // the item and not from the column.
    EXPECT_TRUE(m->flags(m->index(f->qryMaster_->recNo(), select)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("Z")));
    // Writes the tick through the dataset, past the grid and its flags. The stored value has to be
    // 0 all the same.
    f->qryMaster_->edit();
    f->qryMaster_->fieldByName(QStringLiteral("ITEMSELECTED")).setValue(1);
    f->qryMaster_->post();
    f->btnSelectAll->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select ITEMSELECTED from INVREPLENISHMENTITEMS where ITEMCODE='Z'")).toInt(), 0);
    // The two are R and A. Z is listed at this point, so it was passed over for its zero total and
    // not for being hidden.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVREPLENISHMENTITEMS where ITEMSELECTED=1")).toInt(), 2);
    // Selecting all items keeps the cursor on the row where it stood.
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("Z"));

    f->btnDeselectAll->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVREPLENISHMENTITEMS where ITEMSELECTED=1")).toInt(), 0);
}

TEST_F(ReplenishmentResultsTest, SourcingByAssemblyGreysTheSupplierAndKeepsIt)
{
    TfrmReplenishmentResults *f = openResults();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(toDetail(f, "R"));
    EXPECT_TRUE(f->edtSupplier->isEnabled());
    EXPECT_EQ(f->edtSupplier->text(), QStringLiteral("SUP"));
    // Chosen from the list as a click on its entry does.
    f->cbxSourcedBy->setFocus();
    // Changing the index from code does not emit textActivated, which Qt keeps for choices made by
    // the user, so the signal is sent by hand for its handlers to run.
    f->cbxSourcedBy->setCurrentIndex(f->cbxSourcedBy->findText(QStringLiteral("Assembly")));
    emit f->cbxSourcedBy->textActivated(QStringLiteral("Assembly"));
    settle();
    EXPECT_FALSE(f->edtSupplier->isEnabled());
    EXPECT_TRUE(f->btnSave->isEnabled());
    f->btnSave->click();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select SOURCEDBY from INVREPLENISHMENTITEMS where ITEMCODE='R'")).toString(),
              QStringLiteral("Assembly"));
    // The supplier is disabled but not cleared, so it is still there if the item goes back to
    // purchasing.
    EXPECT_EQ(committed(QStringLiteral("select SOURCESUPPLIER from INVREPLENISHMENTITEMS where ITEMCODE='R'")).toString(),
              QStringLiteral("SUP"));
}

TEST_F(ReplenishmentResultsTest, AcceptingTwiceLeavesEachBucketsRequirementOnce)
{
    // Two items with suggestions in their second and fourth buckets.
    exec(QStringLiteral("delete from INVREPLENISHMENTDETAIL"));
    // Item R's rows are removed, so that the counts below concern A and B alone.
    exec(QStringLiteral("delete from INVREPLENISHMENTITEMS"));
    for (const auto &[id, code] : {std::pair{11, "A"}, std::pair{12, "B"}}) {
        // A multiple of 0 stands for no rounding here; the suggestions 5 and 7 are written as they
        // are.
        item(code, 0);
        runItem(id, code, 12, 0);
        bucket(code, 0, 12, 0, 12, 0, 12);
        // Week 1 is 12 - 5 = 7, and 7 + 5 = 12; week 3 suggests 7 and closes at 14. The differing
        // amounts let one bucket's requirement be told from the other's.
        bucket(code, 1, 12, 5, 7, 5, 12);
        bucket(code, 2, 12, 0, 12, 0, 12);
        bucket(code, 3, 12, 5, 7, 7, 14);
    }
    TfrmReplenishmentResults *f = openResults();
    ASSERT_NE(f, nullptr);
    // Nothing chosen: the database is asked and the list read again.
    exec(QStringLiteral("update INVREPLENISHMENTITEMS set ITEMDESCRIPTION = 'Read again' where ITEMCODE = 'A'"));
    // The description was changed behind the open screen. Finding the new text afterwards proves
    // that the list was read again, and the count of 0 that nothing was accepted without a
    // selection.
    f->btnAccept->click();
    settle();
    EXPECT_EQ(replenishRequirements(), 0);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("A")));
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ITEMDESCRIPTION")).asString(), QStringLiteral("Read again"));

    f->btnSelectAll->click();
    settle();
    // The second pass accepts the same selection again. Both passes expect the same 4 rows, two
    // items with two non-zero buckets each, so accepting replaces the earlier requirements and
    // does not add to them; the buckets with 0 yield none.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        f->btnAccept->click();
        settle();
        EXPECT_EQ(replenishRequirements(), 4);
        // The total of 4 could hide a row doubled for one item and missing for the other. This
        // picks out B's fourth bucket by date, 21 days after the first, and by its quantity of 7,
        // and expects it exactly once.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish' "
                                           "and DEMANDCODE = 'B' and REQUIREDDATE = :D and SUPPLYQTY = 7"),
                            {{QStringLiteral("D"), QDateTime(kWeek1.addDays(21), QTime())}})
                      .toInt(),
                  1);
    }
}

} // namespace
