// The user properties of customers, suppliers, employees, customer assets,
// contacts, warehouses and matrices, kept as a user keeps them: each
// opened on its record from the record's screen or on the whole list from
// the menu, a value typed into its property's editor and checked against
// the property's allowed values, the row stored in the kind's own table
// under the record's key.
#include "crmtest.h"

#include "core/screenregistry.h"
#include "crm/frmpartyproperties.h"
#include "items/subforms/frmstockownerproperties.h"
#include "platform/ui/grideditors.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using common::TOwnerPropertiesScreen;

const QString kNotSet = QStringLiteral("The property value you have entered is not one you have set");

class PartyPropertiesTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        addCustomer(QStringLiteral("Dock Supplies"));
        addCustomer(QStringLiteral("Harbour Marine"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                            "('Site Access', 'INTEGER', 'Keys' || ascii_char(13) || ascii_char(10) || 'Code' || "
                            "ascii_char(13) || ascii_char(10) || 'Escort')"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Gate Code', 'TEXT')"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Hull Colour', 'COLOUR')"));
        refreshReads();
    }

    // The member as its open routine makes it for the code, shown and
    // active but not waited for.
    template <class Form>
    static Form *openMade(const QString &code)
    {
        auto *f = new Form;
        f->setCode(code);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Runs the work on the member that open brings up modally, then closes
    // it; false when none came up.
    bool whileShown(const std::function<void()> &open, const std::function<void(TOwnerPropertiesScreen *)> &work)
    {
        bool came = false;
        whenModal([&](QWidget *modal) {
            auto *f = qobject_cast<TOwnerPropertiesScreen *>(modal);
            if (!f)
                return;
            came = true;
            work(f);
            answerQuestions(ui::mrNo);
            f->close();
        });
        open();
        return came;
    }

    static bool onDetail(const TOwnerPropertiesScreen *f) { return f->pcMaster->currentWidget() == f->tsDetail; }

    static int column(const TOwnerPropertiesScreen *f, const char *field)
    {
        return columnOf(f->DBEntryView, QLatin1String(field));
    }

    static QString entry(const TOwnerPropertiesScreen *f, const char *field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).asString();
    }

    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The grid's cell written as a closing editor writes it.
    static bool setCell(TOwnerPropertiesScreen *f, const char *field, const QVariant &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const bool written =
            m->setData(m->index(f->qryMasterEntry_->recNo(), column(f, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }

    // Types the value into the current row's value cell; the message the
    // cell gave (empty when it took the value). A refused cell is left
    // with Escape.
    static QString typeValue(TOwnerPropertiesScreen *f, const QString &text)
    {
        ui::clearShownMessages();
        const int row = f->qryMasterEntry_->recNo();
        typeIntoCell(f->DBEntryView, row, column(f, "PROPERTYVALUE"), text);
        QTest::qWait(20);
        if (QWidget *again = f->DBEntryView->indexWidget(f->DBEntryView->model()->index(row, column(f, "PROPERTYVALUE"))))
            QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return lastMessageText();
    }

    // The message a save gave (empty when it was taken).
    static QString save(TOwnerPropertiesScreen *f)
    {
        ui::clearShownMessages();
        click(f->btnSave);
        return lastMessageText();
    }

    // Captions of the grid's visible columns after the property and value.
    static QStringList flagCaptions(const TOwnerPropertiesScreen *f)
    {
        QStringList captions;
        for (ui::TGridColumn *c : f->DBEntryView->visibleColumns())
            if (c->fieldName().startsWith(QLatin1String("COPYPROPERTY")))
                captions << c->caption();
        return captions;
    }
};

TEST_F(PartyPropertiesTest, FromTheCustomerTheCustomersOwnPropertiesAreKept)
{
    crm::TfrmCustomerMaster *master = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(master, nullptr);
    master->showEntryPage();
    QString caption, shownCustomer;
    bool detail = false;
    QStringList flags;
    EXPECT_TRUE(whileShown([master] { master->runLink(QStringLiteral("acCustomerProperties")); },
                           [&](TOwnerPropertiesScreen *f) {
                               caption = f->windowTitle();
                               detail = onDetail(f);
                               shownCustomer = f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"))->text();
                               flags = flagCaptions(f);
                           }));
    master->close();
    EXPECT_EQ(caption, QStringLiteral("Customer Properties"));
    EXPECT_TRUE(detail);
    EXPECT_EQ(shownCustomer, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(flags, (QStringList{QStringLiteral("Copy To Job Lines"), QStringLiteral("Copy To SO Lines")}));

    TOwnerPropertiesScreen *f = openMade<crm::TfrmCustomerProperties>(QStringLiteral("Harbour Marine"));
    ASSERT_TRUE(onDetail(f));
    // A row needs its property, then its value.
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(save(f), QStringLiteral("Please enter a Property"));
    ASSERT_TRUE(setCell(f, "PROPERTYNAME", QStringLiteral("Site Access")));
    EXPECT_EQ(save(f), QStringLiteral("Please enter a Value"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(entry(f, "PROPERTYNAME"), QStringLiteral("Site Access"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERPROPERTIES")), 0);

    // Its allowed values win over its type: "Gate" is none of them.
    EXPECT_EQ(typeValue(f, QStringLiteral("Gate")), kNotSet);
    EXPECT_TRUE(entry(f, "PROPERTYVALUE").isEmpty());
    EXPECT_EQ(typeValue(f, QStringLiteral("Code")), QString());
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMER || '/' || PROPERTYNAME || '/' || PROPERTYVALUE || '/' || "
                                       "COPYPROPERTYTOSALES || COPYPROPERTYTOJOBS || COPYPROPERTYTOPURCHASEORDERS || "
                                       "COPYPROPERTYTOASSEMBLIES from CUSTOMERPROPERTIES"))
                  .toString(),
              QStringLiteral("Harbour Marine/Site Access/Code/0000"));

    // A flag ticked is stored; the ones not shown stay as they were.
    ASSERT_TRUE(setCell(f, "COPYPROPERTYTOSALES", 1));
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(committed(QStringLiteral("select COPYPROPERTYTOSALES || COPYPROPERTYTOJOBS || "
                                       "COPYPROPERTYTOPURCHASEORDERS || COPYPROPERTYTOASSEMBLIES from CUSTOMERPROPERTIES"))
                  .toString(),
              QStringLiteral("1000"));
    f->close();
}

// A property without allowed values takes the editor of its type; one of
// a type this system does not know keeps the button editor, which refuses
// every value typed, so that only a blank is left, which a save refuses.
TEST_F(PartyPropertiesTest, AValueIsEditedAsItsPropertyAsks)
{
    TOwnerPropertiesScreen *f = openMade<crm::TfrmCustomerProperties>(QStringLiteral("Harbour Marine"));
    ASSERT_TRUE(onDetail(f));
    struct Case {
        const char *property;
        ui::EditorKind editor;
        const char *typed;
        const char *refusal; // empty: taken
    };
    const Case cases[] = {
        {"Site Access", ui::EditorKind::ButtonLookup, "4", "The property value you have entered is not one you have set"},
        {"Site Access", ui::EditorKind::ButtonLookup, " escort ", ""},
        {"Gate Code", ui::EditorKind::Text, "4711#", ""},
        {"Hull Colour", ui::EditorKind::ButtonLookup, "Red", "The property value you have entered is not one you have set"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property + std::string(" ") + c.typed);
        click(f->btnAdd);
        ASSERT_TRUE(setCell(f, "PROPERTYNAME", QLatin1String(c.property)));
        const QModelIndex cell = f->DBEntryView->model()->index(f->qryMasterEntry_->recNo(), column(f, "PROPERTYVALUE"));
        EXPECT_EQ(cell.data(ui::EditorPropertiesRole).value<ui::EditorProperties>().kind, c.editor);
        EXPECT_EQ(typeValue(f, QLatin1String(c.typed)), QLatin1String(c.refusal));
        if (*c.refusal) {
            EXPECT_EQ(save(f), QStringLiteral("Please enter a Value"));
            answerQuestions(ui::mrYes);
            click(f->btnCancel);
        } else {
            EXPECT_EQ(save(f), QString());
        }
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    }
    EXPECT_EQ(committed(QStringLiteral("select list(trim(PROPERTYVALUE), '|') from (select PROPERTYVALUE from "
                                       "CUSTOMERPROPERTIES order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("escort|4711#"));
    f->close();
}

TEST_F(PartyPropertiesTest, FromTheMenuEveryCustomerIsListedAndAnUnknownKeyStaysOnTheList)
{
    const int customers = count(QStringLiteral("select count(*) from CUSTOMERMASTER"));
    for (const char *key : {"", "Nobody Ltd"}) {
        SCOPED_TRACE(key);
        bool list = false;
        int listed = -1, at = -1;
        EXPECT_TRUE(whileShown(
            [key] {
                if (*key)
                    crm::ShowCustomerProperties(QLatin1String(key));
                else
                    core::dmModule()->MainActions->find(QStringLiteral("acCustomerProperties"))->execute();
            },
            [&](TOwnerPropertiesScreen *f) {
                list = f->pcMaster->currentWidget() == f->tsList;
                listed = f->qryParent_->recordCount();
                at = f->qryParent_->recNo();
            }));
        EXPECT_TRUE(list);
        EXPECT_EQ(listed, customers);
        EXPECT_EQ(at, 0);
    }
}

// Two contacts may share a name: the one of the type and company asked for,
// in any letter case, is the one whose properties are kept.
TEST_F(PartyPropertiesTest, AContactIsFoundByItsNameTypeAndCompany)
{
    for (const char *row : {"'Jane', 'Customer', 'Dock Supplies'", "'Jane', 'Supplier', 'Harbour Marine'",
                            "'Jane', 'Customer', 'Harbour Marine'"})
        exec(QStringLiteral("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) "
                            "values (gen_id(SYSUNIQUEID, 1), %1)")
                 .arg(QLatin1String(row)));
    const qlonglong jane = committed(QStringLiteral("select SYSUNIQUEID from CONTACTMASTER where CONTACTTYPE='Customer' "
                                                    "and COMPANYLINKEDTO='Harbour Marine'"))
                               .toLongLong();
    const qlonglong other = committed(QStringLiteral("select SYSUNIQUEID from CONTACTMASTER where "
                                                     "COMPANYLINKEDTO='Dock Supplies'"))
                                .toLongLong();
    exec(QStringLiteral("insert into CONTACTPROPERTIES (SYSUNIQUEID, HEADERSYSUNIQUEID, CONTACTNAME, PROPERTYNAME, "
                        "PROPERTYVALUE) values (gen_id(SYSUNIQUEID, 1), :H, 'Jane', 'Gate Code', '99')"),
         {{QStringLiteral("H"), other}});
    refreshReads();

    EXPECT_TRUE(whileShown(
        [] { crm::ShowContactProperties(QStringLiteral("jane"), QStringLiteral("Customer"), QStringLiteral("harbour marine")); },
        [&](TOwnerPropertiesScreen *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Contact Properties"));
            ASSERT_TRUE(onDetail(f));
            EXPECT_EQ(f->qryParent_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), jane);
            EXPECT_TRUE(f->qryMasterEntry_->isEmpty());
            EXPECT_TRUE(flagCaptions(f).isEmpty());
        }));

    auto *f = new crm::TfrmContactProperties;
    f->setStartKey(crm::ContactKey(QStringLiteral("JANE"), QStringLiteral("customer"), QStringLiteral("Harbour Marine")));
    common::PrepareScreen(f);
    ASSERT_TRUE(activate(f));
    ASSERT_TRUE(onDetail(f));
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, "PROPERTYNAME", QStringLiteral("Gate Code")));
    EXPECT_EQ(typeValue(f, QStringLiteral("1234")), QString());
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(committed(QStringLiteral("select HEADERSYSUNIQUEID || '/' || CONTACTNAME || '/' || PROPERTYVALUE from "
                                       "CONTACTPROPERTIES where PROPERTYVALUE='1234'"))
                  .toString(),
              QStringLiteral("%1/Jane/1234").arg(jane));
    f->close();
}

// Each member over its own records and table: opened through its routine
// on a record, the row it keeps carries that record's key in the link
// column, and the copy flags it shows are its own.
TEST_F(PartyPropertiesTest, EachMemberKeepsItsRowsUnderItsRecordsKey)
{
    const QStringList records = {
        "insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER) values (gen_id(SYSUNIQUEID, 1), 'Coastal Supply')",
        "insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (gen_id(SYSUNIQUEID, 1), "
        "'Sam Field', 'Employee')",
        "insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (gen_id(SYSUNIQUEID, 1), "
        "'Crane 2', 'Asset')",
        "insert into CUSTOMERASSETMASTER (SYSUNIQUEID, CUSTASSETNAME, CUSTOMER) values (gen_id(SYSUNIQUEID, 1), "
        "'Pump 7', 'Harbour Marine')",
        "insert into WAREHOUSEMASTER (SYSUNIQUEID, WAREHOUSECODE) values (gen_id(SYSUNIQUEID, 1), 'QUAY')",
        "insert into MATRIXMASTER (SYSUNIQUEID, MATRIXSTYLE) values (gen_id(SYSUNIQUEID, 1), 'OILSKIN')"};
    for (const QString &sql : records)
        exec(sql);
    refreshReads();
    struct Member {
        const char *routine;
        const char *key;
        const char *caption;
        const char *table;
        const char *link;
        QStringList flags;
    };
    const Member members[] = {
        {"ShowSupplierProperties", "Coastal Supply", "Supplier Properties", "SUPPLIERPROPERTIES", "SUPPLIER",
         {"Copy To PO Lines"}},
        {"ShowEmployeeProperties", "Sam Field", "Employee Properties", "EMPLOYEEPROPERTIES", "EMPLOYEENAME", {}},
        {"ShowCustAssetProperties", "Pump 7", "Customer Asset Properties", "CUSTASSETPROPERTIES", "CUSTASSETNAME",
         {"Copy To Jobs"}},
        {"ShowWarehouseProperties", "QUAY", "Warehouse Properties", "WAREHOUSEPROPERTIES", "WAREHOUSECODE", {}},
        {"ShowMatrixProperties", "OILSKIN", "Matrix Properties", "MATRIXPROPERTIES", "MATRIXSTYLE",
         {"Copy To SO Lines", "Copy To PO Lines", "Copy To Assy Lines"}},
    };
    for (const Member &m : members) {
        SCOPED_TRACE(m.routine);
        EXPECT_TRUE(whileShown([&m] { core::CallOpenRoutine(QLatin1String(m.routine), {QLatin1String(m.key)}); },
                               [&](TOwnerPropertiesScreen *f) {
            EXPECT_EQ(f->windowTitle(), QLatin1String(m.caption));
            ASSERT_TRUE(onDetail(f));
            EXPECT_EQ(flagCaptions(f), m.flags);
            click(f->btnAdd);
            ASSERT_TRUE(setCell(f, "PROPERTYNAME", QStringLiteral("Gate Code")));
            EXPECT_EQ(typeValue(f, QStringLiteral("A1")), QString());
            EXPECT_EQ(save(f), QString());
            // Only employees are listed as employees.
            if (QLatin1String(m.table) == QLatin1String("EMPLOYEEPROPERTIES")) {
                EXPECT_FALSE(f->qryParent_->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("Crane 2")));
            }
        }));
        EXPECT_EQ(committed(QStringLiteral("select %1 || '/' || PROPERTYVALUE from %2")
                                .arg(QLatin1String(m.link), QLatin1String(m.table)))
                      .toString(),
                  QLatin1String(m.key) + QStringLiteral("/A1"));
    }
    // The matrix's job flag is kept, not shown.
    EXPECT_EQ(committed(QStringLiteral("select COPYPROPERTYTOJOBS from MATRIXPROPERTIES")).toInt(), 0);
}

// Add, Save, Cancel and Delete follow the rows; closing with a row being
// edited asks whether to save it.
TEST_F(PartyPropertiesTest, TheActionsFollowTheRowsAndClosingAsksAboutAPendingRow)
{
    TOwnerPropertiesScreen *f = openMade<crm::TfrmCustomerProperties>(QStringLiteral("Harbour Marine"));
    const auto enabled = [&f] {
        return QStringLiteral("%1%2%3%4")
            .arg(int(f->btnAdd->isEnabled()))
            .arg(int(f->btnSave->isEnabled()))
            .arg(int(f->btnCancel->isEnabled()))
            .arg(int(f->btnDelete->isEnabled()));
    };
    EXPECT_EQ(enabled(), QStringLiteral("1000")); // no rows yet
    click(f->btnAdd);
    EXPECT_EQ(enabled(), QStringLiteral("1110"));
    ASSERT_TRUE(setCell(f, "PROPERTYNAME", QStringLiteral("Gate Code")));
    EXPECT_EQ(typeValue(f, QStringLiteral("12")), QString());
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(enabled(), QStringLiteral("1001"));
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->btnDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsDetail);
    QCoreApplication::processEvents();
    answerQuestions(ui::mrYes);
    click(f->btnDelete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERPROPERTIES")), 0);
    EXPECT_EQ(enabled(), QStringLiteral("1000"));

    // "No" leaves the table as it was; "Yes" saves the row.
    for (const ui::ModalResult answer : {ui::mrNo, ui::mrYes}) {
        click(f->btnAdd);
        ASSERT_TRUE(setCell(f, "PROPERTYNAME", QStringLiteral("Gate Code")));
        EXPECT_EQ(typeValue(f, QStringLiteral("77")), QString());
        answerQuestions(answer);
        ui::clearShownMessages();
        QPointer<TOwnerPropertiesScreen> guard(f);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERPROPERTIES")), answer == ui::mrYes ? 1 : 0);
        EXPECT_TRUE(guard.isNull());
        if (answer == ui::mrNo)
            f = openMade<crm::TfrmCustomerProperties>(QStringLiteral("Harbour Marine"));
    }
}

} // namespace
