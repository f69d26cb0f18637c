#pragma once
// What the tests of the small record screens beside a job and an assembly
// order (properties, hazards, asset movements, capabilities) do with them:
// open one as its routine makes it, write and type into its grid's cells
// as the user does, save, and read back what the grid's current row holds.

#include "../documents/documentstest.h"

#include "common/frmsubform.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace recordstest {

class RecordScreensTest : public documentstest::DocumentsTest {
protected:
    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Every question answered with Result, the other messages with their
    // default button.
    static void answerQuestions(ui::ModalResult Result)
    {
        ui::setMessageAnswerer([Result](const ui::MessageRequest &r) {
            return r.kind == ui::MsgKind::Confirmation ? Result : ui::modalResultOf(r.defaultButton);
        });
    }

    // The screen as its open routine makes it for the code, shown and
    // active but not waited for.
    template <class Form>
    static Form *openMade(const QString &Code)
    {
        auto *f = new Form;
        f->setCode(Code);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        settle();
        return f;
    }

    // The screen its registered routine opened on the code: the visible one
    // of that class (null when none shows).
    template <class Form>
    static Form *openedBy(const QString &Routine, const QString &Code)
    {
        core::CallOpenRoutine(Routine, {Code});
        settle();
        Form *shown = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<Form *>(w); t && t->isVisible())
                shown = t;
        return shown;
    }

    int count(const QString &Sql) const { return committed(Sql).toInt(); }

    static bool onDetail(const common::TfrmSubform *f) { return f->pcMaster->currentWidget() == f->tsDetail; }

    static void click(QPushButton *Button)
    {
        QTest::mouseClick(Button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static int column(const common::TfrmSubform *f, const QString &Field) { return columnOf(f->DBEntryView, Field); }

    static QString entry(const common::TfrmSubform *f, const QString &Field)
    {
        return f->qryMasterEntry_->fieldByName(Field).asString();
    }

    // The cell written as a closing editor writes it.
    static bool setCell(common::TfrmSubform *f, const QString &Field, const QVariant &Value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const bool written = m->setData(m->index(f->qryMasterEntry_->recNo(), column(f, Field)), Value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }

    struct Typed {
        QString message;   // what the cell said; empty when it took the value
        bool keptFocus;    // the cell's editor is still open on it
    };
    // Types the text into the current row's cell and leaves it with Enter;
    // a refused cell is then left with Escape.
    static Typed typeInto(common::TfrmSubform *f, const QString &Field, const QString &Text)
    {
        ui::clearShownMessages();
        const int row = f->qryMasterEntry_->recNo();
        const QModelIndex at = f->DBEntryView->model()->index(row, column(f, Field));
        typeIntoCell(f->DBEntryView, row, column(f, Field), Text);
        QTest::qWait(20);
        Typed t{lastMessageText(), false};
        if (QWidget *again = f->DBEntryView->indexWidget(at)) {
            t.keptFocus = f->DBEntryView->currentIndex() == at;
            QTest::keyClick(again, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        return t;
    }

    // The message a save gave (empty when it was taken).
    static QString save(common::TfrmSubform *f)
    {
        ui::clearShownMessages();
        click(f->btnSave);
        return lastMessageText();
    }

    // The editor the current row's cell of the field is edited with.
    static ui::EditorKind editorOf(const common::TfrmSubform *f, const QString &Field)
    {
        const QModelIndex cell = f->DBEntryView->model()->index(f->qryMasterEntry_->recNo(), column(f, Field));
        return cell.data(ui::EditorPropertiesRole).value<ui::EditorProperties>().kind;
    }

    static bool editable(const common::TfrmSubform *f, const QString &Field)
    {
        const QModelIndex cell = f->DBEntryView->model()->index(f->qryMasterEntry_->recNo(), column(f, Field));
        return f->DBEntryView->model()->flags(cell).testFlag(Qt::ItemIsEditable);
    }
};

} // namespace recordstest
