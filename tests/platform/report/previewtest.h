#pragma once
// What the preview, printing and designer tests share: a 3-page report of
// three customers, one page each, and the modal dialogs they answer.

#include "platform/report/engine.h"
#include "reportfixtures.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace reporttest {

// Rows 1 … 30: CUSTOMER C01 (rows 1-10), C02, C03; ORDERNUMBER "SO0001" …;
// AMOUNT 1.25 × n.
inline std::unique_ptr<db::MemTable> threeCustomers(int perCustomer = 10)
{
    auto t = salesRows(3 * perCustomer, false);
    t->first();
    for (int n = 0; !t->eof(); ++n, t->next()) {
        t->edit();
        t->fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("C%1").arg(n / perCustomer + 1, 2, 10, QLatin1Char('0')));
        t->post();
    }
    t->first();
    return t;
}

// The sales list grouped by customer, each group on a page of its own with
// an outline entry.
inline report::Layout groupedSales()
{
    report::Layout layout = salesLayout();
    report::DataBand &data = layout.pages[0].dataBands[0];
    report::GroupBand group;
    group.condition = QStringLiteral("[MD_.CUSTOMER]");
    group.header.name = QStringLiteral("GroupHeader1");
    group.header.height = 6;
    group.header.startNewPage = true;
    group.header.outline = QStringLiteral("[MD_.CUSTOMER]");
    group.header.objects.append(text(QStringLiteral("GroupName"), 0, 0, 190, 6, QStringLiteral("[MD_.CUSTOMER]")));
    data.groups.append(group);
    return layout;
}

inline report::PreparedReport prepareOf(const report::Layout &layout, db::MemTable &rows)
{
    report::ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    QString error;
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.takePrepared();
}

// Runs Fn on the next modal dialog once it is up; one left open is
// rejected after a while, so that a test never hangs on it.
inline void whenModal(std::function<void(QDialog *)> fn)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [fn, poll, waited] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) {
            if (++*waited > 3000) {
                ADD_FAILURE() << "no modal dialog came up";
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<QDialog> shown(modal);
        fn(shown);
        QTimer::singleShot(3000, qApp, [shown] {
            if (shown && shown->isVisible())
                shown->reject();
        });
    });
    poll->start();
}

// The next file dialog chooses Path.
inline void chooseFile(const QString &path)
{
    whenModal([path](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_TRUE(files) << d->metaObject()->className();
        files->setDirectory(QFileInfo(path).absolutePath());
        // Typed as a user would: the dialog's own list is filled later.
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QFileInfo(path).fileName());
        QMetaObject::invokeMethod(files, "accept");
    });
}

} // namespace reporttest
