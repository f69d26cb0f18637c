#pragma once
// "Select Assembly Order & Step": the order and step an assembly issue is
// moved to, asked of the user in a modal dialog.

#include <QDialog>
#include <QString>

class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace production {

class TfrmSelectAssemblyandStep : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectAssemblyandStep(QWidget *parent = nullptr);
    // The order's lookup (1082) and the step's (3008), whose steps are
    // those of the order typed above it.
    ui::TButtonEdit *edtAssemblyOrder = nullptr;
    ui::TButtonEdit *edtAssemblyStep = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// True on OK, with the order number and step name as typed; false on
// Cancel (the outputs are left as they were).
bool SelectAssemblyAndStep(QString &OrderNumber, QString &StepName);

} // namespace production
