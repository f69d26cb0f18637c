// "Sales Properties" as a user keeps the properties of a sales order: a
// value typed against the property's list must be one of it (in any letter
// case) and is stored as typed, a property of no known type and no list
// takes nothing typed, a date property is edited as a date and stored as
// text; the screen opened on a closed order stays on its list, leaving the
// Detail page with a row that has no value keeps the page, and a deleted
// order takes its property rows with it.
#include "salestest.h"

#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "sales/frmsalesproperties.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using sales::TfrmSalesProperties;

const QString kNotSet = QStringLiteral("The property value you have entered is not one you have set");

class SalesPropertiesTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        order("SD4", "Delivery", "Open");
        order("SD3", "Delivery", "Closed");
        rows({QStringLiteral("update SALESHEADER set ORDERDESCRIPTION = 'Deck fittings', ORDERTYPE = 'TRADE' "
                             "where ORDERNUMBER = 'SD4'"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYVALUES) values ('Finish', "
                             "'Zinc plated' || ascii_char(13) || ascii_char(10) || 'Galvanised' || ascii_char(13) "
                             "|| ascii_char(10) || 'Black oxide')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Due', 'DATE')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Shade', 'COLOUR')")});
        sales::RegisterSalesPropertiesScreen();
    }

    static TfrmSalesProperties *openOn(const QString &OrderNumber)
    {
        auto *f = new TfrmSalesProperties;
        f->setCode(OrderNumber);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        QCoreApplication::processEvents();
        return f;
    }
    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static int current(TfrmSalesProperties *f) { return f->qryMasterEntry_->recNo(); }
    static QModelIndex cell(TfrmSalesProperties *f, const QString &Field)
    {
        return f->DBEntryView->model()->index(current(f), columnOf(f->DBEntryView, Field));
    }
    // The cell's editor, opened as a click on the cell opens it.
    static QWidget *editorOf(TfrmSalesProperties *f, const QString &Field)
    {
        const QModelIndex at = cell(f, Field);
        f->DBEntryView->setFocus();
        f->DBEntryView->setCurrentIndex(at);
        f->DBEntryView->edit(at);
        return f->DBEntryView->indexWidget(at);
    }
    struct Typed {
        QString message;  // the refusal, or empty
        bool stayed = false; // the value cell was being edited again
    };
    // Types into a cell of the current row as the user does; a refused
    // text leaves the cell in edit, which Escape then gives up.
    static Typed type(TfrmSalesProperties *f, const QString &Field, const QString &Text)
    {
        ui::clearShownMessages();
        typeIntoCell(f->DBEntryView, current(f), columnOf(f->DBEntryView, Field), Text);
        QTest::qWait(20);
        Typed t;
        t.message = lastMessageText();
        QWidget *again = f->DBEntryView->indexWidget(cell(f, Field));
        t.stayed = again && f->DBEntryView->currentIndex() == cell(f, Field);
        if (again)
            QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return t;
    }
    static QString value(TfrmSalesProperties *f)
    {
        return f->qryMasterEntry_->fieldByName(QStringLiteral("PROPERTYVALUE")).asString();
    }
};

