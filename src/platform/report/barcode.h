#pragma once
// Barcodes through zint, drawn as vectors, and QR codes through libqrencode.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

namespace report {

// A barcode fitted into a box of the given size (mm): its bars and dots,
// and its human-readable texts; or the error text zint gave for data the
// symbology refuses.
struct BarcodeDrawing {
    struct Label {
        QString text;
        QPointF baseline;   // mm; x is the text's centre
        double sizeMm = 0;  // the text's height
    };
    QVector<QRectF> bars;
    QVector<QRectF> dots;
    QVector<Label> labels;
    QString error;
};

// The zint symbology of a name: "Code 128", "Code 39", "EAN-13", "EAN-8",
// "UPC-A", "Interleaved 2 of 5", or any name zint gives ("BARCODE_DATAMATRIX",
// "DataMatrix"), without regard to case, blanks or dashes; 0 when unknown.
int barcodeSymbology(const QString &name);
BarcodeDrawing drawBarcode(const QString &symbology, const QString &data, bool showText, double width, double height);

// A QR code of Text (as ISO-8859-1 bytes) with a quiet zone of Border
// modules, one pixel per module, dark modules black, light ones white.
// Level is L, M, Q or H. A null image when the text cannot be encoded.
QImage qrCodeImage(const QString &text, int border = 4, QChar level = QLatin1Char('L'));

} // namespace report
