#include "setup/frmimageview.h"

#include "core/maindm.h"
#include "core/systemsettings.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kOrder = QStringLiteral(" order by IMAGETYPE, IMAGENAME");
constexpr int kPreviewSize = 96;

} // namespace

QString ImageViewStatement(const QString &ImageType, const QString &LinkedTo, double HeaderKey)
{
    if (ImageType.trimmed().isEmpty())
        return QStringLiteral("select * from IMAGEMASTER order by IMAGETYPE, IMAGENAME");
    QString sql = LinkedTo.trimmed().isEmpty()
        ? QStringLiteral("select * from IMAGEMASTER where IMAGETYPE=:DT")
        : QStringLiteral("select * from IMAGEMASTER where IMAGETYPE=:DT and LINKEDTO=:LT");
    if (HeaderKey != 0)
        sql += QStringLiteral(" and HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID");
    return sql + kOrder;
}

QList<ImageViewRow> LoadImageViewRows(const QString &ImageType, const QString &LinkedTo, double HeaderKey)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase, ImageViewStatement(ImageType, LinkedTo, HeaderKey), dm->ReadTransaction);
    if (q.hasParam(QStringLiteral("DT")))
        q.setParam(QStringLiteral("DT"), ImageType);
    if (q.hasParam(QStringLiteral("LT")))
        q.setParam(QStringLiteral("LT"), LinkedTo);
    if (q.hasParam(QStringLiteral("HEADERSYSUNIQUEID")))
        q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), qint64(HeaderKey));
    q.execute();
    const int id = q.columnIndex(QStringLiteral("SYSUNIQUEID"));
    const int name = q.columnIndex(QStringLiteral("IMAGENAME"));
    const int file = q.columnIndex(QStringLiteral("IMAGEFILE"));
    QList<ImageViewRow> rows;
    while (q.next()) {
        ImageViewRow row;
        row.SysUniqueId = q.value(id).toLongLong();
        row.ImageName = q.value(name).toString().left(50);
        row.ImageFile = q.value(file).toString().left(254);
        if (!row.ImageFile.trimmed().isEmpty()) {
            QImageReader reader(core::ExpandPath(row.ImageFile.trimmed()));
            row.CustomImage = reader.read();
        }
        rows << row;
    }
    q.close();
    return rows;
}

TfrmImageView::TfrmImageView(const QString &ImageType, const QString &LinkedTo, double HeaderKey, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageView"));
    setWindowTitle(QStringLiteral("Images (") + LinkedTo + QStringLiteral(")"));
    resize(640, 480);
    Rows = LoadImageViewRows(ImageType, LinkedTo, HeaderKey);
    auto *layout = new QVBoxLayout(this);
    grdImages = new QTableWidget(int(Rows.size()), 3, this);
    grdImages->setObjectName(QStringLiteral("grdImages"));
    grdImages->setHorizontalHeaderLabels({QStringLiteral("Image Name"), QStringLiteral("Image Filename"), QString()});
    grdImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImages->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdImages->verticalHeader()->setDefaultSectionSize(kPreviewSize + 4);
    grdImages->setColumnWidth(0, 160);
    grdImages->setColumnWidth(1, 280);
    grdImages->setColumnWidth(2, kPreviewSize + 8);
    for (int i = 0; i < Rows.size(); ++i) {
        const ImageViewRow &row = Rows.at(i);
        grdImages->setItem(i, 0, new QTableWidgetItem(row.ImageName));
        grdImages->setItem(i, 1, new QTableWidgetItem(row.ImageFile));
        // The picture stretched to the cell.
        auto *preview = new QLabel(grdImages);
        preview->setScaledContents(true);
        if (!row.CustomImage.isNull())
            preview->setPixmap(QPixmap::fromImage(row.CustomImage));
        grdImages->setCellWidget(i, 2, preview);
    }
    layout->addWidget(grdImages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowImageView(const QString &ImageType, const QString &LinkedTo, double HeaderKey)
{
    TfrmImageView form(ImageType, LinkedTo, HeaderKey, QApplication::activeWindow());
    form.exec();
}

} // namespace setup
