// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/pdf_text_writer.h"

#include "core/common/codepage.h"
#include "ui/common/printing.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace tallimar::ui {

// Takes an object number before the body is known, so that other objects can refer to it. The body
// stays empty until set() fills it. Numbers count from 1: the object at index k of bodies_ has
// number k + 1.
int PdfObjects::reserve()
{
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size());
}

int PdfObjects::add(std::string body)
{
    bodies_.push_back(std::move(body));
    return static_cast<int>(bodies_.size());
}

// The number must come from reserve() or add(); for 0 or a number past the last, at() throws
// std::out_of_range.
void PdfObjects::set(int number, std::string body)
{
    bodies_.at(static_cast<size_t>(number - 1)) = std::move(body);
}

// /Length counts the data alone, not the line break put before "endstream". The data may hold
// arbitrary bytes, zeros included, as its size comes from the view.
std::string PdfObjects::stream(std::string_view entries, std::string_view data)
{
    std::string text = "<< ";
    text += entries;
    text += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
    text += data;
    text += "\nendstream";
    return text;
}

// Writes the bodies in number order and notes the byte at which each one starts, for the
// cross-reference table. A reader jumps to these offsets, so nothing may be put into the text
// ahead of an object once its offset is taken.
std::string PdfObjects::file(int catalog, int info) const
{
    // The second line is a comment of bytes above 127, which marks the file as binary. The two
    // lines take 9 + 6 = 15 bytes, so object 1 starts at offset 15.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    offsets.reserve(bodies_.size());
    for (size_t k = 0; k < bodies_.size(); ++k) {
        offsets.push_back(out.size());
        out += std::to_string(k + 1) + " 0 obj\n";
        out += bodies_[k];
        out += "\nendobj\n";
    }
    const size_t table = out.size();
    // Entry 0 is the head of the free list that the format demands; it is why the count here and
    // /Size are one more than the number of bodies.
    out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // The format fixes an entry at 20 bytes, counting the blank and the line break at its end;
        // the 21st is for the terminating zero. Offset 15 gives "0000000015 00000 n ".
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root "
        + std::to_string(catalog) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n"
        + std::to_string(table) + "\n%%EOF\n";
    return out;
}

namespace {

// The painter's resolution on the PDF writer.
constexpr int DotsPerInch = 1200;

// A number as PDF writes it, in any locale.
std::string number(double value)
{
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    // A value too long for the buffer is written as 0.
    if (error != std::errc())
        return "0";
    // Four decimals are always present here, so cutting zeros at the end cannot touch the whole
    // part: "12.5000" becomes "12.5", and "100.0000" becomes "100." and then "100". A tiny
    // negative value ends as "-0" and is returned as "0".
    std::string out(text, end);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    return out == "-0" ? "0" : out;
}

// A PDF string in parentheses. The three characters with a meaning of their own there get a
// backslash; the other bytes pass unchanged.
std::string literal(std::string_view bytes)
{
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ')';
}

// Reduces a family or style name to characters that need no escaping in a PDF name: "Courier New"
// becomes "CourierNew". Characters outside Latin-1 turn into "?" and are dropped with the other
// signs; when nothing is left the name is "Font".
std::string name(QString text)
{
    text.remove(QLatin1Char(' '));
    std::string out;
    for (char c : text.toLatin1())
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            out += c;
    return out.empty() ? "Font" : out;
}

// The font file of a face, put together again from its tables.
QByteArray trueTypeFile(const QRawFont &face)
{
    // The tags stand in ascending byte order (capitals before small letters), as the font file's
    // table directory must be sorted. Tables the face lacks are left out.
    static const char *const tags[] = { "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
        "hhea", "hmtx", "loca", "maxp", "name", "post", "prep" };
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char *tag : tags) {
        const QByteArray table = face.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace_back(QByteArray(tag, 4), table);
    }
    auto put32 = [](QByteArray &out, quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
    };
    auto put16 = [](QByteArray &out, quint16 v) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xFF);
    };
    const auto count = static_cast<quint16>(tables.size());
    // The directory's binary search fields: the largest power of two not above the count, and its
    // exponent. With all 14 tables that is 8 and 3, so the header gets 8 * 16 = 128, 3 and 14 * 16
    // - 128 = 96.
    quint16 power = 1, exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, static_cast<quint16>(power * 16));
    put16(out, exponent);
    put16(out, static_cast<quint16>(count * 16 - power * 16));
    // The tables start after the 12 bytes of the header and 16 bytes for each directory entry: at
    // 236 with 14 tables.
    quint32 offset = 12 + 16 * count;
    QByteArray data;
    for (const auto &[tag, table] : tables) {
        QByteArray padded = table;
        // Tables start on multiples of four and are summed as big-endian 32-bit words, so each is
        // filled up with zeros. The directory still records the true length: a table of 5 bytes is
        // entered as 5 and moves the next offset by 8.
        padded.resize((padded.size() + 3) / 4 * 4, '\0');
        quint32 sum = 0;
        for (qsizetype k = 0; k < padded.size(); k += 4)
            sum += (quint32(quint8(padded[k])) << 24) | (quint32(quint8(padded[k + 1])) << 16)
                | (quint32(quint8(padded[k + 2])) << 8) | quint32(quint8(padded[k + 3]));
        out += tag;
        put32(out, sum);
        put32(out, offset);
        put32(out, static_cast<quint32>(table.size()));
        offset += static_cast<quint32>(padded.size());
        data += padded;
    }
    return out + data;
}

