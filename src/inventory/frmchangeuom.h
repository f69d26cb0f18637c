#pragma once
// "Change Unit of Measure": a quantity of an item in one of its units
// turned into another of its units, by the units' conversion factors. The
// dialog works it out and gives it back; the caller writes what follows.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace inventory {

// From Qty × factor of From Unit ÷ factor of To Unit; 0 when the to-unit
// has no factor or no quantity is given.
double ConvertUnitQuantity(const QString &ItemCode, const QString &FromUnit, const QString &FromQtyText,
                           const QString &ToUnit);

class TfrmChangeUOM : public QDialog {
    Q_OBJECT
public:
    TfrmChangeUOM(const QString &ItemCode, const QString &FromUnit, double FromQty, QWidget *parent = nullptr);

    QLineEdit *edtItemCode = nullptr; // hidden: the to-unit lookup's item
    QLineEdit *edtFromUnit = nullptr;
    QLineEdit *edtFromQty = nullptr;
    ui::TButtonEdit *edtToUnit = nullptr;
    QLineEdit *edtToQty = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancel = nullptr;

    bool confirmed() const { return m_confirmed; }

private:
    void recalculate();
    void btnUpdateClick();
    bool m_confirmed = false;
};

// The modal dialog on the item's from-unit and from-quantity: true when
// "Update" confirmed it. Whatever the answer, ToUnit is the unit chosen,
// FromQty the quantity as entered, and ToQty the quantity worked out when
// the dialog shows one (left as it was when its box is empty).
bool ChangeUnitOfMeasure(const QString &ItemCode, const QString &FromUnit, QString &ToUnit, double &ToQty,
                         double &FromQty);

} // namespace inventory
