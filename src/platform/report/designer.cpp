/*
 * Edits a report layout in a dialog: a page is drawn as stacked band strips, and mouse, keys,
 * menus and a property table change the layout that the session points to. That layout is the one
 * model; strips, property rows and the data tree are derived from it again when needed. A
 * selection is a strip number plus object numbers inside that strip, so it holds only for the
 * present page and band order. An edit of pages, bands or objects keeps one order: remember()
 * takes the undo copy, pointers into the layout are fetched after it, the change is made, and
 * changed() marks and repaints. DesignCanvas works in millimetres and passes clicks, drags and
 * drops to ReportDesigner, which does the editing. Saving, previewing and template loading go
 * through the session's callbacks where these are set.
 */
#include "designer.h"

#include "preview.h"
#include "platform/settings/settings.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

constexpr double kLabelHeight = 4;   // mm above each band for its label
constexpr double kBandGap = 2;       // mm below each band
constexpr double kMinBandHeight = 3; // mm a band of no height is drawn with
constexpr double kHandle = 1.5;      // mm of the resize corner
// The mark by which the canvas knows a drag from the data tree. DataTree writes the expression
// under it as UTF-8 and the canvas reads it back the same way, so both ends must change together.
const char *const kFieldMime = "application/x-tarvane-report-field";

// The base makes object names ("Text1") and the action names of the insert menu ("actInsertText");
// the text is what the user reads, in the menu and on the canvas placeholder. Changing a base
// therefore changes the names by which actions are found.
struct KindName {
    ObjectKind kind;
    const char *base;
    const char *text;
};
// Indexed by int(kind) in drawObject and defaultObject, so the rows must stand in the order of
// ObjectKind with no gap. A kind added to the enum needs its row at the same position, or objects
// get another kind's name.
const KindName kKinds[] = {
    {ObjectKind::Text, "Text", "Text"},           {ObjectKind::Picture, "Picture", "Picture"},
    {ObjectKind::Barcode, "Barcode", "Barcode"},  {ObjectKind::QrCode, "QRCode", "QR code"},
    {ObjectKind::Line, "Line", "Line"},           {ObjectKind::Rectangle, "Rectangle", "Rectangle"},
    {ObjectKind::Ellipse, "Ellipse", "Ellipse"},  {ObjectKind::CheckBox, "CheckBox", "Check box"},
    {ObjectKind::Gradient, "Gradient", "Gradient"}, {ObjectKind::RichText, "RichText", "Rich text"},
    {ObjectKind::SubReport, "SubReport", "Sub-report"}, {ObjectKind::CrossTab, "CrossTab", "Cross-tab"},
    {ObjectKind::Chart, "Chart", "Chart"},
};

// Both tables are used in two directions: the enum value picks the text to show, and the position
// found by indexOf is cast back to the enum. Their order must therefore be that of FormatKind and
// PictureSource.
const char *const kFormatNames[] = {"None", "Number", "Currency", "Date", "Time", "Text"};
const char *const kSourceNames[] = {"File", "Field", "Host"};

// Ten significant digits hide the noise that repeated grid steps leave in a double:
// 0.30000000000000004 is shown as 0.3, while 12.5 stays 12.5. The decimal sign is a point in any
// locale, which is what numberOf reads back.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

// Reads true, 1 and yes in any case, with blanks around them allowed. Other text, the empty one
// included, counts as false and raises no error, unlike the number and colour readers.
bool boolOf(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes");
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// An opaque colour gives #rrggbb, a translucent one #aarrggbb, so red at alpha 128 becomes
// #80ff0000 and its alpha survives being shown and typed again. An invalid colour, which stands
// for no colour, gives empty text.
QString colorText(const QColor &c)
{
    return c.isValid() ? c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString();
}

// Empty text and unreadable text both give an invalid QColor. A caller that must tell "no colour"
// from a typing error has to look at the text as well, as addColor does.
QColor colorOf(const QString &text)
{
    return text.trimmed().isEmpty() ? QColor() : QColor::fromString(text.trimmed());
}

// A property of the selection: its name, its value as text, and how a
// text typed is applied (throws ReportError on a value that does not read).
struct Property {
    QString name;
    QString value;
    // The function writes through a reference into the layout. A Property is good only until the
    // layout is assigned, copied or has its containers resized, so lists of them are built, used
    // and thrown away at once.
    std::function<void(const QString &)> apply;
};

double numberOf(const QString &name, const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v < -10000 || v > 10000)
        throw ReportError(QStringLiteral("%1 must be a number of millimetres").arg(name));
    return v;
}

// Gives the position of the name in the table, ready to be cast to the matching enum. Blanks
// around it and its case do not matter: " currency " in kFormatNames gives 2. An unknown name
// throws instead of falling back to the first entry.
template <size_t N>
int indexOf(const char *const (&names)[N], const QString &name, const QString &what)
{
    for (size_t i = 0; i < N; ++i)
        if (name.trimmed().compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    throw ReportError(QStringLiteral("%1 is not a %2").arg(name, what));
}

// The value is turned to text now, while the lambda keeps a reference to the field and its own
// copy of the name. numberOf throws before the assignment, so a refused text leaves the field as
// it was.
void addNumber(QVector<Property> &out, const QString &name, double &field)
{
    out.append({name, num(field), [&field, name](const QString &t) { field = numberOf(name, t); }});
}
void addText(QVector<Property> &out, const QString &name, QString &field)
{
    out.append({name, field, [&field](const QString &t) { field = t; }});
}
void addBool(QVector<Property> &out, const QString &name, bool &field)
{
    out.append({name, boolText(field), [&field](const QString &t) { field = boolOf(t); }});
}
void addColor(QVector<Property> &out, const QString &name, QColor &field)
{
    out.append({name, colorText(field), [&field, name](const QString &t) {
                    const QColor c = colorOf(t);
                    // Empty text is let through and stores an invalid colour, which for Fill means
                    // that nothing is painted. Only text that is there but names no colour is
                    // refused, and this happens before the field is written.
                    if (!t.trimmed().isEmpty() && !c.isValid())
                        throw ReportError(QStringLiteral("%1 is not a colour").arg(t));
                    field = c;
                }});
}
void addInt(QVector<Property> &out, const QString &name, int &field)
{
    out.append({name, QString::number(field), [&field, name](const QString &t) {
                    bool ok = false;
                    const int v = t.trimmed().toInt(&ok);
                    if (!ok)
                        throw ReportError(QStringLiteral("%1 must be a whole number").arg(name));
                    field = v;
                }});
}

// Always writes two words, horizontal then vertical, because alignOf insists on that form. An
// alignment without a horizontal flag reads as Left and one without a vertical flag as Top, so a
// bare value still gives "Left Top".
QString alignText(Qt::Alignment a)
{
    QString h = (a & Qt::AlignHCenter) ? QStringLiteral("Center") : (a & Qt::AlignRight) ? QStringLiteral("Right")
                                        : (a & Qt::AlignJustify)                        ? QStringLiteral("Justify")
                                                                                        : QStringLiteral("Left");
    QString v = (a & Qt::AlignVCenter) ? QStringLiteral("Center") : (a & Qt::AlignBottom) ? QStringLiteral("Bottom")
                                                                                          : QStringLiteral("Top");
    return h + QLatin1Char(' ') + v;
}

// The inverse of alignText. Runs of blanks are folded first, so "  center   top " is read as two
// words; "Center" alone is refused, since it could mean either direction.
Qt::Alignment alignOf(const QString &text)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() != 2)
        throw ReportError(QStringLiteral("The alignment is written \"Left Top\", \"Center Center\" …"));
    Qt::Alignment a;
    const QString h = parts[0].toLower(), v = parts[1].toLower();
    if (h == QLatin1String("left")) a |= Qt::AlignLeft;
    else if (h == QLatin1String("center")) a |= Qt::AlignHCenter;
    else if (h == QLatin1String("right")) a |= Qt::AlignRight;
    else if (h == QLatin1String("justify")) a |= Qt::AlignJustify;
    else throw ReportError(QStringLiteral("%1 is no horizontal alignment").arg(parts[0]));
    if (v == QLatin1String("top")) a |= Qt::AlignTop;
    else if (v == QLatin1String("center")) a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom")) a |= Qt::AlignBottom;
    else throw ReportError(QStringLiteral("%1 is no vertical alignment").arg(parts[1]));
    return a;
}

