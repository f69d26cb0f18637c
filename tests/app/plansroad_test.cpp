// The plans road of a user on the demonstration company at 1366x768,
// each screen from its menu: the SERVICE-KIT task bill given a catalogue
// content; the WINCH SERVICE template's task KIT shown with its one task
// bill line; the winch job J1001 given the whole template from its Lines
// page ("Templates"); its made-to-order trailer line configured ("Custom
// Product"), its bill given a margin of 25 and its price pushed onto the
// job line; and the bolts' where-used tree. The stored rows are read
// after each write. At a margin of 25 a line's price is its cost ÷ 0.75
// (a markup of 33.33), whatever the cost routine gives as its cost.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "documents/pickers.h"
#include "jobs/frmbatchtemplates.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmjobtemplates.h"
#include "jobs/frmtaskbills.h"
#include "production/frmsalesbom.h"
#include "production/frmwhereused.h"
#include "platform/ui/grideditors.h"

#include <QTreeWidget>

namespace {

using jobs::TfrmBatchTemplates;
using jobs::TfrmJobOrders;
using jobs::TfrmJobTemplates;
using jobs::TfrmTaskBills;
using production::TfrmSalesBOM;
using production::TfrmWhereUsed;

const QString kShots = QStringLiteral("/tmp/plansroad");

class PlansRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        qputenv("TARVANE_ROAD_SHOTS", kShots.toUtf8());
    }

    void TearDown() override
    {
        for (QWidget *w : std::initializer_list<QWidget *>{whereUsed, bom, job, templates, taskBills})
            if (w)
                w->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    // The window fits the work area and is kept as a picture to look at.
    static void looked(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }

    QString jobLines(const char *columns, const char *where = "1 = 1") const
    {
        return rows(QStringLiteral("select %1 from JOBLINES where ORDERNUMBER = 'J1001' and %2 order by LINENUMBER")
                        .arg(QLatin1String(columns), QLatin1String(where)));
    }
    QString trailerKey() const
    {
        return rows(QStringLiteral("select SYSUNIQUEID from JOBLINES where ORDERNUMBER = 'J1001' and LINECODE = "
                                   "'TRAILER-MTO'"));
    }
    QString bomRows(const QString &sql) const
    {
        return rows(sql, {{QStringLiteral("K"), trailerKey().toLongLong()}});
    }

    // ------------------------------------------------------------ the steps

    // Jobs → Task Bills; SERVICE-KIT's Lines page; a "Catalogue Code"
    // content picked from the supplier's catalogue, its linked item
    // declined: stored as the catalogue's code, unit, description and name.
    void addACatalogueContent()
    {
        // One more catalogue beside the demonstration's HF-2026, its line
        // linked to the bolts; with two catalogues the user chooses this one.
        exec(QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values "
                             "('Harbour Fasteners', 71, 'Active')"));
        exec(QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                             "STDSELLPRICE, STDBUYPRICE, LINKEDITEMCODE) values (71, 'HF-WASHER', 'Washer M8 stainless', "
                             "'BAG', 6.00, 4.00, 'BOLT-M8')"));
        taskBills = openFromMenu<TfrmTaskBills>(main->JobsMenu, QStringLiteral("acTaskBills"), QStringLiteral("Task Bills"));
        ASSERT_TRUE(taskBills);
        looked(taskBills, QStringLiteral("01-taskbills-list"));
        taskBills->pcMaster->setCurrentWidget(taskBills->tsList);
        settle();
        ASSERT_TRUE(taskBills->qryMaster_->locate(QStringLiteral("TASKBILLCODE"), QStringLiteral("SERVICE-KIT")));
        taskBills->pcMaster->setCurrentWidget(taskBills->linesPage());
        settle();
        ASSERT_EQ(taskBills->pcMaster->currentWidget(), taskBills->linesPage());
        EXPECT_EQ(taskBills->qryDetailLines_->recordCount(), 2);
        taskBills->acAdd->trigger();
        settle();
        db::SqlDataSet *lines = taskBills->qryDetailLines_;
        ASSERT_EQ(lines->state(), db::DataSetState::Insert);
        EXPECT_EQ(lines->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 30);
        ui::TGridDBTableView *grid = taskBills->DBEntryView;
        ROAD_STEP(typeIntoCell(grid, lines->recNo(), QStringLiteral("COMPONENTTYPE"), QStringLiteral("Catalogue Code")));
        settle(3);
        whenModalUp([](QWidget *w) { return qobject_cast<documents::TfrmSelectCatalogue *>(w) != nullptr; },
                    [](QWidget *w) {
                        auto *choice = static_cast<documents::TfrmSelectCatalogue *>(w);
                        for (int r = 0; r < choice->grdCatalogues->rowCount(); ++r)
                            if (choice->grdCatalogues->item(r, 1)->text() == QLatin1String("Harbour Fasteners")) {
                                choice->grdCatalogues->setCurrentCell(r, 0);
                                choice->btnOK->click();
                                return;
                            }
                        ADD_FAILURE() << "the catalogue choice lacks Harbour Fasteners";
                        choice->btnCancel->click();
                    });
        QString pickTitle;
        whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmqryLookup *>(w) != nullptr; },
                    [&pickTitle](QWidget *w) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(w);
                        pickTitle = lookup->windowTitle();
                        fitsTheScreen(lookup, {QStringLiteral("DBView")});
                        picture(lookup, QStringLiteral("02-catalogue-pick"));
                        ui::TGridDBTableView *view = lookup->DBView;
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            for (int c = 0; c < int(view->columns().size()); ++c)
                                if (view->dataModel()->text(r, c) == QLatin1String("HF-WASHER")) {
                                    view->setFocusedRow(r);
                                    lookup->btnClose->click();
                                    return;
                                }
                        ADD_FAILURE() << "the pick list lacks HF-WASHER";
                    });
        // The linked item is declined: the content stays the catalogue's.
        QStringList asked;
        ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
            if (r.kind == ui::MsgKind::Confirmation) {
                asked << r.text;
                return int(ui::mrNo);
            }
            return ui::modalResultOf(r.defaultButton);
        });
        const QModelIndex at = grid->model()->index(lines->recNo(), columnOf(grid, QStringLiteral("COMPONENTCODE")));
        grid->setFocus();
        grid->setCurrentIndex(at);
        grid->edit(at);
        auto *cell = qobject_cast<ui::TButtonEdit *>(grid->indexWidget(at));
        ASSERT_NE(cell, nullptr) << "the code cell has no button";
        cell->clickButton(0);
        settle();
        EXPECT_TRUE(pickTitle.startsWith(QStringLiteral("Select a Catalogue Item"))) << pickTitle.toStdString();
        EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        activate(taskBills);
        if (QWidget *w = QApplication::focusWidget())
            QTest::keyClick(w, Qt::Key_Escape);
        settle();
        ROAD_STEP(typeIntoCell(grid, lines->recNo(), QStringLiteral("COMPONENTQUANTITY"), QStringLiteral("2")));
        const int mark = messageMark();
        taskBills->acSave->trigger();
        settle();
        ASSERT_FALSE(lines->isEditing()) << shownSince(mark).toStdString();
        EXPECT_EQ(rows(QStringLiteral("select LINENUMBER, COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, "
                                      "COMPONENTDESCRIPTION, cast(COMPONENTQUANTITY as integer), LINKEDCATALOGUENAME "
                                      "from TASKBILLCONTENTS where TASKBILLCODE = 'SERVICE-KIT' order by LINENUMBER")),
                  QStringLiteral("10|Item Code|BOLT-M8|EA|Steel bolt M8 x 40 zinc plated|8|;"
                                 "20|Labour Code|FITTING|HOURS|Fitting labour|1|;"
                                 "30|Catalogue Code|HF-WASHER|BAG|Washer M8 stainless|2|Harbour Fasteners"));
        looked(taskBills, QStringLiteral("03-taskbills-lines"));
        taskBills->showEntryPage();
        settle();
        looked(taskBills, QStringLiteral("04-taskbills-detail"));
    }

    // Jobs → Templates; WINCH SERVICE's tasks; KIT's Lines page holds its
    // one task bill line.
    void showTheKitTask()
    {
        templates = openFromMenu<TfrmJobTemplates>(main->JobsMenu, QStringLiteral("acJobTemplates"),
                                                   QStringLiteral("Templates"));
        ASSERT_TRUE(templates);
        templates->pcMaster->setCurrentWidget(templates->tsList);
        settle();
        ASSERT_TRUE(templates->qryMaster_->locate(QStringLiteral("TEMPLATECODE"), QStringLiteral("WINCH SERVICE")));
        templates->showEntryPage();
        settle();
        picture(templates, QStringLiteral("05-templates-detail"));
        templates->pcMaster->setCurrentWidget(templates->linesPage(0));
        settle();
        ASSERT_EQ(templates->pcMaster->currentWidget(), templates->linesPage(0));
        ASSERT_TRUE(templates->qryTemplateTasks_->locate(QStringLiteral("TASKNAME"), QStringLiteral("KIT")));
        settle();
        EXPECT_EQ(fieldText(templates->qryTemplateTasks_, "TASKBILLCODE"), QStringLiteral("SERVICE-KIT"));
        picture(templates, QStringLiteral("06-templates-tasks"));
        // The task detail's longest check box caption stays within 1366.
        fitsTheScreen(templates);
        templates->pcMaster->setCurrentWidget(templates->linesPage(1));
        settle();
        ASSERT_EQ(templates->pcMaster->currentWidget(), templates->linesPage(1));
        auto *frame = templates->findChild<QGroupBox *>(QStringLiteral("gbLines"));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->title(), QStringLiteral("Task Name: KIT [30]"));
        ASSERT_EQ(templates->qryTemplateLines_->recordCount(), 1);
        EXPECT_EQ(fieldText(templates->qryTemplateLines_, "CODETYPE"), QStringLiteral("Task Bill Code"));
        EXPECT_EQ(fieldText(templates->qryTemplateLines_, "LINECODE"), QStringLiteral("SERVICE-KIT"));
        picture(templates, QStringLiteral("07-templates-lines"));
    }

    // Jobs → Job Orders; J1001's Lines page; "Templates" → WINCH SERVICE,
    // every task chosen, "Create Lines from Selected Contents": WORK and
    // LOAD TEST (asked, Yes) join the job's tasks, KIT is a new task, and
    // each template line is a job line of its task.
    void copyTheTemplateIntoTheJob()
    {
        job = openFromMenu<TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"), QStringLiteral("Job Orders"));
        ASSERT_TRUE(job);
        ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
        looked(job, QStringLiteral("08-job-lines"));
        // 70: the FITTING line today's posted time sheet made on LOAD TEST
        EXPECT_EQ(jobLines("LINENUMBER"), QStringLiteral("10;20;30;40;50;60;70"));
        const QString lastKey = rows(QStringLiteral("select max(SYSUNIQUEID) from JOBLINES"));
        auto *button = job->findChild<QPushButton *>(QStringLiteral("mnuBatchTemplates"));
        ASSERT_TRUE(button && button->isVisible()) << "no Templates button on the job's lines";
        QStringList asked;
        ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
            asked << r.text;
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        onDialog(QStringLiteral("Batch Entry - Templates"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmBatchTemplates *>(w);
            ASSERT_TRUE(d);
            type(d->edtTemplateCode, QStringLiteral("WINCH SERVICE"));
            settle(3);
            EXPECT_EQ(d->edtTemplateDescription->text(), QStringLiteral("Winch service and load test"));
            EXPECT_EQ(d->tblTemplatetasks_->recordCount(), 3);
            ASSERT_TRUE(d->btnCheckAll->isVisible());
            QTest::mouseClick(d->btnCheckAll, Qt::LeftButton);
            settle(3);
            fitsTheScreen(d);
            picture(d, QStringLiteral("09-batch-templates"));
            QTest::mouseClick(d->btnCreate, Qt::LeftButton);
            settle(3);
        });
        const int mark = messageMark();
        QTest::mouseClick(button, Qt::LeftButton);
        settle(20);
        ASSERT_TRUE(dialogSeen[QStringLiteral("Batch Entry - Templates")]) << shownSince(mark).toStdString();
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        EXPECT_EQ(asked, (QStringList{QStringLiteral("Do you wish to add to exisiting task: WORK (Yes) or create new task (No)"),
                                      QStringLiteral("Do you wish to add to exisiting task: LOAD TEST (Yes) or create new "
                                                     "task (No)")}));
        EXPECT_EQ(rows(QStringLiteral("select TASKNAME, TASKBILLCODE from JOBTASKS where ORDERNUMBER = 'J1001' and "
                                      "TASKNAME in ('WORK', 'LOAD TEST', 'KIT') order by TASKNAME")),
                  QStringLiteral("KIT|SERVICE-KIT;LOAD TEST|;WORK|"));
        // Each task's lines numbered on from its own highest line, a new
        // task's from 10.
        EXPECT_EQ(rows(QStringLiteral("select TASKNAME, LINENUMBER, CODETYPE, LINECODE, cast(ORDERQTY as numeric(18,2)) "
                                      "from JOBLINES where ORDERNUMBER = 'J1001' and SYSUNIQUEID > :K order by TASKNAME"),
                       {{QStringLiteral("K"), lastKey.toLongLong()}}),
                  QStringLiteral("KIT|10|Task Bill Code|SERVICE-KIT|1.00;LOAD TEST|80|Descriptor Code|INSTALL|1.50;"
                                 "WORK|70|Descriptor Code|INSTALL|4.00"));
        // The job's grid shows what was written.
        EXPECT_EQ(job->qryDetailLines_->recordCount(), 10);
        looked(job, QStringLiteral("10-job-lines-after"));
    }

    // The trailer line chosen, "Custom Product" on its code: the job's
    // "Configured Bill of Material" of the line.
    void configureTheTrailer()
    {
        activate(job);
        ASSERT_TRUE(job->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("TRAILER-MTO")));
        settle();
        auto *code = job->findChild<ui::TButtonEdit *>(QStringLiteral("edtCode"));
        ASSERT_TRUE(code);
        ASSERT_GE(code->buttonCount(), 3);
        EXPECT_EQ(code->buttonCaption(2), QStringLiteral("Custom Product"));
        const int mark = messageMark();
        code->clickButton(2);
        settle(10);
        bom = shown<TfrmSalesBOM>();
        ASSERT_TRUE(bom) << "\"Custom Product\" opened no configured bill: " << shownSince(mark).toStdString();
        activate(bom);
        settle();
        EXPECT_EQ(bom->windowTitle(), QStringLiteral("Configured Bill of Material"));
        EXPECT_FALSE(bom->forSales());
        EXPECT_EQ(bom->btnUpdateLinePrice->text(), QStringLiteral("Update Job Line Price"));
        looked(bom, QStringLiteral("11-configured-bom-detail"));
        bom->pcMaster->setCurrentWidget(bom->tsLines);
        settle();
        // Its own two lines and the bolt kit's two under it.
        EXPECT_EQ(bom->lines()->recordCount(), 4);
        // The lines grid's fourteen columns are wider than the window: it
        // scrolls sideways.
        looked(bom, QStringLiteral("12-configured-bom-lines"), {QStringLiteral("DBEntryView")});
        bom->pcMaster->setCurrentWidget(bom->tsBOMTree);
        settle();
        ASSERT_EQ(bom->tvBOMTree->topLevelItemCount(), 1);
        EXPECT_EQ(bom->tvBOMTree->topLevelItem(0)->text(0), QStringLiteral("TRAILER-MTO"));
        looked(bom, QStringLiteral("13-configured-bom-tree"));
    }

    // A margin of 25 on the header, saved and the lines updated (Yes):
    // each line priced at its cost ÷ 0.75; "Update Job Line Price" puts
    // the bill's price on the job line.
    void priceAtAMarginOf25()
    {
        bom->pcMaster->setCurrentWidget(bom->tsDetail);
        settle();
        const QString costs = bomRows(QStringLiteral("select list(cast(LINEUNITCOST as numeric(18,4)), ';') from "
                                                     "(select LINEUNITCOST from JOBBOMLINES where JOBLINESYSUNIQUEID = :K "
                                                     "and ITEMCODE = 'TRAILER-MTO' order by LINENUMBER)"));
        ASSERT_FALSE(costs.isEmpty());
        auto *margin = bom->findChild<QLineEdit *>(QStringLiteral("edtPlannedMargin"));
        ASSERT_TRUE(margin);
        QStringList asked;
        ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
            asked << r.text;
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        type(margin, QStringLiteral("25"));
        settle(3);
        bom->acSave->trigger();
        settle(10);
        EXPECT_TRUE(asked.contains(QStringLiteral("Do you wish to update lines for new Markup / Margin?")))
            << asked.join(QLatin1Char('|')).toStdString();
        // Every line of the trailer's own bill at a margin of 25, priced at
        // its cost ÷ 0.75 (the demonstration's trailer lines cost nothing
        // yet, so their prices are 0 and their markups stay).
        EXPECT_EQ(bomRows(QStringLiteral("select LINECODE, cast(LINEUNITMARGIN as numeric(18,2)), "
                                         "cast(LINEUNITPRICE * 0.75 - LINEUNITCOST as numeric(18,2)) from JOBBOMLINES "
                                         "where JOBLINESYSUNIQUEID = :K and ITEMCODE = 'TRAILER-MTO' order by LINENUMBER")),
                  QStringLiteral("BOLTKIT-M8|25.00|0.00;FITTING|25.00|0.00"));
        const QString planned = bomRows(QStringLiteral("select cast(PLANNEDUNITPRICE as numeric(18,2)) from JOBBOMMASTER "
                                                       "where JOBLINESYSUNIQUEID = :K"));
        const QString expected = bomRows(QStringLiteral("select cast(sum(PERQTY * LINEUNITCOST / 0.75) as numeric(18,2)) "
                                                        "from JOBBOMLINES where JOBLINESYSUNIQUEID = :K and ITEMCODE = "
                                                        "'TRAILER-MTO'"));
        EXPECT_EQ(planned, expected);
        picture(bom, QStringLiteral("14-configured-bom-margin"));
        const int mark = messageMark();
        QTest::mouseClick(bom->btnUpdateLinePrice, Qt::LeftButton);
        settle(10);
        EXPECT_EQ(jobLines("cast(ORDERUNITPRICE as numeric(18,2))", "LINECODE = 'TRAILER-MTO'"), planned)
            << shownSince(mark).toStdString();
        bom->close();
        settle();
    }

    // The job sheet printed: the kit line and the trailer at its price.
    void printTheJobSheet()
    {
        activate(job);
        job->pcMaster->setCurrentWidget(job->tsDetail);
        settle();
        QFile::remove(printedPdf);
        const int mark = messageMark();
        QTest::keySequence(job, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(20);
        ASSERT_TRUE(QFile::exists(printedPdf)) << "no job sheet was printed: " << shownSince(mark).toStdString();
        const QString text = pdfText(printedPdf);
        EXPECT_TRUE(text.contains(QStringLiteral("J1001"))) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("SERVICE-KIT"), QStringLiteral("Service kit fitted")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("TRAILER-MTO"), QStringLiteral("Boat trailer, made to order")}))
            << text.toStdString();
    }

    // Assembly → Where Used Inquiry for BOLT-M8: the bolt kit at [1], the
    // trailer that uses it at [2].
    void whereAreTheBoltsUsed()
    {
        whereUsed = openFromMenu<TfrmWhereUsed>(main->AssemblyMenu, QStringLiteral("acWhereUsedInquiry"),
                                                QStringLiteral("Where Used Inquiry"));
        ASSERT_TRUE(whereUsed);
        ROAD_STEP(choose(whereUsed->cbxCodeType, QStringLiteral("Item Code")));
        ROAD_STEP(type(whereUsed->edtCode, QStringLiteral("BOLT-M8")));
        settle(5);
        EXPECT_EQ(whereUsed->edtDescription->text(), QStringLiteral("Steel bolt M8 x 40 zinc plated"));
        ASSERT_EQ(whereUsed->tvWhereUsed->topLevelItemCount(), 1);
        QTreeWidgetItem *root = whereUsed->tvWhereUsed->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("BOLT-M8"));
        EXPECT_TRUE(root->isExpanded());
        QStringList kits;
        for (int i = 0; i < root->childCount(); ++i)
            kits << root->child(i)->text(0);
        const auto kit = std::find_if(kits.begin(), kits.end(),
                                      [](const QString &t) { return t.startsWith(QStringLiteral("[1]  BOLTKIT-M8   ")); });
        ASSERT_NE(kit, kits.end()) << kits.join(QLatin1Char('\n')).toStdString();
        QTreeWidgetItem *kitNode = root->child(int(kit - kits.begin()));
        QStringList above;
        for (int i = 0; i < kitNode->childCount(); ++i)
            above << kitNode->child(i)->text(0);
        EXPECT_TRUE(std::any_of(above.begin(), above.end(),
                                [](const QString &t) { return t.startsWith(QStringLiteral("[2]  TRAILER-MTO   ")); }))
            << above.join(QLatin1Char('\n')).toStdString();
        whereUsed->tvWhereUsed->expandAll();
        settle();
        looked(whereUsed, QStringLiteral("15-where-used"));
    }

    QPointer<TfrmTaskBills> taskBills;
    QPointer<TfrmJobTemplates> templates;
    QPointer<TfrmJobOrders> job;
    QPointer<TfrmSalesBOM> bom;
    QPointer<TfrmWhereUsed> whereUsed;
};

TEST_F(PlansRoadTest, FromATaskBillToAConfiguredJobLineThroughTheWindows)
{
    ROAD_STEP(addACatalogueContent());
    ROAD_STEP(showTheKitTask());
    ROAD_STEP(copyTheTemplateIntoTheJob());
    ROAD_STEP(configureTheTrailer());
    ROAD_STEP(priceAtAMarginOf25());
    ROAD_STEP(printTheJobSheet());
    ROAD_STEP(whereAreTheBoltsUsed());
}

} // namespace
