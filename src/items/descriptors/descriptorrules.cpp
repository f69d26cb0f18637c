/*
 * Fills in a new descriptor, checks it before it is saved, and checks and copies descriptor codes.
 * SetNewDescriptorDefaults and CheckDescriptorBeforePost work on the caller's dataset and do not
 * post it. The first two checks differ in how they refuse: the one before saving throws, while
 * CheckNewDescriptorCode returns its message. CopyDescriptorCode makes no checks of its own, so
 * CheckNewDescriptorCode belongs before it.
 */
#include "items/descriptors/descriptorrules.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QDate>

namespace items {

namespace {

const QString kTable = QStringLiteral("DESCRIPTORMASTER");

// Text made only of spaces counts as blank.
bool blank(db::DataSet &Entry, const char *field)
{
    return Entry.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
}

} // namespace

// DESCRIPTORUNIT gets no default, so CheckDescriptorBeforePost refuses the entry until a unit has
// been chosen.
void SetNewDescriptorDefaults(db::DataSet &Entry, const QString &Code)
{
    Entry.fieldByName(QStringLiteral("DESCRIPTORCODE")).setValue(Code);
    Entry.fieldByName(QStringLiteral("TAXGROUP"))
        .setValue(core::GetSystemMasterValue(QStringLiteral("DEFAULTPURCTAXGROUP")));
    Entry.fieldByName(QStringLiteral("INTRODATE")).setValue(QDate::currentDate());
    Entry.fieldByName(QStringLiteral("DESCRIPTORSTATUS")).setValue(QStringLiteral("Active"));
    Entry.fieldByName(QStringLiteral("SOURCEDBY")).setValue(QStringLiteral("Purchasing"));
    Entry.fieldByName(QStringLiteral("WARRANTYAPPLIES")).setValue(false);
    Entry.fieldByName(QStringLiteral("NEARESTAMOUNT")).setValue(0.01);
    Entry.fieldByName(QStringLiteral("DESCRIPTORUSE")).setValue(kGeneralPurpose);
}

void CheckDescriptorBeforePost(db::DataSet &Entry)
{
    if (blank(Entry, "DESCRIPTORCODE"))
        throw core::RecordRefused(QStringLiteral("Please enter an Descriptor Code"));
    if (blank(Entry, "DESCRIPTORUNIT"))
        throw core::RecordRefused(QStringLiteral("Please select a Descriptor Unit"));
    if (Entry.fieldByName(QStringLiteral("WARRANTYAPPLIES")).asBool() && blank(Entry, "WARRANTYCODE"))
        throw core::RecordRefused(QStringLiteral("If you choose to apply a warranty, you must select one"));
    // An entry being edited is already in the table and would be found as its own duplicate, so
    // these tests are limited to inserts.
    if (Entry.state() == db::DataSetState::Insert) {
        if (common::RecordExists(kTable, QStringLiteral("DESCRIPTORCODE"),
                                 Entry.fieldByName(QStringLiteral("DESCRIPTORCODE")).asString()))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Item Codes are not allowed"));
        if (common::RecordExists(kTable, QStringLiteral("DESCRIPTORBARCODE"),
                                 Entry.fieldByName(QStringLiteral("DESCRIPTORBARCODE")).asString()))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicate Barcodes are not allowed"));
    }
    // Comes after all the checks, so a refused entry keeps its flag. The flag is cleared without a
    // message, and written only when it is set.
    db::Field &freeForm = Entry.fieldByName(QStringLiteral("FREEFORMCODESTYLE"));
    if (Entry.fieldByName(QStringLiteral("DESCRIPTORUSE")).asString() != kGeneralPurpose && freeForm.asBool())
        freeForm.setValue(false);
}

NewCodeRefusal CheckNewDescriptorCode(bool FromScratch, const QString &NewCode, const QString &CopyFromCode)
{
    // The order decides which message is shown when several apply: a code already in use is
    // reported before a missing code to copy from, and that before a blank new code.
    if (common::RecordExists(kTable, QStringLiteral("DESCRIPTORCODE"), NewCode))
        return {QStringLiteral("Sorry - The Item Code already exists"), NewCodeField::NewCode};
    if (!FromScratch && CopyFromCode.trimmed().isEmpty())
        return {QStringLiteral("Please select the Item Code to be Copied"), NewCodeField::CopyFrom};
    if (NewCode.trimmed().isEmpty())
        return {QStringLiteral("Please enter a New Item Code"), NewCodeField::NewCode};
    return {};
}

void CopyDescriptorCode(const QString &NewCode, const QString &CopyFromCode, bool IncludeCustomerPricing,
                        bool IncludeSupplierPricing)
{
    db::Database &database = core::companyDatabase();
    // The copy has a transaction of its own, so it does not depend on a unit of work the caller
    // may have open.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::executeProcedure(database, QStringLiteral("DESCRIPTORCODE_COPY"),
                             {NewCode, CopyFromCode, IncludeCustomerPricing ? 1 : 0, IncludeSupplierPricing ? 1 : 0},
                             &t);
    });
}

} // namespace items
