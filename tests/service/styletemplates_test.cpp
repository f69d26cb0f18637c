// The style templates and their matrix driven as a user drives them: the
// subject's option picker chosen by its type, new subjects numbered after
// the style's last, a changed display option reading the subjects again,
// the forwarding name by its kind, the non-charge code by the charge style,
// the commands of each page, and the matrix's one grid of rules.
#include "mobilitytest.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/mobility/frmservicesheetmatrix.h"
#include "service/mobility/frmstyletemplates.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <memory>

namespace {

using service::TfrmServiceSheetMatrix;
using service::TfrmStyleTemplates;

class StyleTemplatesTest : public mobilitytest::MobilityTest {
protected:
    TfrmStyleTemplates *open() { return openTitled<TfrmStyleTemplates>("acMobilityStyleTemplates", "Style Templates"); }

    static void showPage(TfrmStyleTemplates *f, QWidget *page)
    {
        f->pcMaster->setCurrentWidget(page);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), page);
    }

    // The screen closed, every question answered Yes: the questions asked.
    static QStringList closeAnsweringYes(QWidget *f)
    {
        // Held by the answerer, which stays installed after this returns.
        auto asked = std::make_shared<QStringList>();
        ui::setMessageAnswerer([asked](const ui::MessageRequest &r) {
            *asked << r.text;
            return r.kind == ui::MsgKind::Confirmation ? int(ui::mrYes) : int(ui::modalResultOf(r.defaultButton));
        });
        f->close();
        settle();
        return *asked;
    }

    static bool editable(ui::TGridDBTableView *view, int row, const QString &field)
    {
        return view->model()->flags(view->model()->index(row, columnOf(view, field))) & Qt::ItemIsEditable;
    }

    static void focusRow(ui::TGridDBTableView *view, int row)
    {
        view->setCurrentIndex(view->model()->index(row, 0));
        settle();
    }

    void addStyle(const char *name)
    {
        exec(QStringLiteral("insert into SERVICESHEETSTYLES (STYLENAME) values ('%1')").arg(QLatin1String(name)));
    }

    void addSubject(const char *style, int seq, const char *type, const char *display = "Show")
    {
        exec("insert into SERVICESHEETTEMPLATES (STYLENAME, SUBJECTSEQ, SUBJECTTYPE, SUBJECTDESCRIPTION, DISPLAYOPTION) "
             "values (:S, :Q, :T, :T, :D)",
             {{"S", QLatin1String(style)}, {"Q", seq}, {"T", QLatin1String(type)}, {"D", QLatin1String(display)}});
    }
};

TEST_F(StyleTemplatesTest, TheOptionPickerFollowsTheSubjectsTypeInExactCapitals)
{
    exec("insert into CHECKLISTMASTER (CHECKNAME) values ('SAFETY')");
    exec("insert into CHECKLISTMASTER (CHECKNAME) values ('VAN CHECK')");
    addStyle("SERVICE SHEET");
    struct Case {
        const char *type;
        int lookup;
    };
    const Case cases[] = {{"SKETCH", 1197},     {"SIGNATURE", 1198},       {"CHECKLIST", 1199}, {"NOTE", 1200},
                          {"PRINT", 1202},      {"REGISTER", 1199},        {"QUANTITIES", 1071}, {"TRANSFERRESTOCK", 1008},
                          {"INQUIRY", 1240},    {"NOTIFY", 1251},          {"register", 0},      {"PHOTO", 0}};
    int seq = 0;
    for (const Case &c : cases)
        addSubject("SERVICE SHEET", seq += 10, c.type);
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->linesPage(0));
    ui::TGridDBTableView *view = f->linesView(0);
    ASSERT_EQ(f->qryTemplates_->recordCount(), int(std::size(cases)));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].type);
        focusRow(view, row);
        ASSERT_EQ(f->qryTemplates_->fieldByName("SUBJECTTYPE").asString(), QLatin1String(cases[row].type));
        EXPECT_EQ(view->columnByFieldName("SUBJECTOPTION")->tag(), cases[row].lookup);
        EXPECT_EQ(editable(view, row, "SUBJECTOPTION"), cases[row].lookup != 0);
    }

    // A "REGISTER" subject picks one of the check lists.
    const int reg = 5;
    focusRow(view, reg);
    const QModelIndex cell = view->model()->index(reg, columnOf(view, "SUBJECTOPTION"));
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto *editor = qobject_cast<ui::TButtonEdit *>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    pickRowHolding("SAFETY");
    editor->clickButton(0);
    settle();
    EXPECT_EQ(pickedListTitle, "Select a Checklist");
    QTest::keyClick(view->indexWidget(cell) ? view->indexWidget(cell) : view, Qt::Key_Return);
    settle();
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select SUBJECTOPTION from SERVICESHEETTEMPLATES where SUBJECTTYPE = 'REGISTER'").toString(),
              "SAFETY");

    // A type changed to one outside the list closes the option at once.
    const QModelIndex type = view->model()->index(reg, columnOf(view, "SUBJECTTYPE"));
    view->setFocus();
    view->setCurrentIndex(type);
    view->edit(type);
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(type));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "REGISTERS");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(f->qryTemplates_->fieldByName("SUBJECTTYPE").asString(), "REGISTERS");
    EXPECT_FALSE(editable(view, reg, "SUBJECTOPTION"));
    EXPECT_EQ(view->columnByFieldName("SUBJECTOPTION")->tag(), 0);
}

