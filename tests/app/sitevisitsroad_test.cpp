// The road of the demo company's "Site Visits", at 1366x768: Custom → Edit
// Views → "Site Visits" opens the free layout with the notes kept out of
// the list; Add and Save without a customer is refused by the view's script
// ("Please choose a customer") and nothing is stored; the customer is
// picked with F3 from the customers' pick list; "Mark Done" sets the
// status; Save; on Lines a task is added to the visit and saved; the
// Reports button's "Visit sheet" shows the visit; closed, the list's
// stored layout keeps the notes shown, and opened again the notes are
// hidden as the script asks. The rows are read back through a second
// attachment.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/screenutils.h"
#include "customscreens/editview/customentry.h"
#include "customscreens/editview/frmeditform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/verticalgrid.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using customscreens::TfrmEditForm;

class SiteVisitsRoadTest : public demotest::RoadTest {
protected:
    void TearDown() override
    {
        // A road stopped half way leaves its free layout open; the next
        // road's Custom Entry view would be refused beside it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmEditForm *>(w))
                w->close();
        settle();
        RoadTest::TearDown();
    }

    // Custom → Edit Views → "Site Visits"; the free layout it opens.
    TfrmEditForm *openSiteVisits()
    {
        QAction *entry = editViewEntry(QStringLiteral("Site Visits"));
        EXPECT_NE(entry, nullptr) << "Custom → Edit Views lists no \"Site Visits\"";
        if (!entry)
            return nullptr;
        entry->trigger();
        settle(20);
        return qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    }

    // The editor of the free layout bound to the field.
    static QWidget *editorOf(TfrmEditForm *Form, const QString &Field)
    {
        for (QWidget *w : Form->LayoutControl->findChildren<QWidget *>())
            if (customscreens::GetEditorDataField(w) == Field)
                return w;
        return nullptr;
    }

    static QString field(TfrmEditForm *Form, const char *Name)
    {
        return Form->qryMasterEntry_->fieldByName(QLatin1String(Name)).asString();
    }

    QVariant stored(const QString &sql) const { return valueFrom(company, sql); }
};

