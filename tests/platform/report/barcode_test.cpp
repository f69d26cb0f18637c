// Barcodes and QR codes as scanners read them, and the fonts layouts name.
#include "platform/db/dataset.h"
#include "platform/report/barcode.h"
#include "platform/report/engine.h"
#include "platform/report/prepared.h"
#include "reportfixtures.h"

#include <QBuffer>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

// One pixel a module: 21 modules of a version 1 code, and 8 more with the
// default quiet zone of 4.
TEST(BarcodeTest, QrCodeImageHasOnePixelPerModule)
{
    const QImage bare = qrCodeImage(QStringLiteral("HELLO"), 0);
    EXPECT_EQ(bare.size(), QSize(21, 21));
    // The zone is added on both sides, 21 + 2 × 4 = 29, and does not scale the code.
    const QImage framed = qrCodeImage(QStringLiteral("HELLO"), 4);
    EXPECT_EQ(framed.size(), QSize(29, 29));
    // The quiet zone is white, the finder pattern's corner black.
    EXPECT_EQ(framed.pixel(0, 0), qRgb(255, 255, 255));
    // The code's first module moves from pixel (0, 0) to (4, 4), one pixel a module of border, so
    // this is the same module the bare image has in its corner.
    EXPECT_EQ(framed.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(bare.pixel(0, 0), qRgb(0, 0, 0));
}

// A 60 × 40 mm label with an EAN-13 barcode and a QR code, drawn at 300
// dpi, reads back through zbarimg.
TEST(BarcodeTest, LabelScansAtThreeHundredDpi)
{
    Layout layout;
    ReportPage page;
    page.paper = QStringLiteral("Custom");
    page.paperWidth = 60;
    page.paperHeight = 40;
    // Margins of 2 mm leave 56 × 36 mm of the label, so the title band of 36 mm fills it exactly
    // and any growth in height would no longer fit.
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 2;
    page.title.height = 36;
    ReportObject ean;
    ean.kind = ObjectKind::Barcode;
    ean.name = QStringLiteral("Ean");
    ean.symbology = QStringLiteral("EAN-13");
    // The inner quotes make this a text constant for the expression evaluator. The last digit is
    // the check digit: 4+0+3+1+3+9 = 20 plus 3 × (0+6+8+3+3+3) = 69 gives 89, and 1 brings it to
    // 90. Change a digit and the check digit must change too.
    ean.expression = QStringLiteral("'4006381333931'");
    ean.left = 1;
    ean.top = 1;
    ean.width = 34;
    ean.height = 22;
    ReportObject qr;
    qr.kind = ObjectKind::QrCode;
    qr.name = QStringLiteral("Qr");
    qr.expression = QStringLiteral("'SO1002|C1|34.52'");
    qr.left = 37;
    qr.top = 1;
    qr.width = 18;
    qr.height = 18;
    // The copy keeps the EAN-13 symbology, left edge and width, so only the data makes it fail.
    // EAN-13 encodes digits only, and '12AB' holds letters.
    ReportObject bad = ean;
    bad.name = QStringLiteral("Bad");
    bad.expression = QStringLiteral("'12AB'");
    bad.top = 25;
    bad.height = 10;
    page.title.objects = {ean, qr, bad};
    layout.pages.append(page);
    ReportEngine engine(layout);
    QString error;
    // One barcode with unusable data must not fail the whole report: prepare still returns true.
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    const PreparedReport &r = engine.prepared();
    // Data EAN-13 refuses shows zint's reason in its frame; the rest prints.
    bool reason = false;
    // The valid EAN-13 ends at 1 + 22 = 23 mm in the band, 25 mm with the top margin, and the QR
    // code ends higher still. A text that starts at 26 mm or lower therefore belongs to the bad
    // object and not to the digits under the good one.
    for (const PreparedItem &item : r.pages[0].items)
        if (item.kind == ItemKind::Text && item.rect.top() >= 26 && !item.lines.join(QString()).isEmpty())
            reason = true;
    EXPECT_TRUE(reason);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("label.png"));
    const QImage image = r.pageImage(0, 300);
    // 60 mm / 25.4 × 300 = 708.66 pixels, rounded to 709.
    EXPECT_EQ(image.width(), 709);
    ASSERT_TRUE(image.save(png));
    // The skip leaves the test here, so the checks above still run on a machine without the
    // scanner.
    if (!hasTool(QStringLiteral("zbarimg")))
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QString scanned = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png});
    // zbarimg prints a line of type and data for each symbol it finds. Looking for each line by
    // itself keeps the test free of the order in which they are found.
    EXPECT_TRUE(scanned.contains(QStringLiteral("EAN-13:4006381333931"))) << scanned.toStdString();
    EXPECT_TRUE(scanned.contains(QStringLiteral("QR-Code:SO1002|C1|34.52"))) << scanned.toStdString();
}