// A face as the PDF file takes it, read once in the life of the program.
struct EmbeddedFace
{
    // Set last in embeddedFace(), once the other fields are filled; while it is false they must
    // not be used.
    bool usable = false;
    std::string baseFont;
    std::string file; // the font file, compressed
    size_t fileLength = 0;
    // The bytes below 32 stay false, so lineBytes() refuses a line holding a control character.
    std::array<bool, 256> hasGlyph {}; // by Windows-1252 byte
    double advance = 0; // of "0", in thousandths of the em
    double ascent = 0, descent = 0, capHeight = 0; // in thousandths of the em
    std::array<double, 4> box {};
};

// The lock is held while a face is read, so two threads cannot fill the same entry. The returned
// reference stays valid because entries are never removed and each face is held by pointer. The
// key has no size in it: what is kept is the same for every size of the face.
const EmbeddedFace &embeddedFace(const QFont &font)
{
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<EmbeddedFace>> faces;
    const std::lock_guard<std::mutex> held(lock);
    QRawFont face = QRawFont::fromFont(font);
    const QString key = face.familyName() + QLatin1Char('/') + face.styleName();
    auto &known = faces[key];
    if (known)
        return *known;
    known = std::make_unique<EmbeddedFace>();
    EmbeddedFace &embedded = *known;
    // A face without TrueType outlines cannot be rebuilt by trueTypeFile(). Its entry stays in the
    // map as unusable, so later calls return at once.
    if (!face.isValid() || face.fontTable("glyf").isEmpty())
        return embedded;
    const QByteArray file = trueTypeFile(face);
    embedded.fileLength = static_cast<size_t>(file.size());
    const QByteArray packed = qCompress(file, 9).mid(4); // without Qt's length prefix
    embedded.file.assign(packed.constData(), static_cast<size_t>(packed.size()));
    QString style = face.styleName();
    embedded.baseFont = name(face.familyName())
        + (style.isEmpty() || style == QLatin1String("Regular") ? "" : "-" + name(style));
    for (int byte = 32; byte < 256; ++byte) {
        const std::string utf8 = cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
        const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromStdString(utf8));
        // Glyph 0 is the font's sign for a missing character, and a byte must map to exactly one
        // glyph. The blank is accepted without a look at the font.
        embedded.hasGlyph[static_cast<size_t>(byte)]
            = byte == ' ' || (glyphs.size() == 1 && glyphs.front() != 0);
    }
    // At 1000 pixels to the em, the measures read below come out directly in thousandths of the
    // em.
    face.setPixelSize(1000);
    embedded.advance = face.advancesForGlyphIndexes(face.glyphIndexesForString(QStringLiteral("0")))
                           .value(0)
                           .x();
    embedded.ascent = face.ascent();
    embedded.descent = -face.descent();
    embedded.capHeight = face.capHeight();
    const QRectF box = face.boundingRect(face.glyphIndexesForString(QStringLiteral("W")).value(0));
    // The box's top takes in the height of "W" where that is above the ascent; Qt counts y
    // downwards, hence the minus.
    embedded.box = { -200, embedded.descent, 1000, std::max(embedded.ascent, -box.top()) };
    embedded.usable = true;
    return embedded;
}

