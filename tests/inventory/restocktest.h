#pragma once
// What the tests of the re-stocking templates and the location re-stock
// share: events let through, a committed value read, and typing into an
// editor of a screen or a cell of its grid as the user does.

#include "../items/itemstest.h"

#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QLineEdit>

namespace restocktest {

class ReStockTest : public itemstest::ItemsTest {
protected:
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    QString stored(const QString &sql) const { return committed(QStringLiteral("select ") + sql).toString(); }
    // The editor named, its text replaced and left with Tab.
    static void typeField(QWidget *Form, const char *Name, const QString &Text)
    {
        auto *edit = Form->findChild<QLineEdit *>(QLatin1String(Name));
        ASSERT_NE(edit, nullptr) << Name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    // The cell of the current row (the first when none).
    static void typeRowCell(ui::TGridDBTableView *View, db::DataSet &Rows, const char *Field, const QString &Text)
    {
        typeIntoCell(View, std::max(0, Rows.recNo()), columnOf(View, QLatin1String(Field)), Text);
        settle();
    }
    // Every question answered Yes while Do runs; the messages shown.
    static QStringList answeringYes(const std::function<void()> &Do)
    {
        ui::clearShownMessages();
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        Do();
        settle();
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        return messageTexts();
    }
    // Save pressed on the screen; the messages shown.
    static QStringList saving(ui::TScreenForm *Form)
    {
        return answeringYes([Form] { Form->acSave->trigger(); });
    }
};

} // namespace restocktest
