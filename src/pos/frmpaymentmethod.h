#pragma once
// "Payment Method": a touch-friendly choice of one of the payment methods
// offered at a site, on up to twelve buttons.

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace pos {

// The methods offered at Site, in POSSEQUENCE order: available in the
// point of sale, "Active", and not restricted to a site or restricted to
// this one. At most Limit of them (0: all).
struct OfferedPaymentMethod {
    QString MethodCode;
    QVariant ImageIndex;
};
QList<OfferedPaymentMethod> OfferedPaymentMethods(const QString &Site, int Limit = 12);

class TfrmPaymentMethod : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPaymentMethod(const QString &Site, QWidget *parent = nullptr);

    // btnPM_1 … btnPM_12.
    QList<QPushButton *> buttons;
    // The caption of the button pressed; blank until one is.
    QString Method;
};

// Opens the picker for the site; true with the method when one was
// pressed. While the picker is open a second call brings it to the front
// and answers false at once.
bool PickPOSPaymentMethod(QString &Method, const QString &Site);

} // namespace pos
