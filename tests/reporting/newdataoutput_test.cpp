// "New Data Output": a definition made from scratch or copied from another,
// typed into the real editors, the output to copy chosen from its pick list
// by F3, and each answer's check with its message and where the focus goes.
#include "reportingtest.h"

#include "common/frmqrylookup.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "reporting/developer/frmnewdataoutput.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using reporting::NewDataOutputAnswers;
using reporting::TfrmNewDataOutput;

class NewDataOutputTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        exec(QStringLiteral("delete from OUTPUTMASTER"));
        const char *rows[][4] = {
            {"Invoice", "0", "Report", "System"},          {"invoice", "0", "Report", "Company"},
            {"Stock Analysis", "1", "Analysis", "System"}, {"Stock Copy", "1", "Analysis", "Company"},
            {"Open Orders", "4", "Inquiry", "System"},     {"Delivery Docket", "0", "Report", "System"},
        };
        for (const auto &r : rows)
            exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, "
                                "OUTPUTGROUP) values (:N, :T, :TN, :L, 'Sales')"),
                 {{QStringLiteral("N"), QString::fromLatin1(r[0])},
                  {QStringLiteral("T"), QString::fromLatin1(r[1]).toInt()},
                  {QStringLiteral("TN"), QString::fromLatin1(r[2])},
                  {QStringLiteral("L"), QString::fromLatin1(r[3])}});
    }

    static void settle() { QTest::qWait(20); }

    // The dialog shown as the user sees it, active.
    std::unique_ptr<TfrmNewDataOutput> open()
    {
        auto d = std::make_unique<TfrmNewDataOutput>();
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        settle();
        return d;
    }

    static void type(QLineEdit *Edit, const QString &Text)
    {
        ui::focusEditor(Edit);
        settle();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        for (const QChar c : Text) {
            QTest::keyClicks(Edit, QString(c));
            QCoreApplication::processEvents();
        }
    }

    // F3 on the output to copy; the pick list's row of that name and level
    // is taken. The list's title and captions are kept.
    void pickToCopy(TfrmNewDataOutput &d, const QString &Name, const QString &Level)
    {
        whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmqryLookup *>(w) != nullptr; },
                    [this, Name, Level](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            pickTitle = lookup->windowTitle();
            ui::TGridDBTableView *view = lookup->DBView;
            pickCaptions.clear();
            for (int c = 0; c < int(view->columns().size()); ++c)
                if (view->columns().at(c)->isVisible())
                    pickCaptions << view->columns().at(c)->caption();
            const int name = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("OUTPUTNAME"))));
            const int level = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("OUTPUTLEVEL"))));
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                if (view->dataModel()->text(r, name) == Name && view->dataModel()->text(r, level) == Level) {
                    view->setFocusedRow(r);
                    lookup->btnClose->click();
                    return;
                }
            ADD_FAILURE() << "no row " << Name.toStdString();
        });
        ui::focusEditor(d.edtCopyFrom);
        settle();
        QTest::keyClick(d.edtCopyFrom, Qt::Key_F3);
        settle();
    }

    // Create is pressed; the message shown (empty for none) and whether the
    // dialog took the answers.
    QString create(TfrmNewDataOutput &d)
    {
        ui::clearShownMessages();
        d.btnOK->click();
        settle();
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    QString key(const QString &Name, const QString &Level) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from OUTPUTMASTER where OUTPUTNAME = :N and OUTPUTLEVEL = :L"),
                            {{QStringLiteral("N"), Name}, {QStringLiteral("L"), Level}})
            .toString();
    }

    QString pickTitle;
    QStringList pickCaptions;
};

