#pragma once
// "Custom Product Creation": a new custom product from scratch for an item
// sourced "Custom", or as a copy of the design (rules script and revision
// notes) another such item has.

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace ui {
class TButtonEdit;
}

namespace scripting {

class TfrmCustomProductCreation : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomProductCreation(QWidget *parent = nullptr);

    // "Create": refused with its message while the chosen option lacks its
    // item; otherwise the dialog closes, Create pressed.
    void btnCreateClick();
    bool copyDesign() const;

    QRadioButton *rbFromScratch = nullptr;
    QRadioButton *rbCopyDesign = nullptr;
    ui::TButtonEdit *edtItemCode = nullptr;
    ui::TButtonEdit *edtCopyFrom = nullptr;
    ui::TButtonEdit *edtCopyTo = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void optionChanged();
};

// Shows the dialog modally with what is passed; true when Create was
// pressed, the arguments then holding the choice.
bool ShowCustomProductCreation(QString &ItemCode, bool &CopyDesign, QString &CopyFrom, QString &CopyTo);

} // namespace scripting
