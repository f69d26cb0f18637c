#pragma once
// "Features and Options": the features of a sales or job line whose item is
// sold by its features, one row each, with the option chosen, its quantity
// and price, and the configured unit price they make. Accepting stores the
// choices and has the database bring the line (its price and configured
// bill) up to date; the order screen's line shows it at once.
//
// Settings: the user's ENABLEOPTIONPRICECHANGE (the option price may be
// typed).

#include "platform/db/decimal.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
class TDBMemo;
class TGrid;
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace sales {

// The configured unit price of a line: the base price (the line's customer
// price, less the options it already carries once a user saved them), the
// options' extended prices, the line's discount on both, and what is left.
struct FeaturesPrice {
    db::Decimal BaseUnitPrice;
    db::Decimal OptionsPrice;
    db::Decimal DiscountAmount;
    db::Decimal TotalUnitPrice;
};
db::Decimal FeaturesBaseUnitPrice(const db::Decimal &CustomerUnitPrice, const db::Decimal &StoredOptionsPrice,
                                  bool NewConfiguration);
FeaturesPrice FeaturesTotals(const db::Decimal &BaseUnitPrice, const db::Decimal &OptionsPrice,
                             const db::Decimal &DiscountPercent);

inline const char *const kOptionUnknown = "Sorry - This Option does not exist";

class TfrmFeaturesAndOptions : public QDialog {
    Q_OBJECT
public:
    TfrmFeaturesAndOptions(bool IsJobLine, db::DataSet *LineDataSet, QWidget *parent = nullptr);
    ~TfrmFeaturesAndOptions() override;

    bool IsJobLine = false;
    QPointer<db::DataSet> LineDataSet;
    // The working copy of the line's feature rows.
    db::MemTable *tblFeatures_ = nullptr;
    ui::TGrid *cxGridFeatures = nullptr;
    ui::TGridDBTableView *DBViewFeatures = nullptr;
    ui::TDBMemo *memFeatureInstructions = nullptr;
    QLineEdit *edtBaseUnitPrice = nullptr;
    QLineEdit *edtOptionsPrice = nullptr;
    QLineEdit *edtDiscountPercent = nullptr;
    QLineEdit *edtTotalUnitPrice = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;

    // Reads the line's feature rows into the working copy, choosing each
    // feature's default option on a configuration never saved.
    void LoadFeatures();
    void RecalculateTotals();
    // The option pick list of the focused row's feature.
    void OptionButtonClick();
    bool OptionValidate(QString &Value, QString &Message);
    // "Accept Options Selected": stores every row, builds the line's
    // configuration and closes, also when a step failed.
    void btnAcceptClick();

    FeaturesPrice Price;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void rowFieldChanged(const QString &Field);
    QString lineText(const char *Field) const;
    QString lineKeyColumn() const;
    std::unique_ptr<ui::ButtonEditorItem> m_optionEditor;
    db::Decimal m_baseUnitPrice;
    db::Decimal m_discountPercent;
    bool m_loading = false;
};

// Brings an open dialog to the front; otherwise opens it, without waiting,
// for the current line of LineDataSet.
void ShowFeaturesAndOptions(bool IsJobLine, db::DataSet *LineDataSet);
// Registers "ShowFeaturesAndOptions" (is job line, the line dataset).
void RegisterFeaturesAndOptions();

} // namespace sales