// From scratch: the dialog opens so, the copy controls off and the name in
// focus; a blank name is refused there; the type and name chosen come back
// with the use "Copy to Company" and nothing to copy. Cancel gives false.
TEST_F(NewDataOutputTest, FromScratchNeedsANameAndCancelGivesNothing)
{
    NewDataOutputAnswers answers;
    bool shownRight = false;
    whenModal([&](QDialog *modal) {
        auto *d = qobject_cast<TfrmNewDataOutput *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Data Output"));
        EXPECT_TRUE(d->rbScratch->isChecked());
        EXPECT_TRUE(d->rbTypeButtons->button(0)->isChecked());
        for (QWidget *w : {static_cast<QWidget *>(d->edtCopyFrom), static_cast<QWidget *>(d->edtCopyName),
                           static_cast<QWidget *>(d->edtReportName), static_cast<QWidget *>(d->rgpUse)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(d->rbType->isEnabled() && d->edtName->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d->edtName);
        shownRight = true;

        EXPECT_EQ(create(*d), reporting::kNewDataOutputEnterName);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d->edtName);
        type(d->edtName, QStringLiteral("   "));
        EXPECT_EQ(create(*d), reporting::kNewDataOutputEnterName);

        d->rbTypeButtons->button(4)->click();
        type(d->edtName, QStringLiteral("Open Orders Today"));
        EXPECT_EQ(create(*d), QString());
    });
    ASSERT_TRUE(reporting::ShowNewDataOutput(answers));
    EXPECT_TRUE(shownRight);
    EXPECT_EQ(answers.OutputType, 4);
    EXPECT_EQ(answers.OutputName, QStringLiteral("Open Orders Today"));
    EXPECT_EQ(answers.OutputUse, 0);
    EXPECT_TRUE(answers.NameToCopy.isEmpty() && answers.CopyOutputName.isEmpty());
    EXPECT_EQ(answers.CopyKey, 0);

    whenModal([](QDialog *modal) {
        auto *d = qobject_cast<TfrmNewDataOutput *>(modal);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->edtName, QStringLiteral("Dropped"));
        d->btnCancel->click();
    });
    NewDataOutputAnswers cancelled;
    EXPECT_FALSE(reporting::ShowNewDataOutput(cancelled));
    EXPECT_TRUE(cancelled.OutputName.isEmpty());
}

// "Copy to Company": the output to copy is asked for first; a "Company"
// definition of its name (in any case) refuses the copy, the focus on the
// output to copy; otherwise the copy keeps the name and the row's key.
TEST_F(NewDataOutputTest, CopyToCompanyIsRefusedWhereTheCompanyHasTheName)
{
    auto d = open();
    d->rbCopy->click();
    settle();
    EXPECT_TRUE(d->edtCopyFrom->isEnabled() && d->rgpUse->isEnabled());
    EXPECT_FALSE(d->edtCopyName->isEnabled() || d->edtReportName->isEnabled() || d->rbType->isEnabled()
                 || d->edtName->isEnabled());
    EXPECT_EQ(d->focusWidget(), d->edtCopyFrom);
    EXPECT_EQ(create(*d), reporting::kNewDataOutputSelectCopy);
    EXPECT_EQ(d->focusWidget(), d->edtCopyFrom);

    // Typing does not fill it: only the pick list does.
    QTest::keyClicks(d->edtCopyFrom, QStringLiteral("Invoice"));
    EXPECT_TRUE(d->edtCopyFrom->text().isEmpty());

    pickToCopy(*d, QStringLiteral("Invoice"), QStringLiteral("System"));
    EXPECT_EQ(pickTitle, QStringLiteral("Select an Output"));
    EXPECT_EQ(pickCaptions, (QStringList{QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Category"),
                                         QStringLiteral("Level")}));
    EXPECT_EQ(d->edtCopyFrom->text(), QStringLiteral("Invoice"));
    EXPECT_EQ(d->edtCopyName->text(), QStringLiteral("Invoice"));
    EXPECT_EQ(create(*d), reporting::kNewDataOutputCompanyExists);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), d->edtCopyFrom);

    exec(QStringLiteral("delete from OUTPUTMASTER where OUTPUTNAME = 'invoice'"));
    EXPECT_EQ(create(*d), QString());
    EXPECT_TRUE(d->Result);
    const NewDataOutputAnswers a = d->answers();
    EXPECT_EQ(a.NameToCopy, QStringLiteral("Invoice"));
    EXPECT_EQ(a.CopyOutputName, QStringLiteral("Invoice"));
    EXPECT_EQ(QString::number(qint64(a.CopyKey)), key(QStringLiteral("Invoice"), QStringLiteral("System")));
    EXPECT_EQ(a.OutputUse, 0);
    EXPECT_EQ(a.OutputType, 0);
}

