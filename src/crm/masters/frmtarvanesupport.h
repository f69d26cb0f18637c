#pragma once
// "Tarvane Support": the partner that supports this installation, as the
// company recorded it (the first PARTNERSUPPORT row), read-only, with
// one-click links for its web and e-mail addresses.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace crm {

class TfrmTarvaneSupport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTarvaneSupport(QWidget *parent = nullptr);

    // What a click on either link opens: the web address as it is, the
    // e-mail address as a new message; nothing while blank. Only web and
    // mail addresses are opened.
    void openWebLink();
    void openEmailLink();

    QLineEdit *edtPartnerName = nullptr;
    QLineEdit *edtPartnerContact = nullptr;
    QLabel *lnkPartnerWeb = nullptr;
    QLabel *lnkPartnerEmail = nullptr;
    QPlainTextEdit *memPartnerNotes = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readPartner();
    QString m_web;
    QString m_email;
};

// Shows the dialog modally (an open one is only brought forward); true
// when it was closed with OK. The help menu reaches it under its other
// name too, through crm::ShowTarvaneSupport.
bool ShowPartnerSupport();

} // namespace crm
