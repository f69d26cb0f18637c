// The e-mailed data forms in error as the office corrects them: only the
// e-mails flagged with errors are listed, by employee, and the search
// stays among them; the Detail page is the chosen e-mail's rows, corrected,
// added and deleted there, the e-mail staying listed whatever is done to
// its rows; the record buttons belong to the Detail page.
#include "../crm/masterstest.h"

#include "core/screenregistry.h"
#include "platform/ui/dbgrid.h"
#include "service/mobility/frmemailformerrors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using service::TfrmEmailFormErrors;

class EmailFormErrorsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        addHeader("Bob Hart", "msg-1@field", "service-sheet.xlsx", 1);
        addHeader("Ann Lee", "msg-2@field", "van-check.xlsx", 1);
        // Read in cleanly: not the screen's business.
        addHeader("Ann Lee", "msg-3@field", "timesheet.xlsx", 0);
        addRow("msg-1@field", "H", "CUSTOMER", "Harbor Marine", 1, "Customer Harbor Marine was not found");
        addRow("msg-1@field", "L", "ITEMCODE", "OIL-5L", 0, nullptr);
        addRow("msg-2@field", "H", "ODOMETER", "12x40", 1, "ODOMETER is not a number");
        addRow("msg-3@field", "H", "HOURS", "7.5", 0, nullptr);
        refreshReads();
    }

    void TearDown() override
    {
        if (m_form) {
            ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
            m_form->close();
            settle();
        }
        MastersTest::TearDown();
    }

    void addHeader(const char *employee, const char *email, const char *file, int errors)
    {
        exec(QStringLiteral("insert into INCOMINGDATAHEADER (EMPLOYEENAME, EMAILID, FILENAME, RECORDERRORS) "
                            "values (:E, :M, :F, :R)"),
             {{QStringLiteral("E"), QLatin1String(employee)}, {QStringLiteral("M"), QLatin1String(email)},
              {QStringLiteral("F"), QLatin1String(file)}, {QStringLiteral("R"), errors}});
    }

    void addRow(const char *email, const char *headerOrLine, const char *name, const char *value, int inError,
                const char *message)
    {
        exec(QStringLiteral("insert into INCOMINGDATA (EMPLOYEENAME, EMAILID, FILENAME, HEADERORLINE, FIELD1NAME, "
                            "FIELD1VALUE, RECORDINERROR, LOGMESSAGE) select EMPLOYEENAME, EMAILID, FILENAME, :H, :N, "
                            ":V, :I, :L from INCOMINGDATAHEADER where EMAILID = :M"),
             {{QStringLiteral("M"), QLatin1String(email)}, {QStringLiteral("H"), QLatin1String(headerOrLine)},
              {QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("V"), QLatin1String(value)},
              {QStringLiteral("I"), inError},
              {QStringLiteral("L"), message ? QVariant(QLatin1String(message)) : QVariant()}});
    }

    // The screen as its routine makes it, shown and active but not waited
    // for as the modal run waits.
    TfrmEmailFormErrors *open()
    {
        m_form = new TfrmEmailFormErrors;
        common::PrepareScreen(m_form);
        EXPECT_TRUE(activate(m_form));
        settle();
        return m_form;
    }

    static QStringList listed(TfrmEmailFormErrors *f, const char *field)
    {
        QStringList values;
        db::SqlDataSet &list = *f->qryParent_;
        const int at = list.recNo();
        for (list.first(); !list.eof(); list.next())
            values << list.fieldByName(QLatin1String(field)).asString();
        list.moveTo(at);
        return values;
    }

    static QStringList captions(ui::TGridDBTableView *view)
    {
        QStringList c;
        for (ui::TGridColumn *column : view->visibleColumns())
            c << column->caption();
        return c;
    }

    // The list on that e-mail, then its Detail page as Enter opens it.
    static void showEmail(TfrmEmailFormErrors *f, const char *email)
    {
        f->pcMaster->setCurrentWidget(f->tsList);
        settle();
        ASSERT_TRUE(f->qryParent_->locate(QStringLiteral("EMAILID"), QLatin1String(email), 0));
        f->DBView->setFocus();
        QTest::keyClick(f->DBView, Qt::Key_Return);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    }

    static void typeCell(TfrmEmailFormErrors *f, const char *field, const QString &text)
    {
        typeIntoCell(f->DBEntryView, f->qryMasterEntry_->recNo(), columnOf(f->DBEntryView, QLatin1String(field)), text);
        settle();
    }

    // A space on the current row's "In Error" box, as the user ticks it.
    static void toggleInError(TfrmEmailFormErrors *f)
    {
        ui::TGridDBTableView *view = f->DBEntryView;
        view->setFocus();
        view->setCurrentIndex(view->model()->index(f->qryMasterEntry_->recNo(),
                                                   columnOf(view, QStringLiteral("RECORDINERROR"))));
        QTest::keyClick(view, Qt::Key_Space);
        settle();
    }

    static QString saveWithF6(TfrmEmailFormErrors *f)
    {
        ui::clearShownMessages();
        QTest::keyClick(f, Qt::Key_F6);
        settle();
        return lastMessageText();
    }

    QPointer<TfrmEmailFormErrors> m_form;
};