// Picking shows the type of the output picked; "Add New to Company" of an
// analysis needs only a copy name (a company one of that name is no
// matter), the report file name staying off.
TEST_F(NewDataOutputTest, AddNewOfAnAnalysisNeedsOnlyACopyName)
{
    auto d = open();
    d->rbCopy->click();
    settle();
    pickToCopy(*d, QStringLiteral("Open Orders"), QStringLiteral("System"));
    EXPECT_TRUE(d->rbTypeButtons->button(4)->isChecked());
    EXPECT_EQ(d->rbTypeButtons->checkedButton()->text(), QStringLiteral("Inquiry"));

    d->rgpUseButtons->button(1)->click();
    settle();
    EXPECT_TRUE(d->edtCopyName->isEnabled());
    EXPECT_TRUE(d->edtCopyName->text().isEmpty());
    pickToCopy(*d, QStringLiteral("Stock Analysis"), QStringLiteral("System"));
    EXPECT_EQ(d->rbTypeButtons->checkedButton()->text(), QStringLiteral("Analysis"));
    EXPECT_FALSE(d->edtReportName->isEnabled());
    EXPECT_TRUE(d->edtCopyName->text().isEmpty());
    EXPECT_EQ(create(*d), reporting::kNewDataOutputEnterName);
    EXPECT_EQ(d->focusWidget(), d->edtCopyName);

    type(d->edtCopyName, QStringLiteral("Stock Copy"));
    EXPECT_EQ(create(*d), QString());
    const NewDataOutputAnswers a = d->answers();
    EXPECT_EQ(a.OutputType, 1);
    EXPECT_EQ(a.OutputUse, 1);
    EXPECT_EQ(a.NameToCopy, QStringLiteral("Stock Analysis"));
    EXPECT_EQ(a.CopyOutputName, QStringLiteral("Stock Copy"));
    EXPECT_TRUE(a.OutputFileName.isEmpty());

    // Back to "Copy to Company": the name to copy is the copy's name again.
    auto again = open();
    again->rbCopy->click();
    settle();
    pickToCopy(*again, QStringLiteral("Stock Analysis"), QStringLiteral("System"));
    again->rgpUseButtons->button(1)->click();
    settle();
    again->rgpUseButtons->button(0)->click();
    settle();
    EXPECT_EQ(again->edtCopyName->text(), QStringLiteral("Stock Analysis"));
    EXPECT_FALSE(again->edtCopyName->isEnabled() || again->edtReportName->isEnabled());
}

// A new report copy needs a bare report file name (no extension, no
// folder) and a copy name the company does not have; each refusal puts the
// focus on its field with the text selected.
TEST_F(NewDataOutputTest, ANewReportCopyNeedsABareFileNameAndANameOfItsOwn)
{
    auto d = open();
    d->rbCopy->click();
    settle();
    pickToCopy(*d, QStringLiteral("Delivery Docket"), QStringLiteral("System"));
    d->rgpUseButtons->button(1)->click();
    settle();
    EXPECT_TRUE(d->edtReportName->isEnabled());
    type(d->edtCopyName, QStringLiteral("INVOICE"));
    struct Case {
        const char *file, *message;
        QLineEdit *focus;
    } cases[] = {
        {"", "Please enter a report file name", d->edtReportName},
        {"Invoice.fr3", "Please remove the file extention from the report file name", d->edtReportName},
        {"Reports\\Invoice", "Please remove the file path from the report file name", d->edtReportName},
        {"Docket2", "Sorry a company level output with this name already exists", d->edtCopyName},
    };
    for (const Case &c : cases) {
        type(d->edtReportName, QString::fromLatin1(c.file));
        EXPECT_EQ(create(*d), QLatin1String(c.message)) << c.file;
        EXPECT_EQ(d->focusWidget(), c.focus) << c.file;
        if (!c.focus->text().isEmpty()) {
            EXPECT_EQ(c.focus->selectedText(), c.focus->text()) << c.file;
        }
        EXPECT_FALSE(d->Result) << c.file;
    }
    type(d->edtCopyName, QStringLiteral("Delivery Docket Two"));
    EXPECT_EQ(create(*d), QString());
    const NewDataOutputAnswers a = d->answers();
    EXPECT_EQ(a.OutputFileName, QStringLiteral("Docket2"));
    EXPECT_EQ(a.CopyOutputName, QStringLiteral("Delivery Docket Two"));
    EXPECT_EQ(a.OutputType, 0);
}

} // namespace
