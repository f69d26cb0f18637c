#pragma once
// What the tests of the item pricing and costing screens share: open
// routines of other screens answered by stand-ins that remember their
// calls, and the screen a routine opened, brought to the front.

#include "itemstest.h"

#include "core/screenregistry.h"

#include <QComboBox>
#include <QLineEdit>


namespace pricingtest {

class PricingScreensTest : public itemstest::ItemsTest {
protected:
    // A cell's text, a column's caption, and a row focused as a click does.
    static QString cell(ui::TGridDBTableView *view, int row, const QString &field)
    {
        return view->model()->index(row, columnOf(view, field)).data().toString();
    }

    static QString caption(ui::TGridDBTableView *view, const QString &field)
    {
        return view->model()->headerData(columnOf(view, field), Qt::Horizontal).toString();
    }

    static void focusRow(ui::TGridDBTableView *view, int row)
    {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    // The open screen of that class, active; null when none is shown.
    template <class Screen>
    static Screen *shownScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Screen *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Types into an editor of the Detail page, then moves on to Next.
    static void typeInto(QWidget *edit, const QString &text, QWidget *next)
    {
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        QTest::keyClicks(edit, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // Chooses a value of a drop-down cell as a user does.
    static void chooseInCell(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
    {
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(at));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(text));
        QTest::keyClick(combo, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

} // namespace pricingtest