// A printer font measured as the painter measures it on the PDF writer.
struct TextFont
{
    // Stays null when the font is not of fixed pitch; test usable before following it.
    const EmbeddedFace *face = nullptr;
    double points = 0;
    double column = 0, ascent = 0, height = 0; // in dots
    bool usable = false;
};

// Measures one font choice; a choice of 0 or less means the standard printer font. The metrics
// depend on the device's resolution, so they are taken against a PDF writer that is kept for the
// whole run and never drawn on.
TextFont measured(int choice)
{
    static QByteArray nowhere;
    static QBuffer buffer(&nowhere);
    static QPdfWriter *device = [] {
        buffer.open(QIODevice::WriteOnly);
        auto *writer = new QPdfWriter(&buffer);
        writer->setResolution(DotsPerInch);
        return writer;
    }();
    TextFont text;
    const QFont font = choice > 0 ? courierPrinterFont(choice) : standardPrinterFont();
    // QFontInfo tells of the font really found, which may differ from the one asked for. The
    // layout counts in columns of one width, so a proportional font is refused.
    if (!QFontInfo(font).fixedPitch())
        return text;
    const QFontMetricsF metrics(font, device);
    text.column = metrics.horizontalAdvance(QLatin1Char('0'));
    text.ascent = metrics.ascent();
    text.height = metrics.height();
    text.points = font.pointSizeF();
    text.face = &embeddedFace(font);
    text.usable = text.face->usable && text.column > 0;
    return text;
}

// The line's characters in Windows-1252 from its first column, and the
// column of the first; false when a character cannot be written.
bool lineBytes(const PrintLine &line, const EmbeddedFace &face, std::string &bytes, int &first)
{
    bytes.clear();
    int column = 0;
    for (const PrintPiece &piece : line.pieces) {
        const std::string converted = utf8ToCp1252(piece.text);
        // More question marks after the conversion than before mean that a character was replaced.
        if (std::count(converted.begin(), converted.end(), '?')
            != std::count(piece.text.begin(), piece.text.end(), '?'))
            return false;
        // Piece columns count from 1. A piece that would start inside the one before it is moved
        // to that one's end: after 8 characters from column 1, a piece for column 5 starts at
        // column 9. A gap is filled with blanks.
        column = std::max(column, piece.column - 1);
        if (bytes.size() < static_cast<size_t>(column))
            bytes.resize(static_cast<size_t>(column), ' ');
        for (char c : converted)
            if (!face.hasGlyph[static_cast<unsigned char>(c)])
                return false;
        bytes.replace(static_cast<size_t>(column), converted.size(), converted);
        column += static_cast<int>(converted.size());
    }
    // For a line without any text find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // line is erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    const size_t start = bytes.find_first_not_of(' ');
    first = start == std::string::npos ? 0 : static_cast<int>(start);
    bytes.erase(0, start == std::string::npos ? bytes.size() : start);
    return true;
}

// Builds the document page by page: call addPage() for the pages in order, then finish() once.
// Fonts, descriptors and resource names are shared by all pages, so a face's file is embedded only
// once.
class TextPdf
{
public:
    TextPdf(const QPageLayout &layout)
        : area_(layout.paintRectPixels(DotsPerInch))
        , page_(layout.fullRectPoints())
    {
        // Every page names these two objects, but their contents are known only after the last
        // page; finish() fills them in.
        pages_ = objects_.reserve();
        resources_ = objects_.reserve();
    }

    bool addPage(const PrintPage &page, int fontInUse);
    std::string finish(const QString &title);

private:
    // Unusable fonts are remembered too and give null. The pointers handed out stay valid while
    // other fonts are added, since a std::map does not move its entries.
    const TextFont *font(int choice)
    {
        auto found = fonts_.find(choice);
        if (found == fonts_.end())
            found = fonts_.emplace(choice, measured(choice)).first;
        return found->second.usable ? &found->second : nullptr;
    }
    int fontObject(const TextFont &font);

