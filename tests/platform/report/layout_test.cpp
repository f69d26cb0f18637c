// The layout format: written, read back and written again byte for byte;
// files of another kind or a newer version refused with their names; no
// damaged file crashes the reader.
#include "platform/report/layout.h"
#include "platform/report/prepared.h"
#include "reportfixtures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// A layout with something of every kind.
Layout fullLayout()
{
    // The changes below rely on the fixture having a page, a data band on it and at least four
    // objects in that band.
    Layout layout = salesLayout();
    layout.printerName = QStringLiteral("Label Printer");
    // The text is chosen to be hard on XML: mixed line ends, which a parser folds to \n unless the
    // \r is escaped, a "]]>" that would end a CDATA section, markup characters, and a space and
    // tab at the end that trimming would lose.
    layout.script = QStringLiteral("begin\r\n  SortMaster('CUSTOMER;ORDERDATE');\r\n  SortDetail('DD_1', 'LINENO');\n"
                                   "  ConditionDetailQuery('DD_1', 'QTY > 0');\nend.\n  <&> \"quotes\" ]]> \t");
    // The space before "Custom" belongs to the name and must survive reading. The second call with
    // the same category adds to it rather than making another, and ZONE checks that an empty value
    // is kept.
    layout.addVariable(QStringLiteral(" Custom"), QStringLiteral("REGION"), QStringLiteral("True"));
    layout.addVariable(QStringLiteral(" Custom"), QStringLiteral("ZONE"), QString());
    layout.addVariable(QStringLiteral("Totals"), QStringLiteral("DOUBLE"), QStringLiteral("MD_.AMOUNT * 2"));
    ReportPage &page = layout.pages[0];
    page.paper = QStringLiteral("Custom");
    page.paperWidth = 60;
    page.paperHeight = 40;
    // Landscape swaps the sides given above, so the page's width() is 40 although paperWidth is
    // 60.
    page.landscape = true;
    page.marginLeft = 2.5;
    DataBand &data = page.dataBands[0];
    data.band.canGrow = true;
    // The line break and tab come back unchanged only if the writer escapes them; otherwise the
    // second writing would differ from the first.
    data.band.printWhen = QStringLiteral("MD_.AMOUNT > 0\r\n\tand (MD_.AMOUNT < 1000)");
    data.band.outline = QStringLiteral("[MD_.ORDERNUMBER]");
    data.band.beforePrint << QStringLiteral("GenerateQRCode(MD_.URL, 'Picture1')");
    data.header.height = 4;
    data.header.reprintOnNewPage = true;
    data.footer.height = 4;
    // The list stores a copy, so the group must be complete before it is appended; the detail band
    // below follows the same order.
    GroupBand g;
    g.condition = QStringLiteral("[MD_.CUSTOMER]");
    g.header.height = 5;
    g.header.startNewPage = true;
    g.footer.height = 5;
    data.groups.append(g);
    // A band nested in the master band, with differently named key fields on each side, so that
    // swapping the two on reading would show.
    DataBand detail;
    detail.dataSet = QStringLiteral("DD_1");
    detail.range = DataRange::CurrentRecord;
    detail.masterFields = QStringLiteral("ORDERNUMBER");
    detail.detailFields = QStringLiteral("ORDERNO");
    detail.band.height = 4;
    data.details.append(detail);
    // This reference points into the list that add() below appends to. Appending may move the
    // objects, so every change to it has to come before the first add().
    ReportObject &amount = data.band.objects[3];
    amount.font = {QStringLiteral("Liberation Serif"), 12.5, true, true, true};
    amount.fill = QColor(QStringLiteral("#eeeeee"));
    amount.frame = FrameLeft | FrameBottom;
    amount.url = QStringLiteral("https://example.invalid/[MD_.ORDERNUMBER]");
    amount.wordWrap = amount.canGrow = amount.canShrink = true;
    amount.align = Qt::AlignHCenter | Qt::AlignBottom;
    // Returns a reference to the object just stored, valid only until the next add(); each caller
    // therefore finishes one object before adding another.
    auto add = [&](ObjectKind kind, const QString &name) -> ReportObject & {
        ReportObject o;
        o.kind = kind;
        o.name = name;
        o.left = 1;
        o.top = 2;
        o.width = 20;
        o.height = 10;
        data.band.objects.append(o);
        return data.band.objects.last();
    };
    add(ObjectKind::Picture, QStringLiteral("Picture1")).pictureSource = PictureSource::Host;
    add(ObjectKind::Picture, QStringLiteral("Picture2")).expression = QStringLiteral("MD_.LOGOFILE");
    ReportObject &blob = add(ObjectKind::Picture, QStringLiteral("Picture3"));
    blob.pictureSource = PictureSource::Field;
    blob.expression = QStringLiteral("MD_.PICTURE");
    ReportObject &bar = add(ObjectKind::Barcode, QStringLiteral("Barcode1"));
    bar.symbology = QStringLiteral("EAN-13");
    bar.expression = QStringLiteral("MD_.BARCODE");
    bar.showText = false;
    ReportObject &qr = add(ObjectKind::QrCode, QStringLiteral("QR1"));
    qr.expression = QStringLiteral("'SO' + MD_.ORDERNUMBER");
    qr.errorLevel = QLatin1Char('H');
    qr.quietZone = 2;
    add(ObjectKind::Line, QStringLiteral("Line1")).lineWidth = 0.5;
    add(ObjectKind::Rectangle, QStringLiteral("Rect1")).fill = Qt::yellow;
    // A half-transparent colour, since a plain #rrggbb text would drop the 128 and read back as
    // opaque.
    add(ObjectKind::Ellipse, QStringLiteral("Ellipse1")).color = QColor(255, 0, 0, 128);
    add(ObjectKind::CheckBox, QStringLiteral("Check1")).expression = QStringLiteral("MD_.AMOUNT > 10");
    ReportObject &grad = add(ObjectKind::Gradient, QStringLiteral("Gradient1"));
    grad.color2 = Qt::blue;
    grad.vertical = true;
    // The text already holds "&amp;", so its ampersand has to be escaped once more in the file;
    // otherwise it would read back as a bare "&".
    add(ObjectKind::RichText, QStringLiteral("Rich1")).text = QStringLiteral("<b>Bold</b> [MD_.CUSTOMER] &amp; more");
    ReportPage sub;
    sub.name = QStringLiteral("SubPage");
    sub.subReport = true;
    layout.pages.append(sub);
    // The object sits in the master band of the first page and refers to the other page by its
    // name.
    add(ObjectKind::SubReport, QStringLiteral("Sub1")).subReportPage = QStringLiteral("SubPage");
    return layout;
}

} // namespace

