#pragma once
// A report layout: pages of bands holding objects, read from and written to
// our versioned XML format (docs/report-layout.md). Sizes are millimetres,
// font sizes points. The layout is plain data; ReportEngine fills it.

#include "expression.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <stdexcept>

class QIODevice;

namespace report {

// A layout or prepared report that cannot be read, or a report that cannot
// be prepared or exported; the text names the file, object or expression.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

enum class ObjectKind {
    Text, Picture, Barcode, QrCode, Line, Rectangle, Ellipse, CheckBox, Gradient, RichText, SubReport, CrossTab, Chart
};
// How a text's values are shown: a number, currency, date or time pattern.
enum class FormatKind { None, Number, Currency, Date, Time, Text };
enum class PictureSource { File, Field, Host };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &) const = default;
};

// Frame lines of an object: any of its four sides.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString printWhen;          // an expression; blank prints always
    int frame = 0;              // FrameSide flags
    double frameWidth = 0.2;
    QColor frameColor = Qt::black;
    QColor fill;                // invalid: no fill

    // text and rich text: literal text with [expression] parts (rich text:
    // an HTML subset)
    QString text;
    FormatKind format = FormatKind::None;
    QString pattern;            // "#,##0.00", "dd/mm/yyyy"
    FontSpec font;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool canGrow = false;
    bool canShrink = false;
    QString url;                // with [expression] parts

    // picture, barcode, QR code, check box: the data expression (a picture's
    // file path or blob field)
    QString expression;
    PictureSource pictureSource = PictureSource::File;
    bool keepAspect = true;
    QString symbology = QStringLiteral("Code 128"); // barcode, by zint's name
    bool showText = true;
    QChar errorLevel = QLatin1Char('L');            // QR: L, M, Q or H
    int quietZone = 4;                              // QR: modules

    // line, rectangle, ellipse, gradient
    QColor color2 = Qt::white;                      // gradient's end
    bool vertical = false;                          // gradient's direction
    double lineWidth = 0.2;

    QString subReportPage;      // sub-report: the name of its page

    // cross-tab and chart: the dataset walked, the row and column expressions; the
    // value summed is the expression above. Its height is one row's, its
    // width is shared by the columns; it grows to its table, over pages.
    QString dataSet;
    QString rowExpression, columnExpression;
    // chart: "bar", "line" or "pie" over the dataset, a category from the
    // row expression, the value summed by category; the text is its title.
    QString chartType = QStringLiteral("bar");
};

struct Band {
    QString name;
    double height = 0;
    bool canGrow = false;
    bool canShrink = false;
    bool startNewPage = false;
    bool reprintOnNewPage = false; // data and group headers
    QString printWhen;
    QString outline;               // with [expression] parts; blank: none
    QStringList beforePrint;       // calls of declared functions, in order
    QVector<ReportObject> objects;
    bool isEmpty() const { return height <= 0 && objects.isEmpty(); }
};

struct GroupBand {
    QString condition;             // an expression, "[MD_.CUSTOMER]" or "MD_.CUSTOMER"
    Band header;
    Band footer;
};

// Which rows a data band prints.
enum class DataRange { All, CurrentRecord };

struct DataBand {
    Band band;
    QString dataSet;               // "MD_", "DD_1" …
    DataRange range = DataRange::All;
    // Rows of this band's dataset whose detail fields equal the master's
    // fields (";"-separated, paired by position); blank: every row.
    QString masterFields;
    QString detailFields;
    Band header;
    Band footer;
    QVector<GroupBand> groups;     // outermost first
    QVector<DataBand> details;     // nested data bands, printed per row
};

struct ReportPage {
    QString name;
    QString paper = QStringLiteral("A4"); // A4, A5, A3, Letter, Legal or "Custom"
    double paperWidth = 210, paperHeight = 297; // portrait sizes in mm
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool subReport = false;        // printed only through a sub-report object
    Band title, summary, pageHeader, pageFooter;
    QVector<DataBand> dataBands;

    double width() const { return landscape ? paperHeight : paperWidth; }
    double height() const { return landscape ? paperWidth : paperHeight; }
};

struct Variable {
    QString name;
    QString value;                 // an expression; blank: only the host answers
};
struct VariableCategory {
    QString name;                  // may start with a blank (" Custom")
    QVector<Variable> variables;
};

class Layout {
public:
    static constexpr int kVersion = 1;

    QString name;
    bool twoPass = false;
    QString printerName = QStringLiteral("Default");
    QString script;                // kept verbatim
    QVector<VariableCategory> categories;
    QVector<ReportPage> pages;

    // The object of that name in any band of any page; nullptr when none.
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    const ReportPage *findPage(const QString &name) const;
    // Adds a variable to a category, making the category when needed.
    void addVariable(const QString &category, const QString &name, const QString &value);
    // The lines of the script that call one of these procedures
    // ("SortMaster(", …), trimmed, in order.
    QStringList scriptLinesCalling(const QString &procedure) const;

    // Throws ReportError naming Source on a file that is not a layout of
    // ours, of a newer version, or malformed (a bad number, an expression
    // that does not parse, a duplicate object name).
    static Layout fromBytes(const QByteArray &bytes, const QString &source);
    static Layout fromFile(const QString &path);
    QByteArray toBytes() const;
    // Writes the file whole, replacing it; throws ReportError on failure.
    void saveToFile(const QString &path) const;
    // Checks the names and expressions, as reading does; throws ReportError.
    void validate(const QString &source) const;
};

} // namespace report
