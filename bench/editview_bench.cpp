// Edit views over 50,000 vans with 4 services each: the standard view
// opened with every van on the list against a plain fetch of the same rows,
// a search that finds nothing against its statement run directly, a move to
// a van until its services are on the screen, a van's post, and a free
// ("Custom Entry") layout of 60 editors shown with its stored layout.
#include "benchsupport.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "customscreens/editview/frmeditform.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/layoutcontrol.h"
#include "reporting/layouts/layoutstorage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Builds, or takes from a cache, a company database with vans and their services, then times the
// edit view on it. In the three standard rounds a queued callback drives the view from inside its
// modal loop: open, search, move, post and close, each timed on one restarted timer. The callback
// leaves its samples in vectors, and the medians are reported once all rounds are over. The free
// layout comes last: one view stores a rearranged layout, and the timed views then open with it.
// Datasets made for a view belong to benchMain and are deleted after that view has closed.
constexpr int kVans = 50000;
// The insert into WIDE names F01 and the last report has 60 in its name, so neither follows a
// change of this number.
constexpr int kWideFields = 60;
const QString kListSql = QStringLiteral("select * from TVNDEF_VEHICLES order by REGO");
const QString kLinesSql = QStringLiteral("select * from TVNDEF_VEHICLESERVICES order by SERVICE");

// A table of the firm's own, made as the user-defined tables screen makes
// one: its system columns and trigger, then the columns given.
void makeTable(db::Database &d, const QString &name, const QStringList &columns)
{
    // The procedure returns the script as one string, with statements parted by ~ and line breaks
    // written as #. "a#b~c" therefore runs as two statements, the first of them on two lines. A
    // semicolon could not part them, because a trigger body has semicolons of its own.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const QString script =
            db::selectValue(d, QStringLiteral("select EXECUTESTRING from CREATE_USERDEFINEDTABLE(:T, :N)"),
                            {{QStringLiteral("T"), QStringLiteral("TVNDEF_") + name}, {QStringLiteral("N"), name}}, &t)
                .toString();
        // Skipping empty parts keeps a closing ~ from sending an empty statement to the engine.
        for (const QString &statement : script.split(QLatin1Char('~'), Qt::SkipEmptyParts))
            db::execSql(d, QString(statement).replace(QLatin1Char('#'), QLatin1Char('\n')), {}, &t);
    });
    // The table is committed before its columns are added, hence a second transaction. Each column
    // is a name with its type, as in "REGO VARCHAR(20)", and goes into the statement as it stands.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const QString &column : columns)
            db::execSql(d, QStringLiteral("alter table TVNDEF_") + name + QStringLiteral(" add ") + column, {}, &t);
    });
}

// Handed to cachedCompany as the builder. The order matters: tables are committed first, then rows
// are filled in, then the views are registered in OUTPUTMASTER.
void makeCompany(const QString &path)
{
    bench::makeItemsCompany(path, 1);
    bench::fillCompany(path, [](db::Database &d) {
        makeTable(d, QStringLiteral("VEHICLES"),
                  {QStringLiteral("REGO VARCHAR(20)"), QStringLiteral("MAKE VARCHAR(30)"),
                   QStringLiteral("ODOMETER INTEGER")});
        makeTable(d, QStringLiteral("VEHICLESERVICES"), {QStringLiteral("SERVICE VARCHAR(40)")});
        // The number is padded to two digits, so the names run from F01 to F60.
        QStringList wide;
        for (int n = 1; n <= kWideFields; ++n)
            wide << QStringLiteral("F%1 VARCHAR(30)").arg(n, 2, 10, QLatin1Char('0'));
        makeTable(d, QStringLiteral("WIDE"), wide);
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            // The whole fill is one block run inside the engine, which spares a round trip for
            // each of the 250,000 rows. The van's key is drawn first because its four services
            // must carry it in HEADERSYSUNIQUEID. For n = 83 the van is VAN-000083, Make 3,
            // odometer 830. The zero padding makes the order by REGO the same as the order of n.
            db::execSql(d,
                        QStringLiteral("execute block as declare n integer = 0; declare id bigint; begin "
                                       "while (n < %1) do begin id = gen_id(SYSUNIQUEID, 1); "
                                       "insert into TVNDEF_VEHICLES (SYSUNIQUEID, REGO, MAKE, ODOMETER) values "
                                       "(:id, 'VAN-' || lpad(:n, 6, '0'), 'Make ' || mod(:n, 40), :n * 10); "
                                       "insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values "
                                       "(:id, 'Oil'); "
                                       "insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values "
                                       "(:id, 'Tyres'); "
                                       "insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values "
                                       "(:id, 'Brakes'); "
                                       "insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values "
                                       "(:id, 'Wipers'); "
                                       "n = n + 1; end end")
                            .arg(kVans),
                        {}, &t);
            // Built after the rows are in, so the inserts don't have to keep it up. With it the
            // services of one van can be found without reading all 200,000.
            db::execSql(d, QStringLiteral("create index IX_VEHSERV_HEADER on TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID)"),
                        {}, &t);
        });
        // WIDE gets a single row, with a value in F01 alone: the free layout is about the number
        // of editors, not of rows. Each view's name serves as both OUTPUTNAME and ANALYSISTITLE.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("insert into TVNDEF_WIDE (F01) values ('first')"), {}, &t);
            for (const char *name : {"Vans", "Wide"})
                db::execSql(d,
                            QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTGROUP, "
                                           "ANALYSISTITLE, EDITVIEWSTYLE) values (:N, 5, 'Custom', :N, :S)"),
                            {{QStringLiteral("N"), QString::fromLatin1(name)},
                             {QStringLiteral("S"), QString::fromLatin1(name) == QLatin1String("Wide")
                                                       ? QStringLiteral("Custom Entry")
                                                       : QStringLiteral("Standard")}},
                            &t);
        });
    });
}

