// The sales order SO1 open on two workstations at once. Workstation A is
// the screen of this test; workstation B is the same screen in a process
// of its own (this test executable running the same case with
// TVN_ORDER_WORKSTATION naming A's company), typed into as a user types,
// told what to do over its stdin. What is stored is read through a third
// attachment.
//
// A save that meets B's change asks the record screens' question: Yes
// writes A's changes over what B stored, No keeps A's edit on the screen,
// unsaved, and the close asks about it. Two lines started at once on both
// workstations and saved together (a gate opens both saves) never share a
// number, and the header's totals stay the sum of the lines.
#include "../documents/linestest.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/messagebox.h"
#include "sales/frmsalesorders.h"

#include <QProcess>
#include <QTest>
#include <iostream>
#include <string>

namespace {

using sales::TfrmSalesOrders;

const QString kQuestion = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");
const QString kSavePending = QStringLiteral("Do you wish to save pending changes?");

void type(QWidget *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Workstation B as seen from A: a process running this same case.
class Workstation {
public:
    Workstation(const QString &company)
    {
        const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TVN_ORDER_WORKSTATION"), company);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(t->test_suite_name()),
                                                                    QLatin1String(t->name()))});
    }
    ~Workstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            tell(QStringLiteral("quit"));
            if (!m_process.waitForFinished(20000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void tell(const QString &command)
    {
        m_process.write((command + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(5000);
    }
    // B's next answer (its lines start with "B "), without the prefix.
    QString answer(int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("B ")))
                    return line.mid(2);
            }
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning) {
                ADD_FAILURE() << "workstation B did not answer: "
                              << QString::fromUtf8(m_process.readAllStandardError()).right(2000).toStdString();
                return QString();
            }
            m_process.waitForReadyRead(100);
        }
    }
    QString ask(const QString &command)
    {
        tell(command);
        return answer();
    }

private:
    QProcess m_process;
};

class SalesOrderConflictTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows({"insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('SO1', 10, 'OLD')",
              "update SALESLINES set LINECODE = 'BOLT-M8', CODETYPE = 'Item Code', ORDERQTY = 1, LINESTATUS = 'Open'"});
        const QString other = qEnvironmentVariable("TVN_ORDER_WORKSTATION");
        if (other.isEmpty())
            return;
        // Workstation B signs in to A's company instead of its own copy.
        delete core::dmModule();
        core::setDmModule(nullptr);
        writeOverride(other);
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected);
        signIn(QStringLiteral("ADMIN"), true);
        servesAsB = true;
    }

    TfrmSalesOrders *openOrder(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        return f;
    }

    static QWidget *editor(TfrmSalesOrders *f, const char *name) { return f->findChild<QWidget *>(QLatin1String(name)); }

    static void showLines(TfrmSalesOrders *f)
    {
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(200);
        settle();
    }

    static bool onLine(TfrmSalesOrders *f, int number)
    {
        return f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), number);
    }

    // A new line of BOLT-M8, typed, not saved yet: its number.
    static int startLine(TfrmSalesOrders *f)
    {
        f->acAdd->trigger();
        settle();
        db::SqlDataSet &l = *f->qryDetailLines_;
        if (l.state() != db::DataSetState::Insert)
            return -1;
        l.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
        type(editor(f, "edtCode"), QStringLiteral("BOLT-M8"));
        settle();
        type(editor(f, "edtOrderQty"), QStringLiteral("2"));
        settle();
        return l.fieldByName(QStringLiteral("LINENUMBER")).asInt();
    }

    // Workstation B: commands from stdin, one a line, each answered on
    // stdout with a line starting "B ": "open ORDER" (opened), "describe
    // TEXT" (typed into the description and saved), "qty LINE VALUE" (typed
    // into that line's quantity and saved), "start" (a new line of BOLT-M8
    // typed, not saved: "started NUMBER"), "save" and "quit". The saves
    // answer "saved", or "editing" when the record stayed in edit.
    void serveAsB()
    {
        TfrmSalesOrders *f = nullptr;
        const auto say = [](const QString &text) {
            std::cout << "B " << text.toStdString() << std::endl;
        };
        std::string input;
        while (std::getline(std::cin, input)) {
            const QString line = QString::fromStdString(input).trimmed();
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            const QString rest = line.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("quit"))
                break;
            if (word == QLatin1String("open")) {
                f = openOrder(rest);
                say(f ? QStringLiteral("opened") : QStringLiteral("not opened"));
            } else if (word == QLatin1String("describe")) {
                f->pcMaster->setCurrentWidget(f->tsDetail);
                settle();
                type(editor(f, "edtDescription"), rest);
                f->acSave->trigger();
                settle();
                say(f->qryMasterEntry_->isEditing() ? QStringLiteral("editing") : QStringLiteral("saved"));
            } else if (word == QLatin1String("qty")) {
                showLines(f);
                onLine(f, rest.section(QLatin1Char(' '), 0, 0).toInt());
                type(editor(f, "edtOrderQty"), rest.section(QLatin1Char(' '), 1));
                f->acSave->trigger();
                settle();
                say(f->qryDetailLines_->isEditing() ? QStringLiteral("editing") : QStringLiteral("saved"));
            } else if (word == QLatin1String("start")) {
                if (f->pcMaster->currentWidget() != f->tsLines)
                    showLines(f);
                say(QStringLiteral("started %1").arg(startLine(f)));
            } else if (word == QLatin1String("save")) {
                f->acSave->trigger();
                settle();
                say(f->qryDetailLines_->isEditing() ? QStringLiteral("editing") : QStringLiteral("saved"));
            }
        }
        if (f) {
            f->close();
            settle();
        }
        std::cout << "B done" << std::endl;
    }

    // A on SO1's lines, on line 10, after B stored 5 on it since A read it.
    TfrmSalesOrders *openWhileBStoresFive(Workstation &b)
    {
        TfrmSalesOrders *a = openOrder(QStringLiteral("SO1"));
        if (!a)
            return nullptr;
        showLines(a);
        EXPECT_EQ(b.ask(QStringLiteral("open SO1")), QStringLiteral("opened"));
        EXPECT_EQ(b.ask(QStringLiteral("qty 10 5")), QStringLiteral("saved"));
        EXPECT_EQ(storedQty(10), QStringLiteral("5.0000"));
        EXPECT_TRUE(onLine(a, 10));
        return a;
    }

    QString stored(const QString &columns, const QString &where = QStringLiteral("ORDERNUMBER='SO1'"))
    {
        return newest(QStringLiteral("SALESHEADER"), columns, where);
    }
    QString storedQty(int number)
    {
        return newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERQTY"),
                      QStringLiteral("ORDERNUMBER='SO1' and LINENUMBER=%1").arg(number));
    }

    // Every message is recorded; the question is answered as the list says,
    // in turn; the rest with their default buttons.
    void answerQuestion(QList<int> answers)
    {
        ui::setMessageAnswerer([this, answers](const ui::MessageRequest &r) mutable {
            asked << r.text;
            if (r.text == kQuestion && !answers.isEmpty())
                return answers.takeFirst();
            if (r.text == kSavePending)
                return pendingAnswer;
            return ui::modalResultOf(r.defaultButton);
        });
    }
    QStringList asked;
    int pendingAnswer = ui::mrNo;
    bool servesAsB = false;
};