// Lists the properties of one object for the table, first those common to all kinds, then those
// the kind uses. refreshProperties shows this list and applyProperty builds it anew and picks by
// row number, so the order may depend only on things that do not change between the two, here the
// kind.
QVector<Property> objectProperties(ReportObject &o)
{
    QVector<Property> p;
    addText(p, QStringLiteral("Name"), o.name);
    addNumber(p, QStringLiteral("Left"), o.left);
    addNumber(p, QStringLiteral("Top"), o.top);
    addNumber(p, QStringLiteral("Width"), o.width);
    addNumber(p, QStringLiteral("Height"), o.height);
    addText(p, QStringLiteral("PrintWhen"), o.printWhen);
    // The border sides are edited as one whole number, the sum of the FrameLeft, FrameTop,
    // FrameRight and FrameBottom bits that drawObject tests. Zero means no frame.
    addInt(p, QStringLiteral("Frame"), o.frame);
    addNumber(p, QStringLiteral("FrameWidth"), o.frameWidth);
    addColor(p, QStringLiteral("FrameColor"), o.frameColor);
    addColor(p, QStringLiteral("Fill"), o.fill);
    switch (o.kind) {
    case ObjectKind::Text:
    case ObjectKind::RichText:
        addText(p, QStringLiteral("Text"), o.text);
        p.append({QStringLiteral("Format"), QLatin1String(kFormatNames[int(o.format)]),
                  [&o](const QString &t) { o.format = FormatKind(indexOf(kFormatNames, t, QStringLiteral("format"))); }});
        addText(p, QStringLiteral("Pattern"), o.pattern);
        addText(p, QStringLiteral("Font.Name"), o.font.family);
        addNumber(p, QStringLiteral("Font.Size"), o.font.size);
        addBool(p, QStringLiteral("Font.Bold"), o.font.bold);
        addBool(p, QStringLiteral("Font.Italic"), o.font.italic);
        addBool(p, QStringLiteral("Font.Underline"), o.font.underline);
        addColor(p, QStringLiteral("Color"), o.color);
        p.append({QStringLiteral("Alignment"), alignText(o.align), [&o](const QString &t) { o.align = alignOf(t); }});
        addBool(p, QStringLiteral("WordWrap"), o.wordWrap);
        addBool(p, QStringLiteral("CanGrow"), o.canGrow);
        addBool(p, QStringLiteral("CanShrink"), o.canShrink);
        addText(p, QStringLiteral("URL"), o.url);
        break;
    case ObjectKind::Picture:
        addText(p, QStringLiteral("Expression"), o.expression);
        p.append({QStringLiteral("Source"), QLatin1String(kSourceNames[int(o.pictureSource)]), [&o](const QString &t) {
                      o.pictureSource = PictureSource(indexOf(kSourceNames, t, QStringLiteral("picture source")));
                  }});
        addBool(p, QStringLiteral("KeepAspect"), o.keepAspect);
        break;
    case ObjectKind::Barcode:
    case ObjectKind::QrCode:
        addText(p, QStringLiteral("Expression"), o.expression);
        addText(p, QStringLiteral("Symbology"), o.symbology);
        addBool(p, QStringLiteral("ShowText"), o.showText);
        p.append({QStringLiteral("ErrorLevel"), QString(o.errorLevel), [&o](const QString &t) {
                      const QString l = t.trimmed().toUpper();
                      // The length test is needed next to contains(): "LM" is part of "LMQH" and
                      // would pass on its own, and so would empty text, after which at(0) would
                      // have no character to take.
                      if (l.size() != 1 || !QStringLiteral("LMQH").contains(l))
                          throw ReportError(QStringLiteral("The error level is L, M, Q or H"));
                      o.errorLevel = l.at(0);
                  }});
        addInt(p, QStringLiteral("QuietZone"), o.quietZone);
        addText(p, QStringLiteral("Font.Name"), o.font.family);
        addNumber(p, QStringLiteral("Font.Size"), o.font.size);
        break;
    case ObjectKind::CheckBox:
        addText(p, QStringLiteral("Expression"), o.expression);
        addColor(p, QStringLiteral("Color"), o.color);
        break;
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
    case ObjectKind::Ellipse:
        addColor(p, QStringLiteral("Color"), o.color);
        addNumber(p, QStringLiteral("LineWidth"), o.lineWidth);
        break;
    case ObjectKind::Gradient:
        addColor(p, QStringLiteral("Color"), o.color);
        addColor(p, QStringLiteral("EndColor"), o.color2);
        addBool(p, QStringLiteral("Vertical"), o.vertical);
        break;
    case ObjectKind::SubReport:
        addText(p, QStringLiteral("Page"), o.subReportPage);
        break;
    case ObjectKind::Chart:
        // A chart and a cross-tab have no fields of their own for some entries and borrow general
        // ones: a chart's Category is rowExpression, its Value is expression and its Title is
        // text. Code that reads a chart must look in those fields.
        p.append({QStringLiteral("ChartType"), o.chartType, [&o](const QString &t) {
                      const QString type = t.trimmed().toLower();
                      if (type != QLatin1String("bar") && type != QLatin1String("line") && type != QLatin1String("pie"))
                          throw ReportError(QStringLiteral("A chart is a bar, line or pie chart"));
                      o.chartType = type;
                  }});
        addText(p, QStringLiteral("DataSet"), o.dataSet);
        addText(p, QStringLiteral("Category"), o.rowExpression);
        addText(p, QStringLiteral("Value"), o.expression);
        addText(p, QStringLiteral("Title"), o.text);
        addText(p, QStringLiteral("Font.Name"), o.font.family);
        addNumber(p, QStringLiteral("Font.Size"), o.font.size);
        break;
    case ObjectKind::CrossTab:
        addText(p, QStringLiteral("DataSet"), o.dataSet);
        addText(p, QStringLiteral("Rows"), o.rowExpression);
        addText(p, QStringLiteral("Columns"), o.columnExpression);
        addText(p, QStringLiteral("Value"), o.expression);
        addText(p, QStringLiteral("Corner"), o.text);
        p.append({QStringLiteral("Format"), QLatin1String(kFormatNames[int(o.format)]),
                  [&o](const QString &t) { o.format = FormatKind(indexOf(kFormatNames, t, QStringLiteral("format"))); }});
        addText(p, QStringLiteral("Pattern"), o.pattern);
        addText(p, QStringLiteral("Font.Name"), o.font.family);
        addNumber(p, QStringLiteral("Font.Size"), o.font.size);
        break;
    }
    return p;
}

// Lists the properties of a strip. The DesignBand carries pointers to its data band and group, and
// these decide which further rows follow those of the plain band.
QVector<Property> bandProperties(const DesignBand &b)
{
    QVector<Property> p;
    Band &band = *b.band;
    addText(p, QStringLiteral("Name"), band.name);
    addNumber(p, QStringLiteral("Height"), band.height);
    addBool(p, QStringLiteral("CanGrow"), band.canGrow);
    addBool(p, QStringLiteral("CanShrink"), band.canShrink);
    addBool(p, QStringLiteral("StartNewPage"), band.startNewPage);
    addBool(p, QStringLiteral("ReprintOnNewPage"), band.reprintOnNewPage);
    addText(p, QStringLiteral("PrintWhen"), band.printWhen);
    addText(p, QStringLiteral("Outline"), band.outline);
    // The calls are shown joined by semicolons and read back by splitting at them; empty parts are
    // dropped, so "A; ;B;" gives the two calls A and B. Empty text clears the list.
    p.append({QStringLiteral("BeforePrint"), band.beforePrint.join(QStringLiteral("; ")), [&band](const QString &t) {
                  band.beforePrint.clear();
                  for (const QString &call : t.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                      if (!call.trimmed().isEmpty())
                          band.beforePrint << call.trimmed();
              }});
    // A data band's header, footer and group strips carry the same data pointer. Comparing the
    // band's address picks out the strip of the data band itself, so DataSet, Range and the link
    // fields appear there and not on its neighbours.
    if (b.data && &b.data->band == b.band) {
        DataBand &d = *b.data;
        addText(p, QStringLiteral("DataSet"), d.dataSet);
        p.append({QStringLiteral("Range"), d.range == DataRange::All ? QStringLiteral("All") : QStringLiteral("Current"),
                  [&d](const QString &t) {
                      // Only "Current", in any case, selects the current record; any other text
                      // falls back to All without a message.
                      d.range = t.trimmed().compare(QLatin1String("Current"), Qt::CaseInsensitive) == 0 ? DataRange::CurrentRecord
                                                                                                      : DataRange::All;
                  }});
        addText(p, QStringLiteral("MasterFields"), d.masterFields);
        addText(p, QStringLiteral("DetailFields"), d.detailFields);
    }
    // Header and footer strips of a group both point to the group, so its condition can be edited
    // from either and is the same value.
    if (b.group)
        addText(p, QStringLiteral("Condition"), b.group->condition);
    return p;
}

// The page's own rows come first, then those of the whole report, marked by "Report." in the name.
// The latter write to the layout, so changing them on one page changes them for every page.
QVector<Property> pageProperties(ReportPage &page, Layout &layout)
{
    QVector<Property> p;
    addText(p, QStringLiteral("Name"), page.name);
    addText(p, QStringLiteral("Paper"), page.paper);
    addNumber(p, QStringLiteral("PaperWidth"), page.paperWidth);
    addNumber(p, QStringLiteral("PaperHeight"), page.paperHeight);
    addBool(p, QStringLiteral("Landscape"), page.landscape);
    addNumber(p, QStringLiteral("MarginLeft"), page.marginLeft);
    addNumber(p, QStringLiteral("MarginTop"), page.marginTop);
    addNumber(p, QStringLiteral("MarginRight"), page.marginRight);
    addNumber(p, QStringLiteral("MarginBottom"), page.marginBottom);
    addBool(p, QStringLiteral("SubReport"), page.subReport);
    addText(p, QStringLiteral("Report.Name"), layout.name);
    addBool(p, QStringLiteral("Report.TwoPass"), layout.twoPass);
    addText(p, QStringLiteral("Report.Printer"), layout.printerName);
    return p;
}

// Appends the strips of one data band in nesting order: header, group headers, the band, its
// details with their own strips, group footers, footer. The pointers stored lead into the layout's
// containers, so d must belong to the live layout and must not be copied afterwards.
void addDataStrips(QVector<DesignBand> &out, DataBand &d, bool detail)
{
    if (!d.header.isEmpty())
        out.append({&d.header, QStringLiteral("Header"), d.dataSet, &d, nullptr});
    // Group headers are listed even when empty, because the group's strip is the place where its
    // condition is edited and the group removed. Headers and footers of other sorts appear only
    // when they are not empty.
    for (GroupBand &g : d.groups)
        out.append({&g.header, QStringLiteral("Group header"), QString(), &d, &g});
    out.append({&d.band, detail ? QStringLiteral("Detail data") : QStringLiteral("Master data"), d.dataSet, &d, nullptr});
    for (DataBand &inner : d.details)
        addDataStrips(out, inner, true);
    // Footers run backwards so that the groups close like brackets: with groups A and B the
    // headers come as A, B and the footers as B, A.
    for (int i = int(d.groups.size()) - 1; i >= 0; --i)
        if (!d.groups[i].footer.isEmpty())
            out.append({&d.groups[i].footer, QStringLiteral("Group footer"), QString(), &d, &d.groups[i]});
    if (!d.footer.isEmpty())
        out.append({&d.footer, QStringLiteral("Footer"), d.dataSet, &d, nullptr});
}

// Gives the page as a flat list from top to bottom, the list that m_band counts in. Drawing, hit
// testing and editing all call it afresh, so they agree on numbers and positions; adding, removing
// or moving a band can shift the numbers behind it.
QVector<DesignBand> stripsOf(ReportPage &page)
{
    QVector<DesignBand> out;
    if (!page.title.isEmpty())
        out.append({&page.title, QStringLiteral("Report title"), QString(), nullptr, nullptr});
    if (!page.pageHeader.isEmpty())
        out.append({&page.pageHeader, QStringLiteral("Page header"), QString(), nullptr, nullptr});
    for (DataBand &d : page.dataBands)
        addDataStrips(out, d, false);
    if (!page.summary.isEmpty())
        out.append({&page.summary, QStringLiteral("Report summary"), QString(), nullptr, nullptr});
    if (!page.pageFooter.isEmpty())
        out.append({&page.pageFooter, QStringLiteral("Page footer"), QString(), nullptr, nullptr});
    // Each strip gets its label above it and a gap below. With a top margin of 10 and a title 20
    // high, the title starts at 14 and ends at 34, the next label begins at 36 and the next band
    // at 40. A band of height 0 still takes 3 mm, so that it can be seen and clicked.
    double y = page.marginTop;
    for (DesignBand &b : out) {
        b.top = y + kLabelHeight;
        y = b.top + qMax(b.band->height, kMinBandHeight) + kBandGap;
    }
    return out;
}

// A new layout as the host's defaults make it: one A4 portrait page.
Layout blankLayout(const DesignerSession &s)
{
    // Holds exactly one page, on which callers rely: they take pages or pages[0] from the result
    // to fill a layout without pages or to add a page to one.
    Layout layout;
    layout.name = QStringLiteral("Report");
    ReportPage page;
    page.name = QStringLiteral("Page1");
    // Paper size 9 is A4, the host's default; other papers are set in the
    // page's properties.
    Q_UNUSED(s);
    page.paper = QStringLiteral("A4");
    page.paperWidth = 210;
    page.paperHeight = 297;
    page.landscape = false;
    layout.pages.append(page);
    return layout;
}

} // namespace

