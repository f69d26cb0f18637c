#pragma once
// "Tarvane Update Available": tells an administrator that the maker has a
// newer release and after how many days the next automatic check comes.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;

namespace core {

// The address "Get update from website" opens for the text the release
// check found: the maker's host over https with the text, percent-encoded,
// as its path. Empty when the maker's address is not set or not https, or
// when the result would lead anywhere but the maker's host.
QString UpdatePageAddress(const QString &ReleaseText);

class TfrmUpdates : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdates(const QString &ReleaseText, QWidget *parent = nullptr);

    QLabel *lblCheckAgain = nullptr;
    QSpinBox *sedtDays = nullptr;
    QLabel *lblDays = nullptr;
    QPushButton *btnGetUpdate = nullptr;
    QPushButton *btnClose = nullptr;

    // Opens the maker's page for the release, then closes the dialog.
    void btnGetUpdateClick();

protected:
    // The days become the days between checks, the next check today plus
    // that many days.
    void done(int result) override;

private:
    QString m_releaseText;
};

// Shows the dialog modally with the text the release check found.
void ShowUpdateReminder(const QString &ReleaseText);

} // namespace core
