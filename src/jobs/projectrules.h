#pragma once
// The rules of a project that need no window: its parent, the party it is
// for and the address that party gives it, and the statements of the rows
// linked to it. A project's figures are the database's (PROJECT_RECALCULATE
// run by the jobs and invoices that carry its name); nothing here adds them.

#include <QString>

namespace db {
class DataSet;
}

namespace jobs {

inline const QString kParentIsThisProject = QStringLiteral("Sorry - The Project you selected is this one");
inline const QString kNoSuchProject = QStringLiteral("Sorry - This Project does not exist");
inline const QString kProjectForCustomer = QStringLiteral("Customer");
inline const QString kProjectForCompany = QStringLiteral("Company");

// The lookups of the project's name and contact for what it is for: a
// customer and the customer's contacts, or a site of the firm and its
// employees.
int ProjectNameLookup(const QString &ProjectFor);
int ProjectContactLookup(const QString &ProjectFor);

// The project of that name as it is stored (exactly, else in any letter
// case); blank when there is none. A closed project counts: it still exists.
QString StoredProjectName(const QString &Name);

// A parent typed for the project Project: the refusal's text, or blank with
// Typed set to the parent's stored spelling (a blank parent is no parent).
QString CheckParentProject(const QString &Project, QString &Typed);

// The projects the parent pick list offers: not closed and not Project
// (the project's name as :PROJECTNAME).
QString ParentPickCondition();

// The project is now for another kind of party: the party, its address,
// contact, phone and fax are cleared; the e-mail stays.
void ClearProjectParty(db::DataSet &Entry);
// The party chosen (CUSTOMERORCOMPANY) gives the project its address,
// contact, phone and fax: the customer's postal address and primary
// contact, or the firm's site of that name. A party that does not exist
// leaves them as they are.
void FillProjectAddress(db::DataSet &Entry);

// The job orders and the direct invoices that carry the project's name
// (:PROJECTNAME); a lost job is not the project's, and a blank name links
// nothing.
QString LinkedJobOrdersSql();
QString LinkedDirectInvoicesSql();

} // namespace jobs
