/*
 * Registers the functions that open the employee, supplier, contact, property and customer
 * mobility screens, so that callers need only a name and a list of arguments.
 */
#include "crm/partyscreens.h"

#include "core/screenregistry.h"
#include "crm/contacts/frmcontactmaster.h"
#include "crm/employees/frmemployeemaster.h"
#include "crm/frmcustomermobility.h"
#include "crm/frmpartyproperties.h"
#include "crm/suppliers/frmsuppliermaster.h"

namespace crm {

void RegisterPartyScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowEmployeeMaster"), [](const QVariantList &) {
        ShowEmployeeMaster();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowSupplierMaster"), [](const QVariantList &args) {
        // value(0) on a shorter list gives an invalid variant, whose text is empty, so a menu
        // action may call this without arguments. The contact and mobility routines below rely on
        // the same rule.
        ShowSupplierMaster(args.value(0).toString());
        return QVariant();
    });
    // (company kind, company name); the main menu's action calls it by its
    // older name with no arguments.
    for (const char *name : {"ShowContacts", "ShowContactMaster"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &args) {
            ShowContacts(args.value(0).toString(), args.value(1).toString());
            return QVariant();
        });
    RegisterPartyPropertiesScreens();
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerMobility"), [](const QVariantList &args) {
        ShowCustomerMobility(args.value(0).toString());
        return QVariant();
    });
}

} // namespace crm
