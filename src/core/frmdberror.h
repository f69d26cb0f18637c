#pragma once
// The database error report: the error text, additional information from
// the maker's page, and buttons to print it or mail it to the maker's
// support.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace core {

class TfrmDBError : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDBError(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *memError = nullptr;
    QPushButton *btnGetInfo = nullptr;
    QPlainTextEdit *memInfo = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnEmail = nullptr;
    QPushButton *btnClose = nullptr;

public slots:
    void btnGetInfoClick();
    void btnPrintClick();
    void btnEmailClick();
    void btnCloseClick();
};

// Shows the report modally with Text, the e-mail button only with ShowMail,
// and keeps Text for the information look-up until the next report. True
// when the dialog ended with OK (it has no OK button: in practice false).
// Off the main thread, or in a run without a screen, nothing is shown.
bool ShowDBError(const QString &Text, bool ShowMail);

// The maker's support address: the installation setting
// "SupportEmailAddress" of the product key in the local-machine hive.
QString SupportEmailAddress();

// Tests answer the report without it being shown: the answerer gets the
// dialog, filled and ready, may drive it, and returns its result. Without
// one, while the platform's message answerer is installed (nobody in front
// of the program), the report is closed at once, as Close would.
using DBErrorAnswerer = std::function<int(TfrmDBError &form)>;
void setDBErrorAnswerer(DBErrorAnswerer answerer);
// The texts of the reports made since the last clear, oldest first: the
// last kShownDBErrorsKept of them.
inline constexpr int kShownDBErrorsKept = 500;
QStringList shownDBErrors();
void clearShownDBErrors();

} // namespace core
