/*
 * Gives each test a company with its settings loaded, a Reports folder under the program folder
 * and a viewer object that stores what it is handed, so runs can be checked without a window or a
 * printer. A layout goes from listLayout through saveLayout to disk, comes back as prepared pages
 * in RecordingViewer::shown, and pageTexts turns those into strings to compare. Preview and print
 * both write to shown, so the latest one counts. The viewer is installed in SetUp and must be
 * taken out in TearDown, as it is a member of the fixture.
 */
#pragma once
// The report runner's tests: a company copy, layouts of the tests' own in
// the program folder, and a recording viewer standing where the preview,
// printer and designer will be.

#include "reportingtest.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/report/viewer.h"
#include "reporting/runner/reportrunner.h"

#include <QDir>
#include <QFile>

namespace runnertest {

using namespace report;

inline ReportObject textObject(const QString &name, double top, const QString &content)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.top = top;
    o.width = 150;
    o.height = 5;
    o.text = content;
    return o;
}

// One page with a data band over DataSet printing Text for each row.
inline Layout listLayout(const QString &dataSet, const QString &text)
{
    Layout layout;
    layout.name = QStringLiteral("List");
    ReportPage page;
    page.name = QStringLiteral("Page1");
    DataBand data;
    data.dataSet = dataSet;
    data.band.name = QStringLiteral("Rows");
    // The row's text starts at 0 and is 5 high, so it fills the band exactly.
    data.band.height = 5;
    data.band.objects.append(textObject(QStringLiteral("Row"), 0, text));
    page.dataBands.append(data);
    layout.pages.append(page);
    return layout;
}

// The texts of the pages, item by item, lines joined by a blank.
inline QStringList pageTexts(const PreparedReport &pages)
{
    QStringList out;
    for (const PreparedPage &p : pages.pages)
        for (const PreparedItem &i : p.items)
            if (i.kind == ItemKind::Text)
                out << i.lines.join(QLatin1Char(' '));
    return out;
}

class RecordingViewer : public ReportViewer, public DesignerControl {
public:
    bool showPreview(PreviewSession &session, QString *) override
    {
        ++previews;
        // onPreview may change the session, so it is called before the buttons and the tool bar
        // are copied.
        if (session.onPreview)
            session.onPreview(session);
        buttons = session.buttons;
        toolBarHints.clear();
        for (const ToolBarButton &b : session.toolBar)
            toolBarHints << b.hint;
        // Copies the pages anew at each change; the lambda refers to session, so it is taken out
        // again before the call returns.
        session.pagesChanged = [&] { shown = *session.pages; ++refreshes; };
        shown = *session.pages;
        if (duringPreview)
            duringPreview(session);
        session.pagesChanged = {};
        return true;
    }
    bool print(const PrintJob &job, QString *) override
    {
        ++prints;
        printer = job.printerName;
        shown = *job.pages;
        return true;
    }
    bool showDesigner(DesignerSession &session, QString *) override
    {
        ++designs;
        // Set only while the designer is open, as the session belongs to the caller.
        designer = &session;
        if (session.onShow)
            session.onShow(*this);
        if (duringDesign)
            duringDesign(session);
        designer = nullptr;
        return true;
    }

    // Calls to the designer are only logged; a bool is written as 1 or 0, as in "enable 2 1".
    void clickFileEntry(int index) override { log << QStringLiteral("click %1").arg(index); }
    void setFileEntryEnabled(int index, bool enabled) override
    {
        log << QStringLiteral("enable %1 %2").arg(index).arg(enabled);
    }
    void removeFileEntriesTagged(int tag) override { log << QStringLiteral("remove %1").arg(tag); }
    void setNewReportAllowed(bool allowed) override { log << QStringLiteral("new %1").arg(allowed); }
    void setModified(bool modified) override { log << QStringLiteral("modified %1").arg(modified); }
    void reload(const Layout &, const QString &fileName) override { log << QStringLiteral("reload ") + fileName; }

    int previews = 0, prints = 0, designs = 0, refreshes = 0;
    PreviewButtons buttons;
    QStringList toolBarHints;
    PreparedReport shown;
    QString printer;
    QStringList log;
    DesignerSession *designer = nullptr;
    // Run in the middle of the call, while the session is alive, so a test can act as the user
    // would.
    std::function<void(PreviewSession &)> duringPreview;
    std::function<void(DesignerSession &)> duringDesign;
};

class RunnerTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        // Drops an entry that an earlier test may have set, since it outlives that test's fixture.
        reporting::setRunReportEntry({});
        // The company's options row, as every company has one.
        exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYADDRESS1) values ('Tarvane Test Ltd')"));
        // Must follow the insert, so the settings are loaded with the company's row in place.
        core::LoadSystemSettings();
        // Code below appends names directly to AppPath, so it has to end in a slash.
        if (core::run().AppPath.isEmpty())
            core::run().AppPath = programDir + QLatin1Char('/');
        QDir().mkpath(core::run().AppPath + QStringLiteral("Reports"));
        report::installReportViewer(&viewer);
        reporting::ClearQueueEmailTexts();
        reporting::ActivityPreviewStream().clear();
        testsupport::setUpDone("RunnerTest");
    }

    void TearDown() override
    {
        report::installReportViewer(nullptr);
        reporting::ClearQueueEmailTexts();
        ReportingTest::TearDown();
    }

    QString app() const { return core::run().AppPath; }

    QString saveLayout(const Layout &layout, const QString &name) const
    {
        const QString path = app() + QStringLiteral("Reports/") + name;
        layout.saveToFile(path);
        return path;
    }

    // SALESHEADER rows SO1001 … SO100n.
    void addOrders(int n) const
    {
        // Customers run against the order numbers: SO1001 gets C9 and SO1003 gets C7, so sorting
        // by either gives a different sequence.
        for (int i = 1; i <= n; ++i)
            exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER) values (:N, :D, :C)"),
                 {{QStringLiteral("N"), QStringLiteral("SO%1").arg(1000 + i)},
                  {QStringLiteral("D"), QStringLiteral("Order %1").arg(i)},
                  {QStringLiteral("C"), QStringLiteral("C%1").arg(10 - i)}});
    }

    // A master over SALESHEADER, a child of Parent, named MD_.
    db::SqlDataSet *orders(QObject *parent, const QString &where = QString()) const
    {
        auto *ds = new db::SqlDataSet(&core::companyDatabase(), parent);
        ds->setObjectName(QStringLiteral("MD_"));
        ds->setTransaction(core::companyReadTransaction());
        // The where text is put in as raw SQL, without the keyword, between the table and the
        // order.
        ds->setSelectSql(QStringLiteral("select ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER from SALESHEADER")
                         + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where)
                         + QStringLiteral(" order by ORDERNUMBER"));
        return ds;
    }

    QStringList warnings() const { return core::dmModule()->WarningList; }

    RecordingViewer viewer;
};

} // namespace runnertest
