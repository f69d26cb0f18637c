#pragma once
// "Content Group Matrix": per container type, the container content groups
// it is restricted to ("Restrict To") and excluded from ("Exclude From").
// A rule takes the page it is added on; the rules are not checked against
// each other (how containers obey them is the containers' own business).

#include "common/recordscreen.h"

namespace crm {

class TfrmContentGroupMatrix : public common::TRecordScreen {
    Q_OBJECT
public:
    enum RulePage { RestrictTo, ExcludeFrom };
    explicit TfrmContentGroupMatrix(QWidget *parent = nullptr);
    ~TfrmContentGroupMatrix() override;

    db::SqlDataSet *rules(RulePage Page) const { return linesDataSet(Page); }
    ui::TGridDBTableView *rulesView(RulePage Page) const { return linesView(Page); }

    void updateActions() override;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    static common::RecordScreenSpec matrixSpec();
    void pageShown();
};

void ShowContentGroupMatrix();

} // namespace crm