// The page being designed: the strips, the objects drawn where they
// print, the selection and the grid; mouse, keys and dropped fields.
class DesignCanvas : public QWidget {
public:
    // Created without a parent, because the designer moves the one canvas between the scroll areas
    // of the page tabs. Strong focus is needed for the arrow and Delete keys to arrive here after
    // a click.
    explicit DesignCanvas(ReportDesigner *designer) : QWidget(nullptr), m_designer(designer)
    {
        setObjectName(QStringLiteral("DesignCanvas"));
        setFocusPolicy(Qt::StrongFocus);
        setAcceptDrops(true);
    }

    // Pixels to the millimetre on this screen: at 96 dots per inch, 96 / 25.4 is about 3.78.
    // Painting and the conversions pointOf and mmOf share this factor, so a click lands on what
    // was drawn there.
    double k() const { return logicalDpiX() / 25.4; }

    // Sizes the canvas to the page, or to the strips when they reach lower than the paper, with 20
    // mm of room below the last one. Must be called after a change of band heights, band count or
    // paper, or the scroll area cuts off the lower strips. On the Code tab there is no page and
    // nothing happens.
    void fit()
    {
        ReportPage *page = m_designer->currentPagePtr();
        if (!page)
            return;
        const QVector<DesignBand> strips = stripsOf(*page);
        double bottom = page->marginTop + 20;
        if (!strips.isEmpty())
            bottom = strips.last().top + qMax(strips.last().band->height, kMinBandHeight) + 20;
        resize(int(page->width() * k()) + 1, int(qMax(bottom, page->height()) * k()) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        ReportPage *page = m_designer->currentPagePtr();
        if (!page)
            return;
        // From here on the painter counts in millimetres, so layout values are used as they are.
        // Pens of width 0 are cosmetic and stay one pixel wide whatever the scale.
        const double s = k();
        p.scale(s, s);
        p.setRenderHint(QPainter::Antialiasing);
        // The grid of the margins' area, a dot a grid step.
        const double g = m_designer->m_grid;
        const QVector<DesignBand> strips = stripsOf(*page);
        QFont label = QApplication::font();
        label.setPointSizeF(7);
        for (int i = 0; i < strips.size(); ++i) {
            const DesignBand &b = strips[i];
            const QRectF area(page->marginLeft, b.top, page->width() - page->marginLeft - page->marginRight,
                              qMax(b.band->height, kMinBandHeight));
            p.fillRect(QRectF(area.left(), b.top - kLabelHeight, area.width(), kLabelHeight),
                       i == m_designer->m_band ? QColor(170, 200, 240) : QColor(225, 225, 225));
            p.setPen(QPen(Qt::darkGray, 0));
            p.setFont(label);
            QString text = b.kind + QStringLiteral(": ") + b.band->name;
            if (!b.dataSet.isEmpty())
                text += QStringLiteral(" (") + b.dataSet + QLatin1Char(')');
            p.save();
            // Text drawn under the millimetre scale would be enlarged with it. The painter moves
            // to the label's place first and then takes the scale back, so the 7 point font keeps
            // its size on the screen.
            p.translate(area.left() + 1, b.top - 1);
            p.scale(1 / s, 1 / s);
            p.drawText(QPointF(0, 0), text);
            p.restore();
            // The dots stand five grid steps apart, counted from the band's corner: a grid of 1
            // gives a dot every 5 mm, one of 2 every 10 mm. Below 1 mm none are drawn, though
            // moving still follows the grid.
            if (g >= 1)
                for (double x = area.left(); x <= area.right(); x += g * 5)
                    for (double y = area.top(); y <= area.bottom(); y += g * 5)
                        p.drawPoint(QPointF(x, y));
            p.setPen(QPen(QColor(190, 190, 190), 0, Qt::DashLine));
            p.drawRect(area);
            // Objects are painted in list order, so later ones cover earlier ones; hit() searches
            // backwards to match. The highlight needs both the strip and the object number, since
            // object numbers start again in each band.
            for (int j = 0; j < b.band->objects.size(); ++j)
                drawObject(p, b.band->objects[j], QPointF(area.left(), area.top()), s,
                           i == m_designer->m_band && m_designer->m_objects.contains(j));
        }
    }

    // Draws an object at its band's origin plus its own offset. The layers are fill, content,
    // frame, then selection marks, so a frame is not hidden by its fill and the marks stay visible
    // on top.
    void drawObject(QPainter &p, const ReportObject &o, QPointF origin, double s, bool selected)
    {
        const QRectF r(origin.x() + o.left, origin.y() + o.top, o.width, o.height);
        if (o.fill.isValid())
            p.fillRect(r, o.fill);
        switch (o.kind) {
        case ObjectKind::Line:
            p.setPen(QPen(o.color, o.lineWidth));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Rectangle:
            p.setPen(QPen(o.color, o.lineWidth));
            p.drawRect(r);
            break;
        case ObjectKind::Ellipse:
            p.setPen(QPen(o.color, o.lineWidth));
            p.drawEllipse(r);
            break;
        case ObjectKind::Gradient: {
            // The gradient runs from color at the top left to color2, down the left edge when
            // vertical and along the top edge otherwise.
            QLinearGradient grad(r.topLeft(), o.vertical ? r.bottomLeft() : r.topRight());
            grad.setColorAt(0, o.color);
            grad.setColorAt(1, o.color2);
            p.fillRect(r, grad);
            break;
        }
        case ObjectKind::CheckBox:
            p.setPen(QPen(o.color, 0.3));
            p.drawRect(r);
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
            break;
        default: {
            // Texts as they print, in their font; the others by their kind.
            QString text = o.text;
            // Kinds that need data or a drawing engine are shown as a placeholder of kind and
            // expression, such as "<Barcode> [A.B]", so that they can be found and moved without
            // preparing the report.
            if (o.kind != ObjectKind::Text && o.kind != ObjectKind::RichText)
                text = QStringLiteral("<%1> %2").arg(QLatin1String(kKinds[int(o.kind)].text), o.expression);
            QFont f = resolvedFont(o.font);
            f.setPointSizeF(o.font.size);
            p.save();
            p.translate(r.topLeft());
            p.scale(1 / s, 1 / s);
            p.setFont(f);
            p.setPen(o.color);
            // The scale was just taken back, so the box has to be given in pixels: 40 mm at 3.78
            // pixels to the millimetre is about 151. Alignment and wrapping then work on the same
            // box that is outlined in millimetres below.
            const QRectF px(0, 0, r.width() * s, r.height() * s);
            p.drawText(px, int(o.align) | (o.wordWrap ? Qt::TextWordWrap : 0), text);
            p.restore();
            p.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
            p.drawRect(r);
            break;
        }
        }
        if (o.frame) {
            p.setPen(QPen(o.frameColor, o.frameWidth));
            if (o.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
            if (o.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
            if (o.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
            if (o.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        if (selected) {
            p.setPen(QPen(QColor(0, 90, 220), 0));
            p.drawRect(r);
            // The handle is centred on the lower right corner and so reaches 0.75 mm to either
            // side of it. hit() tests the area around the same corner.
            p.fillRect(QRectF(r.right() - kHandle / 2, r.bottom() - kHandle / 2, kHandle, kHandle), QColor(0, 90, 220));
        }
    }

public:
    // The strip and object under a point in mm (object -1: the band's
    // paper); strip -1: none.
    std::pair<int, int> hit(const QPointF &mm, bool *corner = nullptr)
    {
        ReportPage *page = m_designer->currentPagePtr();
        if (!page)
            return {-1, -1};
        const QVector<DesignBand> strips = stripsOf(*page);
        for (int i = 0; i < strips.size(); ++i) {
            const DesignBand &b = strips[i];
            const double height = qMax(b.band->height, kMinBandHeight);
            // The label above a band counts as part of it, so a click on the label selects the
            // band. The 2 mm gap below a band belongs to none and ends in -1, which selects the
            // page.
            if (mm.y() < b.top - kLabelHeight || mm.y() > b.top + height)
                continue;
            const QPointF in(mm.x() - page->marginLeft, mm.y() - b.top);
            // From the last object to the first, because the last is painted on top and is the one
            // the user sees and means.
            for (int j = int(b.band->objects.size()) - 1; j >= 0; --j) {
                const ReportObject &o = b.band->objects[j];
                // Half a millimetre is added on each side. Without it a horizontal line, whose
                // height is 0, would have an empty rectangle and could not be clicked.
                const QRectF r = QRectF(o.left, o.top, o.width, o.height).adjusted(-0.5, -0.5, 0.5, 0.5);
                if (r.contains(in)) {
                    // The corner counts up to 1.5 mm inward, but outward only as far as the
                    // widened rectangle reaches. For a width of 40 a press between about 38.5 and
                    // 40.5 mm across, with the same nearness in height, starts a resize.
                    if (corner)
                        *corner = std::abs(in.x() - (o.left + o.width)) < kHandle && std::abs(in.y() - (o.top + o.height)) < kHandle;
                    return {i, j};
                }
            }
            return {i, -1};
        }
        return {-1, -1};
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        setFocus();
        const QPointF mm = m_designer->mmOf(e->position().toPoint());
        bool corner = false;
        const auto [strip, object] = hit(mm, &corner);
        // Cleared before the early returns, so that a press on empty paper or on a band does not
        // go on dragging what was selected before.
        m_dragging = false;
        if (strip < 0) {
            m_designer->selectBand(-1);
            return;
        }
        if (object < 0) {
            m_designer->selectBand(strip);
            return;
        }
        const bool add = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        // A plain press on an object that is already selected leaves the selection alone;
        // otherwise a group of objects could not be dragged, as the press would reduce it to one.
        // With Ctrl or Shift the object is added to the selection.
        if (!(m_designer->m_band == strip && m_designer->m_objects.contains(object) && !add))
            m_designer->selectObject(strip, object, add);
        m_dragging = e->button() == Qt::LeftButton;
        m_resizing = corner;
        m_start = mm;
        m_moved = QPointF();
        // The undo copy waits for the first real step, so a mere click leaves no entry in the undo
        // list.
        m_remembered = false;
    }

    // Turns the pointer's path into whole grid steps and hands on only the difference to what was
    // already done. With a grid of 1, a pointer 1.4 mm from the start gives 1; at 1.6 mm the total
    // becomes 2 and one more step of 1 is applied. Counting from the start keeps rounding errors
    // from adding up.
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_dragging)
            return;
        const QPointF mm = m_designer->mmOf(e->position().toPoint());
        const QPointF total = mm - m_start;
        // Whole grid steps from where the drag began.
        const double g = m_designer->m_grid > 0 ? m_designer->m_grid : 0.1;
        const QPointF snapped(std::round(total.x() / g) * g, std::round(total.y() / g) * g);
        const QPointF step = snapped - m_moved;
        // Small movements inside one grid step change nothing, and they must return before
        // remember(), or they would take an undo copy for no change.
        if (step.isNull())
            return;
        // One copy for the whole drag, taken before the first step, so a single undo brings the
        // objects back to where the drag began.
        if (!m_remembered) {
            m_designer->remember();
            m_remembered = true;
        }
        m_moved = snapped;
        if (m_resizing)
            m_designer->resizeBy(step.x(), step.y());
        else
            m_designer->moveBy(step.x(), step.y());
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        // moveBy and resizeBy repaint but do not mark the layout as modified; this does it once at
        // the end, and only when something moved.
        if (m_dragging && m_remembered)
            m_designer->changed();
        m_dragging = false;
    }

    // Arrows move the selection by one grid step, and with Shift they change its size instead.
    // Each key event goes through moveSelection or resizeSelection and so becomes an undo entry of
    // its own, repeats of a held key included.
    void keyPressEvent(QKeyEvent *e) override
    {
        const double g = m_designer->m_grid > 0 ? m_designer->m_grid : 1;
        double dx = 0, dy = 0;
        switch (e->key()) {
        case Qt::Key_Left: dx = -g; break;
        case Qt::Key_Right: dx = g; break;
        case Qt::Key_Up: dy = -g; break;
        case Qt::Key_Down: dy = g; break;
        case Qt::Key_Delete:
            m_designer->removeSelection();
            return;
        default:
            // Other keys go to the base class, which leaves them unaccepted, so that they reach
            // the dialog and Escape still closes it.
            QWidget::keyPressEvent(e);
            return;
        }
        if (e->modifiers() & Qt::ShiftModifier)
            m_designer->resizeSelection(dx, dy);
        else
            m_designer->moveSelection(dx, dy);
    }

    // Qt delivers a drop only where the enter and move events were accepted, so both handlers test
    // for the field format. Other drags, such as files, are turned away here.
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (e->mimeData()->hasFormat(QLatin1String(kFieldMime)))
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (e->mimeData()->hasFormat(QLatin1String(kFieldMime)))
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent *e) override
    {
        const QString expression = QString::fromUtf8(e->mimeData()->data(QLatin1String(kFieldMime)));
        // The drop counts as taken only when a band lay under the pointer; dropField answers false
        // otherwise and the event is left unaccepted.
        if (m_designer->dropField(expression, m_designer->mmOf(e->position().toPoint())))
            e->acceptProposedAction();
    }

private:
    ReportDesigner *m_designer;
    bool m_dragging = false, m_resizing = false, m_remembered = false;
    QPointF m_start, m_moved;
};

// The data tree: fields drag as "[DATASET.FIELD]".
class DataTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // A null result means that no drag starts, which is how headings, data sets and functions stay
    // put: they carry no expression in the user role. The expression goes out as plain text too,
    // so it can also be dropped into a text editor. The caller owns the object returned.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty() || items[0]->data(0, Qt::UserRole).toString().isEmpty())
            return nullptr;
        auto *mime = new QMimeData;
        const QString expression = items[0]->data(0, Qt::UserRole).toString();
        mime->setData(QLatin1String(kFieldMime), expression.toUtf8());
        mime->setText(expression);
        return mime;
    }
};

// The order of the steps matters. The layout needs at least one page before tabs are built, the
// canvas and script editor must exist before rebuild() places them, and the menus must exist
// before the tool bar looks up their actions. The session is kept by reference and has to outlive
// the dialog.
ReportDesigner::ReportDesigner(DesignerSession &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(tr("Report designer"));
    m_grid = settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("GridSize")), 1.0).toDouble();
    // A stored grid outside 0 to 50 falls back to 1 mm. A grid of zero or less would leave snap()
    // without effect, and the drawing and dragging code divides or steps by this value.
    if (m_grid <= 0 || m_grid > 50)
        m_grid = 1;
    if (m_session.layout->pages.isEmpty())
        m_session.layout->pages = blankLayout(m_session).pages;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("DesignerToolBar"));
    layout->addWidget(tools);
    auto *split = new QSplitter(this);
    m_tabs = new QTabWidget(split);
    m_tabs->setObjectName(QStringLiteral("tabPages"));
    auto *side = new QSplitter(Qt::Vertical, split);
    m_dataTree = new DataTree(side);
    m_dataTree->setObjectName(QStringLiteral("trvData"));
    m_dataTree->setColumnCount(2);
    m_dataTree->setHeaderLabels({tr("Data"), tr("Description")});
    m_dataTree->setDragEnabled(true);
    m_properties = new QTableWidget(0, 2, side);
    m_properties->setObjectName(QStringLiteral("tblProperties"));
    m_properties->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    m_properties->horizontalHeader()->setStretchLastSection(true);
    m_properties->verticalHeader()->hide();
    // The table reports changes made by code as well as by the user. While m_filling is set,
    // refreshProperties is writing the cells, and applying them back would record undo copies and
    // mark the layout as changed.
    connect(m_properties, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == 1)
            applyProperty(item->row(), item->text());
    });
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    m_canvas = new DesignCanvas(this);
    m_script = new QPlainTextEdit;
    m_script->setObjectName(QStringLiteral("edtScript"));
    // Typing goes straight into the layout without an undo copy of its own. The guard keeps
    // rebuild(), which loads the text into the editor, from marking the layout as modified.
    connect(m_script, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        m_session.layout->script = m_script->toPlainText();
        setModified(true);
    });
    // Strip and object numbers belong to one page, so the selection is dropped when the tab
    // changes. rebuild() holds m_filling while it takes tabs away and adds them, and deals with
    // the selection itself.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_filling)
            return;
        m_band = -1;
        m_objects.clear();
        placeCanvas();
        refreshProperties();
    });

    buildMenus();
    // Picks the insert, align, undo and preview actions by the start of their object names, so
    // buildMenus() must have run. The tool bar shows the same QAction objects as the menus, and
    // disabling one acts on both.
    for (QAction *a : findChildren<QAction *>(QRegularExpression(QStringLiteral("^actInsert|^actAlign|^actUndo|^actPreview"))))
        tools->addAction(a);
    buildDataTree();
    rebuild();
    // The last size is written by done(). The bounds of 400 by 300 and 4000 by 3000 keep a damaged
    // or odd stored value from opening a window that cannot be used.
    const QSize size(settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("DesignerWidth")), 1200).toInt(),
                     settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("DesignerHeight")), 900).toInt());
    resize(size.boundedTo(QSize(4000, 3000)).expandedTo(QSize(400, 300)));
}