    PdfObjects objects_;
    QRect area_;
    QRect page_;
    int pages_, resources_;
    std::vector<int> kids_;
    std::map<int, TextFont> fonts_;
    std::map<const EmbeddedFace *, int> descriptors_;
    std::map<std::string, int> widths_; // font objects by face and pitch
    std::map<int, std::string> used_; // resource names of the font objects
};

// Gives the number of the font object for a face, making it on first use. The size is not part of
// the key, as the page sets it with Tf: one face in two sizes shares one font object.
int TextPdf::fontObject(const TextFont &font)
{
    const EmbeddedFace &face = *font.face;
    const double width = face.advance;
    const std::string key = face.baseFont + "/" + number(width);
    if (auto known = widths_.find(key); known != widths_.end())
        return known->second;
    int &descriptor = descriptors_[&face];
    // 0 means not made yet, since object numbers start at 1.
    if (descriptor == 0) {
        const int file = objects_.add(PdfObjects::stream(
            "/Filter /FlateDecode /Length1 " + std::to_string(face.fileLength), face.file));
        descriptor = objects_.add("<< /Type /FontDescriptor /FontName /" + face.baseFont
            + " /Flags 33 /FontBBox [" + number(face.box[0]) + " " + number(face.box[1]) + " "
            + number(face.box[2]) + " " + number(face.box[3]) + "] /ItalicAngle 0 /Ascent "
            + number(face.ascent) + " /Descent " + number(-face.descent) + " /CapHeight "
            + number(face.capHeight) + " /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R >>");
    }
    std::string widths;
    // One width for each of the 224 codes from 32 to 255, all alike because the font has a fixed
    // pitch.
    for (int c = 32; c <= 255; ++c)
        widths += (c > 32 ? " " : "") + number(width);
    const int object = objects_.add("<< /Type /Font /Subtype /TrueType /BaseFont /" + face.baseFont
        + " /FirstChar 32 /LastChar 255 /Widths [" + widths
        + "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
    widths_.emplace(key, object);
    return object;
}

// One sheet, laid out as the painter lays it out: the lines share the
// page's height, and a line wider than the paper shrinks the whole page.
bool TextPdf::addPage(const PrintPage &page, int fontInUse)
{
    // Fonts and texts are checked for the whole page before the first object is added, so a page
    // that is refused leaves nothing in the file.
    std::vector<const TextFont *> lineFonts;
    for (size_t k = 0; k < page.lines.size(); ++k) {
        // fontFromLine counts from 0; lines before it keep the font carried over from the page
        // before.
        const bool changed = page.fontChoice > 0 && static_cast<int>(k) >= page.fontFromLine;
        const TextFont *f = font(changed ? page.fontChoice : fontInUse);
        if (!f)
            return false;
        lineFonts.push_back(f);
    }
    // A page with more lines than linesPerPage squeezes them closer instead of losing the last
    // ones.
    const int lineCount = std::max<int>(page.linesPerPage, static_cast<int>(page.lines.size()));
    const double lineHeight = static_cast<double>(area_.height()) / std::max(1, lineCount);
    std::vector<std::pair<std::string, int>> texts(page.lines.size());
    double needed = 0;
    for (size_t k = 0; k < page.lines.size(); ++k) {
        auto &[bytes, first] = texts[k];
        if (!lineBytes(page.lines[k], *lineFonts[k]->face, bytes, first))
            return false;
        if (!bytes.empty())
            needed = std::max(
                needed, (first + static_cast<double>(bytes.size())) * lineFonts[k]->column);
    }
    // One factor serves the whole page so that columns stay aligned: 132 columns of 120 dots need
    // 15840 dots, and on 9600 the factor is about 0.606.
    const double shrink = needed > area_.width() ? area_.width() / needed : 1.0;
    const double toPoints = 72.0 / DotsPerInch;

    std::string content = "BT\n";
    const TextFont *set = nullptr;
    double x = 0, y = 0;
    for (size_t k = 0; k < page.lines.size(); ++k) {
        const auto &[bytes, first] = texts[k];
        if (bytes.empty())
            continue;
        const TextFont &f = *lineFonts[k];
        // Compares the font entries, not the font objects: two sizes of one face share an object
        // but still need a new Tf.
        if (&f != set) {
            auto [entry, added] = used_.emplace(fontObject(f), std::string());
            // The new entry is already counted, so the first font is F0, the next F1.
            if (added)
                entry->second = "F" + std::to_string(used_.size() - 1);
            // the face's own advance, spaced out to the printer font's pitch
            const double spacing
                = (f.column * 72.0 / DotsPerInch - f.face->advance * f.points / 1000) * shrink;
            // Example for the spacing: a column of 125 dots is 7.5 points; a face advancing 600
            // thousandths at 12 points covers 7.2, so Tc adds 0.3 after each character.
            content += "/" + entry->second + " " + number(f.points * shrink) + " Tf "
                + number(spacing) + " Tc\n";
            set = &f;
        }
        const double top = static_cast<double>(k) * lineHeight / shrink;
        const double baseline = top + (lineHeight / shrink - f.height) / 2 + f.ascent;
        const double nextX = (area_.left() + first * f.column * shrink) * toPoints;
        // PDF counts y from the bottom of the sheet, the layout from the top.
        const double nextY = page_.height() - (area_.top() + baseline * shrink) * toPoints;
        // Td moves relative to the start of the last line written, not to the page, so x and y
        // must be kept up to date; skipped empty lines leave them alone.
        content += number(nextX - x) + " " + number(nextY - y) + " Td " + literal(bytes) + " Tj\n";
        x = nextX;
        y = nextY;
    }
    content += "ET";
    const int contents = objects_.add(PdfObjects::stream({}, content));
    kids_.push_back(objects_.add("<< /Type /Page /Parent " + std::to_string(pages_)
        + " 0 R /MediaBox [0 0 " + std::to_string(page_.width()) + " "
        + std::to_string(page_.height()) + "] /Resources " + std::to_string(resources_)
        + " 0 R /Contents " + std::to_string(contents) + " 0 R >>"));
    return true;
}

// Fills the two reserved objects; it must come after the last addPage(), as pages added later
// would be missing from /Kids.
std::string TextPdf::finish(const QString &title)
{
    std::string kids;
    for (int kid : kids_)
        kids += (kids.empty() ? "" : " ") + std::to_string(kid) + " 0 R";
    objects_.set(pages_,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kids_.size()) + " >>");
    std::string fonts;
    for (const auto &[object, resource] : used_)
        fonts += "/" + resource + " " + std::to_string(object) + " 0 R ";
    objects_.set(resources_, "<< /Font << " + fonts + ">> >>");
    // The title is UTF-16, high byte first, announced by the byte order mark. literal() works on
    // single bytes, so the low byte of U+0128, which equals "(", gets its backslash too; a reader
    // removes it before decoding.
    std::string utf16 = "\xFE\xFF";
    for (QChar c : title) {
        utf16 += static_cast<char>(c.unicode() >> 8);
        utf16 += static_cast<char>(c.unicode() & 0xFF);
    }
    const int info
        = objects_.add("<< /Title " + literal(utf16) + " /Creator " + literal("Tallimar") + " >>");
    const int catalog
        = objects_.add("<< /Type /Catalog /Pages " + std::to_string(pages_) + " 0 R >>");
    return objects_.file(catalog, info);
}

} // namespace

// All or nothing: one page that cannot be written as text gives nullopt, never a file with pages
// left out.
std::optional<QByteArray> textPrintoutPdf(
    const Printout &printout, const QPageLayout &layout, const QString &title)
{
    TextPdf pdf(layout);
    // The first page's choice holds from its first line, whatever its fontFromLine. With choices
    // 2, 0, 3, the first two pages are in font 2, and the third starts in 2 and changes to 3 at
    // its fontFromLine.
    int fontInUse = printout.pages().empty() ? 0 : printout.pages().front().fontChoice;
    for (const PrintPage &page : printout.pages()) {
        if (!pdf.addPage(page, fontInUse))
            return std::nullopt;
        if (page.fontChoice > 0)
            fontInUse = page.fontChoice;
    }
    const std::string file = pdf.finish(title);
    return QByteArray(file.data(), static_cast<qsizetype>(file.size()));
}

} // namespace tallimar::ui
