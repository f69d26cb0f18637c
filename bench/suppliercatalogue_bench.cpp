// "Supplier Catalogues" over a catalogue of 100,000 lines, embedded: how
// soon its "Lines" page shows its first rows, how long Save on "Lines"
// takes to store one held edit (the write and the lines read again), and
// converting 1,000 ticked codes into items through the screen against the
// same 1,000 procedure calls made directly, one committed transaction each.
//
// Each figure but the conversion is the median of several runs.

#include "benchsupport.h"

#include "buildpaths.h"
#include "common/linedrecord.h"
#include "core/maindm.h"
#include "items/catalogues/frmsuppliercatalogues.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLines = 100000;
constexpr int kConverted = 1000;
constexpr int kRuns = 7;

// Catalogue 1 "BIG" with kLines codes; 2 "PLAIN" and 3 "SCREEN" with
// kConverted codes each, made items one way and the other.
void makeCatalogues(const QString &File)
{
    db::createDatabaseFromSchema(File, buildpaths::schemaDir(), {}, {}, false);
    db::Database fill;
    fill.setDatabaseName(File);
    fill.setParams({QStringLiteral("user_name=SYSDBA")});
    fill.open();
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill, QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"), {}, &t);
        for (const auto &[no, name] : {std::pair{1, "BIG"}, std::pair{2, "PLAIN"}, std::pair{3, "SCREEN"}})
            db::execSql(fill,
                        QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUEDESCRIPTION, "
                                       "CATALOGUESUPPLIER, CATALOGUESTATUS) values (:N, :NAME, 'Bench', "
                                       "'Harbour Fasteners', 'Active')"),
                        {{QStringLiteral("N"), no}, {QStringLiteral("NAME"), QLatin1String(name)}}, &t);
    });
    const auto lines = [&](int No, const char *Prefix, int Count) {
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(fill,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, "
                                       "CODEUNIT, STDBUYPRICE, STDSELLPRICE, STANDARDCOST) VALUES (%2, '%3' || "
                                       "LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'Catalogue part ' || :I, 'EA', "
                                       "MOD(:I, 50) + 0.25, MOD(:I, 50) + 0.75, MOD(:I, 50) + 0.3); I = I + 1; END END")
                            .arg(Count)
                            .arg(No)
                            .arg(QLatin1String(Prefix)),
                        {}, &t);
        });
    };
    lines(1, "BIG", kLines);
    lines(2, "PLN", kConverted);
    lines(3, "SCR", kConverted);
    fill.close();
    fill.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=1")});
    fill.open();
    fill.close();
}

items::TfrmSupplierCatalogues *openCatalogues()
{
    items::ShowSupplierCatalogues();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<items::TfrmSupplierCatalogues *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// The catalogue's lines shown, from its row of the list: the time until
// they are on the screen, in ms.
double showLines(items::TfrmSupplierCatalogues *f, const QString &Name)
{
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    f->qryMaster_->locate(QStringLiteral("CATALOGUENAME"), Name);
    QElapsedTimer t;
    t.start();
    f->pcMaster->setCurrentWidget(f->linesPage());
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/catalogues.fdb");
    bench::cachedCompany(path, QStringLiteral("suppliercatalogues-100k"), makeCatalogues);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    items::TfrmSupplierCatalogues *f = openCatalogues();
    if (!f) {
        std::printf("# the screen did not open\n");
        return 1;
    }
    // --- the first rows of the 100,000 lines
    std::vector<double> shows;
    for (int i = 0; i < kRuns; ++i) {
        shows.push_back(showLines(f, QStringLiteral("BIG")));
        if (f->DBViewLines->dataModel()->rowCount() == 0) {
            std::printf("# the lines did not show\n");
            return 1;
        }
        // Another catalogue between runs, so that each run reads the lines.
        showLines(f, QStringLiteral("PLAIN"));
    }
    showLines(f, QStringLiteral("BIG"));
    std::printf("# %d of %d lines read for the first screen\n", f->qryDetailLines_->recordCount(), kLines);
    bench::report("suppliercatalogue_lines_first_rows", bench::median(shows), "ms");

    // --- one held edit stored with Save on "Lines"
    std::vector<double> saves;
    for (int i = 0; i < kRuns; ++i) {
        f->qryDetailLines_->first();
        f->qryDetailLines_->edit();
        f->qryDetailLines_->fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(QStringLiteral("Edited %1").arg(i));
        f->qryDetailLines_->post();
        QElapsedTimer t;
        t.start();
        const bool stored = f->SaveLines();
        QCoreApplication::processEvents();
        saves.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!stored) {
            std::printf("# the held edit was not stored\n");
            return 1;
        }
    }
    bench::report("suppliercatalogue_held_edit_saved", bench::median(saves), "ms");

    // --- 1,000 codes made items: the plain procedure calls, then the screen
    QStringList plainCodes;
    for (int i = 1; i <= kConverted; ++i)
        plainCodes << QStringLiteral("PLN%1").arg(i, 7, 10, QLatin1Char('0'));
    QElapsedTimer plain;
    plain.start();
    for (const QString &code : std::as_const(plainCodes))
        db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
            db::executeProcedure(*dm.IBDatabase, QStringLiteral("ITEM_CREATIONFROMCATALOGUE"),
                                 {code, QStringLiteral("PLAIN")}, &t);
        });
    const double plainSeconds = double(plain.nsecsElapsed()) / 1e9;

    showLines(f, QStringLiteral("SCREEN"));
    f->SelectAllCodes(true);
    if (f->selectedCount() != kConverted) {
        std::printf("# %d codes ticked, not %d\n", f->selectedCount(), kConverted);
        return 1;
    }
    QElapsedTimer screen;
    screen.start();
    f->ConvertSelectedCodes();
    QCoreApplication::processEvents();
    const double screenSeconds = double(screen.nsecsElapsed()) / 1e9;
    const QVariant made = db::selectValue(*dm.IBDatabase,
                                          QStringLiteral("select count(*) from CATALOGUELINES where CATALOGUENO = 3 "
                                                         "and LINKEDITEMCODE is not null"),
                                          {}, dm.ReadTransaction);
    if (made.toInt() != kConverted) {
        std::printf("# %d codes made items, not %d\n", made.toInt(), kConverted);
        return 1;
    }
    bench::note("suppliercatalogue_plain_calls", plainSeconds, "s for the plain procedure calls");
    bench::report("suppliercatalogue_convert_1000", screenSeconds, "s");
    bench::report("suppliercatalogue_convert_ratio", screenSeconds / plainSeconds, "x");
    f->close();
    return 0;
}
