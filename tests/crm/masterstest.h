#pragma once
// Shared set-up of the small master screens' tests: the party screens'
// fixture, the screen opened from its menu action, and the rows these
// screens are made over.

#include "partytest.h"

#include "common/recordscreen.h"
#include "platform/ui/actions.h"

#include <QComboBox>
#include <QCoreApplication>

namespace masterstest {

class MastersTest : public partytest::PartyTest {
protected:
    // The screen of that class as its menu action opens it, made active.
    template <class Screen> Screen *openFromAction(const char *action)
    {
        core::dmModule()->MainActions->find(QLatin1String(action))->execute();
        QCoreApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<Screen *>(w); s && s->isVisible()) {
                EXPECT_TRUE(activate(s));
                return s;
            }
        ADD_FAILURE() << "no screen for " << action;
        return nullptr;
    }

    void addItem(const char *code, const char *description, const char *unit = "EA")
    {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values "
                            "(:C, :D, :U, 'Active')"),
             {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("D"), QLatin1String(description)},
              {QStringLiteral("U"), QLatin1String(unit)}});
    }

    void addSupplier(const char *name, const char *currency = nullptr, bool subContractor = false)
    {
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS, CURRENCYCODE, SUBCONTRACTOR) "
                            "values (:S, 'Active', :C, :B)"),
             {{QStringLiteral("S"), QLatin1String(name)},
              {QStringLiteral("C"), currency ? QVariant(QLatin1String(currency)) : QVariant()},
              {QStringLiteral("B"), subContractor ? 1 : 0}});
    }

    // Chooses the value of a drop-down with the keyboard, as the user does.
    static void choose(QWidget *f, const QString &name, const QString &value)
    {
        auto *combo = child<QComboBox>(f, name);
        ASSERT_TRUE(combo);
        combo->setFocus();
        const int at = combo->findText(value);
        ASSERT_GE(at, 0) << value.toStdString() << " is not offered";
        while (combo->currentIndex() != at) {
            QTest::keyClick(combo, combo->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
    }

    // Chooses a value of a drop-down cell of a grid as the user does.
    static void chooseInCell(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
    {
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(at));
        ASSERT_NE(combo, nullptr) << field.toStdString();
        const int item = combo->findText(text);
        ASSERT_GE(item, 0) << text.toStdString() << " is not offered";
        combo->setCurrentIndex(item);
        QTest::keyClick(combo, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // What the last keys left queued is delivered.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Moves the focus into the view as a click on it does.
    static void enter(QWidget *view)
    {
        view->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
};

} // namespace masterstest
