#pragma once
// "Custom Product Q&A View": the questions a configured product asked for a
// sales or job line and the answers given. Shows only.

#include <QDialog>

class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace documents {

class TfrmQAView : public QDialog {
    Q_OBJECT
public:
    TfrmQAView(bool IsJobLine, qint64 LineKey, QWidget *parent = nullptr);

    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    db::SqlDataSet *qryQuestions_ = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void done(int Result) override;
};

// The questions and answers of the job line (IsJobLine) or sales line of
// the key; nothing when the view is open already (brought to the front).
void ShowProductQuestionAnswers(bool IsJobLine, qint64 LineKey);
// The view while it is open (tests answer it).
TfrmQAView *frmQAView();

} // namespace documents
