#pragma once
// "Data Sheets": the service sheets field staff send back from their
// devices. "List" holds the sheets (updated ones only while "Include
// Updated" is ticked), "Detail" the subjects of the sheet, "Contents" what
// the device recorded for one subject (a signature, a note, a check list,
// materials, times, a recording ...). "Update" has the database turn a
// sheet into its job's actuals or an invoice, once. What may be edited or
// deleted is the company's mobility rules' to say.

#include "crm/calls/datasheetcontents.h"
#include "platform/ui/screenform.h"

#include <QModelIndex>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTemporaryDir;
class QToolButton;

namespace ui {
struct ButtonEditorItem;
class TActionStrip;
class TDBEdit;
class TDBMemo;
class TGridDBCardView;
}

namespace crm {

class TfrmServiceSheets : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmServiceSheets(QWidget *parent = nullptr);
    ~TfrmServiceSheets() override;

    // The sheet or order asked for: the list goes to it (see locate).
    void setOpenRequest(const QString &OrderKind, const QString &OrderNumber, const QString &ServiceID);
    // Positions on the sheet, or on the order's one sheet, or offers the
    // order's sheets to choose from; nothing when none is found.
    void locate(const QString &OrderKind, const QString &OrderNumber, const QString &ServiceID);

    // The buttons' work, callable by tests and scripts.
    Q_INVOKABLE void UpdateSheet();
    Q_INVOKABLE void PrintSheet();
    Q_INVOKABLE void PlayRecording();
    // Shows a picture (PNG bytes) in the picture pane until CloseCaption's
    // button is pressed.
    void showPicture(const QByteArray &Png, const QString &CloseCaption);
    void closePicture();

    bool editAllowed() const { return m_editAllowed; }
    bool deletionAllowed() const { return m_deleteAllowed; }
    // The subject whose rows "Contents" shows, or null.
    const SheetSubject *shownSubject() const { return m_subject; }
    // The last recording written for playing (empty before one).
    QString lastRecordingFile() const { return m_lastRecording; }

    // --- components
    ui::TActionStrip *pnlButtons = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPlay = nullptr;
    QPushButton *btnClosePicture = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuDataSheetReports = nullptr;
    ui::TGrid *cxGridSummary = nullptr;
    ui::TGridDBTableView *DBSummaryView = nullptr;
    QWidget *tsContents = nullptr;
    QStackedWidget *pcContentViews = nullptr;
    QWidget *pnlContentHeader = nullptr;
    ui::TDBEdit *edtContentType = nullptr;
    ui::TDBEdit *edtContentDate = nullptr;
    ui::TDBEdit *edtContentName = nullptr;
    ui::TDBEdit *edtNoteName = nullptr;
    ui::TDBMemo *memNote = nullptr;
    QScrollArea *sbPicture = nullptr;
    QLabel *imgPicture = nullptr;
    QWidget *pnlGrid = nullptr;
    ui::TGrid *cxGridContents = nullptr;
    ui::TGridDBTableView *DBContentView = nullptr;
    ui::TGridDBCardView *DBImagesView = nullptr;
    QCheckBox *chbxFitToScreen = nullptr;
    db::SqlDataSet *qryContents_ = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDetail();
    void buildContents();
    void buildButtons();
    void readRules();
    void applyEditing();
    void pageTurned();
    void openContents();
    void layoutContents();
    void layoutRegister();
    void layoutCheckList();
    // The picture a cell of the content grid points at (a check-list
    // signature or photo, a register's picture reference), if any.
    void showPictureOfCell(const QModelIndex &At);
    void showCheckListPictureOf(int Row);
    void showReferencedPicture(const QString &Reference);
    void showImagesFitted();
    bool postChecklistDate(db::DataSet &Row);
    QString listServiceId() const;
    bool positionOnServiceId(const QString &ServiceID);

    bool m_editAllowed = false;
    bool m_deleteAllowed = false;
    bool m_shownOnce = false;
    bool m_requestPending = false;
    QString m_requestKind, m_requestNumber, m_requestId;
    const SheetSubject *m_subject = nullptr;
    QString m_subjectOption;
    QPointer<QWidget> m_pageBefore;
    QWidget *m_viewBeforePicture = nullptr;
    std::unique_ptr<ui::ButtonEditorItem> m_pictureButton;
    std::unique_ptr<QTemporaryDir> m_recordings;
    QString m_lastRecording;
};

// Opens the screen, or brings it forward, and goes to the sheet (its
// ServiceID) or to the sheets of the order (OrderKind "Job", its number).
void ShowDataSheets(const QString &OrderKind, const QString &OrderNumber, const QString &ServiceID);
void RegisterDataSheetScreens();

} // namespace crm
