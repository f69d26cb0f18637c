#pragma once
// The invoice run's line builders of a job order group: one row of the
// job's invoice schedule, or the job's chargeable actual entries not yet
// invoiced with their stock detail. Both convert the job's prices into the
// invoice currency by the job's invoice exchange rate (null or 0 counting
// as 1) and append through the invoice's line and stock-detail sets, each
// line passing the invoice line rules before it is stored.
//
// What has been invoiced is the database's to record: the group names its
// schedule row, which takes the invoice number; each stock-detail row names
// its actual entry, whose INVOICEDQTY moves by the row's VARIANTQTY
// (ACTUALQTY - INVOICEDQTY), so an invoiced entry is never selected again.

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}
namespace documents {
class TDocument;
}

namespace invoicing {

// What the run passes on of its options: the approvals rule
// (JOBRULES.PENDINGINVOICEAPPROVALS) and the date window on ACTUALDATE, an
// invalid bound applying no condition.
struct JobLineConditions {
    bool ApprovalsOnly = false;
    QDate From;
    QDate To;
};

// The line of schedule row ScheduleRowId (under the approvals rule only
// when it is approved) on group GroupNo of the invoice loaded in Invoice,
// read in Transaction. A row of quantity 0 writes no line. The lines added.
int AddJobScheduleInvoiceLines(documents::TDocument &Invoice, db::Transaction &Transaction, int GroupNo,
                               const QString &InvoiceNumber, const QVariant &Rate, qint64 ScheduleRowId,
                               const JobLineConditions &Conditions);

// One line per job line of Job with entries still to invoice inside the
// conditions (also when its quantity comes to 0), and one stock-detail row
// per such entry. The lines added.
int AddJobActualsInvoiceLines(documents::TDocument &Invoice, db::Transaction &Transaction, const QString &Job,
                              int GroupNo, const QString &InvoiceNumber, const QVariant &Rate,
                              const JobLineConditions &Conditions);

} // namespace invoicing
