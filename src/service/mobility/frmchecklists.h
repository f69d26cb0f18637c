#pragma once
// "Check Lists": the named, ordered questions a field employee answers on
// the mobile device, in groups, with the picture options of an "ImageList"
// question or the asset service types of an "AssetList" one, and the
// conditional rules that add further check lists or results.
//
// Numbering of new rows: a group after the check list's last group (+ 10);
// a question in the group of the question added last, after that group's
// last question (+ 10); picture options in one series over the whole check
// list (+ 10); rules after the last rule (+ 10). A question always carries
// its group's sequence, taken again before every save, so moving it to
// another group sorts it there.

#include "common/recordscreen.h"

class QGroupBox;

namespace service {

class TfrmCheckLists : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCheckLists(QWidget *parent = nullptr);
    ~TfrmCheckLists() override;

    db::SqlDataSet *qryGroups_ = nullptr;
    db::SqlDataSet *qryItems_ = nullptr;
    db::SqlDataSet *qryImages_ = nullptr;
    db::SqlDataSet *qryServiceTypes_ = nullptr;
    db::SqlDataSet *qryConditions_ = nullptr;
    QGroupBox *gbImages = nullptr;
    QGroupBox *gbServiceTypes = nullptr;
    ui::TGridDBTableView *DBServiceTypesView = nullptr;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;
    db::SqlDataSet *actionDataSet() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    common::RecordScreenSpec checkListsSpec();
    void buildServiceTypes();
    // The second grid of the "Items" page for the focused question's type.
    void showSecondGrid();
    QString checkName() const;
    // The second grid was entered after the questions grid.
    bool m_secondGridEntered = false;
};

void ShowCheckLists();

} // namespace service