TEST_F(StyleTemplatesTest, NewSubjectsFollowTheStylesLastAndAChangedDisplayOptionReadsThemAgain)
{
    addStyle("SERVICE SHEET");
    addStyle("OTHER");
    addSubject("SERVICE SHEET", 10, "SKETCH");
    addSubject("SERVICE SHEET", 20, "SIGNATURE");
    addSubject("OTHER", 90, "NOTE");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("STYLENAME", "SERVICE SHEET"));
    settle();
    showPage(f, f->linesPage(0));
    EXPECT_EQ(f->findChild<QGroupBox *>("gbTemplate")->title(), "Style Name: SERVICE SHEET");
    ui::TGridDBTableView *view = f->linesView(0);
    enter(view);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->qryTemplates_->state(), db::DataSetState::Insert);
    const int row = f->qryTemplates_->recNo();
    chooseInCell(view, row, "SUBJECTTYPE", "CHECKLIST");
    typeIntoCell(view, row, columnOf(view, "SUBJECTDESCRIPTION"), "Van check");
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select SUBJECTSEQ || ':' || SUBJECTTYPE from SERVICESHEETTEMPLATES "
                        "where SUBJECTDESCRIPTION = 'Van check'")
                  .toString(),
              "30:CHECKLIST");

    // Written elsewhere meanwhile: shown only once the subjects are read
    // again, which a changed description does not do and a changed display
    // option does, the grid staying on the subject changed.
    addSubject("SERVICE SHEET", 40, "NOTE");
    ASSERT_EQ(f->qryTemplates_->recordCount(), 3);
    focusRow(view, 1);
    const qint64 signature = f->qryTemplates_->fieldByName("SYSUNIQUEID").value().toLongLong();
    typeIntoCell(view, 1, columnOf(view, "SUBJECTDESCRIPTION"), "Customer signs");
    saveAndExpect(f, QString());
    EXPECT_EQ(f->qryTemplates_->recordCount(), 3);
    chooseInCell(view, 1, "DISPLAYOPTION", "Collapsed");
    saveAndExpect(f, QString());
    EXPECT_EQ(f->qryTemplates_->recordCount(), 4);
    EXPECT_EQ(f->qryTemplates_->fieldByName("SYSUNIQUEID").value().toLongLong(), signature);
    EXPECT_EQ(committed("select DISPLAYOPTION from SERVICESHEETTEMPLATES where SYSUNIQUEID = :I", {{"I", signature}})
                  .toString(),
              "Collapsed");
}

