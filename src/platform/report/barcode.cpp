/*
 * Resolves a barcode's name to a zint symbology, has zint lay the data out as vector shapes, and
 * scales these to a box in millimetres. The names come from a table built once, which drawBarcode
 * reaches through barcodeSymbology. A failure comes back as the drawing's error text, with no
 * shapes beside it. The QR image takes a separate path through libqrencode, shares nothing with
 * the table, and reports failure as a null image.
 */
#include "barcode.h"

#include <QHash>
#include <memory>
#include <qrencode.h>
#include <zint.h>

namespace report {

namespace {

// Keeps letters and digits only, in upper case, so "EAN-13" and "ean 13" both become "EAN13".
// Table keys must be in this form, or a lookup never meets them.
QString normalized(const QString &name)
{
    QString out;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            out += c.toUpper();
    return out;
}

const QHash<QString, int> &symbologies()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (int id = 1; id <= BARCODE_LAST; ++id) {
            char name[32] = {};
            if (!ZBarcode_ValidID(id) || ZBarcode_BarcodeName(id, name) != 0)
                continue;
            QString n = QString::fromLatin1(name);
            // Names are stored without zint's prefix; barcodeSymbology drops the same prefix from
            // a name that is not found as given.
            if (n.startsWith(QLatin1String("BARCODE_")))
                n = n.mid(8);
            t.insert(normalized(n), id);
        }
        // These follow the loop because insert replaces an existing key, so the everyday names win
        // over zint's own. EAN-13 and EAN-8 share one number: zint tells them apart by the count
        // of digits.
        t.insert(QStringLiteral("CODE128"), BARCODE_CODE128);
        t.insert(QStringLiteral("CODE39"), BARCODE_CODE39);
        t.insert(QStringLiteral("EAN13"), BARCODE_EANX_CHK);
        t.insert(QStringLiteral("EAN8"), BARCODE_EANX_CHK);
        t.insert(QStringLiteral("UPCA"), BARCODE_UPCA_CHK);
        t.insert(QStringLiteral("INTERLEAVED2OF5"), BARCODE_C25INTER);
        t.insert(QStringLiteral("2OF5INTERLEAVED"), BARCODE_C25INTER);
        t.insert(QStringLiteral("QRCODE"), BARCODE_QRCODE);
        return t;
    }();
    return table;
}

} // namespace

int barcodeSymbology(const QString &name)
{
    const QString key = normalized(name);
    const int id = symbologies().value(key, 0);
    // The underscore is already gone here: "BARCODE_DATAMATRIX" arrives as "BARCODEDATAMATRIX",
    // and cutting 7 characters leaves "DATAMATRIX".
    if (id == 0 && key.startsWith(QLatin1String("BARCODE")))
        return symbologies().value(key.mid(7), 0);
    return id;
}

BarcodeDrawing drawBarcode(const QString &symbology, const QString &data, bool showText, double width, double height)
{
    BarcodeDrawing out;
    int id = barcodeSymbology(symbology);
    if (id == 0) {
        out.error = QStringLiteral("Unknown barcode type \"%1\"").arg(symbology);
        return out;
    }
    // A code of 12 (EAN-13) or 7 (EAN-8) digits has its check digit added.
    const QString kind = normalized(symbology);
    if ((kind == QLatin1String("EAN13") && data.size() == 12) || (kind == QLatin1String("EAN8") && data.size() == 7))
        id = BARCODE_EANX;
    // The same for UPC-A: 11 digits get their twelfth from zint, while 12 keep the _CHK form,
    // which verifies the last one.
    if (kind == QLatin1String("UPCA") && data.size() == 11)
        id = BARCODE_UPCA;
    // The deleter frees the symbol on every return. Its vector lists go with it, so the shapes are
    // copied into the drawing below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        out.error = QStringLiteral("The barcode cannot be made");
        return out;
    }
    symbol->symbology = id;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the drawing is still made.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        out.error = QString::fromLatin1(symbol->errtxt);
        if (out.error.isEmpty())
            out.error = QStringLiteral("The barcode cannot be made");
        return out;
    }
    const zint_vector *v = symbol->vector;
    if (v->width <= 0 || v->height <= 0) {
        out.error = QStringLiteral("The barcode cannot be made");
        return out;
    }
    // Each direction has its own scale, so the code fills the box whatever its proportions. A
    // vector 200 by 100 in a box of 50 by 20 mm gives 0.25 and 0.2.
    const double sx = width / v->width, sy = height / v->height;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        if (r->colour == 8) // white
            continue;
        out.bars.append(QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy));
    }
    for (const zint_vector_circle *c = v->circles; c; c = c->next) {
        if (c->colour)
            continue;
        // zint gives a centre and a diameter, the drawing wants the enclosing box: a centre at 10
        // with diameter 4 starts at 8, before scaling.
        out.dots.append(QRectF((c->x - c->diameter / 2) * sx, (c->y - c->diameter / 2) * sy, c->diameter * sx, c->diameter * sy));
    }
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next)
        out.dots.append(QRectF((h->x - h->diameter / 2) * sx, (h->y - h->diameter / 2) * sy, h->diameter * sx, h->diameter * sy));
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        BarcodeDrawing::Label label;
        label.text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        label.baseline = QPointF(s->x * sx, s->y * sy);
        // The smaller scale keeps the text within the tighter direction of a stretched box.
        label.sizeMm = s->fsize * qMin(sx, sy);
        out.labels.append(label);
    }
    return out;
}

QImage qrCodeImage(const QString &text, int border, QChar level)
{
    QRecLevel rec = QR_ECLEVEL_L;
    switch (level.toUpper().unicode()) {
    case 'M': rec = QR_ECLEVEL_M; break;
    case 'Q': rec = QR_ECLEVEL_Q; break;
    case 'H': rec = QR_ECLEVEL_H; break;
    default: break;
    }
    // A negative border counts as none. The upper bound limits the image: the largest QR code has
    // 177 modules, so a side never exceeds 2177 pixels.
    border = qBound(0, border, 1000);
    const QByteArray bytes = text.toLatin1();
    // Version 0 lets the library choose the smallest code that holds the bytes.
    QRcode *code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, rec);
    if (!code)
        return QImage();
    const int size = code->width + 2 * border;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb dark = qRgb(0, 0, 0);
    for (int y = 0; y < code->width; ++y) {
        const unsigned char *row = code->data + y * code->width;
        // Only the lowest bit of a module's byte tells dark from light; the others describe its
        // role in the code.
        for (int x = 0; x < code->width; ++x)
            if (row[x] & 1)
                image.setPixel(x + border, y + border, dark);
    }
    QRcode_free(code);
    return image;
}

} // namespace report
