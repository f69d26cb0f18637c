// The program's event editor on the real activity calendar: the contact
// panel and "Complete" loaded from and saved into the event's row, a
// contact picked from the list or typed, the company field by contact
// type, a change of label alone, and the messages of a custom field the
// event's storage lacks.
#include "crm/crmtest.h"

#include "common/frmeventeditor.h"
#include "common/frmqrylookup.h"
#include "core/runstate.h"
#include "crm/calendar/frmactivities.h"
#include "platform/os/shell.h"
#include "platform/ui/eventlabels.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/scheduler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using common::TfrmEventEditor;
using crm::TfrmActivities;

constexpr qint64 kFitter = 9201, kSurvey = 9301, kKeel = 9401;

class EventEditorTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        const QString user = core::run().CurrentUserName;
        if (committed(QStringLiteral("select count(*) from USERMASTER where USERNAME = :U"), {{QStringLiteral("U"), user}})
                .toInt()
            == 0)
            exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL) values (:U, 1)"), {{QStringLiteral("U"), user}});
        exec(QStringLiteral("update USERMASTER set SCHEDULELAYOUT = null where USERNAME = :U"), {{QStringLiteral("U"), user}});
        exec(QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values (:ID, 'Sam Fitter', 'Employee', 'Active')"),
             {{QStringLiteral("ID"), kFitter}});
        exec(QStringLiteral("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, "
                            "CONTACTTITLE, CONTACTFIRSTNAME, CONTACTLASTNAME, CONTACTPHONE, CONTACTMOBILE, CONTACTEMAIL) "
                            "values (:ID, 'Sam Keel', 'Customer', 'Harbour Marine', 'Mr', 'Sam', 'Keel', '09 555 0101', "
                            "'021 555 0102', 'sam@harbour-marine.example')"),
             {{QStringLiteral("ID"), kKeel}});
        const QDateTime start(QDate::currentDate(), QTime(10, 0));
        exec(QStringLiteral("insert into ACTIVITYMASTER (SYSUNIQUEID, ACTIVITYCAPTION, ACTIVITYSTART, ACTIVITYFINISH, "
                            "ACTIVITYSTATE, ACTIVITYCOMPLETE, ACTIVITYRESOURCEIDS, ACTIVITYLABELCOLOR) "
                            "values (:ID, 'Pump survey', :S, :F, 2, 0, :R, :L)"),
             {{QStringLiteral("ID"), kSurvey},
              {QStringLiteral("S"), start},
              {QStringLiteral("F"), start.addSecs(3600)},
              {QStringLiteral("R"), QString::number(kFitter)},
              {QStringLiteral("L"), crm::DefaultActivityLabelColour()}});
        refreshReads();
        // As start-up installs it.
        common::InstallEventEditor();
    }

    void TearDown() override
    {
        if (TfrmActivities *c = crm::OpenActivityCalendar()) {
            c->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        ui::setSchedulerEventEditorClass({});
        os::setDesktopOpener({});
        CrmTest::TearDown();
    }

    TfrmActivities *openCalendar()
    {
        crm::ShowActivityCalendar();
        TfrmActivities *c = crm::OpenActivityCalendar();
        if (c) {
            c->resize(1366, 768);
            QTest::qWait(150);
        }
        return c;
    }

    // Runs Work on the event editor once it is up; the editor stays as
    // Work leaves it.
    void onEditor(std::function<void(TfrmEventEditor &)> Work)
    {
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmEventEditor *>(w) != nullptr; },
                    [Work](QWidget *w) {
                        auto *e = qobject_cast<TfrmEventEditor *>(w);
                        Work(*e);
                    });
    }

    // The contact pick list that comes up next: its title kept, the row of
    // Name chosen.
    void pickContact(const QString &Name)
    {
        whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmqryLookup *>(w) != nullptr; },
                    [this, Name](QWidget *w) {
                        auto *lookup = qobject_cast<common::TfrmqryLookup *>(w);
                        pickedListTitle = lookup->windowTitle();
                        ui::TGridDBTableView *view = lookup->DBView;
                        for (const ui::TGridColumn *column : view->columns())
                            if (column->isVisible())
                                pickedCaptions << column->caption();
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            for (int col = 0; col < int(view->columns().size()); ++col)
                                if (view->dataModel()->text(r, col) == Name) {
                                    view->setFocusedRow(r);
                                    lookup->btnClose->click();
                                    return;
                                }
                        ADD_FAILURE() << "no contact " << Name.toStdString();
                        lookup->btnCancel->click();
                    });
    }
    QStringList pickedCaptions;

    static void ok(TfrmEventEditor &e) { e.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

    static void typeInto(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
        QCoreApplication::processEvents();
    }

    QVariant stored(const char *Column) const
    {
        return committed(QStringLiteral("select %1 from ACTIVITYMASTER where SYSUNIQUEID = :I").arg(QLatin1String(Column)),
                         {{QStringLiteral("I"), kSurvey}});
    }

    QList<ui::MessageRequest> messages;
    void recordMessages(int Answer = ui::mrOk)
    {
        ui::setMessageAnswerer([this, Answer](const ui::MessageRequest &r) {
            messages << r;
            return Answer;
        });
    }
};