TEST_F(StyleTemplatesTest, AForwardingNameNeedsItsKindAndTheDetailPageDeletesOnlyForwardingRows)
{
    addStyle("SERVICE SHEET");
    exec("insert into CAPABILITYMASTER (CAPABILITYNAME) values ('PLUMBING')");
    exec("insert into MOBILITYFORWARDLIST (STYLENAME, EMPLOYEEORCAPABILITY, EMPLOYEEORCAPABILITYNAME) "
         "values ('SERVICE SHEET', 'Capability', 'ELECTRICAL')");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    EXPECT_EQ(f->pcNotes->currentWidget(), f->tsNotes);
    // With the notes shown nothing on the Detail page can be deleted.
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->acDelete->execute();
    settle();
    EXPECT_EQ(count("select count(*) from SERVICESHEETSTYLES"), 1);

    f->pcNotes->setCurrentWidget(f->tsForwarding);
    settle();
    ui::TGridDBTableView *view = f->detailRowsView(0);
    enter(view);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->qryForwarding_->state(), db::DataSetState::Insert);
    const int row = f->qryForwarding_->recNo();
    struct Case {
        const char *kind;
        int lookup;
    };
    EXPECT_FALSE(editable(view, row, "EMPLOYEEORCAPABILITYNAME"));
    for (const Case &c : {Case{"Employee", 1040}, Case{"Capability", 1209}}) {
        SCOPED_TRACE(c.kind);
        chooseInCell(view, row, "EMPLOYEEORCAPABILITY", QLatin1String(c.kind));
        EXPECT_TRUE(editable(view, row, "EMPLOYEEORCAPABILITYNAME"));
        EXPECT_EQ(view->columnByFieldName("EMPLOYEEORCAPABILITYNAME")->tag(), c.lookup);
    }
    typeIntoCell(view, row, columnOf(view, "EMPLOYEEORCAPABILITYNAME"), "PLUMBING");
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select list(EMPLOYEEORCAPABILITYNAME, ',') from (select * from MOBILITYFORWARDLIST "
                        "where STYLENAME = 'SERVICE SHEET' order by SYSUNIQUEID)")
                  .toString(),
              "ELECTRICAL,PLUMBING");
    // Here Delete works on the forwarding row, never on the style.
    EXPECT_TRUE(f->acDelete->isEnabled());
    answerQuestions(ui::mrYes);
    f->acDelete->execute();
    settle();
    EXPECT_EQ(count("select count(*) from MOBILITYFORWARDLIST"), 1);
    EXPECT_EQ(count("select count(*) from SERVICESHEETSTYLES"), 1);

    // Another main page and back: the notes show again.
    showPage(f, f->linesPage(0));
    showPage(f, f->tsEntry);
    EXPECT_EQ(f->pcNotes->currentWidget(), f->tsNotes);
}

TEST_F(StyleTemplatesTest, TheNonChargeCodeIsEnteredOnlyUnderAChargeStyleOtherThanChargeable)
{
    addStyle("SERVICE SHEET");
    exec("insert into SERVICESHEETSTYLERULES (STYLENAME, CHARGESTYLE, NONCHARGECODE) "
         "values ('SERVICE SHEET', 'Non-Chargeable', 'WARRANTY')");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->linesPage(1));
    ui::TGridDBTableView *view = f->linesView(1);
    ASSERT_EQ(f->qrySettings_->recordCount(), 1);
    EXPECT_TRUE(editable(view, 0, "NONCHARGECODE"));
    // "Chargeable" closes the code and keeps it.
    chooseInCell(view, 0, "CHARGESTYLE", "Chargeable");
    EXPECT_FALSE(editable(view, 0, "NONCHARGECODE"));
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select CHARGESTYLE || ':' || NONCHARGECODE from SERVICESHEETSTYLERULES").toString(),
              "Chargeable:WARRANTY");
    // A new settings row has no charge style yet: no code either.
    enter(view);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->qrySettings_->state(), db::DataSetState::Insert);
    EXPECT_FALSE(editable(view, f->qrySettings_->recNo(), "NONCHARGECODE"));
    EXPECT_EQ(f->qrySettings_->fieldByName("STYLENAME").asString(), "SERVICE SHEET");
}

TEST_F(StyleTemplatesTest, ANewStyleTakesItsNameImageAndNotesAndClosingAsksAboutPendingChanges)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtName"));
    typeInto(f, "edtName", "SERVICE SHEET");
    typeInto(f, "edtDescription", "Standard service visit");
    choose(f, "cbxCustomerCreation", "Job Order");
    ASSERT_EQ(f->cbxStyleImage->count(), 21);
    EXPECT_EQ(f->cbxStyleImage->iconSize(), QSize(48, 48));
    f->cbxStyleImage->setFocus();
    f->cbxStyleImage->setCurrentIndex(8);
    emit f->cbxStyleImage->activated(8);
    settle();
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select STYLEDESCRIPTION || ':' || CUSTOMERCREATIONSTYLE || ':' || ICONINDICATOR "
                        "from SERVICESHEETSTYLES where STYLENAME = 'SERVICE SHEET'")
                  .toString(),
              "Standard service visit:Job Order:7");

    // A subject typed and not saved: closing asks, and Yes saves it.
    showPage(f, f->linesPage(0));
    ui::TGridDBTableView *view = f->linesView(0);
    enter(view);
    f->acAdd->execute();
    settle();
    typeIntoCell(view, f->qryTemplates_->recNo(), columnOf(view, "SUBJECTDESCRIPTION"), "Sign off");
    ASSERT_TRUE(f->qryTemplates_->isEditing());
    EXPECT_EQ(closeAnsweringYes(f), QStringList{"Do you wish to save pending changes?"});
    EXPECT_EQ(committed("select SUBJECTSEQ || ':' || SUBJECTDESCRIPTION from SERVICESHEETTEMPLATES").toString(),
              "10:Sign off");
}

