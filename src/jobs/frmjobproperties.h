#pragma once
// "Job Properties" and "Project Properties": the typed user properties of
// job orders (JOBHEADERPROPERTIES) and of projects (PROJECTPROPERTIES),
// members of the owner-properties screen: the jobs (the "Closed" ones only
// with "Include Closed Status") or every project on "List", and on
// "Detail" the chosen one read-only above the grid of its properties, each
// value edited as its property asks and checked against the property's
// allowed values. A job's new row says it came from the job (SOURCENAME
// "Job"); a project's copy flags are carried, not edited.

#include "common/frmownerproperties.h"

namespace jobs {

class TfrmJobProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmJobProperties();
};

class TfrmProjectProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmProjectProperties();
};

// Modal, on the job or project of that name (blank or not listed: on the
// list); an open one is only brought to the front.
void ShowJobProperties(const QString &OrderNumber);
void ShowProjectProperties(const QString &ProjectName);

// Registers "ShowJobProperties", "ShowProjectProperties", "ShowJobHazards"
// "ShowCompanyAssetTracking" and "ShowProjectBudgets".
void RegisterJobRecordScreens();

} // namespace jobs