// B changes the description and saves; A, with the order open since before,
// changes another field: no question, both changes stored. A that changed
// the description too is asked: No keeps A's texts on the screen in edit
// (B's stored), Save asks again, and the close asks about the edit; Yes
// stores A's changes.
TEST_F(SalesOrderConflictTest, AHeaderChangedByAnotherWorkstation)
{
    if (servesAsB)
        return serveAsB();
    Workstation b(company);
    TfrmSalesOrders *a = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(a);
    a->pcMaster->setCurrentWidget(a->tsDetail);
    settle();
    ASSERT_EQ(b.ask(QStringLiteral("open SO1")), QStringLiteral("opened"));
    ASSERT_EQ(b.ask(QStringLiteral("describe From B")), QStringLiteral("saved"));
    answerQuestion({});
    type(editor(a, "edtPurchaseReference"), QStringLiteral("PO-A"));
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList());
    EXPECT_FALSE(a->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("ORDERDESCRIPTION,PURCHASEREFERENCE")), QStringLiteral("From B|PO-A"));

    // The same field on both.
    ASSERT_EQ(b.ask(QStringLiteral("describe Again B")), QStringLiteral("saved"));
    type(editor(a, "edtDescription"), QStringLiteral("From A"));
    type(editor(a, "edtPurchaseReference"), QStringLiteral("PO-A2"));
    answerQuestion({ui::mrNo, ui::mrNo});
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_EQ(a->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor(a, "edtDescription"))->text(), QStringLiteral("From A"));
    EXPECT_EQ(stored(QStringLiteral("ORDERDESCRIPTION,PURCHASEREFERENCE")), QStringLiteral("Again B|PO-A"));
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, (QStringList{kQuestion, kQuestion}));
    EXPECT_EQ(a->qryMasterEntry_->state(), db::DataSetState::Edit);
    // Closing with the edit asks; No closes, B's row stays.
    asked.clear();
    pendingAnswer = ui::mrNo;
    a->close();
    settle();
    EXPECT_EQ(asked, QStringList{kSavePending});
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(stored(QStringLiteral("ORDERDESCRIPTION,PURCHASEREFERENCE")), QStringLiteral("Again B|PO-A"));

    // Yes: A's changes over B's.
    a = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(a);
    a->pcMaster->setCurrentWidget(a->tsDetail);
    settle();
    ASSERT_EQ(b.ask(QStringLiteral("describe Third B")), QStringLiteral("saved"));
    type(editor(a, "edtDescription"), QStringLiteral("From A"));
    type(editor(a, "edtPurchaseReference"), QStringLiteral("PO-A3"));
    asked.clear();
    answerQuestion({ui::mrYes});
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_FALSE(a->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("ORDERDESCRIPTION,PURCHASEREFERENCE")), QStringLiteral("From A|PO-A3"));
    a->close();
    settle();
}

// B changes line 10's quantity to 5, A to 7: the question. No keeps 7 on
// the screen in edit, 5 stored; Save asks again; the close asks about the
// line. Yes stores 7.
TEST_F(SalesOrderConflictTest, ALineChangedByAnotherWorkstation)
{
    if (servesAsB)
        return serveAsB();
    Workstation b(company);
    TfrmSalesOrders *a = openWhileBStoresFive(b);
    ASSERT_TRUE(a);
    type(editor(a, "edtOrderQty"), QStringLiteral("7"));
    answerQuestion({ui::mrNo, ui::mrNo});
    a->acSave->trigger();
    settle();
    db::SqlDataSet &l = *a->qryDetailLines_;
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_EQ(l.state(), db::DataSetState::Edit);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("ORDERQTY")).value()), db::Decimal(7));
    EXPECT_EQ(storedQty(10), QStringLiteral("5.0000"));
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, (QStringList{kQuestion, kQuestion}));
    EXPECT_EQ(l.state(), db::DataSetState::Edit);
    EXPECT_EQ(storedQty(10), QStringLiteral("5.0000"));
    asked.clear();
    pendingAnswer = ui::mrNo;
    a->close();
    settle();
    EXPECT_EQ(asked, QStringList{kSavePending});
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(storedQty(10), QStringLiteral("5.0000"));

    a = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(a);
    showLines(a);
    ASSERT_EQ(b.ask(QStringLiteral("qty 10 6")), QStringLiteral("saved"));
    ASSERT_TRUE(onLine(a, 10));
    type(editor(a, "edtOrderQty"), QStringLiteral("7"));
    asked.clear();
    answerQuestion({ui::mrYes});
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_FALSE(a->qryDetailLines_->isEditing());
    EXPECT_EQ(storedQty(10), QStringLiteral("7.0000"));
    a->close();
    settle();
}