TEST_F(SalesPropertiesTest, AValueTypedAgainstItsListMustBeOneOfIt)
{
    TfrmSalesProperties *f = openOn(QStringLiteral("SD4"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales Properties"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->gbNotes->title(), QStringLiteral("Properties"));
    EXPECT_FALSE(f->gbMain->isEnabled());
    EXPECT_EQ(f->gbMain->findChild<QLineEdit *>(QStringLiteral("edtOrderNumber"))->text(), QStringLiteral("SD4"));
    EXPECT_EQ(f->gbMain->findChild<QLineEdit *>(QStringLiteral("edtOrderType"))->text(), QStringLiteral("TRADE"));

    // A row needs its property, then its value.
    click(f->btnAdd);
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Property"));
    EXPECT_EQ(type(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Finish")).message, QString());
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Value"));
    EXPECT_EQ(count(QStringLiteral("SALESHEADERPROPERTIES")), 0);

    // "Painted" is not on the list and keeps the cell; "galvanised" is, and
    // is stored as it was typed.
    const Typed painted = type(f, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Painted"));
    EXPECT_EQ(painted.message, kNotSet);
    EXPECT_TRUE(painted.stayed);
    EXPECT_EQ(type(f, QStringLiteral("PROPERTYVALUE"), QStringLiteral("galvanised")).message, QString());
    click(f->btnSave);
    EXPECT_EQ(row(QStringLiteral("select ORDERNUMBER, PROPERTYNAME, PROPERTYVALUE, SOURCENAME from "
                                 "SALESHEADERPROPERTIES")),
              QStringLiteral("SD4|Finish|galvanised|Sales"));

    // The button offers the three values, and the one picked is stored.
    QStringList offered;
    QString title;
    readPickList(title, offered, 2);
    auto *button = qobject_cast<ui::TButtonEdit *>(editorOf(f, QStringLiteral("PROPERTYVALUE")));
    ASSERT_NE(button, nullptr);
    button->clickButton(0);
    EXPECT_EQ(title, QStringLiteral("Select a Property Value"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Zinc plated"), QStringLiteral("Galvanised"),
                                    QStringLiteral("Black oxide")}));
    EXPECT_EQ(value(f), QStringLiteral("Black oxide"));
    click(f->btnSave);
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select PROPERTYVALUE from SALESHEADERPROPERTIES"))),
              QStringLiteral("Black oxide"));

    // A type none of the seven with no list: nothing typed is taken.
    click(f->btnAdd);
    ASSERT_EQ(type(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Shade")).message, QString());
    for (const char *typed : {"Blue", "anything at all"}) {
        SCOPED_TRACE(typed);
        const Typed t = type(f, QStringLiteral("PROPERTYVALUE"), QLatin1String(typed));
        EXPECT_EQ(t.message, kNotSet);
        EXPECT_TRUE(t.stayed);
        EXPECT_EQ(value(f), QString());
    }
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Value"));
    f->qryMasterEntry_->cancel();
    QCoreApplication::processEvents();

    // A date property without a list: the date editor, stored as text.
    click(f->btnAdd);
    ASSERT_EQ(type(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Due")).message, QString());
    auto *date = qobject_cast<ui::TTypedDateTimeEdit *>(editorOf(f, QStringLiteral("PROPERTYVALUE")));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->kind(), QMetaType::QDate);
    date->setFocus();
    date->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(date, QDate(2026, 3, 1).toString(date->displayFormat()));
    QTest::keyClick(date, Qt::Key_Return);
    QCoreApplication::processEvents();
    click(f->btnSave);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select PROPERTYVALUE from SALESHEADERPROPERTIES where "
                                                       "PROPERTYNAME = 'Due'"))),
              QStringLiteral("2026-03-01"));
    EXPECT_EQ(count(QStringLiteral("SALESHEADERPROPERTIES"), QStringLiteral("ORDERNUMBER = 'SD4'")), 2);
    f->close();
}

TEST_F(SalesPropertiesTest, TheListLeavesClosedOrdersOutAndTheDetailPageKeepsARowWithoutValue)
{
    // A closed order, through the routine: modal, on the List page, which
    // does not hold it.
    QString caption, page;
    QStringList listed, columns;
    whenModal([&](QWidget *modal) {
        auto *s = qobject_cast<TfrmSalesProperties *>(modal);
        ASSERT_NE(s, nullptr);
        caption = s->windowTitle();
        page = s->pcMaster->currentWidget()->objectName();
        for (s->qryMaster_->first(); !s->qryMaster_->eof(); s->qryMaster_->next())
            listed << s->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
        for (const ui::TGridColumn *c : s->DBView->columns())
            columns << c->caption();
        s->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowSalesProperties"), {QStringLiteral("SD3")});
    EXPECT_EQ(caption, QStringLiteral("Sales Properties"));
    EXPECT_EQ(page, QStringLiteral("tsList"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("SO210"), QStringLiteral("SD4")}));
    EXPECT_EQ(columns, (QStringList{QStringLiteral("Order No"), QStringLiteral("Description"), QStringLiteral("Customer"),
                                    QStringLiteral("Sales Type"), QStringLiteral("Status")}));

    // The main action opens it on no order.
    page.clear();
    whenModal([&](QWidget *modal) {
        page = modal->findChild<QTabWidget *>(QStringLiteral("pcMaster"))->currentWidget()->objectName();
        modal->close();
    });
    common::MainAction(QStringLiteral("acSalesOrderProperties"))->execute();
    QCoreApplication::processEvents();
    EXPECT_EQ(page, QStringLiteral("tsList"));

    TfrmSalesProperties *f = openOn(QStringLiteral("SD3"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    f->chbxListStatus->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    EXPECT_TRUE(f->positionOnCode(QStringLiteral("SD4")));

    // Back to the List with a row of no value: refused, the page stays.
    click(f->btnAdd);
    ASSERT_EQ(type(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Finish")).message, QString());
    ui::clearShownMessages();
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Value"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    ASSERT_EQ(type(f, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Zinc plated")).message, QString());
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(row(QStringLiteral("select ORDERNUMBER, PROPERTYVALUE from SALESHEADERPROPERTIES")),
              QStringLiteral("SD4|Zinc plated"));

    // Enter on a listed order opens its Detail page with its rows.
    f->DBView->setFocus();
    QTest::keyClick(f->DBView, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 1);
    f->close();
}

TEST_F(SalesPropertiesTest, ADeletedOrderTakesItsPropertyRows)
{
    rows({QStringLiteral("insert into SALESHEADERPROPERTIES (ORDERNUMBER, PROPERTYNAME, PROPERTYVALUE, SOURCENAME) "
                         "values ('SD4', 'Finish', 'Galvanised', 'Sales')"),
          QStringLiteral("insert into SALESHEADERPROPERTIES (ORDERNUMBER, PROPERTYNAME, PROPERTYVALUE, SOURCENAME) "
                         "values ('SD4', 'Due', '2026-03-01', 'Sales')"),
          QStringLiteral("insert into SALESHEADERPROPERTIES (ORDERNUMBER, PROPERTYNAME, PROPERTYVALUE, SOURCENAME) "
                         "values ('SO210', 'Finish', 'Black oxide', 'Sales')"),
          QStringLiteral("delete from SALESHEADER where ORDERNUMBER = 'SD4'")});
    EXPECT_EQ(count(QStringLiteral("SALESHEADERPROPERTIES"), QStringLiteral("ORDERNUMBER = 'SD4'")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESHEADERPROPERTIES"), QStringLiteral("ORDERNUMBER = 'SO210'")), 1);
}

} // namespace