ReportDesigner::~ReportDesigner()
{
    // The canvas lives in a tab's scroll area or on its own.
    if (m_canvas && !m_canvas->parent())
        delete m_canvas;
    if (m_script && !m_script->parent())
        delete m_script;
}

QWidget *ReportDesigner::canvas() const
{
    return m_canvas;
}

// Searches the dialog's children by object name, for example "actUndo", and gives null when there
// is none.
QAction *ReportDesigner::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// The entries without the separators, in menu order. The host counts in this list: New is 0, New
// report 1, Open 2, Save 3 and Save As 4, then come the recent files, so Close is 5 without any
// and 7 with two. Removing entries moves those behind them.
QList<QAction *> ReportDesigner::fileEntries() const
{
    QList<QAction *> out;
    for (QAction *a : m_fileMenu->actions())
        if (!a->isSeparator())
            out << a;
    return out;
}

// Runs once, from the constructor. The object names given here are what action(), the tool bar and
// the host find entries by, so they stay fixed while the visible texts are translated.
void ReportDesigner::buildMenus()
{
    QMenuBar *bar = m_menuBar;
    auto make = [this](QMenu *menu, const QString &name, const QString &text, auto slot) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_fileMenu = bar->addMenu(tr("File"));
    m_fileMenu->setObjectName(QStringLiteral("mnuFile"));
    // Refused while the host forbids new reports; a disabled entry does
    // nothing at all.
    make(m_fileMenu, QStringLiteral("actFileNew"), tr("New…"), [this] {
        if (m_newAllowed)
            newFromTemplate();
    });
    make(m_fileMenu, QStringLiteral("actFileNewReport"), tr("New report"), [this] {
        if (m_newAllowed)
            newReport();
    });
    make(m_fileMenu, QStringLiteral("actFileOpen"), tr("Open…"), [this] { openLayout(); });
    make(m_fileMenu, QStringLiteral("actFileSave"), tr("Save"), [this] { save(false); })->setShortcut(QKeySequence::Save);
    make(m_fileMenu, QStringLiteral("actFileSaveAs"), tr("Save As…"), [this] { save(true); });
    m_fileMenu->addSeparator();
    const QStringList recent =
        settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("RecentFiles"))).toStringList();
    // The list is read when the menu is built; addRecent() changes only the stored list, so a file
    // opened now shows up here in the next designer. The tag lets removeFileEntriesTagged() take
    // these entries out together.
    for (const QString &path : recent) {
        QAction *a = m_fileMenu->addAction(path);
        a->setProperty("tag", kRecentTag);
        connect(a, &QAction::triggered, this, [this, path] {
            try {
                // The file is read before startLayout() is entered, so one that cannot be read
                // throws first and leaves the present layout, undo list and selection untouched.
                startLayout(Layout::fromFile(path), path);
            } catch (const ReportError &e) {
                tell(e.message());
            }
        });
    }
    m_fileMenu->addSeparator();
    make(m_fileMenu, QStringLiteral("actFileClose"), tr("Close"), [this] { close(); });

    QMenu *edit = bar->addMenu(tr("Edit"));
    make(edit, QStringLiteral("actUndo"), tr("Undo"), [this] { undo(); })->setShortcut(QKeySequence::Undo);
    make(edit, QStringLiteral("actDelete"), tr("Delete"), [this] { removeSelection(); });
    make(edit, QStringLiteral("actExpression"), tr("Expression…"), [this] { editExpression(); });
    make(edit, QStringLiteral("actAlignLeft"), tr("Align left edges"), [this] { align(Qt::AlignLeft); });
    make(edit, QStringLiteral("actAlignTop"), tr("Align top edges"), [this] { align(Qt::AlignTop); });
    make(edit, QStringLiteral("actAlignRight"), tr("Align right edges"), [this] { align(Qt::AlignRight); });
    make(edit, QStringLiteral("actAlignBottom"), tr("Align bottom edges"), [this] { align(Qt::AlignBottom); });
    make(edit, QStringLiteral("actGrid"), tr("Grid…"), [this] {
        QDialog ask(this);
        ask.setObjectName(QStringLiteral("dlgGrid"));
        auto *form = new QVBoxLayout(&ask);
        auto *value = new QLineEdit(num(m_grid), &ask);
        value->setObjectName(QStringLiteral("edtGrid"));
        form->addWidget(new QLabel(tr("Grid (mm)"), &ask));
        form->addWidget(value);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
        connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
        form->addWidget(buttons);
        if (ask.exec() == QDialog::Accepted) {
            bool ok = false;
            const double g = value->text().toDouble(&ok);
            if (ok && g > 0 && g <= 50)
                setGridSize(g);
            else
                tell(tr("The grid is a number of millimetres from 0.1 to 50"));
        }
    });

    QMenu *insert = bar->addMenu(tr("Insert"));
    for (const KindName &k : kKinds)
        make(insert, QStringLiteral("actInsert") + QLatin1String(k.base), tr(k.text), [this, kind = k.kind] { insertObject(kind); });

    QMenu *bands = bar->addMenu(tr("Bands"));
    // The first text is more than a caption: it is the key that addBand() compares, so it is not
    // translated and must stay equal to the strings there. The second forms the action's object
    // name.
    const std::pair<const char *, const char *> bandKinds[] = {
        {"Report title", "ReportTitle"}, {"Page header", "PageHeader"},   {"Master data", "MasterData"},
        {"Detail data", "DetailData"},   {"Header", "Header"},            {"Footer", "Footer"},
        {"Group header", "GroupHeader"}, {"Group footer", "GroupFooter"}, {"Report summary", "ReportSummary"},
        {"Page footer", "PageFooter"}};
    for (const auto &[kind, name] : bandKinds) {
        const QString k = QLatin1String(kind);
        QAction *a = bands->addAction(k);
        a->setObjectName(QStringLiteral("actBand") + QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, k] { addBand(k); });
    }
    bands->addSeparator();
    make(bands, QStringLiteral("actBandRemove"), tr("Remove band"), [this] { removeBand(); });
    make(bands, QStringLiteral("actBandUp"), tr("Move band up"), [this] { moveBand(-1); });
    make(bands, QStringLiteral("actBandDown"), tr("Move band down"), [this] { moveBand(1); });

    QMenu *report = bar->addMenu(tr("Report"));
    make(report, QStringLiteral("actPreview"), tr("Preview"), [this] { previewLayout(); });
    make(report, QStringLiteral("actAddPage"), tr("Add page"), [this] {
        remember();
        ReportPage page = blankLayout(m_session).pages[0];
        // Named before it is appended, so the new page does not count as a holder of its own name.
        page.name = uniqueName(QStringLiteral("Page"));
        m_session.layout->pages.append(page);
        changed();
        rebuild();
        // Page tabs come first and the Code tab last, so the index of the last page is also the
        // index of its tab. Switching to it clears the selection and brings the canvas over.
        m_tabs->setCurrentIndex(int(m_session.layout->pages.size()) - 1);
    });
}

