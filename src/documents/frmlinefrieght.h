#pragma once
// "Line Freight": the consignments of one freight line (a sales or job line
// of a descriptor), each with a weight and a volume for which the database
// gives a rate (GET_FREIGHTRATE, at the order's exchange rate) as the row
// is stored. The sum of the rates is offered as the line's unit price
// ("Update Order Line Price with Calculated Price (F12)"). The rows are
// stored as they are saved and stay the line's whether or not the price is
// taken.
//
// The rows share the line's breakdown table (SALESLINEDIMLIST or
// JOBLINEDIMLIST) with the quantity dimensions of item lines; the dialog
// reads and totals only the freight rows (CODETYPE "Descriptor Code"), so a
// line whose code changed kind shows none of its other rows. Money is
// exact: the rates as stored, the sum in decimals.

#include "documents/linerowsdialog.h"
#include "platform/db/decimal.h"

#include <optional>

namespace db {
class MemTable;
class SqlDataSet;
}

namespace ui {
class TDBEdit;
}

namespace documents {

class TfrmLineFrieght : public TLineRowsDialog {
    Q_OBJECT
public:
    TfrmLineFrieght(bool IsSalesLine, const QString &DescriptorCode, const db::Money &UnitPrice, qint64 LineId,
                    const db::Decimal &ExchangeRate, QWidget *parent = nullptr);

    // The sum of the rows' rates.
    db::Money calculatedPrice() const { return m_calculated; }

    db::SqlDataSet *qryDescriptor_ = nullptr;
    db::SqlDataSet *qryFreight_ = nullptr;
    // The two prices shown (CURRENTUNITPRICE, CALCULATEDUNITPRICE).
    db::MemTable *tblPrices_ = nullptr;
    ui::TDBEdit *edtDescriptorCode = nullptr;
    ui::TDBEdit *edtDescription = nullptr;
    ui::TDBEdit *edtUnit = nullptr;
    ui::TDBEdit *edtCurrentPrice = nullptr;
    ui::TDBEdit *edtCalculatedPrice = nullptr;

protected:
    // Consignments belong to a descriptor there is.
    bool canAddRows() const override;
    void FormShow() override;

private:
    void newRow();
    void beforePost();
    void calculateTotal();
    QString m_code;
    qint64 m_lineId;
    db::Decimal m_exchangeRate;
    db::Money m_calculated;
};

// Opens the dialog for the line (LineID) of a sales line (IsSalesLine) or
// a job line, of the descriptor DescriptorCode, showing UnitPrice as the
// line's present price and its money in CurrencyCode; the rates are worked
// out at ExchangeRate. On return UnitPrice is the calculated price, and
// the result is true only when the user chose the update action. False at
// once (UnitPrice untouched) while the dialog is open already: it is
// brought to the front.
bool ShowLineFreight(bool IsSalesLine, const QString &DescriptorCode, db::Money &UnitPrice, qint64 LineID,
                     const QString &CurrencyCode, const db::Decimal &ExchangeRate);
// The dialog while it is open (tests answer it).
TfrmLineFrieght *frmLineFrieght();

// The order screens' freight on their current line (Lines, posted, not an
// item line): the dialog on its LINECODE, ORDERUNITPRICE and SYSUNIQUEID.
// The price taken, or none when the dialog was closed without it.
std::optional<db::Money> EnterCurrentLineFreight(bool IsSalesLine, db::SqlDataSet &Lines, const QString &CurrencyCode,
                                                 const db::Decimal &ExchangeRate);

} // namespace documents
