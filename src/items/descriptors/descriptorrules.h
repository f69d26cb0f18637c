#pragma once
// The rules of descriptors apart from their screen: the defaults of a new
// descriptor, the checks before one is saved, the checks of a new code and
// the copy of a descriptor in the database.

#include "items/itemservices.h"

#include <QString>

namespace db {
class DataSet;
}

namespace items {

// The classifications of a descriptor (DESCRIPTORUSE).
inline const QString kGeneralPurpose = QStringLiteral("General Purpose");
inline const QString kKitsetCode = QStringLiteral("Kitset Code");
inline const QString kTaskBillCode = QStringLiteral("Task Bill Code");
// The "Log Quantities against" value that links the quantities to an asset.
inline const QString kCompanyAsset = QStringLiteral("Company Asset");

// The values of a descriptor made from scratch under Code, on the entry
// being inserted: the company's default purchase tax group, introduced
// today, "Active", sourced by "Purchasing", no warranty, prices rounded to
// 0.01, "General Purpose".
void SetNewDescriptorDefaults(db::DataSet &Entry, const QString &Code);

// The checks before the entry is saved, in order; the first that fails
// throws core::RecordRefused. A code and a bar code are checked against the
// other descriptors only when the descriptor is new (a blank bar code
// never clashes). A descriptor that is not "General Purpose" is saved with
// FREEFORMCODESTYLE cleared.
void CheckDescriptorBeforePost(db::DataSet &Entry);

// The check of the code creation dialog: the message that refuses the
// choice (empty when it is accepted) and the field it concerns.
enum class NewCodeField { None, NewCode, CopyFrom };
struct NewCodeRefusal {
    QString message;
    NewCodeField field = NewCodeField::None;
};
NewCodeRefusal CheckNewDescriptorCode(bool FromScratch, const QString &NewCode, const QString &CopyFromCode);

} // namespace items