// Fills the tree from the session's data sets and functions and the layout's variables. It has to
// run again when another layout is loaded, as reload() does, because the variables belong to the
// layout. Items meant for dragging carry their bracketed expression in the user role.
void ReportDesigner::buildDataTree()
{
    m_dataTree->clear();
    auto *data = new QTreeWidgetItem(m_dataTree, {tr("Data")});
    for (const DesignerDataSet &ds : m_session.dataSets) {
        auto *set = new QTreeWidgetItem(data, {ds.name});
        for (const QString &f : ds.fields) {
            auto *field = new QTreeWidgetItem(set, {f});
            field->setData(0, Qt::UserRole, QStringLiteral("[%1.%2]").arg(ds.name, f));
        }
    }
    auto *variables = new QTreeWidgetItem(m_dataTree, {tr("Variables")});
    for (const VariableCategory &c : m_session.layout->categories) {
        auto *cat = new QTreeWidgetItem(variables, {c.name});
        for (const Variable &v : c.variables) {
            auto *item = new QTreeWidgetItem(cat, {v.name});
            item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(v.name));
        }
    }
    auto *functions = new QTreeWidgetItem(m_dataTree, {tr("Functions")});
    QHash<QString, QTreeWidgetItem *> categories;
    for (const FunctionDeclaration &f : m_session.functions) {
        // A reference to the hash's own slot: operator[] creates a null pointer for a category not
        // yet seen, and the assignment below fills it. Functions of one category thus share one
        // node even when they do not follow each other in the list.
        QTreeWidgetItem *&cat = categories[f.category];
        if (!cat)
            cat = new QTreeWidgetItem(functions, {f.category});
        auto *item = new QTreeWidgetItem(cat, {f.declaration, f.description});
        item->setToolTip(0, f.description);
    }
    auto *system = new QTreeWidgetItem(m_dataTree, {tr("System")});
    for (const char *name : {"Date", "Time", "Page", "TotalPages", "Line"}) {
        auto *item = new QTreeWidgetItem(system, {QLatin1String(name)});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(QLatin1String(name)));
    }
    m_dataTree->expandToDepth(0);
}

// Null on the Code tab, which has no page. The pointer leads into the layout's page list, so it
// must be fetched again after remember() and after pages are added or the layout is replaced.
ReportPage *ReportDesigner::currentPagePtr()
{
    const int i = currentPage();
    return i >= 0 && i < m_session.layout->pages.size() ? &m_session.layout->pages[i] : nullptr;
}

// The tab index equals the page index, since the Code tab stands behind the pages. With two pages,
// tab 2 is the code and gives -1; a tab widget without tabs gives -1 as well.
int ReportDesigner::currentPage() const
{
    const int i = m_tabs->currentIndex();
    return i < m_session.layout->pages.size() ? i : -1;
}

QVector<DesignBand> ReportDesigner::bands()
{
    ReportPage *page = currentPagePtr();
    return page ? stripsOf(*page) : QVector<DesignBand>();
}

// Moves the one canvas into the scroll area of the current page and sizes it for that page. On the
// Code tab it stays where it was.
void ReportDesigner::placeCanvas()
{
    const int i = currentPage();
    if (i < 0)
        return;
    auto *scroll = qobject_cast<QScrollArea *>(m_tabs->widget(i));
    if (scroll && scroll->widget() != m_canvas) {
        // QScrollArea puts its widget inside a viewport, so the area is the canvas's grandparent.
        // takeWidget() makes the old area give up the canvas before the new one becomes its owner.
        if (auto *old = qobject_cast<QScrollArea *>(m_canvas->parentWidget() ? m_canvas->parentWidget()->parentWidget() : nullptr))
            old->takeWidget();
        scroll->setWidget(m_canvas);
    }
    m_canvas->fit();
}

// Builds the tabs anew after the number or identity of pages has changed. Canvas and script editor
// outlive this and are only moved, so they have to be taken out of the old tabs first.
void ReportDesigner::rebuild()
{
    m_filling = true;
    const int was = m_tabs->currentIndex();
    if (auto *old = qobject_cast<QScrollArea *>(m_canvas->parentWidget() ? m_canvas->parentWidget()->parentWidget() : nullptr))
        old->takeWidget();
    // A scroll area deletes the widget it holds and a deleted tab page takes its children along.
    // Without a parent the canvas and the editor survive the loop below, which deletes every page
    // still in the tab widget.
    m_canvas->setParent(nullptr);
    m_script->setParent(nullptr);
    while (m_tabs->count()) {
        QWidget *w = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete w;
    }
    for (const ReportPage &page : m_session.layout->pages) {
        auto *scroll = new QScrollArea;
        scroll->setBackgroundRole(QPalette::Dark);
        m_tabs->addTab(scroll, page.name);
    }
    m_tabs->addTab(m_script, tr("Code"));
    m_script->setPlainText(m_session.layout->script);
    // Returns to the tab shown before, as far as it still is a page. On the first run the old
    // index is -1 and becomes 0; with two pages the Code tab, index 2, becomes 1, the last page.
    m_tabs->setCurrentIndex(qBound(0, was, int(m_session.layout->pages.size()) - 1));
    m_filling = false;
    const QVector<DesignBand> strips = bands();
    // After an undo the page may have fewer bands or objects than the selection names. A strip
    // number past the end drops the selection; object numbers past the end are removed below and
    // the others kept.
    if (m_band >= strips.size()) {
        m_band = -1;
        m_objects.clear();
    }
    if (m_band >= 0)
        m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                       [&](int j) { return j >= strips[m_band].band->objects.size(); }),
                        m_objects.end());
    placeCanvas();
    refreshProperties();
}

// Selects a strip without any object; -1 selects none, and the table then shows the page and the
// report.
void ReportDesigner::selectBand(int strip)
{
    m_band = strip;
    m_objects.clear();
    refreshProperties();
    m_canvas->update();
}

// Selected objects always lie in one strip, so an object of another strip starts a new selection
// even when adding was asked for. The order is kept and has meaning: align() follows the first
// object, the property table shows the last.
void ReportDesigner::selectObject(int strip, int object, bool add)
{
    if (strip != m_band || !add)
        m_objects.clear();
    m_band = strip;
    if (!m_objects.contains(object))
        m_objects.append(object);
    refreshProperties();
    m_canvas->update();
}