// B stores 5 on line 10; A, who typed 7, saves, answers No, then presses
// Cancel: A's grid shows 5 (the order read again), nothing is pending, and
// a Save with no new change writes nothing. A then types 9 and saves: no
// question, for the 5 now shown is what is stored; 9 stored. The same on
// the header: B's description shows after A's Cancel, and A's next change
// is stored beside it without a question.
TEST_F(SalesOrderConflictTest, ACancelledConflictKeepsTheOtherWorkstationsValue)
{
    if (servesAsB)
        return serveAsB();
    Workstation b(company);
    TfrmSalesOrders *a = openWhileBStoresFive(b);
    ASSERT_TRUE(a);
    type(editor(a, "edtOrderQty"), QStringLiteral("7"));
    answerQuestion({ui::mrNo});
    a->acSave->trigger();
    settle();
    db::SqlDataSet &l = *a->qryDetailLines_;
    ASSERT_EQ(asked, QStringList{kQuestion});
    ASSERT_EQ(l.state(), db::DataSetState::Edit);
    const QString lineBefore = newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERQTY, SYSDATEMODIFIED"),
                                      QStringLiteral("ORDERNUMBER='SO1' and LINENUMBER=10"));
    const QString headerBefore = stored(QStringLiteral("ORIGINALORDERAMOUNT, SYSDATEMODIFIED"));

    a->acCancel->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_FALSE(l.isEditing());
    EXPECT_FALSE(a->document().hasPendingChanges());
    ASSERT_TRUE(onLine(a, 10));
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("ORDERQTY")).value()), db::Decimal(5));
    // What the grid shows on the line.
    ui::TGridDBTableView *view = a->documentLinesView();
    ASSERT_NE(view, nullptr);
    int qtyColumn = -1;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->column(c) && view->column(c)->fieldName() == QLatin1String("ORDERQTY"))
            qtyColumn = c;
    ASSERT_GE(qtyColumn, 0);
    EXPECT_EQ(QLocale().toDouble(view->model()->index(l.recNo(), qtyColumn).data(Qt::DisplayRole).toString()), 5.0);
    EXPECT_FALSE(a->acCancel->isEnabled());

    // Save with nothing changed: nothing written, nothing asked.
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERQTY, SYSDATEMODIFIED"),
                     QStringLiteral("ORDERNUMBER='SO1' and LINENUMBER=10")),
              lineBefore);
    EXPECT_EQ(stored(QStringLiteral("ORIGINALORDERAMOUNT, SYSDATEMODIFIED")), headerBefore);

    // 9 typed and saved: stored over the 5 shown, without the question.
    ASSERT_TRUE(onLine(a, 10));
    type(editor(a, "edtOrderQty"), QStringLiteral("9"));
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(storedQty(10), QStringLiteral("9.0000"));

    // The header: B's description, A's description declined and
    // cancelled; A's purchase reference then stored beside B's text.
    a->pcMaster->setCurrentWidget(a->tsDetail);
    settle();
    ASSERT_EQ(b.ask(QStringLiteral("describe From B")), QStringLiteral("saved"));
    asked.clear();
    answerQuestion({ui::mrNo});
    type(editor(a, "edtDescription"), QStringLiteral("From A"));
    a->acSave->trigger();
    settle();
    ASSERT_EQ(asked, QStringList{kQuestion});
    a->acCancel->trigger();
    settle();
    EXPECT_FALSE(a->qryMasterEntry_->isEditing());
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor(a, "edtDescription"))->text(), QStringLiteral("From B"));
    type(editor(a, "edtPurchaseReference"), QStringLiteral("PO-A"));
    a->acSave->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{kQuestion});
    EXPECT_FALSE(a->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("ORDERDESCRIPTION,PURCHASEREFERENCE")), QStringLiteral("From B|PO-A"));
    a->close();
    settle();
}

TEST_F(SalesOrderConflictTest, TwoWorkstationsAddingLinesAtOnceNeverShareANumber)
{
    if (servesAsB)
        return serveAsB();
    Workstation b(company);
    TfrmSalesOrders *a = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(a);
    showLines(a);
    ASSERT_EQ(b.ask(QStringLiteral("open SO1")), QStringLiteral("opened"));
    answerQuestion({});
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Both lines started before either is saved: both take the same
        // number from what is stored.
        const QString started = b.ask(QStringLiteral("start"));
        const int mine = startLine(a);
        ASSERT_EQ(started, QStringLiteral("started %1").arg(mine));
        // The gate: both saves at once.
        b.tell(QStringLiteral("save"));
        a->acSave->trigger();
        settle();
        EXPECT_EQ(b.answer(), QStringLiteral("saved"));
        EXPECT_FALSE(a->qryDetailLines_->isEditing());
    }
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO1'")), 43);
    EXPECT_EQ(committed(QStringLiteral("select count(distinct LINENUMBER) from SALESLINES where ORDERNUMBER='SO1'")).toInt(), 43);
    EXPECT_EQ(stored(QStringLiteral("ORIGINALORDERAMOUNT")),
              committed(QStringLiteral("select cast(sum(EXTENDEDNETTPRICE) as numeric(18,2)) from SALESLINES where ORDERNUMBER='SO1'")).toString());
    a->close();
    settle();
}

} // namespace
