#pragma once
// "Price Inquiry": what a customer, or a prospect at a price level, would
// pay for a quantity of an item or descriptor, without an order: the unit
// price the sell-price engine gives with the route it took, the standard
// sell price, each with and without the tax of the code, the code's price
// at every level and, for items, the stock. The inquiry writes nothing.

#include "platform/ui/screenform.h"

#include <QPointer>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace db {
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TGrid;
class TGridDBTableView;
}

namespace sales {

struct PriceInquiryResult;

// The superseding-item check waits this long after the code last changed.
constexpr int kSupersedeCheckMs = 300;

class TfrmPriceInquiry : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmPriceInquiry(QWidget *parent = nullptr);
    ~TfrmPriceInquiry() override;

    // "For Who" and "For What".
    QRadioButton *rbCustomer = nullptr;
    QRadioButton *rbProspect = nullptr;
    ui::TButtonEdit *edtCustomer = nullptr;
    ui::TButtonEdit *edtPriceLevel = nullptr;
    QRadioButton *rbItem = nullptr;
    QRadioButton *rbDescriptor = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    ui::TButtonEdit *edtUnit = nullptr;
    QLineEdit *edtQty = nullptr;
    // The answer.
    QLineEdit *edtDescription = nullptr;
    QLabel *lblCurrency = nullptr;
    QLineEdit *edtCurrency = nullptr;
    QLineEdit *edtBaseSellPrice = nullptr;
    QLineEdit *edtBaseSellPriceInc = nullptr;
    QLineEdit *edtUnitPrice = nullptr;
    QLineEdit *edtUnitPriceInc = nullptr;
    QLineEdit *edtExtendedPrice = nullptr;
    QLineEdit *edtExtendedPriceInc = nullptr;
    QTabWidget *pcInquiry = nullptr;
    QWidget *tsPriceRoute = nullptr;
    QWidget *tsInventory = nullptr;
    QWidget *tsPriceLevels = nullptr;
    QPlainTextEdit *memPriceRoute = nullptr;
    QLineEdit *edtOnhandQty = nullptr;
    QLineEdit *edtSupply = nullptr;
    QLineEdit *edtDemand = nullptr;
    QLineEdit *edtAvailable = nullptr;
    QLineEdit *edtFreeQty = nullptr;
    db::SqlDataSet *qryAvailability_ = nullptr;
    db::SqlDataSet *qryStock_ = nullptr;
    ui::TGrid *cxGridStock = nullptr;
    ui::TGridDBTableView *DBViewStock = nullptr;
    db::SqlDataSet *qryPriceLevels_ = nullptr;
    ui::TGrid *cxGridPriceLevels = nullptr;
    ui::TGridDBTableView *DBViewPriceLevels = nullptr;
    QPushButton *btnRecalculate = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *SupersedeTimer = nullptr;

    // The customer a new inquiry starts with (blank: none).
    void setCustomer(const QString &Customer);
    bool isProspect() const;
    bool isItem() const;
    // The figures again for the inputs as they stand (nothing for a blank
    // code or a quantity that is no number).
    void Recalculate();
    void CodeChange();
    void SupersedeTimerTimer();
    void LoadPriceLevels();

private:
    void forWhoChanged();
    void forWhatChanged();
    void resetInputs();
    void clearPrices();
    void showPrices(const PriceInquiryResult &Result);
    void closeAvailability();
    void openAvailability(const QString &ItemCode);
    bool priceLevelsShowing() const;
    bool m_settingInputs = false;
    QString m_levelTaken;
    QString m_symbol;
};

// Brings an open inquiry to the front; otherwise opens one, for the
// customer when one is given.
void ShowPriceInquiry(const QString &Customer);
void RegisterPriceInquiry();

} // namespace sales