TEST_F(StyleTemplatesTest, ARenamedStyleTakesItsRowsAlongAndADeletedOneLeavesNoneBehind)
{
    addStyle("SERVICE SHEET");
    addSubject("SERVICE SHEET", 10, "SKETCH");
    exec("insert into MOBILITYFORWARDLIST (STYLENAME, EMPLOYEEORCAPABILITY) values ('SERVICE SHEET', 'Employee')");
    exec("insert into SERVICESHEETSTYLERULES (STYLENAME, CHARGESTYLE) values ('SERVICE SHEET', 'Chargeable')");
    exec("insert into SERVICESHEETMATRIX (CUSTOMERORJOB, STYLENAME) values ('Job', 'SERVICE SHEET')");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    typeInto(f, "edtName", "SERVICE VISIT");
    saveAndExpect(f, QString());
    const char *owners = "select (select list(STYLENAME) from SERVICESHEETTEMPLATES) || '/' || "
                         "(select list(STYLENAME) from MOBILITYFORWARDLIST) || '/' || "
                         "(select list(STYLENAME) from SERVICESHEETSTYLERULES) || '/' || "
                         "(select list(STYLENAME) from SERVICESHEETMATRIX) from RDB$DATABASE";
    EXPECT_EQ(committed(owners).toString(), "SERVICE VISIT/SERVICE VISIT/SERVICE VISIT/SERVICE VISIT");

    // Deleted from the list: its own rows go with it; the matrix rule stays
    // for the user to point elsewhere.
    showPage(f, f->tsList);
    answerQuestions(ui::mrYes);
    f->acDelete->execute();
    settle();
    EXPECT_EQ(count("select count(*) from SERVICESHEETSTYLES"), 0);
    EXPECT_EQ(count("select (select count(*) from SERVICESHEETTEMPLATES) + (select count(*) from MOBILITYFORWARDLIST) "
                    "+ (select count(*) from SERVICESHEETSTYLERULES) from RDB$DATABASE"),
              0);
    EXPECT_EQ(count("select count(*) from SERVICESHEETMATRIX"), 1);
}

TEST_F(StyleTemplatesTest, TheMatrixKeepsItsRulesInOneGrid)
{
    addStyle("SERVICE SHEET");
    exec("insert into JOBTYPES (ORDERTYPE) values ('SERVICE')");
    refreshReads();
    auto *f = openFromAction<TfrmServiceSheetMatrix>("acMobilityServiceSheetMatrix");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Style Template Matrix");
    ui::TGridDBTableView *view = f->DBMatrixView;
    EXPECT_FALSE(f->acDelete->isEnabled());
    struct Column {
        const char *field;
        int lookup;
    };
    for (const Column &c : {Column{"JOBTYPE", 1049}, Column{"CUSTOMERTYPE", 1028}, Column{"CUSTOMER", 1015},
                            Column{"SUPPLIERTYPE", 1035}, Column{"SUPPLIER", 1001}, Column{"EMPLOYEENAME", 1040},
                            Column{"STYLENAME", 1196}}) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(view->columnByFieldName(QLatin1String(c.field))->tag(), c.lookup);
    }
    enter(view);
    f->acAdd->execute();
    settle();
    ASSERT_TRUE(f->qryMatrix_->isEditing());
    const int row = f->qryMatrix_->recNo();
    chooseInCell(view, row, "CUSTOMERORJOB", "Job");
    typeIntoCell(view, row, columnOf(view, "JOBTYPE"), "SERVICE");
    typeIntoCell(view, row, columnOf(view, "STYLENAME"), "SERVICE SHEET");
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select CUSTOMERORJOB || ':' || JOBTYPE || ':' || STYLENAME from SERVICESHEETMATRIX").toString(),
              "Job:SERVICE:SERVICE SHEET");
    EXPECT_TRUE(f->acDelete->isEnabled());

    // A rule changed and not saved: closing asks, and Yes saves it.
    chooseInCell(view, row, "CUSTOMERORJOB", "Assembly");
    ASSERT_TRUE(f->qryMatrix_->isEditing());
    EXPECT_EQ(closeAnsweringYes(f), QStringList{"Do you wish to save pending changes?"});
    EXPECT_EQ(committed("select CUSTOMERORJOB from SERVICESHEETMATRIX").toString(), "Assembly");
}

} // namespace
