#pragma once
// "New Output Layout": the name and description of a layout about to be
// stored in the database, and the "Drill Down" window that lists the
// detail rows behind one cell of an analysis view (the view fills it).

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace common {

class TfrmNewOutputLayout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewOutputLayout(QWidget *parent = nullptr);
    QLineEdit *edtName = nullptr;
    QLineEdit *edtDescription = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// Prefilled with the two texts; OK gives true with the edited texts (blank
// ones too: checking them is the caller's business), Cancel false with the
// texts unchanged.
bool AskNewOutputLayout(QString &LayoutName, QString &Description);

class TfrmDrillDown : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDrillDown(QWidget *parent = nullptr);
    ui::TGrid *DDGrid = nullptr;
    // Rows, not cells, are selected; columns are neither grouped nor moved.
    ui::TGridDBTableView *DDView = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    // Every column at least 15 wide, then as wide as its content.
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};

} // namespace common
