#pragma once
// "System Settings": the company's option row SYSTEMMASTER, edited through
// the main data module's memory copy SetupInformation and written back by
// SaveSystemSettings; the workstation's network choice ("compdef.dat",
// written as soon as the choice is left); and the current values of the
// document-numbering generators.

#include "platform/ui/screenform.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class MemTable;
}

namespace ui {
class TDBComboBox;
class TDBEdit;
class TDBSpinEdit;
struct ButtonEditorItem;
}

namespace setup {

// The document-numbering generators, in the order the page lists them.
struct NumberingRow {
    const char *module;
    const char *description;
    const char *generator;
};
const QList<NumberingRow> &SystemNumberingRows();

class TfrmSystemSettings : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmSystemSettings(QWidget *parent = nullptr);
    ~TfrmSystemSettings() override;

    // "Save" and "Cancel" of the settings; "Set" of the numbering page.
    void Save();
    void CancelChanges();
    void SetNumbers();
    // Fills the numbering grid (New Values cleared).
    void FillNumbering();
    // Reads one numbering row's generator again.
    void RefreshNumberingRow(int row);

    QTabWidget *pcSettings = nullptr;
    QComboBox *cbxCompanyName = nullptr;
    QRadioButton *rbAnd = nullptr;
    QRadioButton *rbOr = nullptr;
    QRadioButton *rbStandalone = nullptr;
    QRadioButton *rbShared = nullptr;
    QCheckBox *chbxCreditWarning = nullptr;
    ui::TDBEdit *edtWarningPercent = nullptr;
    ui::TDBComboBox *cbxEmailClient = nullptr;
    ui::TDBEdit *edtEmailPrefix = nullptr;
    QCheckBox *chbxInclSignature = nullptr;
    ui::TDBComboBox *cbxAccLinkStyle = nullptr;
    ui::TDBComboBox *cbxARStyle = nullptr;
    QWidget *edtProcessScript = nullptr;
    QWidget *edtReprocessScript = nullptr;
    ui::TDBEdit *edtInvoicePrefix = nullptr;
    ui::TDBSpinEdit *spnEditingDecimals = nullptr;
    ui::TDBSpinEdit *spnDisplayDecimals = nullptr;
    ui::TDBSpinEdit *spnFinancialStartMonth = nullptr;
    QList<QWidget *> postingEditors;
    db::MemTable *tblNumbering_ = nullptr;
    ui::TGrid *NumberingGrid = nullptr;
    ui::TGridDBTableView *NumberingView = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPages();
    void applyStates();
    void accLinkStyleChanged(bool warn);
    void arStyleChanged();
    // Warns once for each change away from the loaded value: Seen is the
    // value last checked, so the same value written again is no new change.
    void warnOfFinancialChange(const QString &loaded, const QString &now, QString &seen);
    void markEdited();
    bool m_closed = false;
    bool m_filling = false;
    QString m_loadedAccLinkStyle;
    QString m_loadedARStyle;
    QString m_seenAccLinkStyle;
    QString m_seenARStyle;
    std::unique_ptr<ui::ButtonEditorItem> m_refreshEditor;
};

void ShowSystemSettings();

} // namespace setup