// Lookup by name forgives case and spaces, and 0 is its answer for an unknown name, so callers can
// test for it before drawing.
TEST(BarcodeTest, SymbologiesByName)
{
    for (const char *name : {"Code 128", "code128", "Code 39", "EAN-13", "EAN-8", "UPC-A", "Interleaved 2 of 5",
                             "BARCODE_DATAMATRIX", "DataMatrix", "PDF417"})
        EXPECT_NE(barcodeSymbology(QString::fromLatin1(name)), 0) << name;
    EXPECT_EQ(barcodeSymbology(QStringLiteral("Nonsense Code")), 0);
    const BarcodeDrawing code128 = drawBarcode(QStringLiteral("Code 128"), QStringLiteral("ABC-123"), true, 50, 15);
    EXPECT_TRUE(code128.error.isEmpty());
    EXPECT_GT(code128.bars.size(), 10);
    // An assert rather than an expect, since the next line reads labels[0].
    ASSERT_EQ(code128.labels.size(), 1);
    EXPECT_EQ(code128.labels[0].text, QStringLiteral("ABC-123"));
    // Each bar must lie wholly in the 50 × 15 box asked for. The extra 0.001 lets a last bar pass
    // whose right edge rounds a hair beyond 50.
    for (const QRectF &bar : code128.bars)
        EXPECT_TRUE(QRectF(0, 0, 50.001, 15.001).contains(bar)) << bar.x() << "," << bar.width();
    // EAN-8 takes digits only. The refusal comes back as text in the drawing's error.
    EXPECT_FALSE(drawBarcode(QStringLiteral("EAN-8"), QStringLiteral("ABCDEFG"), true, 30, 15).error.isEmpty());
}

// "Arial", the designer's default, is drawn in its metric twin.
TEST(BarcodeTest, ArialResolvesToLiberationSans)
{
    // QFontInfo tells the font the system really matched, where QFont would only repeat the family
    // asked for. The check therefore needs Liberation Sans installed.
    const QFontInfo info(resolvedFont(FontSpec()));
    EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
}

// Pictures from a file path, from a blob field and set by the host from a
// before-print call (GenerateQRCode), each stored once however often it
// prints; an address is never fetched.
TEST(BarcodeTest, PicturesFromFileBlobAndHost)
{
    QTemporaryDir dir;
    // The three sources get images of different sizes, 30 × 20, 10 × 10 and 29 × 29, so that a
    // list of sizes is enough to tell them apart below.
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(file));
    QImage green(10, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");

    db::MemTable rows;
    rows.addField(QStringLiteral("PATH"), db::FieldType::VarChar, 200);
    rows.addField(QStringLiteral("PHOTO"), db::FieldType::BlobBinary);
    rows.addField(QStringLiteral("URL"), db::FieldType::VarChar, 100);
    rows.open();
    // Only PATH differs between the two rows. PHOTO and URL repeat, which gives the second row a
    // blob and a QR code that are already stored.
    const QStringList paths = {file, QStringLiteral("http://127.0.0.1:9/red.png")};
    for (const QString &path : paths) {
        rows.append();
        rows.fieldByName(QStringLiteral("PATH")).setValue(path);
        rows.fieldByName(QStringLiteral("PHOTO")).setValue(png);
        rows.fieldByName(QStringLiteral("URL")).setValue(QStringLiteral("HELLO"));
        rows.post();
    }
    Layout layout;
    ReportPage page;
    DataBand d;
    d.dataSet = QStringLiteral("MD_");
    d.band.height = 40;
    d.band.beforePrint << QStringLiteral("GenerateQRCode(MD_.URL, 'Picture1')");
    auto picture = [](const QString &name, PictureSource source, const QString &expression, double left) {
        ReportObject o;
        o.kind = ObjectKind::Picture;
        o.name = name;
        o.pictureSource = source;
        o.expression = expression;
        o.left = left;
        o.width = o.height = 30;
        o.keepAspect = false;
        return o;
    };
    // A Host picture has no expression: its image arrives by object name through setPicture.
    d.band.objects = {picture(QStringLiteral("Picture1"), PictureSource::Host, QString(), 0),
                      picture(QStringLiteral("FromFile"), PictureSource::File, QStringLiteral("MD_.PATH"), 40),
                      picture(QStringLiteral("FromBlob"), PictureSource::Field, QStringLiteral("MD_.PHOTO"), 80)};
    page.dataBands.append(d);
    layout.pages.append(page);
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    engine.declareFunction(QStringLiteral("procedure GenerateQRCode(Text: String; PictureViewName: String; BorderWidth: Integer = 4);"),
                           QStringLiteral("Advanced"));
    // The handler runs inside prepare, before each data band prints, and sets the picture that
    // this band is about to draw. It returns an empty value because the call is a procedure.
    engine.setFunctionHandler([&](const QString &name, const QVariantList &args) {
        // Names reach the handler in upper case, whatever the spelling in the declaration.
        if (name == QLatin1String("GENERATEQRCODE"))
            engine.setPicture(args[1].toString(), qrCodeImage(args[0].toString(), int(args[2].toLongLong())));
        return QVariant();
    });
    // A name that no picture in the layout has is reported by false.
    EXPECT_FALSE(engine.setPicture(QStringLiteral("NoSuchPicture"), red));
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    const PreparedReport &r = engine.prepared();
    QList<QSize> sizes;
    for (const QImage &image : r.images)
        sizes << image.size();
    // Images are listed in order of first use: QR code, file, blob. The QR code is 29 wide because
    // the call names no BorderWidth, so the declared default of 4 arrives as args[2].
    EXPECT_EQ(sizes, (QList<QSize>{QSize(29, 29), QSize(30, 20), QSize(10, 10)}));
    int images = 0;
    for (const PreparedItem &item : r.pages[0].items)
        images += item.kind == ItemKind::Image ? 1 : 0;
    // Two rows of three pictures, less the address never fetched.
    EXPECT_EQ(images, 5);
}