// An event without contact values opens empty and unticked; a contact
// picked while the type reads "other" keeps that type and fills the rest;
// "Complete" ticked; all stored in the event's row.
TEST_F(EventEditorTest, APickedContactFillsThePanelAndIsStoredWithComplete)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const int event = c->Scheduler->eventIndexOf(kSurvey);
    ASSERT_GE(event, 0);
    QStringList opened;
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    bool emptyOnOpen = false, layoutRight = false, otherKept = false, companyEnabled = false;
    QStringList filled;
    onEditor([&](TfrmEventEditor &e) {
        emptyOnOpen = e.edtContact->text().isEmpty() && e.edtContactType->currentText().isEmpty()
                      && e.edtCompany->text().isEmpty() && e.edtPhone->text().isEmpty() && e.edtMobile->text().isEmpty()
                      && e.edtEmail->text().isEmpty() && !e.cbxComplete->isChecked() && !e.isModified();
        const auto *label = qobject_cast<QLabel *>(e.findChild<QFormLayout *>()->labelForField(e.cbxLabel));
        layoutRight = e.windowTitle() == QStringLiteral("Event") && label
                      && label->text() == QStringLiteral("Event Type:") && e.cbxComplete->text() == QStringLiteral("Complete")
                      && e.edtCompany->isReadOnly() && e.edtCompany->focusPolicy() == Qt::NoFocus
                      && e.pnlContact->geometry().top() > e.edtFinish->geometry().bottom()
                      && std::abs(e.cbxComplete->geometry().center().y() - e.edtFinish->geometry().center().y()) < 4;
        typeInto(e.edtContactType->lineEdit(), QStringLiteral("other"));
        pickContact(QStringLiteral("Sam Keel"));
        e.edtContact->setFocus();
        QTest::keyClick(e.edtContact, Qt::Key_F3);
        QCoreApplication::processEvents();
        otherKept = e.edtContactType->currentText() == QStringLiteral("other");
        companyEnabled = e.edtCompany->isEnabled();
        filled = {e.edtContact->text(), e.edtCompany->text(), e.edtPhone->text(), e.edtMobile->text(),
                  e.edtEmail->text()};
        // One click on the address starts a new mail to it.
        QTest::mouseClick(e.edtEmail, Qt::LeftButton);
        QCoreApplication::processEvents();
        e.cbxComplete->click();
        ok(e);
    });
    ASSERT_TRUE(c->EditEvent(event));
    EXPECT_TRUE(emptyOnOpen);
    EXPECT_TRUE(layoutRight);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Contact"));
    EXPECT_EQ(pickedCaptions, (QStringList{QStringLiteral("Name"), QStringLiteral("Company"), QStringLiteral("Title"),
                                           QStringLiteral("First Name"), QStringLiteral("Last Name")}));
    EXPECT_TRUE(otherKept);
    EXPECT_TRUE(companyEnabled);
    EXPECT_EQ(filled, (QStringList{QStringLiteral("Sam Keel"), QStringLiteral("Harbour Marine"), QStringLiteral("09 555 0101"),
                                   QStringLiteral("021 555 0102"), QStringLiteral("sam@harbour-marine.example")}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:sam@harbour-marine.example")});
    refreshReads();
    EXPECT_EQ(stored("ACTIVITYCONTACTNAME").toString(), QStringLiteral("Sam Keel"));
    EXPECT_EQ(stored("ACTIVITYCONTACTTYPE").toString(), QStringLiteral("other"));
    EXPECT_EQ(stored("ACTIVITYCOMPANYLINKEDTO").toString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(stored("ACTIVITYCONTACTPHONE").toString(), QStringLiteral("09 555 0101"));
    EXPECT_EQ(stored("ACTIVITYCONTACTMOBILE").toString(), QStringLiteral("021 555 0102"));
    EXPECT_EQ(stored("ACTIVITYCONTACTEMAIL").toString(), QStringLiteral("sam@harbour-marine.example"));
    EXPECT_EQ(stored("ACTIVITYCOMPLETE").toInt(), 1);
    EXPECT_EQ(stored("ACTIVITYCAPTION").toString(), QStringLiteral("Pump survey"));
}

// A contact picked with any other type takes the contact's own type; the
// company field follows the type.
TEST_F(EventEditorTest, TheContactTypeDecidesTheCompanyFieldAndAPickTakesTheContactsType)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    struct Case {
        const char *type;
        bool companyEnabled;
    };
    const Case cases[] = {{"Customer", false}, {"supplier", false}, {"Other", true}, {"Prospect", true}, {"", true}};
    QStringList results;
    QString typeAfterPick;
    onEditor([&](TfrmEventEditor &e) {
        for (const Case &k : cases) {
            typeInto(e.edtContactType->lineEdit(), QLatin1String(k.type));
            results << QStringLiteral("%1=%2").arg(QLatin1String(k.type)).arg(e.edtCompany->isEnabled());
        }
        typeInto(e.edtContactType->lineEdit(), QStringLiteral("Prospect"));
        pickContact(QStringLiteral("Sam Keel"));
        e.edtContact->clickButton(0);
        QCoreApplication::processEvents();
        typeAfterPick = e.edtContactType->currentText();
        results << QStringLiteral("picked=%1").arg(e.edtCompany->isEnabled());
        ok(e);
    });
    ASSERT_TRUE(c->EditEvent(c->Scheduler->eventIndexOf(kSurvey)));
    QStringList expected;
    for (const Case &k : cases)
        expected << QStringLiteral("%1=%2").arg(QLatin1String(k.type)).arg(k.companyEnabled);
    expected << QStringLiteral("picked=0");
    EXPECT_EQ(results, expected);
    EXPECT_EQ(typeAfterPick, QStringLiteral("Customer"));
    refreshReads();
    EXPECT_EQ(stored("ACTIVITYCONTACTTYPE").toString(), QStringLiteral("Customer"));
}

// A typed contact takes its stored spelling; one that does not exist is
// refused, kept in the field, and the editor does not close on OK.
TEST_F(EventEditorTest, ATypedContactIsCheckedAgainstTheContacts)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    recordMessages(ui::mrNo);
    QString mended, refused;
    bool stayed = false;
    onEditor([&](TfrmEventEditor &e) {
        typeInto(e.edtContact, QStringLiteral("sam keel"));
        QTest::keyClick(e.edtContact, Qt::Key_Tab);
        QCoreApplication::processEvents();
        mended = e.edtContact->text();
        // Typed after a pick-free check; OK checks it again.
        typeInto(e.edtContact, QStringLiteral("Nobody"));
        QTest::keyClick(e.edtContact, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ok(e);
        refused = e.edtContact->text();
        stayed = e.isVisible();
        // Closed without keeping the changes.
        e.reject();
    });
    EXPECT_FALSE(c->EditEvent(c->Scheduler->eventIndexOf(kSurvey)));
    EXPECT_EQ(mended, QStringLiteral("Sam Keel"));
    EXPECT_EQ(refused, QStringLiteral("Nobody"));
    EXPECT_TRUE(stayed);
    QStringList texts;
    for (const ui::MessageRequest &m : messages)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Sorry - This Contact does not exist"),
                                  QStringLiteral("Sorry - This Contact does not exist"),
                                  QStringLiteral("Do you wish to save pending changes?")}));
    refreshReads();
    EXPECT_TRUE(stored("ACTIVITYCONTACTNAME").isNull());
}