TEST_F(SiteVisitsRoadTest, AVisitWithoutACustomerIsRefusedThenPickedMarkedDoneGivenATaskAndTheNotesStayHidden)
{
    main->resize(1366, 768);
    settle();
    TfrmEditForm *form = nullptr;
    ROAD_STEP(form = openSiteVisits());
    ASSERT_NE(form, nullptr) << "\"Site Visits\" did not open";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Site Visits"));
    EXPECT_EQ(form->qryMasterEntry_->recordCount(), 3);
    ui::TGridColumn *notesColumn = form->DBView->columnByFieldName(QStringLiteral("NOTES"));
    ASSERT_NE(notesColumn, nullptr);
    EXPECT_FALSE(notesColumn->isVisible()) << "the notes are listed";
    fitsTheScreen(form);
    picture(form, QStringLiteral("sitevisits-list"));
    const QString listKey = common::GridLayoutKey(form, form->EditListGrid, form->DBView, form->layoutKey());
    const int visitsBefore = stored(QStringLiteral("select count(*) from TVNDEF_SITEVISITS")).toInt();
    ASSERT_EQ(visitsBefore, 3);

    // Add, and Save at once: the script refuses it; the visit stays new.
    QTest::mouseClick(form->btnDBAdd, Qt::LeftButton);
    settle();
    ASSERT_EQ(form->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(form->pcMaster->currentWidget(), form->tsDetail);
    EXPECT_EQ(field(form, "STATUS"), QStringLiteral("Planned"));
    EXPECT_EQ(form->qryMasterEntry_->fieldByName(QStringLiteral("VISITDATE")).value().toDate(), QDate::currentDate());
    int mark = messageMark();
    QTest::mouseClick(form->btnDBSave, Qt::LeftButton);
    settle();
    EXPECT_TRUE(shownSince(mark).contains(QStringLiteral("Please choose a customer"))) << shownSince(mark).toStdString();
    ASSERT_EQ(form->qryMasterEntry_->state(), db::DataSetState::Insert) << "the refused visit left its insert";
    EXPECT_EQ(field(form, "STATUS"), QStringLiteral("Planned"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from TVNDEF_SITEVISITS")).toInt(), visitsBefore);
    fitsTheScreen(form);
    picture(form, QStringLiteral("sitevisits-refused"));

    // The customer picked with F3 from the customers' pick list.
    QWidget *customer = editorOf(form, QStringLiteral("CUSTOMER"));
    ASSERT_NE(customer, nullptr) << "the layout has no customer";
    EXPECT_NE(qobject_cast<ui::TButtonEdit *>(customer), nullptr) << "the customer is no lookup in the layout";
    QString pickTitle;
    bool offered = false;
    whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmqryLookup *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *lookup = static_cast<common::TfrmqryLookup *>(w);
                    pickTitle = lookup->windowTitle();
                    ui::TGridDBTableView *view = lookup->DBView;
                    (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                    for (int r = 0; r < view->dataModel()->rowCount() && !offered; ++r)
                        for (int c = 0; c < int(view->columns().size()); ++c)
                            if (view->dataModel()->text(r, c) == QLatin1String("Quay Cafe")) {
                                view->setFocusedRow(r);
                                offered = true;
                                break;
                            }
                    picture(lookup, QStringLiteral("sitevisits-pick-customer"));
                    lookup->btnClose->click();
                });
    customer->setFocus();
    QTest::keyClick(customer, Qt::Key_F3);
    settle();
    EXPECT_TRUE(offered) << "the pick list \"" << pickTitle.toStdString() << "\" offered no Quay Cafe";
    ASSERT_EQ(field(form, "CUSTOMER"), QStringLiteral("Quay Cafe")) << "F3 picked no customer";

    // "Mark Done": the script sets the status, which the fixed list shows.
    auto *markDone = form->findChild<QPushButton *>(QStringLiteral("Button_1"));
    ASSERT_NE(markDone, nullptr) << "the layout has no button of the script";
    EXPECT_EQ(markDone->text(), QStringLiteral("Mark Done"));
    QTest::mouseClick(markDone, Qt::LeftButton);
    settle();
    EXPECT_EQ(field(form, "STATUS"), QStringLiteral("Done"));
    QWidget *status = editorOf(form, QStringLiteral("STATUS"));
    ASSERT_NE(status, nullptr);
    auto *statusList = qobject_cast<QComboBox *>(status);
    EXPECT_NE(statusList, nullptr) << "the status is no list in the layout";
    if (statusList) {
        QStringList items;
        for (int i = 0; i < statusList->count(); ++i)
            items << statusList->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("Planned"), QStringLiteral("Done")}));
        EXPECT_FALSE(statusList->isEditable()) << "the status list is open to typing";
        EXPECT_EQ(statusList->currentText(), QStringLiteral("Done"));
    } else if (auto *line = qobject_cast<QLineEdit *>(status)) {
        EXPECT_EQ(line->text(), QStringLiteral("Done"));
    }
    fitsTheScreen(form);
    picture(form, QStringLiteral("sitevisits-detail"));

    mark = messageMark();
    QTest::mouseClick(form->btnDBSave, Qt::LeftButton);
    settle();
    ASSERT_FALSE(form->qryMasterEntry_->isEditing()) << "the visit was not saved: " << shownSince(mark).toStdString();
    const qint64 visit = form->qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
    ASSERT_GT(visit, 0);
    EXPECT_EQ(stored(QStringLiteral("select CUSTOMER || '|' || STATUS || '|' || VISITDATE from TVNDEF_SITEVISITS "
                                    "where SYSUNIQUEID = %1")
                         .arg(visit))
                  .toString(),
              QStringLiteral("Quay Cafe|Done|") + QDate::currentDate().toString(Qt::ISODate));

    // Lines: a task of the visit, keyed to it.
    QTabBar *bar = form->pcMaster->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    settle();
    ASSERT_EQ(form->pcMaster->currentWidget(), form->tsLines);
    EXPECT_EQ(form->DC_1->recordCount(), 0);
    QTest::mouseClick(form->btnDBAdd, Qt::LeftButton);
    settle();
    ASSERT_EQ(form->DC_1->state(), db::DataSetState::Insert);
    EXPECT_EQ(form->DC_1->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().toLongLong(), visit);
    ROAD_STEP(typeIntoCell(form->DBViewDetail, form->DC_1->recNo(), QStringLiteral("TASK"),
                           QStringLiteral("Check the fuel dock pump")));
    ROAD_STEP(typeIntoCell(form->DBViewDetail, form->DC_1->recNo(), QStringLiteral("HOURS"), QStringLiteral("1.5")));
    mark = messageMark();
    QTest::mouseClick(form->btnDBSave, Qt::LeftButton);
    settle();
    ASSERT_FALSE(form->DC_1->isEditing()) << "the task was not saved: " << shownSince(mark).toStdString();
    EXPECT_EQ(stored(QStringLiteral("select TASK || '|' || HOURS from TVNDEF_SITEVISITLINES where "
                                    "HEADERSYSUNIQUEID = %1")
                         .arg(visit))
                  .toString(),
              QStringLiteral("Check the fuel dock pump|1.50"));
    fitsTheScreen(form);
    picture(form, QStringLiteral("sitevisits-lines"));

    // Reports → "Visit sheet": the visit with its task and hours.
    mark = messageMark();
    QTest::mouseClick(form->btnReports, Qt::LeftButton);
    settle();
    ASSERT_TRUE(form->pumnuReports->isVisible()) << "the Reports button showed no menu";
    QAction *sheet = nullptr;
    for (QAction *a : form->pumnuReports->actions())
        if (a->text() == QLatin1String("Visit sheet"))
            sheet = a;
    ASSERT_NE(sheet, nullptr) << "Reports has no \"Visit sheet\"";
    QTest::mouseClick(form->pumnuReports, Qt::LeftButton, {}, form->pumnuReports->actionGeometry(sheet).center());
    settle();
    const QString shown = shownSince(mark);
    for (const char *part : {"Visit sheet", "Customer: Quay Cafe", "Status: Done", "Check the fuel dock pump - 1.50",
                             "Hours in all: 1.50"})
        EXPECT_TRUE(shown.contains(QLatin1String(part))) << part << " not in: " << shown.toStdString();

    // Closed: the list's layout is stored with the notes shown.
    form->close();
    settle();
    const QJsonDocument layout = QJsonDocument::fromJson(common::LoadGridLayoutStream(listKey));
    ASSERT_TRUE(layout.isObject()) << "no list layout under " << listKey.toStdString();
    bool listed = false;
    for (const QJsonValue &c : layout.object().value(QStringLiteral("columns")).toArray())
        if (c.toObject().value(QStringLiteral("field")).toString() == QLatin1String("NOTES")) {
            listed = true;
            EXPECT_TRUE(c.toObject().value(QStringLiteral("visible")).toBool()) << "the notes were stored hidden";
        }
    EXPECT_TRUE(listed) << "the stored list layout has no notes";

    // Opened again: the notes hidden by the script once more, the new
    // visit listed.
    ROAD_STEP(form = openSiteVisits());
    ASSERT_NE(form, nullptr) << "\"Site Visits\" did not open again";
    EXPECT_EQ(form->qryMasterEntry_->recordCount(), 4);
    notesColumn = form->DBView->columnByFieldName(QStringLiteral("NOTES"));
    ASSERT_NE(notesColumn, nullptr);
    EXPECT_FALSE(notesColumn->isVisible()) << "the notes are listed after the stored layout";
    if (ui::TVerticalGridRow *row = form->VGDetail->rowByFieldName(QStringLiteral("NOTES"))) {
        EXPECT_FALSE(row->isVisible());
    }
    picture(form, QStringLiteral("sitevisits-again"));
    form->close();
    settle();
}

} // namespace
