#pragma once
// "Content Group Matrix": per container type, the container content groups
// it is restricted to ("Restrict To", the page a chosen type opens on) and
// excluded from ("Exclude From"). A rule takes the page it is added on; the
// rules are not checked against each other (how containers obey them is
// the containers' own business).

#include "common/recordscreen.h"

namespace crm {

class TfrmContentGroupMatrix : public common::TRecordScreen {
    Q_OBJECT
public:
    enum RulePage { RestrictTo, ExcludeFrom };
    explicit TfrmContentGroupMatrix(QWidget *parent = nullptr);
    ~TfrmContentGroupMatrix() override;

    db::SqlDataSet *rules(RulePage Page) const { return Page == RestrictTo ? detailRows() : linesDataSet(); }
    ui::TGridDBTableView *rulesView(RulePage Page) const
    {
        return Page == RestrictTo ? detailRowsView() : linesView();
    }
    QWidget *rulesPage(RulePage Page) const { return Page == RestrictTo ? tsEntry : linesPage(); }

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void acAddExecute() override;
    void recordShown() override;
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    static common::RecordScreenSpec matrixSpec();
    void pageShown();
};

void ShowContentGroupMatrix();

} // namespace crm
