#pragma once
// The program's frame window. For now a plain shell: its information bar
// with the user name and company captions; closing it asks the exit
// confirmation.

#include <QMainWindow>

class QLabel;
class QToolBar;

namespace core {

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    QToolBar *InfoBar = nullptr;
    QLabel *mnuInfoUserName = nullptr;
    QLabel *mnuInfoCompanyID = nullptr;
    QLabel *mnuInfoCompanyName = nullptr;

    // The window title: "Tarvane" and the company.
    void UpdateCaption();

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The main window of the run (null while there is none).
TfrmMain *frmMain();

} // namespace core
