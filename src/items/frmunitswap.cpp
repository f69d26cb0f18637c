/*
 * Replaces the base unit of one item or descriptor and registers the open routines of the stock
 * correction screens. Opening passes the exclusive-use test and then runs a modal dialog. Each
 * change of the code reads its present unit, and Apply puts that unit, the code and the new unit
 * through the refusal test and then the swap. The mode given at construction decides the table,
 * the lookups and the replace procedure used.
 */
#include "items/frmunitswap.h"

#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/sessions.h"
#include "items/frminventoryunitchange.h"
#include "items/frmmassreplacement.h"
#include "items/massreplacement.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace items {

namespace {

// Both directions pass STANDARDUNITS, so the on call addresses the same switch as the off call.
// The call belongs to the caller's transaction: during a swap it commits with the replacement,
// after a failure it commits alone.
void runTriggerSwitch(db::Transaction &Transaction, bool On)
{
    db::executeProcedure(core::companyDatabase(),
                         On ? QStringLiteral("GLOBALNAME_TRIGGERS_ON") : QStringLiteral("GLOBALNAME_TRIGGERS_OFF"),
                         {QStringLiteral("STANDARDUNITS"), QString(), QString()}, &Transaction);
}

} // namespace

// The first test that fails gives the message, so a blank code together with a blank unit reports
// only the code. The units are compared exactly as typed: "Each" to "EACH" counts as a change,
// "Each" to "Each" is refused.
QString BaseUnitSwapRefusal(const QString &Code, const QString &OldUnit, const QString &NewUnit)
{
    if (Code.trimmed().isEmpty())
        return QStringLiteral("Please select a Code");
    if (NewUnit.trimmed().isEmpty())
        return QStringLiteral("Please select a Unit");
    if (NewUnit == OldUnit)
        return QStringLiteral("Please select a To Unit different to the From Unit");
    return QString();
}

// Nothing is checked here, so the caller has to run BaseUnitSwapRefusal first. OldUnit is handed
// to the procedure as given and should be the unit read from the master row.
void ApplyBaseUnitSwap(bool ItemMode, const QString &Code, const QString &OldUnit, const QString &NewUnit)
{
    try {
        db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
            // Has to come before the replacement, or the unit triggers would act on the rows the
            // procedure rewrites.
            runTriggerSwitch(t, false);
            db::executeProcedure(core::companyDatabase(),
                                 ItemMode ? QStringLiteral("ITEMUNIT_REPLACE") : QStringLiteral("DESCRIPTORUNIT_REPLACE"),
                                 {Code, OldUnit, NewUnit}, &t);
            // Stays inside the same transaction, so a successful swap is never committed with the
            // triggers still off.
            runTriggerSwitch(t, true);
        });
    } catch (...) {
        // The lock row went with the rollback; the session's switch did not.
        db::runInOwnTransaction(core::companyDatabase(), [](db::Transaction &t) { runTriggerSwitch(t, true); });
        // The replacement's own error goes on to btnApplyClick, which shows its text instead of
        // reporting success.
        throw;
    }
}

// The signals are connected after the controls are made, so no handler can run against a control
// that is still null. The slots that do work go through core::RunHandler.
TfrmUnitSwap::TfrmUnitSwap(bool ItemMode, QWidget *parent) : QDialog(parent), m_itemMode(ItemMode)
{
    setObjectName(QStringLiteral("frmUnitSwap"));
    setWindowTitle(ItemMode ? QStringLiteral("Item Base Unit Swap") : QStringLiteral("Descriptor Base Unit Swap"));
    auto *layout = new QVBoxLayout(this);
    grpCodeSelection =
        new QGroupBox(ItemMode ? QStringLiteral("Item Code Selection") : QStringLiteral("Descriptor Code Selection"), this);
    grpCodeSelection->setObjectName(QStringLiteral("grpCodeSelection"));
    auto *form = new QFormLayout(grpCodeSelection);
    lblCode = new QLabel(ItemMode ? QStringLiteral("Select Item Code for Base Unit Swap")
                                  : QStringLiteral("Select Descriptor Code for Base Unit Swap"),
                         grpCodeSelection);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    edtCode = new ui::TButtonEdit(grpCodeSelection);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtCode->setRepositoryItem(core::kEditOneButtonLookup);
    // The tag tells the shared one-button editor which lookup to open, here the item or the
    // descriptor codes.
    edtCode->setTag(ItemMode ? 1004 : 1010);
    form->addRow(lblCode, edtCode);
    edtExistingUnit = new QLineEdit(grpCodeSelection);
    edtExistingUnit->setObjectName(QStringLiteral("edtExistingUnit"));
    // Read-only because this text is passed on as the old unit of the swap: it must be what
    // codeChanged read, not what somebody typed.
    edtExistingUnit->setReadOnly(true);
    form->addRow(QStringLiteral("Existing Base Unit"), edtExistingUnit);
    // An item's units depend on the code typed above, so the item mode opens its own filtered list
    // and needs no repository editor or tag. The descriptor mode uses the general lookup 1002.
    if (ItemMode) {
        edtNewUnit = new ui::TButtonEdit(grpCodeSelection);
        connect(edtNewUnit, &ui::TButtonEdit::buttonClicked, this,
                [this] { core::RunHandler([this] { newUnitButtonClick(); }); });
    } else {
        edtNewUnit = new ui::TButtonEdit(grpCodeSelection);
        edtNewUnit->setRepositoryItem(core::kEditOneButtonLookup);
        edtNewUnit->setTag(1002);
    }
    edtNewUnit->setObjectName(QStringLiteral("edtNewUnit"));
    form->addRow(QStringLiteral("Swap to this Unit"), edtNewUnit);
    lblNote = new QLabel(
        QStringLiteral("(Note: The new value must currently exist in the Item Units table with a conversion factor of 1)"),
        grpCodeSelection);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    // The condition described concerns an item's own units, so descriptors do not show it.
    lblNote->setVisible(ItemMode);
    form->addRow(lblNote);
    layout->addWidget(grpCodeSelection);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnApply = new QPushButton(QStringLiteral("Apply Change to Entire Database"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // textChanged fires for typing and for a code set by the program alike, so the existing unit
    // is read again at each change and does not lag behind the code.
    connect(edtCode, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { codeChanged(); }); });
    connect(btnApply, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnApplyClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 220);
}

