#pragma once
// "Images": the pictures linked to a record (or to a kind of record, or all
// of them), each with its name, its file and the picture itself.

#include <QDialog>
#include <QImage>
#include <QList>

class QPushButton;
class QTableWidget;

namespace setup {

// One listed picture. A file that cannot be read leaves Picture empty and
// the row stays listed.
struct ImageViewRow {
    qint64 SysUniqueId = 0;
    QString ImageName; // 50 characters
    QString ImageFile; // 254 characters
    QImage CustomImage;
};

// The statement over IMAGEMASTER for the arguments, with its parameters
// (DT the type, LT the linked-to text, HEADERSYSUNIQUEID the header key).
QString ImageViewStatement(const QString &ImageType, const QString &LinkedTo, double HeaderKey);
// The rows the statement lists, pictures loaded after path expansion.
QList<ImageViewRow> LoadImageViewRows(const QString &ImageType, const QString &LinkedTo, double HeaderKey);

class TfrmImageView : public QDialog {
    Q_OBJECT
public:
    TfrmImageView(const QString &ImageType, const QString &LinkedTo, double HeaderKey, QWidget *parent = nullptr);

    QList<ImageViewRow> Rows;
    QTableWidget *grdImages = nullptr;
    QPushButton *btnClose = nullptr;
};

// Shows the pictures modally.
void ShowImageView(const QString &ImageType, const QString &LinkedTo, double HeaderKey);

} // namespace setup
