#pragma once
// The standard cost roll-up apart from its screens: at most one roll-up is
// kept (BOMCOSTROLLUP with its items and component lines), the database
// fills it from the bills of material and writes the new standard costs of
// the items the user ticked.

#include <QString>

namespace items {

// The roll-up in progress (the most recently created header, when it is
// "In Progress"): its key and the user who started it; key 0 when none.
struct CostRollupInProgress {
    qint64 id = 0;
    QString startedBy;
};
CostRollupInProgress CostRollupInProgressNow();

// The question asked before a roll-up that another user started is
// replaced; blank when there is nothing to ask (none in progress, or the
// current user's own).
QString ReplaceCostRollupQuestion();

// A new roll-up ("In Progress", dated today, of the site when SpecificSite)
// made in one unit of work with its items and lines: the previous roll-up's
// rows go in the same unit, so a failed or refused run leaves the previous
// roll-up as it was. The new header's key.
qint64 CreateNewCostRollup(bool SpecificSite, const QString &SiteName);

// What a failed roll-up run tells the user: the text the database raised
// for it (a bill that contains itself), or the error's own message.
QString CostRollupRefusal(const std::exception &Error);

// The caption of the component lines' cost column: the company's roll-up
// cost type and " Cost".
QString RolledUpCostCaption();

} // namespace items