// A null result blanks the existing unit, so the unit of the code typed before cannot stay beside
// a new one. Also called after a successful swap to show the new unit.
void TfrmUnitSwap::codeChanged()
{
    // The code exactly as typed: a swap rewrites that code's rows only.
    const QString code = edtCode->text();
    const QVariant unit = db::selectValue(
        core::companyDatabase(),
        m_itemMode ? QStringLiteral("select first 1 ITEMUNIT from ITEMMASTER where ITEMCODE = :CODE")
                   : QStringLiteral("select first 1 DESCRIPTORUNIT from DESCRIPTORMASTER where DESCRIPTORCODE = :CODE"),
        {{QStringLiteral("CODE"), code}}, core::companyReadTransaction());
    edtExistingUnit->setText(unit.isNull() ? QString() : unit.toString());
}

void TfrmUnitSwap::newUnitButtonClick()
{
    QString chosen;
    // The list holds only units of the typed item whose factor is 1, since a base unit is swapped
    // one for one: a box with a factor of 12 is not offered. The item code is bound as a parameter
    // from the field's present text.
    common::LookupRecord(QStringLiteral("ITEMUNITS"), QStringLiteral("TOUNIT,CONVERSIONFACTOR,DISCOUNTPERCENT"),
                         QStringLiteral("T,T,T,"), QStringLiteral("Unit,Conversion Factor,Discount Percent,"),
                         QStringLiteral("TOUNIT"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select an Item Unit"),
                         QString(), QStringLiteral("ITEMCODE=:ITEMCODE and CONVERSIONFACTOR=1"),
                         QStringLiteral("TOUNIT"), QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("ITEMCODE"), edtCode->text()}});
    // Without a choice the text stays empty and a unit already entered is kept.
    if (!chosen.trimmed().isEmpty())
        edtNewUnit->setText(chosen.trimmed());
}

// A refusal leaves the dialog open for correction, a failed swap closes it, and a successful one
// keeps it open for the next code.
void TfrmUnitSwap::btnApplyClick()
{
    const QString refusal = BaseUnitSwapRefusal(edtCode->text(), edtExistingUnit->text(), edtNewUnit->text());
    if (!refusal.isEmpty()) {
        core::ShowInformationMessage(refusal);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The error is carried out of the try block as text, so that the wait cursor is gone before a
    // message box waits for the user.
    QString failure;
    try {
        ApplyBaseUnitSwap(m_itemMode, edtCode->text(), edtExistingUnit->text(), edtNewUnit->text());
    } catch (const std::exception &e) {
        failure = StockToolErrorText(e);
    }
    QGuiApplication::restoreOverrideCursor();
    if (failure.isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("The Change has completed successfully"));
        // Once the master row holds "EACH" instead of "EA", this shows "EACH" as the existing
        // unit, and pressing Apply again with "EACH" is refused as the same unit.
        codeChanged();
        return;
    }
    core::ShowInformationMessage(QStringLiteral("an error occured") + QLatin1Char('\n') + failure);
    reject();
}

void ShowBaseUnitSwap(bool ItemMode)
{
    if (!core::CheckExclusiveDatabaseUse(true))
        return;
    // exec blocks until the dialog is closed, so the dialog can live on the stack.
    TfrmUnitSwap dialog(ItemMode, QApplication::activeWindow());
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
}

} // namespace items

namespace items {

void RegisterStockCorrectionScreens()
{
    // (item mode): the item's or the descriptor's base unit.
    core::RegisterOpenRoutine(QStringLiteral("ShowBaseUnitSwap"), [](const QVariantList &args) {
        // value(0) gives an invalid variant when no argument was passed, which reads as false and
        // opens the descriptor mode.
        ShowBaseUnitSwap(args.value(0).toBool());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowMassReplacement"), [](const QVariantList &) {
        ShowMassReplacement();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryUnitChange"), [](const QVariantList &) {
        ShowInventoryUnitChange();
        return QVariant();
    });
}

} // namespace items