// The dataset comes back already open, and the caller must delete it once the view using it has
// closed.
db::SqlDataSet *openDataSet(core::TdmModule &dm, const QString &sql)
{
    auto *ds = new db::SqlDataSet(dm.IBDatabase);
    ds->setTransaction(dm.ReadTransaction);
    ds->setSelectSql(sql);
    ds->open();
    return ds;
}

// Repeats the name, type 5 and style stored in OUTPUTMASTER by makeCompany; the two places have to
// be changed together.
reporting::TReporterInfo request(const QString &name, const QString &style)
{
    reporting::TReporterInfo info;
    info.OutputName = info.AnalysisTitle = name;
    info.OutputType = 5;
    info.EditViewStyle = style;
    return info;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to come before QApplication, since Qt picks its platform plugin while that object is
    // being built.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    // The key is a fixed text and does not follow kVans or the fill, so a change to either calls
    // for a new key as well.
    bench::cachedCompany(company, QStringLiteral("editview-50k-vans"), makeCompany);
    core::TdmModule dm;
    bench::attachModule(dm, company);

    std::vector<double> opened, searched, moved, posted;
    for (int round = 0; round < 3; ++round) {
        db::SqlDataSet *master = openDataSet(dm, kListSql);
        db::SqlDataSet *lines = openDataSet(dm, kLinesSql);
        QElapsedTimer timer;
        timer.start();
        // Queued before ShowEditView because that call does not return until the modal view is
        // closed. The callback runs in the view's own event loop, and its references to this
        // round's locals hold for as long as the call lasts.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<customscreens::TfrmEditForm *>(QApplication::activeModalWidget());
            if (!form) {
                std::printf("# no view\n");
                return;
            }
            // Events still waiting from the showing of the form are worked off first, so their
            // cost is part of the opening time.
            QApplication::processEvents();
            const int rows = form->DBView->dataModel()->rowCount();
            opened.push_back(bench::msSince(timer));
            // A wrong row count is printed but the sample stays in the median; a line starting
            // with # means the figures need a second look.
            if (rows != kVans)
                std::printf("# list shows %d rows\n", rows);
            // A search that finds nothing.
            form->GridSearch->setText(QStringLiteral("NO SUCH VAN"));
            timer.restart();
            emit form->GridSearch->buttonClicked(1);
            QApplication::processEvents();
            searched.push_back(bench::msSince(timer));
            // Has to run while the master query still holds the search statement, that is before
            // button 0 is clicked. One round is enough, as the helper repeats the run three times
            // itself.
            if (round == 0) {
                int hits = 0;
                const std::vector<double> plain = bench::timeDirectRuns(dm, *form->qryMasterEntry_, 3, &hits);
                bench::report("editview_search_plain", bench::median(plain), "ms");
            }
            // Brings the full list back; without it there would be no row 25,000 to move to.
            emit form->GridSearch->buttonClicked(0);
            QApplication::processEvents();
            // A van further down with its services.
            form->pcMaster->setCurrentWidget(form->tsList);
            timer.restart();
            // The rounds go to 25,000, 25,001 and 25,002, so each one lands on a different van.
            form->qryMasterEntry_->moveTo(kVans / 2 + round);
            const QVariant van = form->qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
            // The lines follow once the header rests.
            while (form->DC_1->isEmpty()
                   || form->DC_1->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value() != van) {
                // The lines may still be those of the van before, so the loop compares their
                // header key with the new van's instead of just waiting for rows. After five
                // seconds it gives up, and that long time is recorded as the sample.
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                if (timer.elapsed() > 5000)
                    break;
            }
            if (form->DC_1->recordCount() != 4)
                std::printf("# %d services\n", form->DC_1->recordCount());
            moved.push_back(bench::msSince(timer));
            // A post.
            form->qryMasterEntry_->edit();
            // The edit is made before the timer restarts, so the figure covers the save action and
            // the events it sets off. The round number makes the text differ from what the fill
            // stored.
            form->qryMasterEntry_->fieldByName(QStringLiteral("MAKE")).setValue(QStringLiteral("Posted %1").arg(round));
            timer.restart();
            form->acSave->trigger();
            QApplication::processEvents();
            posted.push_back(bench::msSince(timer));
            // Ends the modal loop, which lets ShowEditView return and the two datasets be deleted.
            form->close();
        });
        customscreens::ShowEditView(request(QStringLiteral("Vans"), QStringLiteral("Standard")), master, lines, false);
        delete master;
        delete lines;
    }
    {
        db::SqlDataSet *probe = openDataSet(dm, kListSql);
        int rows = 0;
        const std::vector<double> direct = bench::timeDirectRuns(dm, *probe, 3, &rows);
        delete probe;
        const double openMs = bench::median(opened);
        bench::report("editview_open_all_rows", openMs, "ms");
        // An opening of 600 ms against a direct fetch of 300 ms is reported as 2.0 x.
        bench::report("editview_open_vs_fetch", openMs / bench::median(direct), "x");
    }
    bench::report("editview_search_no_hit", bench::median(searched), "ms");
    bench::report("editview_move_with_lines", bench::median(moved), "ms");
    bench::report("editview_header_post", bench::median(posted), "ms");

    // The free layout of 60 editors with its stored layout: the editors in
    // the reverse order, as a user might have left them.
    {
        db::SqlDataSet *wide = openDataSet(dm, QStringLiteral("select * from TVNDEF_WIDE"));
        customscreens::ShowEditView(request(QStringLiteral("Wide"), QStringLiteral("Custom Entry")), wide, nullptr,
                                    false);
        QApplication::processEvents();
        customscreens::TfrmEditForm *form = nullptr;
        // This view is not modal: the call has returned with the form still open, so it is looked
        // up among the top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *view = qobject_cast<customscreens::TfrmEditForm *>(w))
                form = view;
        if (form) {
            const QList<ui::TLayoutElement *> items = form->LayoutControl->allElements();
            // Putting each element in turn at position 0 reverses them: A, B, C becomes A, then B
            // A, then C B A. The list was taken beforehand, so the moves don't disturb the loop.
            for (int i = 0; i < items.size(); ++i)
                items.at(i)->moveTo(form->LayoutControl->root(), 0);
            form->SaveCustomEntryLayout();
            form->close();
            // Lets work queued by the close run while the dataset still exists.
            QApplication::processEvents();
        }
        delete wide;
    }
    std::vector<double> layouts;
    for (int round = 0; round < 3; ++round) {
        db::SqlDataSet *wide = openDataSet(dm, QStringLiteral("select * from TVNDEF_WIDE"));
        QElapsedTimer timer;
        timer.start();
        customscreens::ShowEditView(request(QStringLiteral("Wide"), QStringLiteral("Custom Entry")), wide, nullptr,
                                    false);
        QApplication::processEvents();
        // Taken before the view is closed, so closing is not part of the figure.
        layouts.push_back(bench::msSince(timer));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *view = qobject_cast<customscreens::TfrmEditForm *>(w))
                view->close();
        QApplication::processEvents();
        delete wide;
    }
    bench::report("editview_custom_entry_60_fields", bench::median(layouts), "ms");
    return 0;
}
