#pragma once
// What the program's roads through the windows share: the demonstration
// company signed in, every question answered Yes, the printer a PDF file,
// a window the road does not expect named and closed, and the keys a user
// types into editors, grid cells and combos.

#include "demotest.h"
#include "documentprint.h"

#include "common/recordscreen.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "invoicing/frmcustomerpayments.h"
#include "platform/db/dataset.h"
#include "platform/os/printers.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <functional>
#include <map>

// A step of a road: it names itself in every failure, and the road stops
// at the first step that cannot be done.
#define ROAD_STEP(call)                                                                                              \
    do {                                                                                                             \
        SCOPED_TRACE("road step: " #call);                                                                           \
        call;                                                                                                        \
        if (HasFatalFailure())                                                                                       \
            return;                                                                                                  \
    } while (0)

namespace demotest {

class RoadTest : public DemoCompanyTest {
protected:
    void SetUp() override
    {
        DemoCompanyTest::SetUp();
        // Every question is answered Yes, every message with its default.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            if (r.buttons & ui::BtnYes)
                return int(ui::mrYes);
            return ui::modalResultOf(r.defaultButton);
        });
        // The printer is a PDF file, as on a computer without a print system.
        printedPdf = testsupport::scratchDir() + QStringLiteral("/printed.pdf");
        os::setPrinterNamesSource([] { return QStringList{QStringLiteral("PDF")}; });
        // A window the road does not expect is named and closed after a
        // while, so that the road fails at its step instead of waiting.
        watchdog = std::make_unique<QTimer>();
        watchdog->setInterval(500);
        QObject::connect(watchdog.get(), &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal != watched) {
                watched = modal;
                watchedFor = 0;
                return;
            }
            if (++watchedFor < 20)
                return;
            ADD_FAILURE() << "an unexpected window \"" << modal->windowTitle().toStdString() << "\" ("
                          << modal->metaObject()->className() << ") stayed open; it was closed";
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        });
        watchdog->start();
        report::setPrintDeviceSource([this](const QString &, QString *) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printedPdf);
            return printer;
        });
    }

    void TearDown() override
    {
        watchdog.reset();
        report::setPrintDeviceSource({});
        os::setPrinterNamesSource({});
        settle();
        DemoCompanyTest::TearDown();
    }

    // The messages shown since the mark, as text.
    QStringList messagesSince(int mark) const
    {
        QStringList texts;
        const auto shown = ui::shownMessages();
        for (int i = mark; i < shown.size(); ++i)
            texts << shown.at(i).text;
        return texts;
    }
    static int messageMark() { return int(ui::shownMessages().size()); }
    QString shownSince(int mark) const { return messagesSince(mark).join(QLatin1Char('|')); }

    // The entry of the main menu (or one of its sub-menus) bound to the action.
    static QAction *menuEntry(QMenu *menu, const QString &actionName)
    {
        for (QAction *a : menu->actions()) {
            if (auto *item = qobject_cast<core::TBarItem *>(a); item && item->action()
                && item->action()->name() == actionName)
                return a;
            if (a->menu())
                if (QAction *inner = menuEntry(a->menu(), actionName))
                    return inner;
        }
        return nullptr;
    }

    // The screen of the main menu's entry, shown and active, with its
    // title; null when there is none.
    template <class T> T *openFromMenu(QMenu *menu, const QString &actionName, const QString &title)
    {
        QAction *entry = menuEntry(menu, actionName);
        EXPECT_NE(entry, nullptr) << "no menu entry " << actionName.toStdString();
        if (!entry)
            return nullptr;
        entry->trigger();
        settle();
        T *screen = shown<T>();
        EXPECT_TRUE(screen) << actionName.toStdString() << " opened no \"" << title.toStdString() << '"';
        if (!screen)
            return nullptr;
        activate(screen);
        EXPECT_EQ(screen->windowTitle(), title);
        return screen;
    }

    // One line typed on a document's Lines page, as a new user types it:
    // its line type, code and quantity (and discount when given), saved.
    template <class Screen>
    void typeDocumentLine(Screen *s, const QString &lineType, const QString &code, const QString &qty,
                          const QString &discount = {})
    {
        if (s->pcMaster->currentWidget() != s->tsLines) {
            s->pcMaster->setCurrentWidget(s->tsLines);
            settle();
        }
        db::SqlDataSet *lines = s->qryDetailLines_;
        if (lines->state() != db::DataSetState::Insert) {
            s->acAdd->trigger();
            settle();
        }
        ASSERT_EQ(lines->state(), db::DataSetState::Insert) << "no new line for " << code.toStdString();
        ROAD_STEP(choose(s->template findChild<QComboBox *>(QStringLiteral("cbxLineType")), lineType));
        settle(3);
        ROAD_STEP(type(s->template findChild<QWidget *>(QStringLiteral("edtCode")), code));
        settle(3);
        ROAD_STEP(type(s->template findChild<QWidget *>(QStringLiteral("edtOrderQty")), qty));
        if (!discount.isEmpty())
            ROAD_STEP(type(s->template findChild<QWidget *>(QStringLiteral("edtDiscount")), discount));
        settle(3);
        const int mark = messageMark();
        s->acSave->trigger();
        settle();
        ASSERT_FALSE(lines->isEditing()) << code.toStdString() << " was not saved: " << shownSince(mark).toStdString();
    }

    // "Customer Payments" opened, a payment of the customer typed and
    // saved without a message; the screen.
    QPointer<invoicing::TfrmCustomerPayments> enterPayment(const QString &customer, const QString &amount)
    {
        core::CallOpenRoutine(QStringLiteral("ShowCustomerPayments"), {});
        settle();
        QPointer<invoicing::TfrmCustomerPayments> pay = shown<invoicing::TfrmCustomerPayments>();
        EXPECT_TRUE(pay) << "no \"Customer Payments\"";
        if (!pay)
            return pay;
        activate(pay);
        pay->acAdd->trigger();
        settle();
        for (const auto &[name, text] : {std::pair{"edtCustomer", customer}, std::pair{"edtPaymentAmount", amount}}) {
            auto *edit = pay->component<QWidget>(QLatin1String(name));
            EXPECT_TRUE(edit) << name;
            auto *line = qobject_cast<QLineEdit *>(edit);
            if (!line && edit)
                line = edit->findChild<QLineEdit *>();
            EXPECT_TRUE(line) << name;
            if (!line)
                return {};
            type(line, text);
            settle();
        }
        const int mark = messageMark();
        pay->acSave->trigger();
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        return pay;
    }

    // The payment applied with "Auto Apply" and "Update Selected Invoices",
    // without a message.
    void applyPayment(invoicing::TfrmCustomerPayments *pay)
    {
        pay->pcMaster->setCurrentWidget(pay->tsApplyInvoices);
        settle();
        ASSERT_EQ(pay->pcMaster->currentWidget(), pay->tsApplyInvoices);
        pay->btnAutoApply->click();
        settle();
        const int mark = messageMark();
        pay->btnUpdate->click();
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
    }

    // The list's row of that code found with the quick search, its Detail
    // page shown.
    static void findAndShow(common::TRecordScreen *s, const QString &code)
    {
        type(s->GridSearch, code, false);
        QTest::keyClick(s->GridSearch, Qt::Key_Return);
        settle();
        ASSERT_EQ(s->currentCode(), code);
        s->showEntryPage();
        settle();
    }

    // The editor of that name on the screen.
    static QWidget *editor(QWidget *s, const char *name)
    {
        auto *w = s->findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(w) << "no " << name;
        return w;
    }

    // Save clicked: stored without a word.
    void saveQuietly(QWidget *s)
    {
        const int mark = messageMark();
        ROAD_STEP(click(s, QStringLiteral("Save")));
        EXPECT_EQ(messagesSince(mark), QStringList());
    }

    // The entry of the screen's Related menu of that caption, run.
    static void runRelated(common::TRecordScreen *s, const QString &caption)
    {
        QList<QMenu *> menus{s->linksMenu()};
        for (int i = 0; i < menus.size(); ++i)
            for (QAction *a : menus.at(i)->actions()) {
                if (a->menu()) {
                    menus << a->menu();
                    continue;
                }
                if (a->text().remove(QLatin1Char('&')) == caption) {
                    a->trigger();
                    settle();
                    return;
                }
            }
        FAIL() << "no Related entry \"" << caption.toStdString() << '"';
    }

    // A click of the mouse at that point of the widget, and what it set off.
    static void pressAt(QWidget *w, const QPoint &at)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        settle();
    }

    // The button of the window with that caption, clicked.
    static void click(QWidget *window, const QString &caption)
    {
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == caption) {
                ASSERT_TRUE(b->isEnabled()) << '"' << caption.toStdString() << "\" is disabled";
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return;
            }
        FAIL() << "no button \"" << caption.toStdString() << "\" on " << window->windowTitle().toStdString();
    }

    // The window lies whole inside the 1366x768 work area and nothing in it
    // scrolls sideways but the views named as known to be wider.
    // The window lies whole on the screen. The order and delivery screens'
    // lines grids, of many columns, scroll sideways at this width: their
    // pages are held to this only.
    static void liesOnTheScreen(QWidget *w)
    {
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()))
            << w->windowTitle().toStdString() << " at " << w->frameGeometry().x() << ',' << w->frameGeometry().y()
            << ' ' << w->frameGeometry().width() << 'x' << w->frameGeometry().height();
    }

    static void fitsTheScreen(QWidget *w, const QStringList &knownWide = {})
    {
        const QRect area = w->screen()->availableGeometry();
        EXPECT_EQ(area.width(), 1366);
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << w->windowTitle().toStdString() << " at " << w->frameGeometry().x() << ',' << w->frameGeometry().y()
            << ' ' << w->frameGeometry().width() << 'x' << w->frameGeometry().height();
        for (QAbstractScrollArea *a : w->findChildren<QAbstractScrollArea *>())
            if (a->isVisible() && !knownWide.contains(a->objectName())) {
                EXPECT_FALSE(a->horizontalScrollBar()->isVisible())
                    << w->windowTitle().toStdString() << ": " << a->objectName().toStdString() << " scrolls sideways";
            }
    }

    // The record of the list made current and its Detail page shown, then
    // its Lines page.
    template <class Screen> static void openRecord(Screen *s, const char *keyField, const QString &key)
    {
        s->pcMaster->setCurrentWidget(s->tsList);
        settle();
        ASSERT_TRUE(s->qryMaster_->locate(QLatin1String(keyField), key)) << "the list lacks " << key.toStdString();
        s->pcMaster->setCurrentWidget(s->tsDetail);
        settle();
        ASSERT_EQ(fieldText(s->qryMasterEntry_, keyField), key);
        s->pcMaster->setCurrentWidget(s->tsLines);
        settle();
    }

    // The entry of Custom → Edit Views of that caption.
    QAction *editViewEntry(const QString &caption) const
    {
        if (!main->mnuSMEditViews)
            return nullptr;
        for (QAction *a : main->mnuSMEditViews->actions())
            if (a->text().remove(QLatin1Char('&')) == caption)
                return a;
        return nullptr;
    }

    // The script's entry of Custom → Scripts clicked; what it said.
    QStringList runFromScriptsMenu(const QString &caption)
    {
        EXPECT_NE(main->mnuSMCustomScripts, nullptr);
        if (!main->mnuSMCustomScripts)
            return {};
        QAction *entry = nullptr;
        for (QAction *a : main->mnuSMCustomScripts->actions())
            if (a->text() == caption)
                entry = a;
        EXPECT_NE(entry, nullptr) << "Scripts lists no \"" << caption.toStdString() << '"';
        if (!entry)
            return {};
        const int mark = messageMark();
        entry->trigger();
        settle(20);
        return messagesSince(mark);
    }

    // The shipped file schema/demo/import/Shipped put where the build puts
    // the demo's files beside the program, as demo/import/Name; its path.
    QString placeDemoImport(const QString &Shipped, const QString &Name)
    {
        if (core::run().AppPath.isEmpty())
            core::run().AppPath = programDir + QLatin1Char('/');
        const QString path = core::run().AppPath + QStringLiteral("demo/import/") + Name;
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/import/") + Shipped, path))
            << Shipped.toStdString();
        return path;
    }

    // The window as it is drawn, kept as a picture when the environment
    // names a folder for them (TARVANE_ROAD_SHOTS), for a look by eye.
    static void picture(QWidget *w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("TARVANE_ROAD_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        settle();
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // The screen of that class shown and made active, with its title.
    template <class T> T *active(const QString &title)
    {
        T *s = shown<T>();
        EXPECT_TRUE(s) << "no \"" << title.toStdString() << '"';
        if (!s)
            return nullptr;
        activate(s);
        settle();
        EXPECT_EQ(s->windowTitle(), title);
        return s;
    }

    // Typed into the editor (its text replaced) and left with Tab.
    static void type(QWidget *edit, const QString &text, bool tabOut = true)
    {
        ASSERT_TRUE(edit);
        edit->window()->activateWindow();
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(edit))
            spin->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
        if (tabOut)
            QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // A combo set to one of its values as the keyboard chooses it.
    static void choose(QComboBox *combo, const QString &value)
    {
        ASSERT_TRUE(combo);
        combo->setFocus();
        const int at = combo->findText(value);
        ASSERT_GE(at, 0) << value.toStdString() << " is not offered";
        while (combo->currentIndex() != at) {
            QTest::keyClick(combo, combo->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
    }

    static int columnOf(ui::TGridDBTableView *view, const QString &field)
    {
        return int(view->columns().indexOf(view->columnByFieldName(field)));
    }

    // Types into a cell of a grid and commits it; a combo cell is set to
    // the value with the arrow keys.
    static void typeIntoCell(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
    {
        const int column = columnOf(view, field);
        ASSERT_GE(column, 0) << "no column " << field.toStdString();
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QWidget *cell = view->indexWidget(at);
        if (auto *combo = qobject_cast<QComboBox *>(cell ? cell : view->focusWidget())) {
            choose(combo, text);
            QTest::keyClick(combo, Qt::Key_Return);
            QCoreApplication::processEvents();
            return;
        }
        auto *editor = qobject_cast<QLineEdit *>(cell);
        if (!editor)
            editor = qobject_cast<QLineEdit *>(view->focusWidget());
        if (!editor)
            editor = view->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << "no editor for " << field.toStdString();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Runs fn on the next modal window of that title, once it is up;
    // whatever fn leaves open is closed.
    void onDialog(const QString &title, std::function<void(QWidget *)> fn)
    {
        dialogSeen[title] = false;
        whenModalUp([title](QWidget *w) { return w->windowTitle() == title; },
                    [this, title, fn](QWidget *w) {
                        dialogSeen[title] = true;
                        QPointer<QWidget> shown(w);
                        w->activateWindow();
                        (void)QTest::qWaitFor([shown] { return !shown || shown->isActiveWindow(); }, 5000);
                        if (shown)
                            fn(shown);
                        if (shown && shown->isVisible())
                            if (auto *d = qobject_cast<QDialog *>(shown.data()))
                                d->reject();
                    });
    }

    // Runs show and exports the report preview it brings up to the file
    // of that name; the PDF's text, empty when no preview came up.
    QString previewedPdf(const QString &file, const std::function<void()> &show)
    {
        const QString pdf = testsupport::scratchDir() + QLatin1Char('/') + file;
        bool previewed = false;
        whenModalUp([](QWidget *w) { return qobject_cast<report::ReportPreviewDialog *>(w) != nullptr; },
                    [&](QWidget *w) {
                        auto *d = static_cast<report::ReportPreviewDialog *>(w);
                        previewed = true;
                        QString error;
                        EXPECT_TRUE(report::exportByKind(*d->preview()->pages(), QStringLiteral("PDF"), pdf, &error))
                            << error.toStdString();
                        d->reject();
                    });
        const int mark = messageMark();
        show();
        EXPECT_TRUE(previewed) << "no preview came up: " << shownSince(mark).toStdString();
        return previewed ? pdfText(pdf) : QString();
    }

    // Runs show and prints the print preview it brings up (kept as the
    // picture of that name) into the PDF file; the PDF's text, empty when
    // no preview came up.
    QString printedFromPrintPreview(const QString &file, const QString &shot, const std::function<void()> &show)
    {
        const QString pdf = testsupport::scratchDir() + QLatin1Char('/') + file;
        bool previewed = false;
        whenModalUp([](QWidget *w) { return qobject_cast<QPrintPreviewDialog *>(w) != nullptr; },
                    [&](QWidget *w) {
                        auto *preview = static_cast<QPrintPreviewDialog *>(w);
                        previewed = true;
                        fitsTheScreen(preview);
                        picture(preview, shot);
                        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
                        preview->printer()->setOutputFileName(pdf);
                        preview->findChild<QPrintPreviewWidget *>()->print();
                        preview->reject();
                    });
        show();
        EXPECT_TRUE(previewed) << "no print preview came up";
        return previewed ? pdfText(pdf) : QString();
    }

    static QString fieldText(db::DataSet *ds, const char *field)
    {
        return ds->fieldByName(QLatin1String(field)).asString();
    }
    // The money column as stored, two decimals.
    static QString money2(const char *column)
    {
        return QStringLiteral("cast(%1 as numeric(18,2))").arg(QLatin1String(column));
    }
    static QString pdfText(const QString &pdf) { return documentprint::pdfText(pdf); }
    static bool lineHolds(const QString &text, const QStringList &words)
    {
        return documentprint::lineHolds(text, words);
    }

    // The "Operations Centre" list's rows as "type id" texts, in the
    // list's order (templates: the centre's header stays out of the roads
    // that do not walk it).
    template <class Centre> static QStringList centreListed(Centre *f)
    {
        QStringList out;
        db::SqlDataSet *list = f->qryActivityList_;
        if (!list->isActive())
            return out;
        for (int r = 0; r < list->recordCount(); ++r)
            out << list->valueAt(r, QStringLiteral("ACTIVITYTYPE")).toString().trimmed() + QLatin1Char(' ')
                       + list->valueAt(r, QStringLiteral("ACTIVITYID")).toString().trimmed();
        return out;
    }

    // The centre list's row of that type and id clicked as a user clicks it.
    template <class Centre> static void centreClickRow(Centre *f, const QString &type, const QString &id)
    {
        db::SqlDataSet *list = f->qryActivityList_;
        ASSERT_TRUE(list->isActive());
        int row = -1;
        for (int r = 0; r < list->recordCount() && row < 0; ++r)
            if (list->valueAt(r, QStringLiteral("ACTIVITYTYPE")).toString().trimmed() == type
                && list->valueAt(r, QStringLiteral("ACTIVITYID")).toString().trimmed() == id)
                row = r;
        ASSERT_GE(row, 0) << "no row " << type.toStdString() << ' ' << id.toStdString() << " in "
                          << centreListed(f).join(QStringLiteral(", ")).toStdString();
        ui::TGridDBTableView *view = f->DBViewActivityList;
        const QModelIndex at = view->model()->index(row, 1);
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        settle(20);
        ASSERT_EQ(f->currentValue(QStringLiteral("ACTIVITYID")).toString().trimmed(), id);
    }

    // The centre list's pop-up entry of that caption, run.
    template <class Centre> static void centrePopup(Centre *f, const QString &caption)
    {
        for (QAction *a : f->pmnuActivityList->actions())
            if (a->text().remove(QLatin1Char('&')) == caption) {
                ASSERT_TRUE(a->isVisible() && a->isEnabled()) << '"' << caption.toStdString() << "\" is not offered";
                a->trigger();
                settle(20);
                return;
            }
        FAIL() << "no pop-up entry \"" << caption.toStdString() << '"';
    }

    // The centre on a company type (and company, when one is given),
    // listed with F5 as a user lists it.
    template <class Centre> static void centreList(Centre *f, const QString &companyType, const QString &company = {})
    {
        ROAD_STEP(choose(f->cbxCompanyType, companyType));
        settle();
        if (!company.isEmpty()) {
            ROAD_STEP(type(f->edtCompanyName, company));
            settle();
        }
        QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
        settle(20);
        ASSERT_TRUE(f->qryActivityList_->isActive()) << companyType.toStdString() << " listed nothing";
    }

    std::map<QString, bool> dialogSeen;
    QString printedPdf;
    std::unique_ptr<QTimer> watchdog;
    QPointer<QWidget> watched;
    int watchedFor = 0;
};

// A road at the 1366x768 work area whose screens may be left with a row
// being edited: the pending edits (of headers and lines alike) are
// cancelled before the screens close.
class ScreenRoadTest : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<common::TRecordScreen *>(w)) {
                for (db::SqlDataSet *ds : r->findChildren<db::SqlDataSet *>())
                    if (ds->isEditing())
                        ds->cancel();
                if (r->qryMasterEntry_ && r->qryMasterEntry_->isEditing())
                    r->qryMasterEntry_->cancel();
            }
        RoadTest::TearDown();
    }
};

} // namespace demotest

namespace roadtest {
using demotest::RoadTest;
} // namespace roadtest
