/*
 * Lets the user change to another company, or looks one up by name without asking, and turns the
 * choice into a database connection. LookupCompany loads the company file afresh on each call,
 * passes its IDs through SelectableCompanies to the dialog and resolves the answer against the
 * same table. Its results go two ways: the path through DatabasePath, the company and its colours
 * through the shared run state. The default company has no row in the file and is answered with
 * the marker "[DEFAULT]" instead of a connection string.
 */
#include "setup/companies/frmselectcompany.h"

#include "core/companychoice.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "setup/companies/frmmulticomp.h"
#include "setup/setupservices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

// Works on a copy of the IDs and compares without regard to case. With the file IDs "north",
// "Alpha", "DEMO" and "alpha" as the current company, the result is "Default", "DEMO", "north";
// with "Default" as the current one it is "Alpha", "DEMO", "north". The result is empty when the
// default company is current and the file has no rows.
QStringList SelectableCompanies(const QStringList &FileIDs, const QString &CurrentCompanyID)
{
    QStringList out;
    const QString defaultID = QString::fromLatin1(core::kDefaultCompanyID);
    if (CurrentCompanyID.compare(defaultID, Qt::CaseInsensitive) != 0)
        out << defaultID;
    QStringList ids = FileIDs;
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (const QString &id : ids)
        if (id.compare(CurrentCompanyID, Qt::CaseInsensitive) != 0)
            out << id;
    return out;
}

TfrmSelectCompany::TfrmSelectCompany(const QStringList &Companies, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectCompany"));
    setWindowTitle(QStringLiteral("Select Company"));
    auto *layout = new QVBoxLayout(this);
    cbxCompany = new QComboBox(this);
    cbxCompany->setObjectName(QStringLiteral("cbxCompany"));
    cbxCompany->setEditable(false);
    cbxCompany->addItems(Companies);
    if (!Companies.isEmpty())
        cbxCompany->setCurrentIndex(0);
    layout->addWidget(cbxCompany);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Empty when the dialog was given no companies; LookupCompany treats that as no choice.
QString TfrmSelectCompany::Chosen() const
{
    return cbxCompany->currentText();
}

// False means that nothing was chosen or found, and DatabasePath is then as the caller passed it.
// LeavingCompanyColour is set on every path, before the outcome is known.
bool LookupCompany(QString &DatabasePath, bool bareFileOnly, bool Silent, const QString &CompanyID)
{
    core::RunState &r = core::run();
    db::MemTable companies;
    OpenCompanyFile(companies);
    QStringList ids;
    core::CompanyListEntry current;
    for (companies.first(); !companies.eof(); companies.next())
        ids << companies.fieldByName(QStringLiteral("CompanyName")).asString();
    // The colour to go back to when the change of company fails.
    r.LeavingCompanyColour = core::FindCompanyListEntry(companies, r.CompanyID, current) ? current.CompanyColour : -1;

    core::CompanyListEntry entry;
    if (Silent) {
        // By name: the path and colour of that company; the run's company
        // stays what it is.
        if (CompanyID.compare(QLatin1String(core::kDefaultCompanyID), Qt::CaseInsensitive) == 0) {
            DatabasePath = QStringLiteral("[DEFAULT]");
            return true;
        }
        if (!core::FindCompanyListEntry(companies, CompanyID, entry))
            return false;
        // The colour does go into the run state here although CompanyID stays, so a caller that
        // only wants the path changes CompanyColour as well.
        r.CompanyColour = entry.CompanyColour;
        DatabasePath = core::CompanyConnectionString(entry, bareFileOnly);
        return true;
    }

    TfrmSelectCompany form(SelectableCompanies(ids, r.CompanyID), QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return false;
    const QString chosen = form.Chosen();
    if (chosen.isEmpty())
        return false;
    if (chosen.compare(QLatin1String(core::kDefaultCompanyID), Qt::CaseInsensitive) == 0) {
        DatabasePath = QStringLiteral("[DEFAULT]");
        return true;
    }
    // Done only after the dialog was accepted with a company of the file, so a cancel leaves the
    // run's company as it was.
    r.CompanyID = chosen;
    // True with an empty DatabasePath: the company counts as chosen but has no entry, so a caller
    // has to look at the path too. The colour -1 stands for none, as it does for
    // LeavingCompanyColour.
    if (!core::FindCompanyListEntry(companies, chosen, entry)) {
        DatabasePath.clear();
        r.CompanyColour = -1;
        return true;
    }
    DatabasePath = core::CompanyConnectionString(entry, bareFileOnly);
    r.CompanyColour = entry.CompanyColour;
    return true;
}

} // namespace setup
