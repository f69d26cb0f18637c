#pragma once
// The 'Invoice Lines' page of the supplier invoicing screen, for a batch
// whose lines are typed from the supplier's invoice rather than copied from
// receipts: a new line's defaults, the code type and code and what they
// fill in, the price from the supplier's buy prices or catalogue, the
// allocation default, and speed entry through the editors.
//
// Settings: PURCHASERULES.DEFAULTINVOICELINETYPE (a new line's type), the
// screen's speed entry and its order (SPEEDENTRYORDERINV).

#include <QObject>

class QWidget;

namespace db {
class DataSet;
class Field;
class SqlDataSet;
}

namespace purchasing {

class TfrmPurchaseInvoicing;
class TTypedLineCode;

class TInvoiceLinesPage : public QObject {
    Q_OBJECT
public:
    TInvoiceLinesPage(TfrmPurchaseInvoicing *Screen, QWidget *Page);

    void lineNewRecord(db::DataSet &Line);
    void lineFieldChanged(db::DataSet &Line, db::Field &Field);
    // The line's 'Allocation Reference' changed: resolved once the line is
    // stored (not while a new line of a batch with a default is entered).
    void edtAllocRef_NOPropertiesEditValueChanged(const QString &Reference);
    // The editors by the line's code type and state.
    void applyEditors();
    // The line's price from the supplier's buy prices (or the catalogue's
    // standard buy price); a price of 0 keeps the line's.
    void PriceDirectLine(db::DataSet &Line);
    // 'Set Speed Entry Order': the page's editors ticked and ordered, kept
    // and stored for every user.
    void SetSpeedEntryOrder();

    QWidget *tsInvoiceLines = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void applyAllocationDefault(db::DataSet &Line);
    void fillFromCode(db::DataSet &Line);
    void codeChanged(db::DataSet &Line);
    void codePicked(bool Catalogue);
    db::SqlDataSet &lines() const;
    QString headerText(const char *Field) const;
    TfrmPurchaseInvoicing *m_screen;
    TTypedLineCode *m_code = nullptr;
    bool m_writing = false;
    bool m_inserting = false;
};

} // namespace purchasing