// The object selected last, or null when no object is selected or the numbers no longer fit the
// page. The pointer leads into the layout and is void after remember(), undo or a change of the
// object list.
ReportObject *ReportDesigner::selectedObject()
{
    const QVector<DesignBand> strips = bands();
    if (m_band < 0 || m_band >= strips.size() || m_objects.isEmpty())
        return nullptr;
    QVector<ReportObject> &objects = strips[m_band].band->objects;
    return m_objects.last() < objects.size() ? &objects[m_objects.last()] : nullptr;
}

// Shows the innermost thing selected: the object, else the band, else the page with the report.
// applyProperty() makes the same choice in the same order, and the row number is the only link
// between the two, so they must be changed together.
void ReportDesigner::refreshProperties()
{
    // Setting items makes the table report changes; with this flag up the handler ignores them.
    m_filling = true;
    QVector<Property> props;
    const QVector<DesignBand> strips = bands();
    if (ReportObject *o = selectedObject())
        props = objectProperties(*o);
    else if (m_band >= 0 && m_band < strips.size())
        props = bandProperties(strips[m_band]);
    else if (ReportPage *page = currentPagePtr())
        props = pageProperties(*page, *m_session.layout);
    m_properties->setRowCount(int(props.size()));
    for (int i = 0; i < props.size(); ++i) {
        auto *name = new QTableWidgetItem(props[i].name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_properties->setItem(i, 0, name);
        m_properties->setItem(i, 1, new QTableWidgetItem(props[i].value));
    }
    m_filling = false;
}

// Applies the text typed in a row. The property list is built anew after remember(), so that its
// references lead into the live layout and not into containers still shared with the undo copy.
void ReportDesigner::applyProperty(int row, const QString &value)
{
    remember();
    QVector<Property> props;
    const QVector<DesignBand> strips = bands();
    if (ReportObject *o = selectedObject())
        props = objectProperties(*o);
    else if (m_band >= 0 && m_band < strips.size())
        props = bandProperties(strips[m_band]);
    else if (ReportPage *page = currentPagePtr())
        props = pageProperties(*page, *m_session.layout);
    if (row < 0 || row >= props.size()) {
        // Nothing was changed, so the copy taken above goes away again; otherwise the next undo
        // would seem to do nothing.
        m_undo.removeLast();
        return;
    }
    // A copy of the undo entry and not of the live layout, so the references held in props remain
    // the only way into their containers. It is put back when the value is refused.
    const Layout before = m_undo.last();
    try {
        props[row].apply(value);
    } catch (const ReportError &e) {
        *m_session.layout = before;
        m_undo.removeLast();
        tell(e.message());
        // This runs inside the table's own change signal, and refreshing replaces the very item
        // that sent it. The refresh therefore waits until control is back in the event loop, where
        // it restores the old text.
        QTimer::singleShot(0, this, [this] { refreshProperties(); });
        return;
    }
    changed();
    // With neither object nor band selected the row belongs to the page, whose name is also the
    // caption of its tab.
    if (props[row].name == QLatin1String("Name") && !selectedObject() && m_band < 0)
        m_tabs->setTabText(currentPage(), currentPagePtr()->name);
    // The change may have touched a band's height or the paper, so the canvas is sized again and
    // not only repainted.
    m_canvas->fit();
    QTimer::singleShot(0, this, [this] { refreshProperties(); });
}

// Before a change, and before any pointer into the layout is taken: the
// copy shares the layout's containers until either is written, so a pointer
// taken before it would write into both.
void ReportDesigner::remember()
{
    m_undo.append(*m_session.layout);
    // At most 100 steps are kept; the 101st pushes out the oldest.
    if (m_undo.size() > 100)
        m_undo.removeFirst();
}

void ReportDesigner::changed()
{
    setModified(true);
    m_canvas->update();
}

void ReportDesigner::undo()
{
    if (m_undo.isEmpty())
        return;
    *m_session.layout = m_undo.takeLast();
    // An undo counts as a change too: the layout is marked as modified even when it is back at
    // what was saved. The rebuild follows because the step may have added a page or renamed one.
    setModified(true);
    rebuild();
}

// Rounds to the nearest multiple of the grid: with a grid of 2.5, 6 mm is 2.4 steps, which rounds
// to 2 and gives 5 mm.
double ReportDesigner::snap(double mm) const
{
    return m_grid > 0 ? std::round(mm / m_grid) * m_grid : mm;
}

// Stores the grid for the next designer as well. The value is taken as given, so the caller checks
// that it lies above 0 and not beyond 50, as the grid dialog does.
void ReportDesigner::setGridSize(double mm)
{
    m_grid = mm;
    settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("GridSize")), mm);
    m_canvas->update();
}

// Canvas pixels for a place in millimetres, the counterpart of mmOf(). Rounding to whole pixels
// loses a little: at 96 dots per inch 10 mm becomes pixel 38, which reads back as about 10.05 mm.
QPoint ReportDesigner::pointOf(const QPointF &mm) const
{
    const double k = m_canvas->k();
    return QPoint(int(std::lround(mm.x() * k)), int(std::lround(mm.y() * k)));
}

QPointF ReportDesigner::mmOf(const QPoint &point) const
{
    const double k = m_canvas->k();
    return QPointF(point.x() / k, point.y() / k);
}

// Takes the first free number, so after Text2 of Text1 to Text3 is removed the next text is Text2
// again. Objects and pages share one set of names here; bands are numbered by uniqueBandName().
QString ReportDesigner::uniqueName(const QString &base) const
{
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        bool taken = m_session.layout->findObject(name) != nullptr;
        for (const ReportPage &p : m_session.layout->pages)
            taken = taken || p.name == name;
        if (!taken)
            return name;
    }
}

// Makes an object that is not yet in the layout, at a size fitting its kind. The caller places and
// appends it; its name is free only until another object is added.
ReportObject ReportDesigner::defaultObject(ObjectKind kind) const
{
    ReportObject o;
    o.kind = kind;
    o.name = uniqueName(QLatin1String(kKinds[int(kind)].base));
    o.font.family = m_session.defaultFont;
    o.font.size = 10;
    switch (kind) {
    case ObjectKind::Text:
    case ObjectKind::RichText:
        o.width = 40;
        o.height = 5;
        break;
    case ObjectKind::Line:
        o.width = 40;
        // A line is drawn from the top left to the bottom right of its box, so height 0 makes it
        // horizontal.
        o.height = 0;
        break;
    case ObjectKind::CheckBox:
        o.width = o.height = 5;
        break;
    case ObjectKind::Barcode:
        o.width = 50;
        o.height = 15;
        break;
    default:
        o.width = o.height = 25;
        break;
    }
    if (kind == ObjectKind::Chart) {
        o.width = 100;
        o.height = 60;
        // The first data set of the session is the guess, with a fixed name when the session has
        // none; the user can change it in the properties.
        o.dataSet = m_session.dataSets.isEmpty() ? QStringLiteral("MD_") : m_session.dataSets.first().name;
    }
    if (kind == ObjectKind::CrossTab) {
        o.width = 150;
        o.height = 5;
        o.dataSet = m_session.dataSets.isEmpty() ? QStringLiteral("MD_") : m_session.dataSets.first().name;
    }
    // Points to the last page as the likely one for a sub-report. With a single page there is no
    // other to point to and the name stays unset.
    if (kind == ObjectKind::SubReport && m_session.layout->pages.size() > 1)
        o.subReportPage = m_session.layout->pages.last().name;
    return o;
}

// On a page without bands a master data band is made first. addBand() takes an undo copy of its
// own, so undoing such an insert takes two steps: the object, then the band.
void ReportDesigner::insertObject(ObjectKind kind)
{
    if (bands().isEmpty())
        addBand(QStringLiteral("Master data"));
    remember();
    const QVector<DesignBand> strips = bands();
    // The selected strip, or the first one when none is selected.
    const int strip = m_band >= 0 && m_band < strips.size() ? m_band : 0;
    Band &band = *strips[strip].band;
    ReportObject o = defaultObject(kind);
    // Below what the band holds, so that objects added one after another
    // do not cover each other.
    double top = 0;
    for (const ReportObject &other : band.objects)
        top = qMax(top, other.top + other.height);
    o.top = snap(top);
    // The band grows to hold the new object and does not shrink: with objects down to 12 mm in a
    // band 15 high, a text 5 high goes to 12 and the band becomes 17.
    if (o.top + o.height > band.height)
        band.height = o.top + o.height;
    band.objects.append(o);
    changed();
    m_canvas->fit();
    // The new object is the last in the list, and the strip number still fits, since adding an
    // object does not change the order of bands.
    selectObject(strip, int(band.objects.size()) - 1);
}

// Makes a text object showing the expression where the field was dropped. Without a band under the
// point, or with empty text, it answers false before any undo copy is taken.
bool ReportDesigner::dropField(const QString &expression, const QPointF &mm)
{
    auto [strip, object] = m_canvas->hit(mm);
    Q_UNUSED(object);
    if (strip < 0 || expression.isEmpty())
        return false;
    remember();
    const QVector<DesignBand> strips = bands();
    ReportPage *page = currentPagePtr();
    Band &band = *strips[strip].band;
    ReportObject o = defaultObject(ObjectKind::Text);
    o.text = expression;
    // From canvas to band: the left margin and the strip's top are taken off, then the grid
    // applies. A drop on the label lies above the band and gives a negative value, which becomes
    // 0.
    o.left = qMax(0.0, snap(mm.x() - page->marginLeft));
    o.top = qMax(0.0, snap(mm.y() - strips[strip].top));
    // An object reaching below the band is first pushed up, and only if the band is lower than the
    // object does the band grow. A text 5 high dropped at 6 in a band of 8 moves to 3; in a band
    // of 3 it goes to 0 and the band becomes 5 high.
    if (o.top + o.height > band.height)
        o.top = qMax(0.0, band.height - o.height);
    if (o.top + o.height > band.height)
        band.height = o.top + o.height;
    band.objects.append(o);
    changed();
    m_canvas->fit();
    selectObject(strip, int(band.objects.size()) - 1);
    return true;
}

// Moves without an undo copy and without marking a change, because a drag calls it many times. The
// caller must have called remember() before the first step and calls changed() after the last.
void ReportDesigner::moveBy(double dx, double dy)
{
    const QVector<DesignBand> strips = bands();
    if (m_band < 0 || m_band >= strips.size())
        return;
    for (int j : m_objects) {
        ReportObject &o = strips[m_band].band->objects[j];
        // Objects stop at the band's left and top edge. Each is held back on its own, so objects
        // of a group that reach the edge at different times change their distance to each other.
        o.left = qMax(0.0, o.left + dx);
        o.top = qMax(0.0, o.top + dy);
    }
    m_canvas->update();
    refreshProperties();
}