// Written, read back and written again: the same bytes, and every
// property as it was.
TEST(LayoutTest, RoundTripGivesTheSameBytes)
{
    const Layout layout = fullLayout();
    const QByteArray first = layout.toBytes();
    const Layout back = Layout::fromBytes(first, QStringLiteral("full.fr3"));
    // Equal bytes show that whatever is written is read back alike, but a property left out of
    // both writings would go unnoticed. The single checks that follow cover that.
    EXPECT_EQ(back.toBytes(), first);
    EXPECT_EQ(back.script, layout.script);
    EXPECT_EQ(back.printerName, QStringLiteral("Label Printer"));
    EXPECT_TRUE(back.twoPass);
    // ASSERT rather than EXPECT, because the next lines index into the list.
    ASSERT_EQ(back.categories.size(), 2);
    EXPECT_EQ(back.categories[0].name, QStringLiteral(" Custom"));
    EXPECT_EQ(back.categories[0].variables[1].name, QStringLiteral("ZONE"));
    const ReportPage &page = back.pages[0];
    EXPECT_EQ(page.width(), 40);
    EXPECT_EQ(page.marginLeft, 2.5);
    const DataBand &data = page.dataBands[0];
    EXPECT_EQ(data.details[0].range, DataRange::CurrentRecord);
    EXPECT_EQ(data.details[0].detailFields, QStringLiteral("ORDERNO"));
    EXPECT_TRUE(data.header.reprintOnNewPage);
    EXPECT_TRUE(data.groups[0].header.startNewPage);
    const ReportObject *amount = back.findObject(QStringLiteral("amount"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->font.family, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(amount->font.size, 12.5);
    EXPECT_EQ(amount->align, Qt::AlignHCenter | Qt::AlignBottom);
    EXPECT_EQ(amount->frame, FrameLeft | FrameBottom);
    EXPECT_EQ(back.findObject(QStringLiteral("Ellipse1"))->color.alpha(), 128);
    EXPECT_EQ(back.findObject(QStringLiteral("QR1"))->errorLevel, QLatin1Char('H'));
    EXPECT_EQ(back.findObject(QStringLiteral("Picture1"))->pictureSource, PictureSource::Host);
    EXPECT_EQ(back.findObject(QStringLiteral("Rich1"))->text, QStringLiteral("<b>Bold</b> [MD_.CUSTOMER] &amp; more"));
    // The script line is indented by two spaces and the expected one is not, so lines come back
    // trimmed; the SortMaster and ConditionDetailQuery lines must not match.
    EXPECT_EQ(back.scriptLinesCalling(QStringLiteral("SortDetail(")), QStringList{QStringLiteral("SortDetail('DD_1', 'LINENO');")});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sales.fr3"));
    back.saveToFile(path);
    EXPECT_EQ(Layout::fromFile(path).toBytes(), first);
}

// A newer version is refused naming the version and the file; a text
// file named .fr3, a missing file and a layout with two objects of one
// name are refused naming the file.
TEST(LayoutTest, RefusesNewerVersionsAndOtherFiles)
{
    QByteArray bytes = salesLayout().toBytes();
    // Only the layout's own version matches this pattern; an XML declaration's "1.0" does not.
    // Should the writer ever put the attribute differently, nothing is replaced and the test fails
    // at FAIL below.
    bytes.replace("version=\"1\"", "version=\"2\"");
    try {
        Layout::fromBytes(bytes, QStringLiteral("new.fr3"));
        FAIL() << "version 2 was read";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("version 2"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("new.fr3")));
    }
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("x.fr3"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("This is a plain text file, not a layout.\n");
    // Closing writes out QFile's buffer; without it the reader could find an empty file instead of
    // the text.
    f.close();
    // The second path is never created, so opening it fails; both messages must hold the full
    // path.
    const QList<QString> refused = {text, dir.filePath(QStringLiteral("missing.fr3"))};
    for (const QString &path : refused) {
        try {
            Layout::fromFile(path);
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
    Layout twice = salesLayout();
    twice.pages[0].pageFooter.objects[0].name = QStringLiteral("TITLE");
    EXPECT_THROW(Layout::fromBytes(twice.toBytes(), QStringLiteral("twice.fr3")), ReportError);
}

// Entities are not expanded past Qt's limit and external ones are never
// fetched: such a file is refused, not read.
TEST(LayoutTest, RefusesEntityTricks)
{
    // Each level repeats the one before 20 times, so d stands for 20 * 20 * 20 = 8,000 copies of
    // a, from a file of a few hundred bytes.
    const QByteArray bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<tarvane-report version=\"1\" name=\"&d;\"/>";
    EXPECT_THROW(Layout::fromBytes(bomb, QStringLiteral("bomb.fr3")), ReportError);
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<tarvane-report version=\"1\" name=\"&x;\"/>";
    // Refusing the file and loading it with the entity left out are both accepted. What must not
    // happen is that the name holds the text of the local file, where "root" would be expected.
    try {
        const Layout l = Layout::fromBytes(external, QStringLiteral("external.fr3"));
        EXPECT_FALSE(l.name.contains(QStringLiteral("root")));
    } catch (const ReportError &) {
    }
}

// Truncations and byte flips of a valid layout and of valid prepared
// pages: each is refused with a message or loads, never crashes.
TEST(LayoutTest, FuzzedFilesAreRefusedOrLoad)
{
    const QByteArray layout = fullLayout().toBytes();
    PreparedReport prepared;
    prepared.name = QStringLiteral("Fuzz");
    PreparedPage page;
    PreparedItem item;
    item.kind = ItemKind::Text;
    // Items refer to fonts and images by an index into the report's own tables, so both are
    // registered with this same report before the item is stored.
    item.font = prepared.fontIndex(FontSpec());
    item.lines = {QStringLiteral("Hello")};
    item.lineWidths = {10};
    item.rect = QRectF(10, 10, 50, 5);
    item.value = 12;
    page.items = {item};
    QImage picture(8, 8, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; filling it keeps the bytes, and with them the damage
    // done below, the same on every run.
    picture.fill(Qt::red);
    PreparedItem image;
    image.kind = ItemKind::Image;
    image.image = prepared.imageIndex(picture);
    image.rect = QRectF(0, 0, 5, 5);
    page.items.append(image);
    prepared.pages = {page, page};
    prepared.outline = {{QStringLiteral("Hello"), 1, 10, 1}};
    const QByteArray fp3 = prepared.toBytes();

    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    QRandomGenerator random(44);
    int refused = 0, loaded = 0;
    // Only ReportError counts as a refusal. Any other exception leaves the lambda and fails the
    // test, so a reader must turn its errors into that type.
    auto attempt = [&](auto &&read) {
        try {
            read();
            ++loaded;
        } catch (const ReportError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            ++refused;
        }
    };
    for (const QByteArray *file : {&layout, &fp3}) {
        const bool isLayout = file == &layout;
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = *file;
            // Even rounds cut the file at a random length, always losing at least one byte. Odd
            // rounds overwrite 1 to 5 random bytes: round 7 gives 1 + 7 % 5 = 3. A byte may happen
            // to get its old value, so such a file can still load.
            if (round % 2 == 0) {
                bytes.truncate(int(random.bounded(quint32(bytes.size()))));
            } else {
                for (int flips = 0; flips < 1 + round % 5; ++flips)
                    bytes[int(random.bounded(quint32(bytes.size())))] = char(random.bounded(256));
            }
            // Prepared pages are also drawn, at least the first one, so that damage which passes
            // the reader is met again when fonts, images and positions are used.
            if (isLayout)
                attempt([&] { Layout::fromBytes(bytes, QStringLiteral("fuzz.fr3")); });
            else
                attempt([&] { PreparedReport::fromBytes(bytes, QStringLiteral("fuzz.fp3")).pageImage(0, 10); });
        }
    }
    // Half of the 600 rounds are truncations, so 150 is a low bar; it catches a reader that
    // accepts nearly everything.
    EXPECT_GT(refused, 150);
    EXPECT_EQ(refused + loaded, 600);
}
