#pragma once
// "Queue Settings": the default mail accounts of the output queue, for
// sending (SMTP) and receiving (POP3, IMAP), in the one row of QUEUEMASTER.
// The passwords are kept enciphered and typed masked.

#include "platform/ui/screenform.h"

class QPushButton;

namespace setup {

class TfrmQueueMaster : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmQueueMaster(QWidget *parent = nullptr);

    // "OK": saves the row and closes.
    void btnOKClick();

    db::SqlDataSet *qryQueueMaster_ = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closed = false;
};

// The columns of QUEUEMASTER kept enciphered.
inline const QStringList kQueuePasswordColumns = {QStringLiteral("DEFAULTPASS"), QStringLiteral("DEFAULTRECPASS"),
                                                  QStringLiteral("DEFAULTRECIMAPPASS")};

// Opens the screen without blocking, or brings the open one to the front.
void ShowQueueSettings();

} // namespace setup