// The counterpart of moveBy() for sizes, with the same duty on the caller. Width and height stop
// at 0 and do not turn negative.
void ReportDesigner::resizeBy(double dw, double dh)
{
    const QVector<DesignBand> strips = bands();
    if (m_band < 0 || m_band >= strips.size())
        return;
    for (int j : m_objects) {
        ReportObject &o = strips[m_band].band->objects[j];
        o.width = qMax(0.0, o.width + dw);
        o.height = qMax(0.0, o.height + dh);
    }
    m_canvas->update();
    refreshProperties();
}

// One complete step for the keyboard: undo copy, move, mark. With no object selected it returns
// before the copy, so arrow keys on a band do not fill the undo list.
void ReportDesigner::moveSelection(double dx, double dy)
{
    if (m_objects.isEmpty())
        return;
    remember();
    moveBy(dx, dy);
    changed();
}

void ReportDesigner::resizeSelection(double dw, double dh)
{
    if (m_objects.isEmpty())
        return;
    remember();
    resizeBy(dw, dh);
    changed();
}

// Needs two or more objects, as there is nothing to align one to. Only the place along the edge's
// direction changes; sizes stay as they are.
void ReportDesigner::align(Qt::Alignment edge)
{
    if (m_band < 0 || m_band >= bands().size() || m_objects.size() < 2)
        return;
    remember();
    const QVector<DesignBand> strips = bands();
    QVector<ReportObject> &objects = strips[m_band].band->objects;
    // To the first object selected.
    const ReportObject &to = objects[m_objects.first()];
    for (int j : m_objects) {
        ReportObject &o = objects[j];
        if (edge == Qt::AlignLeft) o.left = to.left;
        if (edge == Qt::AlignTop) o.top = to.top;
        // Right edges meet by moving the left side: for a first object at 10 with width 40, the
        // edge is at 50, and an object 20 wide goes to 30.
        if (edge == Qt::AlignRight) o.left = to.left + to.width - o.width;
        if (edge == Qt::AlignBottom) o.top = to.top + to.height - o.height;
    }
    changed();
    refreshProperties();
}

// Removes the selected objects, or the band itself when only a band is selected.
void ReportDesigner::removeSelection()
{
    if (m_band < 0 || m_band >= bands().size())
        return;
    if (m_objects.isEmpty()) {
        removeBand();
        return;
    }
    remember();
    const QVector<DesignBand> strips = bands();
    QVector<int> gone = m_objects;
    // From the highest number down, because each removal moves the later objects forward. Removing
    // 1 and then 3 from a list of four would miss the intended last object; 3 and then 1 hits
    // both.
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (int j : gone)
        strips[m_band].band->objects.removeAt(j);
    // The numbers now stand for other objects or none, so they must go before the properties are
    // read again.
    m_objects.clear();
    changed();
    refreshProperties();
}

// Adds a band of the kind named by the menu text. Title, page header, summary and page footer
// exist once on a page and headers and footers once per data band, so they are made only where
// still empty; master data, detail data and groups are appended.
void ReportDesigner::addBand(const QString &kind)
{
    if (currentPage() < 0)
        return;
    remember();
    ReportPage *page = currentPagePtr();
    const QVector<DesignBand> strips = bands();
    // Kinds that hang on a data band take the one the selected strip belongs to, and failing that
    // the page's last. Without any, such a kind cannot be added and ends in the message below.
    DataBand *selectedData = m_band >= 0 && m_band < strips.size() ? strips[m_band].data : nullptr;
    if (!selectedData && !page->dataBands.isEmpty())
        selectedData = &page->dataBands.last();
    Band *made = nullptr;
    // Resets the slot to a plain band before naming it, so nothing of an earlier band comes back.
    // It returns the address inside the layout, by which the new strip is found at the end.
    auto fresh = [this](Band &b, const QString &base, double height) {
        b = Band();
        b.name = uniqueBandName(base);
        b.height = height;
        return &b;
    };
    if (kind == QLatin1String("Report title") && page->title.isEmpty())
        made = fresh(page->title, QStringLiteral("ReportTitle"), 20);
    else if (kind == QLatin1String("Page header") && page->pageHeader.isEmpty())
        made = fresh(page->pageHeader, QStringLiteral("PageHeader"), 15);
    else if (kind == QLatin1String("Report summary") && page->summary.isEmpty())
        made = fresh(page->summary, QStringLiteral("ReportSummary"), 15);
    else if (kind == QLatin1String("Page footer") && page->pageFooter.isEmpty())
        made = fresh(page->pageFooter, QStringLiteral("PageFooter"), 10);
    else if (kind == QLatin1String("Master data")) {
        DataBand d;
        d.dataSet = m_session.dataSets.isEmpty() ? QStringLiteral("MD_") : m_session.dataSets.first().name;
        // Appended first and filled in place afterwards: the address handed to made has to be that
        // of the element inside the list, not of the local d. The append may move the list's
        // elements, so selectedData is not used after it in this branch.
        page->dataBands.append(d);
        made = fresh(page->dataBands.last().band, QStringLiteral("MasterData"), 5);
    } else if (kind == QLatin1String("Detail data") && selectedData) {
        DataBand d;
        // A detail takes the session's second data set when there is one, and otherwise the set of
        // the band it hangs on.
        d.dataSet = m_session.dataSets.size() > 1 ? m_session.dataSets.at(1).name : selectedData->dataSet;
        selectedData->details.append(d);
        made = fresh(selectedData->details.last().band, QStringLiteral("DetailData"), 5);
    } else if (kind == QLatin1String("Header") && selectedData && selectedData->header.isEmpty())
        made = fresh(selectedData->header, QStringLiteral("Header"), 8);
    else if (kind == QLatin1String("Footer") && selectedData && selectedData->footer.isEmpty())
        made = fresh(selectedData->footer, QStringLiteral("Footer"), 8);
    else if (kind == QLatin1String("Group header") && selectedData) {
        GroupBand g;
        g.condition = QStringLiteral("[%1.]").arg(selectedData->dataSet);
        if (!m_session.dataSets.isEmpty() && !m_session.dataSets.first().fields.isEmpty())
            g.condition = QStringLiteral("[%1.%2]").arg(selectedData->dataSet, m_session.dataSets.first().fields.first());
        selectedData->groups.append(g);
        made = fresh(selectedData->groups.last().header, QStringLiteral("GroupHeader"), 6);
    } else if (kind == QLatin1String("Group footer") && selectedData && !selectedData->groups.isEmpty()
               && selectedData->groups.last().footer.isEmpty())
        made = fresh(selectedData->groups.last().footer, QStringLiteral("GroupFooter"), 6);
    // No branch fitted, so the layout is unchanged and its undo copy is dropped again.
    if (!made) {
        m_undo.removeLast();
        tell(tr("The page cannot take a band \"%1\" here").arg(kind));
        return;
    }
    changed();
    m_canvas->fit();
    // The strip number of a new band depends on its place in the nesting, so the fresh list is
    // searched for its address.
    const QVector<DesignBand> now = bands();
    for (int i = 0; i < now.size(); ++i)
        if (now[i].band == made)
            selectBand(i);
}

// Gathers the names of the bands on all pages, with groups and nested details, then takes the
// first free number behind the base. std::function is used because the walk has to call itself for
// the details.
QString ReportDesigner::uniqueBandName(const QString &base) const
{
    QStringList taken;
    std::function<void(const DataBand &)> walk = [&](const DataBand &d) {
        taken << d.band.name << d.header.name << d.footer.name;
        for (const GroupBand &g : d.groups)
            taken << g.header.name << g.footer.name;
        for (const DataBand &inner : d.details)
            walk(inner);
    };
    for (const ReportPage &p : m_session.layout->pages) {
        taken << p.title.name << p.pageHeader.name << p.summary.name << p.pageFooter.name;
        for (const DataBand &d : p.dataBands)
            walk(d);
    }
    for (int n = 1;; ++n)
        if (!taken.contains(base + QString::number(n)))
            return base + QString::number(n);
}

// What goes depends on the strip: a data band takes everything under it along, a group header
// takes its whole group with the footer, and any other band is only emptied in place.
void ReportDesigner::removeBand()
{
    if (currentPage() < 0 || m_band < 0 || m_band >= bands().size())
        return;
    remember();
    ReportPage *page = currentPagePtr();
    const DesignBand b = bands()[m_band];
    if (b.data && &b.data->band == b.band) {
        // A data band goes with its header, footer, groups and details.
        std::function<bool(QVector<DataBand> &)> drop = [&](QVector<DataBand> &list) {
            for (int i = 0; i < list.size(); ++i) {
                // Found by address and not by name or data set, since two bands may agree in both.
                // The search goes down into details, because b.data may lie at any depth.
                if (&list[i] == b.data) {
                    list.removeAt(i);
                    return true;
                }
                if (drop(list[i].details))
                    return true;
            }
            return false;
        };
        drop(page->dataBands);
    } else if (b.group && &b.group->header == b.band) {
        for (int i = 0; i < b.data->groups.size(); ++i)
            if (&b.data->groups[i] == b.group)
                b.data->groups.removeAt(i);
    } else {
        *b.band = Band();
    }
    // The strip numbers behind the removed band have shifted, so the old selection would name
    // another band.
    m_band = -1;
    m_objects.clear();
    changed();
    m_canvas->fit();
    refreshProperties();
}

// The step is -1 for up and 1 for down. Only data bands at the top level of the page move, and
// they take their header, footer, groups and details along, as the whole element changes places.
void ReportDesigner::moveBand(int step)
{
    if (currentPage() < 0 || m_band < 0 || m_band >= bands().size())
        return;
    remember();
    ReportPage *page = currentPagePtr();
    const QVector<DesignBand> strips = bands();
    const DesignBand &b = strips[m_band];
    // Master data bands change places among the page's data bands.
    for (int i = 0; b.data && &b.data->band == b.band && i < page->dataBands.size(); ++i) {
        if (&page->dataBands[i] != b.data)
            continue;
        const int to = i + step;
        if (to < 0 || to >= page->dataBands.size())
            break;
        page->dataBands.swapItemsAt(i, to);
        changed();
        // b.data still points to the old place in the list, which now holds the neighbour. The
        // moved band is looked up at its new place, and both pointers are compared because its
        // header and footer strips carry the same data pointer.
        const QVector<DesignBand> now = bands();
        for (int s = 0; s < now.size(); ++s)
            if (now[s].data == &page->dataBands[to] && now[s].band == &page->dataBands[to].band)
                selectBand(s);
        return;
    }
    // Reached when the strip cannot be moved or stands at the end already: nothing changed, so the
    // undo copy is withdrawn.
    m_undo.removeLast();
}

