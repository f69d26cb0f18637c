#pragma once
// "Assembly Issues": batches of what was used on assembly orders (items
// from stock, descriptors and labour against a routing step), typed,
// picked from stock or prefilled from an order's outstanding planned
// quantities, and posted line by line into the orders' actual issues.

#include "production/assemblybatchscreen.h"

#include <QPointer>
#include <memory>

namespace ui {
struct ButtonEditorItem;
}

namespace production {

class TfrmAssemblyIssues : public TAssemblyBatchScreen {
    Q_OBJECT
public:
    explicit TfrmAssemblyIssues(QWidget *parent = nullptr);
    ~TfrmAssemblyIssues() override;

    void UpdateIssueBatchControls();
    void UpdateBatchControls() override { UpdateIssueBatchControls(); }
    // The code of the current line as chosen or typed: its unit, and for
    // an item its place.
    void ApplyIssueLineCode();
    // The Qty cell's button of an item line: the stock selection.
    void SelectStockForLine();
    // The lookup number of the Code column for a code type.
    static int SetIssueCodeLookup(const QString &CodeType);
    // Whether the row's cell of the field may be edited now.
    bool lineCellEditable(int Row, const QString &Field) const;

protected:
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void batchScrolled() override;
    QString postingRefusal(QVariant &LineId) override;
    int postLines() override;
    bool prefill() override;

private:
    void codeColumnFor(const QString &CodeType);
    bool validateCode(QString &Code, QString &Error) const;
    void codeButtonClick();
    QString lineText(const char *Field) const;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor, m_stepEditor, m_qtyEditor;
    bool m_applyingCode = false;
};

// The open routine: the one window, brought to the front when open.
void ShowAssemblyIssues();
// ShowAssemblyIssues and ShowAssemblyReceipts by name.
void RegisterAssemblyBatchScreens();

} // namespace production
