#pragma once
// The message window shown while a minor update is installed.

#include <QDialog>

class QLabel;

namespace core {

class TfrmMinorUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMinorUpdate(QWidget *parent = nullptr);
    QLabel *lblMessage = nullptr;
};

} // namespace core