// Edits the text of text objects and the expression of the other kinds in a larger field, with the
// known names at hand.
void ReportDesigner::editExpression()
{
    ReportObject *o = selectedObject();
    if (!o)
        return;
    const bool isText = o->kind == ObjectKind::Text || o->kind == ObjectKind::RichText;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgExpression"));
    dialog.setWindowTitle(tr("Expression"));
    auto *form = new QVBoxLayout(&dialog);
    auto *edit = new QPlainTextEdit(isText ? o->text : o->expression, &dialog);
    edit->setObjectName(QStringLiteral("edtExpression"));
    auto *names = new QListWidget(&dialog);
    names->setObjectName(QStringLiteral("lstNames"));
    for (const DesignerDataSet &ds : m_session.dataSets)
        for (const QString &f : ds.fields)
            names->addItem(QStringLiteral("%1.%2").arg(ds.name, f));
    for (const VariableCategory &c : m_session.layout->categories)
        for (const Variable &v : c.variables)
            names->addItem(v.name);
    for (const char *name : {"Date", "Time", "Page", "TotalPages", "Line"})
        names->addItem(QLatin1String(name));
    // A name double-clicked goes in at the cursor, bracketed in a text.
    connect(names, &QListWidget::itemDoubleClicked, edit, [edit, isText](QListWidgetItem *item) {
        edit->insertPlainText(isText ? QStringLiteral("[%1]").arg(item->text()) : item->text());
    });
    form->addWidget(edit, 1);
    form->addWidget(names, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only after the dialog was accepted, so that cancelling leaves no undo step.
    remember();
    // The pointer from the beginning was taken before the copy and would write into containers
    // shared with it. It has to be fetched again after remember().
    o = selectedObject();
    if (!o)
        return;
    (isText ? o->text : o->expression) = edit->toPlainText();
    // Unlike a single property, the edited text is checked with the whole layout. If that fails,
    // the copy is taken back out of the undo list and becomes the layout again, so neither the
    // text nor an undo step stays.
    try {
        m_session.layout->validate(tr("the layout"));
    } catch (const ReportError &e) {
        *m_session.layout = m_undo.takeLast();
        tell(e.message());
        return;
    }
    changed();
    refreshProperties();
}

// Checks the layout, lets the session's callback prepare the pages and shows them in a dialog of
// their own. The layout is neither changed nor marked, and a missing callback or a failure ends in
// a message.
void ReportDesigner::previewLayout()
{
    if (!m_session.preparePreview) {
        tell(tr("The designer has no data to preview the layout with"));
        return;
    }
    PreparedReport pages;
    QString error;
    try {
        m_session.layout->validate(tr("the layout"));
    } catch (const ReportError &e) {
        tell(e.message());
        return;
    }
    if (!m_session.preparePreview(*m_session.layout, &pages, &error)) {
        tell(error);
        return;
    }
    // The session only points to pages. Both are declared before the dialog and so are destroyed
    // after it, which keeps them valid as long as the dialog can use them.
    PreviewSession session;
    session.pages = &pages;
    ReportPreviewDialog dialog(this);
    dialog.preview()->setSession(&session);
    dialog.exec();
}

// --- the "File" menu

void ReportDesigner::clickFileEntry(int index)
{
    const QList<QAction *> entries = fileEntries();
    if (index < 0 || index >= entries.size())
        return;
    // The host's click, whatever the entry's state.
    switch (index) {
    case FileNew: newFromTemplate(); break;
    case FileNewReport: newReport(); break;
    // Unlike the first two, these go through the action itself, so a disabled entry does nothing.
    default: entries[index]->trigger(); break;
    }
}

// The index counts as in fileEntries(), without separators; one out of range is ignored. For the
// recent files and Close it depends on how many entries there are at the moment.
void ReportDesigner::setFileEntryEnabled(int index, bool enabled)
{
    const QList<QAction *> entries = fileEntries();
    if (index >= 0 && index < entries.size())
        entries[index]->setEnabled(enabled);
}

// An entry without the property reads as tag 0, so a tag of 0 would take away the ordinary entries
// and the separators too.
void ReportDesigner::removeFileEntriesTagged(int tag)
{
    for (QAction *a : m_fileMenu->actions())
        if (a->property("tag").toInt() == tag) {
            m_fileMenu->removeAction(a);
            // Deleted once control is back in the event loop, so an entry may be removed even
            // while its own handler is running.
            a->deleteLater();
        }
}

// Stops the two "new" menu entries without greying them. clickFileEntry() does not ask for it, so
// the host can still start a new report itself.
void ReportDesigner::setNewReportAllowed(bool allowed)
{
    m_newAllowed = allowed;
}

void ReportDesigner::setModified(bool modified)
{
    m_modified = modified;
    setWindowTitle(tr("Report designer") + QStringLiteral(" - ") + QFileInfo(m_session.fileName).fileName()
                   + (modified ? QStringLiteral(" *") : QString()));
}

// Shows another layout while keeping the undo list and the modified mark; startLayout() is the one
// that resets both. The host may change the session's layout in place and pass that same object,
// in which case nothing is copied.
void ReportDesigner::reload(const Layout &layout, const QString &fileName)
{
    if (&layout != m_session.layout)
        *m_session.layout = layout;
    if (m_session.layout->pages.isEmpty())
        m_session.layout->pages = blankLayout(m_session).pages;
    m_session.fileName = fileName;
    m_band = -1;
    m_objects.clear();
    buildDataTree();
    rebuild();
    // The mark keeps its value; the call is there to renew the window title with the new file
    // name.
    setModified(m_modified);
}

// Begins afresh with a layout: undo list and modified mark are cleared before reload() writes the
// title. The layout comes by value because the variables may be added to it here, and a layout
// that brings its own keeps them.
void ReportDesigner::startLayout(Layout layout, const QString &fileName)
{
    m_undo.clear();
    m_modified = false;
    // The host's variables stay with a layout begun anew.
    const QVector<VariableCategory> categories = m_session.layout->categories;
    if (layout.categories.isEmpty())
        layout.categories = categories;
    reload(layout, fileName);
}

// Offers a blank report and the layout files of the template folder. If the session has a callback
// for templates it gets the chosen path and does the loading; otherwise the file is read here.
void ReportDesigner::newFromTemplate()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgNewItem"));
    dialog.setWindowTitle(tr("New item"));
    auto *form = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstTemplates"));
    list->addItem(tr("Blank report"));
    const QDir folder(m_session.templateFolder);
    if (!m_session.templateFolder.isEmpty())
        for (const QFileInfo &f : folder.entryInfoList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
            auto *item = new QListWidgetItem(f.fileName(), list);
            item->setData(Qt::UserRole, f.absoluteFilePath());
        }
    list->setCurrentRow(0);
    form->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    form->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return;
    const QString path = list->currentItem()->data(Qt::UserRole).toString();
    // The blank entry carries no path, and that is how it is told from the files.
    if (path.isEmpty()) {
        startLayout(blankLayout(m_session), m_session.fileName);
        return;
    }
    if (m_session.onLoadTemplate) {
        try {
            m_session.onLoadTemplate(*this, path);
        } catch (const ReportError &e) {
            tell(e.message());
        }
        return;
    }
    try {
        startLayout(Layout::fromFile(path), m_session.fileName);
        // The template's content now stands under the session's own file name and is not what that
        // file holds, so it counts as unsaved.
        setModified(true);
    } catch (const ReportError &e) {
        tell(e.message());
    }
}

void ReportDesigner::newReport()
{
    startLayout(blankLayout(m_session), m_session.fileName);
}

void ReportDesigner::openLayout()
{
    QFileDialog dialog(this, tr("Open layout"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Report layouts (*.fr3)"));
    if (!m_session.fileName.isEmpty())
        dialog.setDirectory(QFileInfo(m_session.fileName).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only after a successful load does the path go to the recent files; a file that cannot be
    // read throws first and leaves both layout and list as they were.
    const QString path = dialog.selectedFiles().constFirst();
    try {
        startLayout(Layout::fromFile(path), path);
        addRecent(path);
    } catch (const ReportError &e) {
        tell(e.message());
    }
}

// Answers true only when the layout was stored. It is validated first, so an invalid layout
// reaches neither the host's callback nor a file.
bool ReportDesigner::save(bool saveAs)
{
    try {
        m_session.layout->validate(m_session.fileName);
        // With a callback the host does the storing and the file code below is not used. If it
        // answers false the modified mark stays as it was.
        if (m_session.onSave) {
            if (!m_session.onSave(*this, saveAs))
                return false;
            setModified(false);
            return true;
        }
        QString path = m_session.fileName;
        if (saveAs || path.isEmpty()) {
            QFileDialog dialog(this, tr("Save layout as"));
            dialog.setObjectName(QStringLiteral("SaveDialog"));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("fr3"));
            dialog.setNameFilter(tr("Report layouts (*.fr3)"));
            if (!path.isEmpty())
                dialog.selectFile(path);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            path = dialog.selectedFiles().constFirst();
        }
        m_session.layout->saveToFile(path);
        // Set after the file was written: if writing throws, the session keeps its former file
        // name.
        m_session.fileName = path;
        addRecent(path);
        setModified(false);
        return true;
    } catch (const std::exception &e) {
        // A full disk or a folder without rights: said, and still changed.
        tell(QString::fromUtf8(e.what()));
        setModified(true);
        return false;
    }
}

// Keeps the latest path first and each path once. With A, B, C stored, opening C gives C, A, B;
// beyond eight the oldest falls off.
void ReportDesigner::addRecent(const QString &path)
{
    QStringList recent =
        settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("RecentFiles"))).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > 8)
        recent.removeLast();
    settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("RecentFiles")), recent);
}

void ReportDesigner::tell(const QString &text) const
{
    ui::messageBox(text, ui::MsgKind::Error);
}

void ReportDesigner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for instance after being hidden, but the host's
    // handler must run only the first time.
    if (m_shown)
        return;
    m_shown = true;
    // The host's show handler once the window is up (it may click the
    // first "File" entry, which opens a dialog of its own).
    QTimer::singleShot(0, this, [this] {
        if (m_session.onShow)
            m_session.onShow(*this);
    });
}

// Accepting, rejecting and closing the window all end here, so the size is stored whichever way
// the dialog is left.
void ReportDesigner::done(int result)
{
    settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("DesignerWidth")), width());
    settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("DesignerHeight")), height());
    QDialog::done(result);
}

} // namespace report
