#pragma once
// "Budgets": named yearly budgets of sales or purchases, each line a
// combination of up to three style values with twelve period values. A
// budget is made from scratch, copied or generated from history through
// "New Budget"; its lines and totals are then kept here, the database
// spreading annual amounts and keeping the totals.

#include "documents/documentscreen.h"

#include <QPointer>

namespace invoicing {

class TfrmGeneralBudgets : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmGeneralBudgets(QWidget *parent = nullptr);

    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    QWidget *tsLines = nullptr;

    void updateActions() override;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    bool validateEntry(db::DataSet &entry) override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void linesShown(int Index) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static documents::DocumentScreenSpec budgetSpec();
    bool onLines() const;
    void applyBudgetLocks();
    bool budgetHasLines(db::DataSet &Entry) const;
    void periodCaptions();
    void styleValueLookups();
    void lineStyleChanged(const QString &Field);
    void rereadLines();
    QString entry(const char *Field) const;
    bool m_blanking = false;
};

// The open routine, not modal.
void ShowGeneralBudgets();
// Registers "ShowGeneralBudgets" and the small dialogs of the financial
// menu beside it: the two comparisons, the valuations as at a date, the
// cost-centre transactions and the global tax-code change.
void RegisterBudgetScreens();

} // namespace invoicing
