// The user properties of jobs and projects as a user keeps them: each value
// typed into the editor its standard property asks for and checked against
// the property's allowed values, a row refused without its property or
// value, stored under its job or project; closed jobs listed only when
// asked for, and a deleted project taking its properties with it.
#include "recordscreenstest.h"

#include "core/screenregistry.h"
#include "jobs/frmjobproperties.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using common::TOwnerPropertiesScreen;

const QString kNotSet = QStringLiteral("The property value you have entered is not one you have set");
const QString kValue = QStringLiteral("PROPERTYVALUE");
const QString kName = QStringLiteral("PROPERTYNAME");

class JobPropertiesTest : public recordstest::RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        jobs::RegisterJobRecordScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, ORDERDESCRIPTION, JOBTYPE) "
                             "values ('J70', 'Open', 'Harbour Marine', 'Winch overhaul', 'SERVICE')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J71', 'Closed', "
                             "'Harbour Marine')"),
              QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, PROJECTSTATUS, PROJECTDESCRIPTION, "
                             "CUSTOMERORCOMPANY) values ('MARINA', 'Open', 'Marina rebuild', 'Customer')"),
              // Allowed values win over any type, here a date.
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                             "('Colour', 'DATE', 'Red' || ascii_char(13) || ascii_char(10) || 'Blue')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Paint Code', 'COLOUR')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Note', 'TEXT')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Crew', 'INTEGER')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Load', 'DECIMAL')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Bond', 'CURRENCY')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Inspected', 'YES/NO')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Survey', 'date')"),
              QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Tide', 'TIME')")});
    }

    // Runs the work on the screen the routine brings up modally, then
    // closes it; false when none came up.
    bool whileShown(const char *Routine, const QString &Code, const std::function<void(TOwnerPropertiesScreen *)> &Work)
    {
        bool came = false;
        whenModal([&](QWidget *modal) {
            auto *f = qobject_cast<TOwnerPropertiesScreen *>(modal);
            if (!f)
                return;
            came = true;
            settle();
            Work(f);
            answerQuestions(ui::mrNo);
            f->close();
        });
        core::CallOpenRoutine(QLatin1String(Routine), {Code});
        return came;
    }

    // A new row of the property, its value typed.
    static recordstest::RecordScreensTest::Typed addTyped(TOwnerPropertiesScreen *f, const QString &Property,
                                                          const QString &Text)
    {
        click(f->btnAdd);
        EXPECT_TRUE(setCell(f, kName, Property));
        return typeInto(f, kValue, Text);
    }

    QString stored(const char *Table, const char *Key) const
    {
        return committed(QStringLiteral("select list(%1 || '/' || PROPERTYNAME || '=' || trim(PROPERTYVALUE) || '/' "
                                        "|| coalesce(SOURCENAME, '-'), '|') from (select * from %2 order by SYSUNIQUEID)")
                             .arg(QLatin1String(Key), QLatin1String(Table)))
            .toString();
    }
};

