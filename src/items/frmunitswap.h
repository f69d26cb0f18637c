#pragma once
// "Item Base Unit Swap" / "Descriptor Base Unit Swap": the base unit of one
// item or descriptor replaced by another wherever the code is held with
// it, by the database's replace procedures, while the unit triggers are
// switched off. Only with the database to itself.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace items {

// The message that refuses the swap before anything runs; blank when it
// may run.
QString BaseUnitSwapRefusal(const QString &Code, const QString &OldUnit, const QString &NewUnit);

// Switches the unit triggers off, replaces the unit (ITEMUNIT_REPLACE or
// DESCRIPTORUNIT_REPLACE) and switches them on again, all in one
// transaction: committed together, or rolled back with the error going on
// (the switch is then made on again in a transaction of its own, so that
// no rename lock is left behind).
void ApplyBaseUnitSwap(bool ItemMode, const QString &Code, const QString &OldUnit, const QString &NewUnit);

class TfrmUnitSwap : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUnitSwap(bool ItemMode, QWidget *parent = nullptr);

    bool itemMode() const { return m_itemMode; }

    QGroupBox *grpCodeSelection = nullptr;
    QLabel *lblCode = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QLineEdit *edtExistingUnit = nullptr;
    ui::TButtonEdit *edtNewUnit = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void codeChanged();
    void newUnitButtonClick();
    void btnApplyClick();
    bool m_itemMode;
};

// Opens the dialog modally when nobody else is connected to the company
// database; otherwise says so and does nothing.
void ShowBaseUnitSwap(bool ItemMode);

// Registers "ShowBaseUnitSwap", "ShowMassReplacement" and
// "ShowInventoryUnitChange".
void RegisterStockCorrectionScreens();

} // namespace items
