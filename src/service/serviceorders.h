#pragma once
// The rules of the planned services of customer assets: ordering the due
// ones as job orders, run by run, and the routines the service screens
// share with the rest of the program.

#include <QString>
#include <QStringList>

namespace service {

// What an ordering run made: the job numbers in the order they were made,
// and per job that could not be made a line naming its assets and why.
struct ServiceOrderRun {
    QStringList Orders;
    QStringList Failures;
};

// Orders the services of the run RunId (its GROUPASSETJOBS rows): the
// database puts each row in its job (Mode "SINGLE": one job per service,
// "GROUPED": one per customer and job type), then each job is written
// through the job creation in a unit of work of its own, with its
// services' job type, templates and assets, the earliest service date as
// its required date and their service notes, and its number stamped on
// the services and the run's rows in that same unit. A job refused or
// failing leaves its services unordered; the others stay.
ServiceOrderRun CreateTemplateJobGrouped(const QString &Mode, qint64 RunId);

// The text of a failure line: "The job order for <assets> was not made: ".
inline const QString kServiceJobNotMade = QStringLiteral("The job order for %1 was not made: %2");

} // namespace service
