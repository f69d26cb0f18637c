/*
 * Builds the small unbound editors and button rows of the creation dialogs and reads a date back
 * from one of them. Each widget gets the caller's parent or dialog, so Qt's parent ownership
 * deletes it with the dialog and nothing here needs freeing.
 */
#include "documents/dialogeditors.h"

#include "core/editrepository.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

ui::TButtonEdit *LookupEdit(QWidget *Parent, const char *Name, int Lookup)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditTwoButtonLookup);
    e->setTag(Lookup);
    return e;
}

ui::TButtonEdit *UpperCaseLookupEdit(QWidget *Parent, const char *Name, int Lookup, int Length)
{
    ui::TButtonEdit *e = LookupEdit(Parent, Name, Lookup);
    e->setMaxLength(Length);
    // textEdited comes from typing, not from setText, so changing the text here does not call this
    // again. The cursor is read first because setText moves it to the end: a "b" typed into "AC"
    // gives "AbC" with the cursor at 2, then "ABC" with it put back at 2.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int at = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(at);
    });
    return e;
}

QPushButton *CreateDialogButtons(QDialog *Dialog, QFormLayout *Form)
{
    auto *buttons = new QDialogButtonBox(Dialog);
    QPushButton *create = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("btnCreate"));
    buttons->addButton(QDialogButtonBox::Cancel);
    // The layout installs itself on Dialog, so Dialog must not have one yet.
    auto *layout = new QVBoxLayout(Dialog);
    layout->addLayout(Form);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
    return create;
}

void AddOkCancelButtons(QDialog *Dialog, QBoxLayout *Column, QPushButton *&Ok, QPushButton *&Cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Ok = new QPushButton(QStringLiteral("OK"), Dialog);
    Ok->setObjectName(QStringLiteral("btnOK"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), Dialog);
    Cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    Column->addLayout(buttons);
    QObject::connect(Ok, &QPushButton::clicked, Dialog, &QDialog::accept);
    QObject::connect(Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
}

ui::TTypedDateTimeEdit *DateEdit(QWidget *Parent, const char *Name)
{
    auto *e = new ui::TTypedDateTimeEdit(QMetaType::QDate, Parent);
    e->setObjectName(QLatin1String(Name));
    return e;
}

QDate DateOf(ui::TTypedDateTimeEdit *Edit)
{
    // Text still being typed becomes the editor's value only here; without this the read below
    // would give the earlier date.
    Edit->acceptTypedValue();
    const QVariant v = Edit->typedValue();
    return db::isNullValue(v) ? QDate() : v.toDate();
}

} // namespace documents
