// Item Rules saved with "Cost by Site" ticked over 200,000 items and five
// sites, embedded: the save makes the site row of every item at every site
// (1,000,000 rows) in the transaction that writes the rules. The question
// before it is answered Yes by the message seam, as a user would. Saved
// again after switching it off and on, it adds none twice.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/messagebox.h"
#include "setup/typeseditor/frmeditdefault.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kItems = 200000;
constexpr int kSites = 5;

qint64 siteRows(core::TdmModule &dm)
{
    db::Transaction read(dm.IBDatabase, db::TransactionParams::read());
    const qint64 n = db::selectValue(*dm.IBDatabase, QStringLiteral("select count(*) from ITEMSITEMASTER"), {}, &read)
                         .toLongLong();
    read.commit();
    return n;
}

// One save of the rules with site costing set as On says; the seconds it took.
double saveCostBySite(setup::TfrmEditDefault &f, bool On)
{
    f.qryTypes_->edit();
    f.qryTypes_->fieldByName(QStringLiteral("COSTBYSITE")).setValue(On ? 1 : 0);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(f.btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sitecosting.fdb");
    bench::makeItemsCompany(path, kItems);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("delete from ITEMSITEMASTER"), {}, &t);
            db::execSql(d, QStringLiteral("delete from COMPANYADDRESSES"), {}, &t);
            for (int i = 1; i <= kSites; ++i)
                db::execSql(d, QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values (:S)"),
                            {{QStringLiteral("S"), QStringLiteral("SITE%1").arg(i)}}, &t);
            db::execSql(d, QStringLiteral("update ITEMRULES set COSTBYSITE=0"), {}, &t);
        });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // The question is answered Yes.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });

    auto *f = new setup::TfrmEditDefault(1004, false, QString());
    f->show();
    const double first = saveCostBySite(*f, true);
    const qint64 made = siteRows(dm);
    saveCostBySite(*f, false);
    const double again = saveCostBySite(*f, true);
    const qint64 afterAgain = siteRows(dm);
    f->close();
    delete f;

    std::printf("# %lld item/site rows after the first save, %lld after saving it again (%.1f s)\n",
                static_cast<long long>(made), static_cast<long long>(afterAgain), again);
    std::printf("BENCH sitecosting_1m_rows %.1f s\n", first);
    if (made != qint64(kItems) * kSites || afterAgain != made) {
        std::printf("# expected %lld rows\n", static_cast<long long>(qint64(kItems) * kSites));
        return 1;
    }
    return first <= 60 ? 0 : 1;
}
