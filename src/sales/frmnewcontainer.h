#pragma once
// The two small dialogs of the containers screen: "New Container" (the
// type, how many and their reference) and "Container Labels" (how many
// labels of which kind, then the container type's label output run on
// the label records made for them).

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui {
class TButtonEdit;
}

namespace sales {

class TfrmNewContainer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewContainer(QWidget *parent = nullptr);
    ui::TButtonEdit *edtContainerType = nullptr;
    QSpinBox *edtContainerQty = nullptr;
    QLineEdit *edtReference = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// Shows "New Container" modally with what is passed; true on "OK", the
// three then holding what was entered.
bool AskNewContainer(QString &ContainerType, int &Quantity, QString &Reference);

class TfrmContainerLabels : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContainerLabels(QWidget *parent = nullptr);
    void setContainer(const QString &ContainerId, int Quantity);
    // Makes the label records and runs the label output for them.
    void btnOKClick();
    QString containerId() const { return m_containerId; }

    QSpinBox *edtLabelQty = nullptr;
    QComboBox *cbxOption = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    QString m_containerId;
};

// The output that prints a container's labels: its type's label output, or
// "Container Labels" when the type names none.
QString ContainerLabelOutput(const QString &ContainerId);

// Opens "Container Labels" for the container (one dialog: an open one is
// brought to the front with the new container and quantity).
void ShowContainerLabels(const QString &ContainerId, int Quantity);

} // namespace sales
