#pragma once
// "Required Fields": the columns that must be filled when a row is saved.
// "SYSTEM" rows come with the system and are kept only in the maker's own
// installation; "COMPANY" rows are the administrator's. Applying the rows
// when other screens save is the database's work.

#include "platform/ui/screenform.h"

namespace setup {

class TfrmRequiredFields : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmRequiredFields(QWidget *parent = nullptr);

protected:
    void acDeleteExecute() override;
};

// The table and column drop-downs of the customisation grids: the tables
// of the company, and the columns of the row's table each time its cell is
// about to be edited.
void DeclareTableColumn(ui::ColumnDecl &Column, const QStringList &Tables);
void DeclareColumnOfTable(ui::TGridDBTableView *View, db::SqlDataSet *DataSet, const QString &Field,
                          const QString &TableField);

void ShowRequiredFields();

} // namespace setup