// Only the label changed: closing asks nothing and nothing is written; OK
// keeps the label.
TEST_F(EventEditorTest, ALabelChangedAloneAsksNothingOnClosing)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    recordMessages();
    const QVariant modifiedBefore = stored("SYSDATEMODIFIED");
    bool modified = true;
    onEditor([&](TfrmEventEditor &e) {
        e.cbxLabel->setCurrentIndex(2);
        modified = e.isModified();
        e.reject();
    });
    EXPECT_FALSE(c->EditEvent(c->Scheduler->eventIndexOf(kSurvey)));
    EXPECT_FALSE(modified);
    EXPECT_TRUE(messages.isEmpty());
    refreshReads();
    EXPECT_EQ(stored("ACTIVITYLABELCOLOR").toInt(), crm::DefaultActivityLabelColour());
    EXPECT_EQ(stored("SYSDATEMODIFIED"), modifiedBefore);

    onEditor([&](TfrmEventEditor &e) {
        e.cbxLabel->setCurrentIndex(2);
        ok(e);
    });
    EXPECT_TRUE(c->EditEvent(c->Scheduler->eventIndexOf(kSurvey)));
    refreshReads();
    const QColor label = ui::eventLabels().at(2).colour;
    EXPECT_EQ(stored("ACTIVITYLABELCOLOR").toInt(), label.red() | (label.green() << 8) | (label.blue() << 16));
    EXPECT_TRUE(messages.isEmpty());
}

