#pragma once
// Shared set-up of the reporting tests: a company copy with the user
// "CLERK" signed in, the main data module connected to it, every message
// answered and recorded, and the report runner's entry recording the
// requests it is handed.

#include "../core/coretest.h"

#include "platform/os/printers.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/runner/repinfo.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace reportingtest {

class ReportingTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        exec(QStringLiteral("insert into USERMASTER (USERNAME, FIRSTNAME, ADLEVEL, PWORD) values ('CLERK', 'Clerk', 0, '')"));
        writeOverride(company);
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        core::run().CurrentUserName = QStringLiteral("CLERK");
        core::run().CompanyID = QStringLiteral("DEMO");
        reporting::ReportRequest() = {};
        reporting::setRunReportEntry([this](const reporting::TRepInfo &r) { requests << r; });
        // This computer has no printer unless a test gives it one.
        os::setPrinterNamesSource([this] { return printers; });
        ui::clearShownMessages();
        testsupport::setUpDone("ReportingTest");
    }

    void TearDown() override
    {
        modalTimers.reset();
        reporting::setRunReportEntry({});
        os::setPrinterNamesSource({});
        reporting::ReportRequest() = {};
        CoreTest::TearDown();
    }

    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    QVariant committed(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        const QVariant v = db::selectValue(d, sql, params, &read);
        read.commit();
        return v;
    }

    // Runs fn on the next modal dialog once it is up; one left open is
    // closed after a while, so that a test never hangs on it.
    void whenModal(std::function<void(QDialog *)> fn)
    {
        whenModalUp([](QWidget *w) { return qobject_cast<QDialog *>(w) != nullptr; },
                    [fn](QWidget *w) {
                        QPointer<QDialog> shown(qobject_cast<QDialog *>(w));
                        fn(shown);
                        // What it opened on top of itself and left open closes
                        // with it: the dialog's own run cannot end below
                        // another one.
                        QTimer::singleShot(3000, shown.data(), [shown] {
                            while (shown && shown->isVisible()) {
                                auto *top = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                                if (!top)
                                    break;
                                top->reject();
                                if (top == shown)
                                    break;
                            }
                        });
                    },
                    [] { ADD_FAILURE() << "no modal dialog came up"; });
    }

    QString company;
    QStringList printers;
    QList<reporting::TRepInfo> requests;
};

// Types Text into the criteria form's first row and presses OK, as a
// user answers it.
inline void TypeFirstCriterionAndOk(reporting::TfrmParam *Form, const QString &Text)
{
    ui::TDBVerticalGrid *grid = Form->pCardView;
    const QModelIndex at = grid->model()->index(0, 0);
    grid->setFocus();
    grid->setCurrentIndex(at);
    grid->edit(at);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(at));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, Text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    Form->btnOK->click();
}

} // namespace reportingtest
