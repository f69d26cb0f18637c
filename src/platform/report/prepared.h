#pragma once
// Prepared pages: what a report looks like once filled, as positioned
// texts (their lines already broken), lines, shapes and images, in
// millimetres from the page's top left corner, plus the outline. Saved in
// a versioned, compressed binary format of ours (".fp3" files), drawn onto
// any QPainter, and read by every export.

#include "layout.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QIODevice;
class QPainter;

namespace report {

// Chart: drawn with Qt Charts from its data whenever the page is drawn.
enum class ItemKind : quint8 { Text, Line, Rectangle, Ellipse, Image, Bar, Gradient, CheckBox, RichText, Chart };

struct PreparedItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect;                 // mm; a line runs from its top left to its bottom right
    // Text: the lines as broken at preparation, each with its width in mm,
    // the line height and ascent in mm; rich text keeps its HTML in text.
    QStringList lines;
    QVector<double> lineWidths;
    double lineHeight = 0, ascent = 0;
    QString text;                // rich text's HTML
    int font = -1;               // index into PreparedReport::fonts
    int alignment = 0;           // Qt::Alignment
    QString url;
    QString name;                // the layout object's name (texts), for clicks in the preview
    QVariant value;              // a number a text shows, for spreadsheet cells
    QColor color = Qt::black;    // text, pen
    QColor fill;                 // shapes and text backgrounds; invalid: none
    QColor color2;               // gradient's end
    bool vertical = false;       // gradient's direction
    bool checked = false;        // check box
    double penWidth = 0;         // mm; 0 for a shape without a border
    int frame = 0;               // FrameSide flags of a text's frame
    int image = -1;              // index into PreparedReport::images
    // Chart: its type ("bar", "line", "pie"); the title is in text, the
    // categories in lines and the values in lineWidths, the font in font.
    QString chart;
};

struct PreparedPage {
    double width = 210, height = 297; // mm
    QVector<PreparedItem> items;
};

struct OutlineEntry {
    QString text;
    int page = 0;                // 0-based
    double top = 0;              // mm
    int level = 0;
};

class PreparedReport {
public:
    // Version 2 added the object names of texts and charts; version 1
    // files still read.
    static constexpr quint32 kVersion = 2;

    QString name;
    QVector<FontSpec> fonts;
    QVector<QImage> images;      // each stored once
    QVector<PreparedPage> pages;
    QVector<OutlineEntry> outline;

    void clear();
    int pageCount() const { return int(pages.size()); }
    int fontIndex(const FontSpec &font);
    // The index of an image equal to this one, adding it when new.
    int imageIndex(const QImage &image);

    // Throws ReportError naming Source when the bytes are no prepared
    // report of ours, of a newer version, truncated or damaged.
    static PreparedReport fromBytes(const QByteArray &bytes, const QString &source = QStringLiteral("the prepared report"));
    static PreparedReport fromDevice(QIODevice &device, const QString &source = QStringLiteral("the prepared report"));
    static PreparedReport fromFile(const QString &path);
    QByteArray toBytes() const;
    void saveToDevice(QIODevice &device) const;
    void saveToFile(const QString &path) const;

    // Draws page Index with its top left corner at the painter's origin, at
    // Dpi dots per inch of the painter's coordinates (0: the device's own).
    void drawPage(QPainter &painter, int index, double dpi = 0) const;
    // The same with other pictures in place of the stored ones (scaled
    // copies, index for index).
    void drawPage(QPainter &painter, int index, double dpi, const QVector<QImage> &pictures) const;
    // The page as a white picture at Dpi.
    QImage pageImage(int index, double dpi) const;

private:
    QHash<QByteArray, int> m_imageKeys;
};

// The font the engine and every output use for a layout's font: "Arial"
// resolves through fontconfig to its metric twin.
QFont resolvedFont(const FontSpec &spec);

} // namespace report
