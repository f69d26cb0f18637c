// The widget bridge: a real form added to scripts, its controls set by
// their scripts' names and read back from the widgets.

#include "platform/script/classlib/classlib.h"
#include "platform/script/classlib/forms.h"
#include "platform/script/engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace classlibforms {

// The local static builds the library on the first call and hands the same object to each later
// one, so a form added by one test is still known to the scripts of the next. It is frozen before
// any form arrives, which means addFormToScript works on a frozen library. The pointer is never
// deleted.
script::GlobalLibrary &formsLibrary()
{
    static script::GlobalLibrary *lib = [] {
        auto *l = new script::GlobalLibrary;
        script::registerStandardLibrary(*l);
        l->freeze();
        return l;
    }();
    return *lib;
}

QString formRun(const QString &globals, const QString &body, const QStringList &names = {})
{
    script::Engine engine(formsLibrary());
    engine.setText(QStringLiteral("var ") + globals + QStringLiteral(";\nbegin\n") + body + QStringLiteral("\nend."));
    const script::RunResult r = engine.run();
    if (!r.completed())
        return r.text();
    QStringList parts;
    for (const QString &n : names)
        parts << engine.value(n).debugText();
    return parts.join(QStringLiteral(", "));
}

// Scripts find each control by its objectName, so the names set here are the ones the test texts
// spell. All children are made and named before the form is handed to the library.
struct TestForm {
    TestForm()
    {
        form = new QWidget;
        form->setObjectName(QStringLiteral("frmTest"));
        code = new QLineEdit(form);
        code->setObjectName(QStringLiteral("edtCode"));
        info = new QLabel(form);
        info->setObjectName(QStringLiteral("lblInfo"));
        all = new QCheckBox(form);
        all->setObjectName(QStringLiteral("chkAll"));
        kind = new QComboBox(form);
        kind->setObjectName(QStringLiteral("cbxKind"));
        // ItemIndex counts from 0, so 2 selects "Three" and a fourth item lands at index 3.
        kind->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        pages = new QTabWidget(form);
        pages->setObjectName(QStringLiteral("pcMaster"));
        for (const char *p : {"List", "Detail", "Notes"})
            pages->addTab(new QWidget, QString::fromLatin1(p));
        notes = new QPlainTextEdit(form);
        notes->setObjectName(QStringLiteral("memNotes"));
        script::addFormToScript(form, formsLibrary());
    }
    // The children belong to the form through Qt's parent link, so this one delete destroys them
    // too and the pointers below must not be used afterwards.
    ~TestForm() { delete form; }
    QWidget *form;
    QLineEdit *code;
    QLabel *info;
    QCheckBox *all;
    QComboBox *kind;
    QTabWidget *pages;
    QPlainTextEdit *notes;
};

} // namespace classlibforms

using classlibforms::formRun;