// Through the job's properties, the screen every kind of property shares.
TEST_F(JobPropertiesTest, AValueIsEditedAndCheckedAsItsPropertyAsks)
{
    TOwnerPropertiesScreen *f = openMade<jobs::TfrmJobProperties>(QStringLiteral("J70"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Properties"));

    // A row needs its property, then its value.
    click(f->btnAdd);
    EXPECT_EQ(save(f), QStringLiteral("Please enter a Property"));
    ASSERT_TRUE(setCell(f, kName, QStringLiteral("Note")));
    EXPECT_EQ(save(f), QStringLiteral("Please enter a Value"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    answerQuestions(ui::mrYes);
    click(f->btnCancel);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBHEADERPROPERTIES")), 0);

    // Allowed values first, whatever the type; no known type and no values:
    // nothing typed is taken.
    struct Refusal {
        const char *property;
        const char *typed;
        const char *message;
    };
    const Refusal refusals[] = {{"Colour", "Green", "The property value you have entered is not one you have set"},
                                {"Colour", " blue ", ""},
                                {"Paint Code", "Red", "The property value you have entered is not one you have set"}};
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(std::string(r.property) + " " + r.typed);
        const Typed t = addTyped(f, QLatin1String(r.property), QLatin1String(r.typed));
        EXPECT_EQ(editorOf(f, kValue), ui::EditorKind::ButtonLookup);
        EXPECT_EQ(t.message, QLatin1String(r.message));
        if (*r.message) {
            EXPECT_TRUE(t.keptFocus);
            EXPECT_TRUE(entry(f, kValue).isEmpty());
            answerQuestions(ui::mrYes);
            click(f->btnCancel);
        } else {
            EXPECT_EQ(save(f), QString());
        }
    }

    // Without allowed values the type gives the editor, in any letter case;
    // each value is kept as text.
    struct Typing {
        const char *property;
        ui::EditorKind editor;
        QVariant written;
        const char *stored;
    };
    const Typing typings[] = {
        {"Note", ui::EditorKind::Text, QStringLiteral("Slipway 2"), "Slipway 2"},
        {"Crew", ui::EditorKind::Text, QStringLiteral("3"), "3"},
        {"Load", ui::EditorKind::Calc, 12.5, "12.5"},
        {"Bond", ui::EditorKind::Currency, 250, "250"},
        {"Inspected", ui::EditorKind::CheckBox, true, "1"},
        {"Survey", ui::EditorKind::Date, QDate(2027, 3, 15), "2027-03-15"},
        {"Tide", ui::EditorKind::Time, QTime(14, 30), "14:30:00"},
    };
    for (const Typing &t : typings) {
        SCOPED_TRACE(t.property);
        click(f->btnAdd);
        ASSERT_TRUE(setCell(f, kName, QLatin1String(t.property)));
        EXPECT_EQ(editorOf(f, kValue), t.editor);
        if (t.editor == ui::EditorKind::Text)
            EXPECT_EQ(typeInto(f, kValue, t.written.toString()).message, QString());
        else
            ASSERT_TRUE(setCell(f, kValue, t.written));
        EXPECT_EQ(save(f), QString());
    }
    // A whole number takes digits only.
    EXPECT_FALSE(addTyped(f, QStringLiteral("Crew"), QStringLiteral("three")).message.isEmpty());
    answerQuestions(ui::mrYes);
    click(f->btnCancel);

    EXPECT_EQ(stored("JOBHEADERPROPERTIES", "ORDERNUMBER"),
              QStringLiteral("J70/Colour=blue/Job|J70/Note=Slipway 2/Job|J70/Crew=3/Job|J70/Load=12.5/Job|"
                             "J70/Bond=250/Job|J70/Inspected=1/Job|J70/Survey=2027-03-15/Job|J70/Tide=14:30:00/Job"));
    f->close();
}

// From the routine: an open job on its Detail page, a closed one only on the
// list and only with "Include Closed Status".
TEST_F(JobPropertiesTest, AClosedJobIsListedOnlyWhenAskedFor)
{
    EXPECT_TRUE(whileShown("ShowJobProperties", QStringLiteral("J70"), [](TOwnerPropertiesScreen *f) {
        EXPECT_TRUE(onDetail(f));
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtDescription"))->text(), QStringLiteral("Winch overhaul"));
    }));
    EXPECT_TRUE(whileShown("ShowJobProperties", QStringLiteral("J71"), [](TOwnerPropertiesScreen *f) {
        EXPECT_FALSE(onDetail(f));
        EXPECT_FALSE(f->qryParent_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J71")));
        auto *closed = f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
        ASSERT_NE(closed, nullptr);
        EXPECT_EQ(closed->text(), QStringLiteral("Include Closed Status"));
        closed->setChecked(true);
        settle();
        EXPECT_TRUE(f->qryParent_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J71")));
    }));
}

// A project's rows are its own and go with it; an unknown name opens the
// list of every project.
TEST_F(JobPropertiesTest, AProjectsPropertiesAreKeptUnderItAndGoWithIt)
{
    EXPECT_TRUE(whileShown("ShowProjectProperties", QStringLiteral("NOWHERE"), [](TOwnerPropertiesScreen *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Project Properties"));
        EXPECT_FALSE(onDetail(f));
        EXPECT_EQ(f->qryParent_->recordCount(), 1);
    }));
    EXPECT_TRUE(whileShown("ShowProjectProperties", QStringLiteral("MARINA"), [](TOwnerPropertiesScreen *f) {
        ASSERT_TRUE(onDetail(f));
        EXPECT_EQ(addTyped(f, QStringLiteral("Colour"), QStringLiteral("Red")).message, QString());
        EXPECT_EQ(save(f), QString());
        EXPECT_EQ(addTyped(f, QStringLiteral("Note"), QStringLiteral("Berth 4")).message, QString());
        EXPECT_EQ(save(f), QString());
    }));
    EXPECT_EQ(committed(QStringLiteral("select list(PROJECTNAME || '/' || PROPERTYVALUE || '/' || COPYPROPERTYTOSALES || "
                                       "COPYPROPERTYTOJOBS || COPYPROPERTYTOPURCHASEORDERS, '|') from "
                                       "(select * from PROJECTPROPERTIES order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("MARINA/Red/000|MARINA/Berth 4/000"));

    // A project made again under the name starts without them.
    exec(QStringLiteral("delete from PROJECTMASTER where PROJECTNAME='MARINA'"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROJECTPROPERTIES")), 0);
}

} // namespace
