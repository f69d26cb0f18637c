#pragma once
// What the tests of the item sub-forms share: a few items, units and stock
// rows written straight into the company copy, a member opened as its
// entry routine opens it (without the modal wait, so that the test can
// work it), and the grid's cells written as a user commits them.

#include "itemstest.h"

#include "common/screenprep.h"
#include "items/subforms/frmitemsubform.h"

#include <QPushButton>
#include <QTabWidget>

namespace subformstest {

class SubformsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        for (const char *unit : {"EA", "BOX", "CTN", "KG"})
            exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values (:U)"),
                 {{QStringLiteral("U"), QString::fromLatin1(unit)}});
        testsupport::setUpDone("SubformsTest");
    }

    // An item; Flags are further ITEMMASTER columns with their values.
    void addItem(const QString &code, const QString &unit = QStringLiteral("EA"), const QVariantMap &flags = {})
    {
        QString columns = QStringLiteral("ITEMCODE, ITEMDESCRIPTION, ITEMUNIT");
        QString values = QStringLiteral(":C, :D, :U");
        QVariantMap params{{QStringLiteral("C"), code}, {QStringLiteral("D"), code + QStringLiteral(" description")},
                           {QStringLiteral("U"), unit}};
        for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
            columns += QStringLiteral(", ") + it.key();
            values += QStringLiteral(", :") + it.key();
            params.insert(it.key(), it.value());
        }
        exec(QStringLiteral("insert into ITEMMASTER (%1) values (%2)").arg(columns, values), params);
    }

    void addStock(const QString &item, const QString &unit)
    {
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, INVENTORYUNIT) values (:I, :U)"),
             {{QStringLiteral("I"), item}, {QStringLiteral("U"), unit}});
    }

    // The member as its entry routine makes it for the code, shown and
    // active but not waited for.
    template <class Form>
    Form *open(const QString &itemCode = QString())
    {
        return openMade(new Form, itemCode);
    }
    // The same for a member already made.
    template <class Form>
    static Form *openMade(Form *f, const QString &itemCode)
    {
        f->setItemCode(itemCode);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    static bool onDetail(const items::TfrmItemSubform *f) { return f->pcMaster->currentWidget() == f->tsDetail; }

    static QString listItem(const items::TfrmItemSubform *f) { return f->currentItemCode(); }

    static int entryColumn(const items::TfrmItemSubform *f, const QString &field)
    {
        return int(f->DBEntryView->columns().indexOf(f->DBEntryView->columnByFieldName(field)));
    }

    // Writes a cell of the grid's row as a closing editor does; false when
    // the grid refused it. Messages the refusal shows have arrived after.
    static bool setCell(items::TfrmItemSubform *f, int row, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const bool written = m->setData(m->index(row, entryColumn(f, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }

    static bool cellEditable(const items::TfrmItemSubform *f, int row, const QString &field)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        return m->flags(m->index(row, entryColumn(f, field))) & Qt::ItemIsEditable;
    }

    static QString field(const items::TfrmItemSubform *f, const QString &name)
    {
        return f->qryMasterEntry_->fieldByName(name).asString();
    }

    // Types as a user does: each key delivered, and what it queued run,
    // before the next.
    static void typeKeys(QWidget *w, const QString &text)
    {
        for (const QChar ch : text) {
            QTest::keyClick(w, ch.toLatin1());
            QCoreApplication::processEvents();
        }
    }
    static void pressKey(QWidget *w, Qt::Key key)
    {
        QTest::keyClick(w, key);
        QCoreApplication::processEvents();
    }

    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Closes the screen as its Close button does and frees it; true when it
    // closed.
    static bool closeScreen(items::TfrmItemSubform *f)
    {
        QPointer<items::TfrmItemSubform> guard(f);
        click(f->btnClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }

    int rows(const QString &sql, const QVariantMap &params = {}) const { return committed(sql, params).toInt(); }

    static void answerAll(int answer)
    {
        ui::setMessageAnswerer([answer](const ui::MessageRequest &) { return answer; });
    }
};

} // namespace subformstest