TEST_F(EmailFormErrorsTest, ListsTheEmailsInErrorByEmployeeAndShowsTheChosenOnesRows)
{
    auto *f = open();
    EXPECT_EQ(f->windowTitle(), "Email Form Errors ");
    EXPECT_EQ(captions(f->DBView), (QStringList{"Employee", "Email ID", "File Name", "Errors"}));
    EXPECT_EQ(listed(f, "EMAILID"), (QStringList{"msg-2@field", "msg-1@field"}));

    // The search keeps to the e-mails in error: Ann's clean timesheet
    // stays out.
    f->GridSearch->setFocus();
    QTest::keyClicks(f->GridSearch, "Ann");
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    settle();
    EXPECT_EQ(listed(f, "EMAILID"), (QStringList{"msg-2@field"}));
    f->GridSearch->clear();
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    settle();
    EXPECT_EQ(listed(f, "EMAILID"), (QStringList{"msg-2@field", "msg-1@field"}));

    showEmail(f, "msg-1@field");
    QStringList expected{"Employee", "Email ID", "File Name", "Header (H) or Line (L)", "Group"};
    for (int i = 1; i <= 20; ++i)
        expected << QStringLiteral("Field %1 Name").arg(i) << QStringLiteral("Field %1 Value").arg(i);
    expected << "In Error" << "Error Message";
    EXPECT_EQ(captions(f->DBEntryView), expected);
    ASSERT_EQ(f->qryMasterEntry_->recordCount(), 2);
    f->qryMasterEntry_->first();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("FIELD1VALUE").asString(), "Harbor Marine");
    // The reading-in's message is shown, never typed over.
    QAbstractItemModel *m = f->DBEntryView->model();
    EXPECT_FALSE(m->flags(m->index(0, columnOf(f->DBEntryView, "LOGMESSAGE"))).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(m->index(0, columnOf(f->DBEntryView, "LOGMESSAGE")).data().toString(),
              "Customer Harbor Marine was not found");
    EXPECT_TRUE(m->flags(m->index(0, columnOf(f->DBEntryView, "FIELD1VALUE"))).testFlag(Qt::ItemIsEditable));
}

TEST_F(EmailFormErrorsTest, ACorrectedRowIsStoredAndItsEmailStaysListed)
{
    auto *f = open();
    showEmail(f, "msg-1@field");
    f->qryMasterEntry_->first();
    typeCell(f, "FIELD1VALUE", "Harbour Marine");
    toggleInError(f);
    EXPECT_EQ(saveWithF6(f), QString());
    EXPECT_EQ(committed("select FIELD1VALUE || ':' || RECORDINERROR from INCOMINGDATA where EMAILID = 'msg-1@field' "
                        "and FIELD1NAME = 'CUSTOMER'")
                  .toString(),
              "Harbour Marine:0");
    // No row of it is in error now; the e-mail is still listed, and its
    // flag is not the screen's to clear.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(listed(f, "EMAILID"), (QStringList{"msg-2@field", "msg-1@field"}));
    EXPECT_EQ(committed("select RECORDERRORS from INCOMINGDATAHEADER where EMAILID = 'msg-1@field'").toInt(), 1);

    // A correction pending on close is asked about; Yes stores it.
    showEmail(f, "msg-2@field");
    typeCell(f, "FIELD1VALUE", "12040");
    answerQuestions(ui::mrYes);
    ui::clearShownMessages();
    f->close();
    settle();
    EXPECT_EQ(lastMessageText(), "Do you wish to save pending changes?");
    EXPECT_EQ(committed("select FIELD1VALUE from INCOMINGDATA where EMAILID = 'msg-2@field'").toString(), "12040");
}

