/*
 * Edits the e-mail texts in a single grid, one row per print form, with the form name picked from
 * a fixed list. The constructor describes the dataset, columns and required fields, hands them to
 * declare, and then adds the button strip that works on the resulting dataset. The open routine
 * keeps one screen at a time and runs it modally.
 */
#include "invoicing/frmspecificemailtext.h"

#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QPointer>

namespace invoicing {

namespace {

// Turns null when the screen is destroyed, which lets the open routine tell an open screen from a
// closed one.
QPointer<TfrmSpecificEmailText> frmSpecificEmailText;

} // namespace

// These strings are what the Name column offers and stores, so changing a spelling leaves rows
// saved under the old one outside the list.
QStringList EmailTextPrintForms()
{
    return {QStringLiteral("Invoice"),           QStringLiteral("Proforma Invoice"), QStringLiteral("Statement"),
            QStringLiteral("Sales Order"),       QStringLiteral("Job Order"),        QStringLiteral("Delivery Document"),
            QStringLiteral("Purchase Order"),    QStringLiteral("Job Quote"),        QStringLiteral("Sales Quote"),
            QStringLiteral("Call Centre (Email Action)")};
}

TfrmSpecificEmailText::TfrmSpecificEmailText(QWidget *parent)
    : TScreenForm(QStringLiteral("frmSpecificEmailText"), QStringLiteral("Specific Email Text"), parent)
{
    // The editors are prepared first because the column declarations below take them by value. The
    // body uses a memo, as its text may run over several lines.
    ui::EditorProperties names;
    names.kind = ui::EditorKind::Combo;
    names.items = EmailTextPrintForms();
    names.dropDownListOnly = true;
    ui::EditorProperties body;
    body.kind = ui::EditorKind::Memo;
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from SPECIFICEMAILTEXT order by PRINTFORMNAME");
    d.master.updateTable = QStringLiteral("SPECIFICEMAILTEXT");
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    d.listColumns = {
        {.field = QStringLiteral("PRINTFORMNAME"), .caption = QStringLiteral("Name"), .width = 170, .properties = names},
        {.field = QStringLiteral("EMAILSUBJECT"), .caption = QStringLiteral("Email Subject"), .width = 260},
        {.field = QStringLiteral("EMAILTEXTBODY"), .caption = QStringLiteral("Email Body"), .width = 320,
         .properties = body},
        {.field = QStringLiteral("EMAILFILENAME"), .caption = QStringLiteral("Attachment Name"), .width = 200},
    };
    // Each required field carries the message for a row that lacks it; the body and attachment
    // name may stay blank.
    d.requiredFields = {{QStringLiteral("PRINTFORMNAME"), QStringLiteral("Please select a Print Form Name")},
                        {QStringLiteral("EMAILSUBJECT"), QStringLiteral("Please enter Email Subject")}};
    d.listPageCaption = QStringLiteral("Specific Email Text");
    declare(d, common::companyScreenContext());
    // Editing starts on a double click, the edit key, a click on a selected cell or simply typing.
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    auto *strip = new ui::TActionStrip(this);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    strip->followDataSet(qryMaster_);
    // Appended last, so the strip sits below the grid.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    resize(1000, 480);
}

void ShowSpecificEmailText()
{
    // On the first call the pointer is null and nothing is brought forward, so the code goes on to
    // create the screen. Later calls while it is open end here, which avoids a second modal copy.
    if (common::BringFormToFront(frmSpecificEmailText.data()))
        return;
    frmSpecificEmailText = new TfrmSpecificEmailText;
    common::PrepareScreen(frmSpecificEmailText.data());
    common::RunScreenModally(frmSpecificEmailText.data());
}

} // namespace invoicing
