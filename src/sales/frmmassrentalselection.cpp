/*
 * Asks for an item category and a period in a modal dialog and hands them back through the
 * caller's variables. SelectMassRental seeds the editors, runs the dialog and reads the editors
 * back, while btnOKClick keeps the dialog open until a category is entered.
 */
#include "sales/frmmassrentalselection.h"

#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "sales/salesparts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

TfrmMassRentalSelection::TfrmMassRentalSelection(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMassRentalSelection"));
    setWindowTitle(QStringLiteral("Mass Rental Selection"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtStartDate = DateEdit(this, "edtStartDate");
    edtEndDate = DateEdit(this, "edtEndDate");
    // The item categories.
    edtCategory = LookupEdit(this, "edtCategory", 1007);
    form->addRow(QStringLiteral("Start Date"), edtStartDate);
    form->addRow(QStringLiteral("End Date"), edtEndDate);
    form->addRow(QStringLiteral("Category"), edtCategory);
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMassRentalSelection::btnOKClick()
{
    // Only the category is tested. The dates may be blank or reversed, which MassRentalDayCount
    // turns into a period without day columns.
    if (edtCategory->text().trimmed().isEmpty()) {
        core::ShowMessageDialog(QLatin1String(kCategoryRequired), core::MsgKind::Error, ui::BtnOK);
        edtCategory->setFocus();
        return;
    }
    accept();
}

bool SelectMassRental(QString &Category, QDate &StartDate, QDate &EndDate, bool UseGiven)
{
    TfrmMassRentalSelection f;
    if (!UseGiven) {
        // The defaults go into the caller's own variables: opened on 10 May, the period is 10 to
        // 17 May, eight days with both ends counted.
        Category.clear();
        StartDate = QDate::currentDate();
        EndDate = StartDate.addDays(7);
    }
    f.edtCategory->setText(Category);
    f.edtStartDate->setTypedValue(StartDate.isValid() ? QVariant(StartDate) : QVariant());
    f.edtEndDate->setTypedValue(EndDate.isValid() ? QVariant(EndDate) : QVariant());
    common::PrepareScreen(&f, -1, QString());
    const bool confirmed = f.exec() == QDialog::Accepted;
    // Cancelling overwrites the caller's values as well, so the return value must decide whether
    // they are used.
    Category = f.edtCategory->text().trimmed();
    StartDate = DateOf(f.edtStartDate);
    EndDate = DateOf(f.edtEndDate);
    return confirmed;
}

} // namespace sales