// A scheduler whose event storage has no completion field: loading says so
// with the reason and the editor opens with the rest; OK says the same of
// posting and keeps the editor.
TEST_F(EventEditorTest, ACustomFieldTheStorageLacksIsReportedAndTheEditorStays)
{
    QStandardItemModel resources(0, 2);
    resources.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("NAME")});
    ui::TScheduler s;
    s.setResources(&resources, {.key = QStringLiteral("ID"), .name = QStringLiteral("NAME")});
    ui::TSchedulerEventValues v;
    v.caption = QStringLiteral("Pump survey");
    v.start = QDateTime(QDate::currentDate(), QTime(9, 0));
    v.finish = v.start.addSecs(3600);
    for (const QString &name : common::EventEditorCustomFields())
        if (name != QStringLiteral("ACTIVITYCOMPLETE"))
            v.custom.insert(name, QVariant());
    v.custom[QStringLiteral("ACTIVITYCONTACTPHONE")] = QStringLiteral("09 555 0101");
    recordMessages();
    bool openAfterLoad = false, openAfterPost = false;
    QString subject;
    onEditor([&](TfrmEventEditor &e) {
        openAfterLoad = e.isVisible();
        subject = e.edtSubject->text();
        typeInto(e.edtLocation, QStringLiteral("Quay 3"));
        ok(e);
        openAfterPost = e.isVisible();
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        e.reject();
    });
    EXPECT_FALSE(s.editEventValues(v));
    EXPECT_TRUE(openAfterLoad);
    EXPECT_TRUE(openAfterPost);
    EXPECT_EQ(subject, QStringLiteral("Pump survey"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("Error loading extended data\rField 'ACTIVITYCOMPLETE' not found"));
    EXPECT_EQ(messages[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(messages[1].text, QStringLiteral("Error posting extended data\rField 'ACTIVITYCOMPLETE' not found"));
    EXPECT_EQ(v.location, QString());
}

} // namespace
