#pragma once
// The Lines page of the assembly order screen: the "Assembly Line" and
// "Schedule Info" pages of the line page control, and the handlers of the
// lines dataset by their names: a new line's step, number and type, the
// line type and what it offers, the code by lookup, bar code or typing and
// what it brings from its master, the post that keeps the lines in step
// order, the information bar (stock, alternates, the code's alert), drops
// from the drag list and the batch line entry.
//
// Settings: ASSEMBLYRULES.DEFAULTLINETYPE; the user's INVENTORYFORSITE.

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
struct ButtonEditorItem;
}

namespace production {

class TfrmAssemblyOrders;

class TAssemblyOrderLines : public QObject {
    Q_OBJECT
public:
    explicit TAssemblyOrderLines(TfrmAssemblyOrders *Screen);
    ~TAssemblyOrderLines() override;

    // --- handlers by their names
    void qryDetailLines_NewRecord(db::DataSet &Lines);
    void qryDetailLines_BeforePost(db::DataSet &Lines);
    void qryDetailLines_AfterPost();
    void qryDetailLines_AfterDelete();
    void qryDetailLines_CODETYPEChange();
    void qryDetailLines_LINECODEChange();
    void qryDetailLines_STEPNAMEChange();
    void edtCodePropertiesButtonClick(int Button);
    bool edtCodePropertiesValidate(QString &Value, QString &Message);
    void edtCodeEnter();
    void chbxOverrideScheduleCodeChange();
    // F9: the bar code, while the code editor has the focus.
    void acBarcodeExecute();
    // The line's state on the page: editors, tabs, captions, the bar.
    void qryDetailLines_AfterScroll();
    void UpdateLineInfoBar();
    void CancelEmptyLine();
    void DBViewLinesDragDrop(QObject *Source);
    // "Lists", "Items", "Descriptors": 0, 1, 2.
    void BatchEntry(int Which);

    // --- components
    QWidget *tsAssemblyLine = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QPushButton *btnStock = nullptr;
    QPushButton *btnAlternateItem = nullptr;
    QLabel *lblLineAlert = nullptr;

private:
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    QString orderNumber() const;
    QWidget *control(const char *Name) const;
    void buildPage();
    void applyLayout();
    // The editors and tabs of the line's type, its bar, its issues' columns.
    void showLineState();
    void fieldChanged(const QString &Field);
    QPointer<TfrmAssemblyOrders> m_screen;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
    bool m_lineAdded = false;
    bool m_relocate = false;
    QVariant m_relocateKey;
};

} // namespace production