TEST(ScriptFormsTest, ControlsOfAnAddedFormAreSetByTheirScriptNames)
{
    // Held by pointer so that the form can be destroyed in the middle of the test, before its
    // names are used once more.
    auto f = std::make_unique<classlibforms::TestForm>();
    EXPECT_EQ(formRun(QStringLiteral("x: Integer"),
                      QStringLiteral("edtCode.Text := 'ABC'; lblInfo.Caption := 'Hi'; chkAll.Checked := True; "
                                     "cbxKind.ItemIndex := 2; pcMaster.ActivePageIndex := 1; frmTest.Caption := 'Test';"))
                  .toStdString(),
              "");
    EXPECT_EQ(f->code->text(), QStringLiteral("ABC"));
    EXPECT_EQ(f->info->text(), QStringLiteral("Hi"));
    EXPECT_TRUE(f->all->isChecked());
    EXPECT_EQ(f->kind->currentText(), QStringLiteral("Three"));
    EXPECT_EQ(f->pages->currentIndex(), 1);
    EXPECT_EQ(f->form->windowTitle(), QStringLiteral("Test"));

    // The script frees the font right after assigning it, so the checks below hold only if the
    // label took over the settings and not the font object.
    EXPECT_EQ(formRun(QStringLiteral("F: TFont"),
                      QStringLiteral("F := TFont.Create; F.Size := 14; F.Style := [fsBold]; lblInfo.Font := F; F.Free;"))
                  .toStdString(),
              "");
    EXPECT_TRUE(f->info->font().bold());
    EXPECT_EQ(f->info->font().pointSize(), 14);

    // Lists and lines are live; reading goes back to the widgets.
    EXPECT_EQ(formRun(QStringLiteral("n: Integer; s, c: String; b: Boolean"),
                      QStringLiteral("cbxKind.Items.Add('Four'); n := cbxKind.Items.Count; memNotes.Lines.Add('a'); "
                                     "memNotes.Lines.Add('b'); s := edtCode.Text + lblInfo.Caption + cbxKind.Text; "
                                     "c := edtCode.ClassName + frmTest.FindComponent('CHKALL').Name; "
                                     "b := chkAll.Checked and edtCode.Visible; edtCode.Hint := 'tip'; edtCode.Tag := 5; "
                                     "lblInfo.Width := 120;"),
                      {QStringLiteral("n"), QStringLiteral("s"), QStringLiteral("c"), QStringLiteral("b")})
                  .toStdString(),
              "4, 'ABCHiThree', 'TEditchkAll', True");
    EXPECT_EQ(f->kind->itemText(3), QStringLiteral("Four"));
    EXPECT_EQ(f->notes->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(f->code->toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(f->code->property("tag").toInt(), 5);
    EXPECT_EQ(f->info->width(), 120);

    // Qt's own property names still reach the widget; an unknown one is named.
    EXPECT_EQ(formRun(QStringLiteral("n: Integer"), QStringLiteral("edtCode.maxLength := 7; n := edtCode.MaxLength;"),
                      {QStringLiteral("n")})
                  .toStdString(),
              "7");
    // Writing and reading an unknown name fail alike. A property of another control type counts as
    // unknown too: Checked works on the check box but not on the label.
    EXPECT_EQ(formRun(QStringLiteral("x: Integer"), QStringLiteral("edtCode.Foo := 1;")).toStdString(),
              "'edtCode' has no property 'Foo' at 3:1");
    EXPECT_EQ(formRun(QStringLiteral("x: Integer"), QStringLiteral("x := edtCode.Foo;")).toStdString(),
              "'edtCode' has no property 'Foo' at 3:1");
    EXPECT_EQ(formRun(QStringLiteral("x: Integer"), QStringLiteral("lblInfo.Checked := True;")).toStdString(),
              "'lblInfo' has no property 'Checked' at 3:1");
    EXPECT_EQ(formRun(QStringLiteral("x: Integer"), QStringLiteral("edtCode.Free;")).toStdString(),
              "Cannot free 'edtCode' at 3:1");

    // The form gone, its names report it.
    f.reset();
    EXPECT_EQ(formRun(QStringLiteral("x: Integer"), QStringLiteral("edtCode.Text := 'x';")).toStdString(),
              "Object has been freed at 3:1");
}

TEST(ScriptFormsTest, AModalResultClosesTheModalFormWithIt)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgAsk"));
    auto *ok = new QPushButton(&dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    script::addFormToScript(&dialog, classlibforms::formsLibrary());
    // While the dialog waits, a second script answers it.
    QString inner;
    // A zero timer fires only once an event loop runs, here the one ShowModal starts, so it has to
    // be set before the blocking run below. That run returns after the dialog closes, which keeps
    // inner alive while the lambda writes to it.
    QTimer::singleShot(0, &dialog, [&inner] { inner = formRun(QStringLiteral("x: Integer"), QStringLiteral("dlgAsk.ModalResult := mrYes;")); });
    EXPECT_EQ(formRun(QStringLiteral("r, last: Integer"), QStringLiteral("r := dlgAsk.ShowModal; last := dlgAsk.ModalResult;"),
                      {QStringLiteral("r"), QStringLiteral("last")})
                  .toStdString(),
              "6, 6");
    EXPECT_EQ(inner.toStdString(), "");
    EXPECT_FALSE(dialog.isVisible());
}
