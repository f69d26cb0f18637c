#pragma once
// The components issued to a task-bill or kitset job line, on the line's
// second "Actual Issues" page: the ordinary page's rules (jobactualissues.h)
// over JOBLINEISSUES, and the page's own: a new issue's component type from
// the job rules, the unit, description and cost a component code brings,
// the catalogue road of the code button, a quantity that must not be 0,
// and the requirement of the line the issue counts against: the only one
// planned for the component, the one the user picks among several, or one
// made (with nothing planned) for a component the line did not plan. A new
// requirement and its issue are written together or not at all.
//
// Settings: JOBRULES.DEFAULTLINETYPE; SYSTEMMASTER.DEFAULTRATESCALE.

#include "jobs/jobactualissues.h"

#include <QVariantMap>
#include <optional>

namespace jobs {

inline constexpr const char *kIssueQtyGreaterThanZero = "Please enter a Qty greater than zero";
inline constexpr const char *kIssueCancelledByUser = "Cancelled by user";
inline constexpr const char *kIssueToWhichLine = "Select the line you wish to issue to";

class TJobTaskBillIssues : public TJobActualIssues {
    Q_OBJECT
public:
    explicit TJobTaskBillIssues(TfrmJobOrders *Screen);
    ~TJobTaskBillIssues() override;

    // --- handlers by their names
    void qryTBActualIssues_NewRecord(db::DataSet &Issue);
    void qryTBActualIssues_COMPONENTTYPEChange(db::DataSet &Issue);
    void qryTBActualIssues_COMPONENTCODEChange(db::DataSet &Issue);
    void qryTBActualIssues_BeforePost(db::DataSet &Issue);
    void qryTBActualIssues_AfterPost();
    void DBViewTBActualIssuesISSUEQTYPropertiesButtonClick();
    void DBViewTBActualIssuesCOMPONENTCODEPropertiesButtonClick();
    bool DBViewTBActualIssuesEditing(int Row, const QString &Field) const;
    // Moving to another row or column: the code column's pick list follows
    // the row's component type.
    void DBViewTBActualIssuesFocusedRecordChanged();
    void DBViewTBActualIssuesFocusedItemChanged(int Column);
    // Each time the page shows: the labour columns for labour and task-bill
    // lines, the tracking columns the company uses.
    void SetupPage();
    // Leaving the grid drops a row without a quantity.
    void cxGridTBActualIssuesExit();

protected:
    void newRecord(db::DataSet &Row) override;
    void fieldChanged(db::DataSet &Row, const QString &Field) override;
    void beforePost(db::DataSet &Row) override;
    void afterPost() override;
    void codeButtonClick() override;
    void gridLeft() override;

private:
    // The requirement a component issue counts against, by how many the
    // line plans for it; nullopt when the user gave no choice.
    std::optional<qint64> requirementFor(db::DataSet &Issue);
    // The requirement made for a component the line did not plan, written
    // with its issue.
    void writeNewRequirement(db::SqlDataSet &Issues, bool Deleting);
    QVariantMap m_newRequirement;
    // The requirement made with the last post, until the issue is read again.
    QVariant m_tiedRequirement;
};

} // namespace jobs
