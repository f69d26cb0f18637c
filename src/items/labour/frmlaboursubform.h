#pragma once
// The labour code sub-forms: the small screens that keep one child table of
// a labour code (its sell rates, override times, alternates, properties).
// What every member does is the sub-form family's (common/frmsubform.h);
// the labour code adds, once for all of them:
// - the labour codes on the List page ("Labour Code", "Description",
//   "Unit", "Status"), the in-active ones only when asked for;
// - the code read-only above its rows (edtLabourCode, edtLabourUnit,
//   edtLabourDescription, edtAnalysisGroup, edtLabourStatus, edtStdSellRate,
//   edtStandardCost);
// - the record buttons shown on the Detail page only (adding or deleting
//   labour codes belongs to the labour code master);
// - "Related" with the main data module's "Rate Levels", and "Reports".

#include "common/frmsubform.h"

class QMenu;
class QToolButton;

namespace items {

// The parent of the labour members. Brief: the header and list of the
// property screen (code, description and status, every code listed).
common::SubformParent LabourSubformParent(bool Brief = false);
// A declaration on that parent, listing the labour codes; Brief as above.
common::SubformDeclaration LabourSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                         const QString &Table, bool Brief = false);

class TfrmLabourSubform : public common::TfrmSubform {
    Q_OBJECT
public:
    explicit TfrmLabourSubform(const common::SubformDeclaration &declaration, QWidget *parent = nullptr);
    ~TfrmLabourSubform() override;

    db::SqlDataSet *qryLabourMaster_ = nullptr; // the list (qryMaster_)
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *reportsMenu = nullptr;

private:
    void buildLinks();
    void followPage();
};

// The entry routine of a member (see common::ShowSubformWith).
template <class Form>
void ShowLabourSubform(QPointer<Form> &instance, const QString &Code)
{
    common::ShowSubformWith(instance, Code, [] { return new Form; });
}

} // namespace items
