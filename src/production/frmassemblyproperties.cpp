/*
 * Declares what sets the assembly variant of the owner-properties screen apart and leaves the
 * behaviour to the base class. The constructor passes the whole declaration down, and the
 * registered routines let callers open this screen and the capabilities screen by name.
 */
#include "production/frmassemblyproperties.h"

#include "core/screenregistry.h"
#include "production/frmassemblycapabilities.h"

#include <QGroupBox>

namespace production {

namespace {

QPointer<TfrmAssemblyProperties> frmAssemblyProperties;

common::OwnerPropertiesDeclaration assemblyProperties()
{
    common::OwnerPropertiesDeclaration d = common::OwnerPropertiesOf(
        QStringLiteral("Assembly"), QStringLiteral("Assembly Properties"), QStringLiteral("AssemblyProperties"),
        QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ORDERNUMBER"), QStringLiteral("ASSEMBLYHEADERPROPS"));
    // The shared header fields are assigned first and the status added after them; in the other
    // order the assignment would drop it.
    d.owner.header = AssemblyRecordsHeader();
    d.owner.header << common::SubformHeaderField{QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"),
                                                 QStringLiteral("edtStatus"), 80};
    d.listOrder = QStringLiteral("SYSDATECREATED, SYSUNIQUEID");
    d.statusCaption = QStringLiteral("Include Closed Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // The coalesce keeps orders without a status on the list: a null compared with 'Closed' is
    // unknown in SQL, and the row would be left out.
    d.statusCondition = QStringLiteral("coalesce(ORDERSTATUS, '')<>'Closed'");
    d.newRowValues.insert(QStringLiteral("SOURCENAME"), QStringLiteral("Assembly"));
    return d;
}

} // namespace

TfrmAssemblyProperties::TfrmAssemblyProperties() : TOwnerPropertiesScreen(assemblyProperties())
{
    gbNotes->setTitle(QStringLiteral("Properties"));
}

void ShowAssemblyProperties(const QString &OrderNumber)
{
    common::ShowOwnerProperties(frmAssemblyProperties, OrderNumber);
}

void RegisterAssemblyRecordScreens()
{
    // A call without arguments gives an empty order number, because value(0) returns an invalid
    // variant instead of failing.
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyProperties"), [](const QVariantList &args) {
        ShowAssemblyProperties(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyCapabilities"), [](const QVariantList &args) {
        ShowAssemblyCapabilities(args.value(0).toString());
        return QVariant();
    });
}

} // namespace production
