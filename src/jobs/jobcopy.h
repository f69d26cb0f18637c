#pragma once
// A job order or quote made as a copy of another: the source's header
// values, its tasks with their resources, its planned lines with their
// feature choices, the additional fields and the task-bill contents, under
// a number of the copy's own, all in one unit of work that commits once.
// Any failure leaves nothing of the copy.
//
//     jobs::JobCopy copy;
//     copy.SourceOrderNumber = "J1001";
//     copy.Header = dialogHeaderValues;   // ORDERNUMBER typed, PURCHASEREFERENCE ...
//     copy.AutomaticNumbering = true;
//     copy.AsQuote = true;
//     const jobs::CreatedJobOrder made = jobs::CopyExistingJobOrder(copy);

#include "jobs/jobcreation.h"

#include <QStringList>

namespace jobs {

// The source's JOBHEADER columns the copy takes over the dialog's, in the
// order they are taken.
const QStringList &JobCopyHeaderColumns();
// The source JOBTASKS and JOBLINES columns a copied task and line keep.
const QStringList &JobCopyTaskColumns();
const QStringList &JobCopyLineColumns();

struct JobCopy {
    QString SourceOrderNumber;
    // The new header as the dialog holds it (JOBHEADER columns): its
    // defaults, the job type, the number typed and the purchase reference.
    QVariantMap Header;
    bool AutomaticNumbering = false;
    // "Create Quote": the copy is a quote whatever the source's status.
    bool AsQuote = false;
};

// Throws core::RecordRefused ("Please enter an Order Number", "Sorry, this
// Job Number exists") and db::DbError; nothing is stored then.
CreatedJobOrder CopyExistingJobOrder(const JobCopy &Copy);

} // namespace jobs