TEST_F(EmailFormErrorsTest, ANewRowBelongsToTheChosenEmail)
{
    auto *f = open();
    showEmail(f, "msg-2@field");
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    settle();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("EMAILID").asString(), "msg-2@field");
    EXPECT_TRUE(f->DBEntryView->hasFocus());
    typeCell(f, "FIELD1NAME", "FUEL");
    typeCell(f, "FIELD1VALUE", "Full");
    // A header or a line, nothing else the table would refuse.
    {
        ui::TGridDBTableView *view = f->DBEntryView;
        const QModelIndex at = view->model()->index(f->qryMasterEntry_->recNo(), columnOf(view, "HEADERORLINE"));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(at));
        ASSERT_NE(combo, nullptr);
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            if (!combo->itemText(i).isEmpty())
                offered << combo->itemText(i);
        EXPECT_EQ(offered, (QStringList{"H", "L"}));
        EXPECT_FALSE(combo->isEditable());
        QTest::keyClick(combo, Qt::Key_Escape);
        settle();
    }
    chooseInCell(f->DBEntryView, f->qryMasterEntry_->recNo(), "HEADERORLINE", "L");
    settle();
    EXPECT_EQ(saveWithF6(f), QString());
    EXPECT_EQ(committed("select list(FIELD1NAME || ':' || HEADERORLINE, ',') from (select FIELD1NAME, HEADERORLINE "
                        "from INCOMINGDATA where EMAILID = 'msg-2@field' order by SYSUNIQUEID)")
                  .toString(),
              "ODOMETER:H,FUEL:L");
}

TEST_F(EmailFormErrorsTest, DeletingTheLastRowsLeavesTheEmailListedWithAnEmptyGrid)
{
    auto *f = open();
    // On the List page the record buttons are not there and Delete never
    // works, whatever the list holds.
    EXPECT_FALSE(f->btnAdd->isVisibleTo(f));
    EXPECT_FALSE(f->btnDelete->isVisibleTo(f));
    EXPECT_FALSE(f->acDelete->isEnabled());
    QTest::keyClick(f, Qt::Key_F8);
    settle();
    EXPECT_EQ(count("select count(*) from INCOMINGDATA"), 4);

    showEmail(f, "msg-1@field");
    EXPECT_TRUE(f->btnDelete->isVisibleTo(f));
    answerQuestions(ui::mrYes);
    for (int left = 2; left > 0; --left) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(f->acDelete->isEnabled());
        QTest::mouseClick(f->btnDelete, Qt::LeftButton);
        settle();
        EXPECT_EQ(count("select count(*) from INCOMINGDATA where EMAILID = 'msg-1@field'"), left - 1);
    }
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 0);
    EXPECT_FALSE(f->acDelete->isEnabled());
    // The other e-mails' rows are untouched and the e-mail stays listed.
    EXPECT_EQ(count("select count(*) from INCOMINGDATA"), 2);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(listed(f, "EMAILID"), (QStringList{"msg-2@field", "msg-1@field"}));
    showEmail(f, "msg-1@field");
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 0);
}

TEST_F(EmailFormErrorsTest, WithNoEmailInErrorAddDoesNothing)
{
    exec("update INCOMINGDATAHEADER set RECORDERRORS = 0");
    refreshReads();
    auto *f = open();
    EXPECT_TRUE(listed(f, "EMAILID").isEmpty());
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Nor does the Detail page show for no e-mail.
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(count("select count(*) from INCOMINGDATA"), 4);
}

// The menu's action runs the routine, which shows the screen modally and
// frees it once closed.
TEST_F(EmailFormErrorsTest, TheActionShowsTheScreenModally)
{
    QString title;
    bool modal = false;
    QPointer<TfrmEmailFormErrors> shown;
    whenModal([&](QWidget *w) {
        shown = qobject_cast<TfrmEmailFormErrors *>(w);
        if (!shown)
            return;
        title = shown->windowTitle();
        modal = shown->isModal();
        shown->close();
    });
    core::dmModule()->MainActions->find(QStringLiteral("acEmailFormErrors"))->execute();
    settle();
    EXPECT_EQ(title, "Email Form Errors ");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(shown.isNull());

    // A caller's text is kept by the screen and changes nothing it shows.
    QString kept;
    QStringList listedThen;
    whenModal([&](QWidget *w) {
        if (auto *f = qobject_cast<TfrmEmailFormErrors *>(w)) {
            settle();
            kept = f->passedText;
            listedThen = listed(f, "EMAILID");
            f->close();
        }
    });
    core::CallOpenRoutine(QStringLiteral("ShowEmailFormErrors"), {QStringLiteral("msg-1@field")});
    settle();
    EXPECT_EQ(kept, "msg-1@field");
    EXPECT_EQ(listedThen, (QStringList{"msg-2@field", "msg-1@field"}));
}

} // namespace
