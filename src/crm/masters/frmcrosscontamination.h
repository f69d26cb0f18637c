#pragma once
// "Cross Contamination": named matrices of two item lists with a style and
// a directional style saying how the lists relate. The "Matrix" page shows
// both lists one above the other; the commands work there on the list whose
// grid was entered last (the first when the screen opens), shown with a
// thin border.

#include "common/recordscreen.h"

#include <memory>

class QGroupBox;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
}

namespace crm {

class TfrmCrossContamination : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCrossContamination(QWidget *parent = nullptr);
    ~TfrmCrossContamination() override;

    // The first (0) or second (1) item list.
    db::SqlDataSet *listRows(int List) const { return detailRows(List); }
    ui::TGridDBTableView *listView(int List) const { return detailRowsView(List); }
    // The list the commands work on while "Matrix" shows.
    int currentList() const { return m_current; }

    QWidget *tsMatrix = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void acAddExecute() override;
    void recordShown() override;

private:
    common::RecordScreenSpec matrixSpec();
    void buildItemCells();
    void makeCurrent(int List);
    void matrixShown();
    void updateListCaptions();
    std::unique_ptr<ui::ButtonEditorItem> m_itemCode;
    int m_current = 0;
};

void ShowCrossContamination();

} // namespace crm
