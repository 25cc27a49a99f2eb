// PDFWriter: the drawing pass, one content stream per page.
#include "export/pdf/PDFWriter.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "export/ExportPictureFile.h"
#include "export/ExportPlacement.h"
#include "framework/KWFont.h"
#include "framework/KWGdiPlusDraw.h"
#include "framework/KWGraphics.h"
#include "framework/KWProgressInterface.h"
#include "framework/KWRasterLib.h"
#include "model/TalSection.h"
#include "model/TalDocProperties.h"
#include "model/TalTextNote.h"

namespace {

const double kPointsPerInch = 72.0;
// Bit 2 of a text style. RegisterFont keeps only bits 0 and 1 (AND 3), so an underlined text and a
// plain text share one font, and the underline is drawn as a stroked line.
const uint8_t kUnderline = 4;

// DrawTextBlock and the watermark read the horizontal flags; only the watermark reads the vertical
// ones. With no flag set, a text keeps to the left and the top.
enum : uint32_t {
    kAlignHCentre = 0x10000,
    kAlignRight = 0x20000,
    kAlignVCentre = 0x40000,
    kAlignBottom = 0x80000,
};

// The alignment flags of a place code.
uint32_t PlaceAlignment(int32_t place)
{
    // Place codes run 0 to 8 over a three-by-three grid, row by row from the top left. A code
    // outside that range aligns left and top.
    if (place < 0 || place > 8)
        return 0;
    static const uint32_t columns[] = {0, kAlignHCentre, kAlignRight};
    static const uint32_t rows[] = {0, kAlignVCentre, kAlignBottom};
    // The column is place mod 3 and the row is place / 3. For example, place 5 gives column 2 and
    // row 1, which is kAlignRight | kAlignVCentre.
    return columns[place % 3] | rows[place / 3];
}

bool IsBreak(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

}  // namespace

// A text measured in the font it is drawn in, in points.
struct PDFWriter::TextMeasure {
    // The drawing code uses the first four metrics. Metric 0 is the line step, metric 3 minus
    // metric 0 is the underline depth, and metrics 0 to 2 are summed to place watermark baselines
    // and caption boxes.
    double metrics[KWFONTMETRIC_COUNT] = {0, 0, 0, 0, 0, 0, 0};
    // One advance per UTF-16 unit of the measured text, at the same index as in the text.
    std::vector<double> advances;
    double width = 0;  // the sum of the advances
};

// A text of an export record ready to be drawn: its font, the text measured
// in it, and its colour.
struct PDFWriter::TextRun {
    const PDFFontRecord* font = nullptr;
    TextMeasure measure;
    double size = 0;
    int style = 0;
    int alignment = 0;
    uint32_t colour = 0;
};

// GetFont fills in the face and the run's size, style and alignment from the record and the
// document properties.
template <class Record>
bool PDFWriter::PrepareText(const Record& record, const CString& text, TextRun& run)
{
    // An empty text has no codes in its font, which the page then does not list.
    if (text.IsEmpty())
        return false;
    CString face;
    record.GetFont(face, run.size, run.style, run.alignment, m_properties);
    if (face.IsEmpty())
        face = kPdfDefaultFace;
    // The style is looked up exactly as given. Only fonts the layout pass registered are found, so
    // a text the layout pass never saw is not drawn.
    run.font = FindFont(face, static_cast<uint8_t>(run.style));
    if (!run.font || !Measure(face, run.size, run.style, text, run.measure))
        return false;
    const CTalTextFormat* format = record.GetFormat();
    // A record without a format draws in colour 0.
    run.colour = format ? format->m_color : 0;
    return true;
}

void PDFWriter::DrawTextRun(double x, double top, const CString& text, const TextRun& run, double width,
                            double height)
{
    // Metric 0 serves as the line step, and metric 3 minus metric 0 as the underline's depth below
    // each baseline.
    const double* m = run.measure.metrics;
    DrawTextBlock(x, top, text, run.measure.advances.data(), static_cast<int32_t>(run.font->key),
                  static_cast<float>(run.size), (run.style & kUnderline) != 0, width, height, m[0],
                  static_cast<uint32_t>(run.alignment), run.colour, m[3] - m[0]);
}

// A font made for measuring, in points.
struct PDFWriter::MeasuredFont {
    CKWFont font;
    double metrics[KWFONTMETRIC_COUNT] = {0, 0, 0, 0, 0, 0, 0};
    std::unordered_map<wchar_t, double> advances;
};

// The cache of measured fonts needs the whole type to go.
PDFWriter::PDFWriter() = default;

PDFWriter::~PDFWriter() = default;

void PDFWriter::AttachForDrawing(PDFFile* file, IKWGraphics* graphics, const TalPageList* pages,
                                 const CTalDocProperties* properties)
{
    m_file = file;
    m_graphics = graphics;
    // Measured fonts were made at the previous surface's pixel scale, so they are dropped along
    // with it.
    m_measuredFonts.clear();
    m_pageList = pages;
    m_properties = properties;
    // With no surface, or a dpi of 0, the earlier pixels-per-point scale stays in force (4/3
    // unless changed).
    if (graphics && graphics->GetDpi() > 0)
        m_pixelsPerPoint = graphics->GetDpi() / 72.0;
}

bool PDFWriter::Measure(const CString& face, double size, int style, const CString& text, TextMeasure& measure)
{
    const int length = text.GetLength();
    // Advances are zeroed first, so a failed measure leaves one zero advance per unit and a width
    // of 0.
    measure.advances.assign(static_cast<size_t>(length), 0.0);
    measure.width = 0;
    if (!m_graphics)
        return false;
    const std::wstring name = face.IsEmpty() ? kPdfDefaultFace : face.GetString();
    // Fonts are cached by face, size and the low four style bits. A failed SetFont leaves an empty
    // entry, so the next call with the same key tries again.
    std::unique_ptr<MeasuredFont>& known = m_measuredFonts[std::make_tuple(name, size, style & 0x0F)];
    if (!known) {
        // The font is made in pixels of the surface; what it measures is
        // turned back into points, the unit of the page.
        std::unique_ptr<MeasuredFont> made(new MeasuredFont);
        // Example: at 96 dpi there are 4/3 pixels per point, so a 12-point text is made as a
        // 16-pixel font, and a measured 20-pixel advance becomes 15 points.
        if (!made->font.SetFont(name.c_str(), size * m_pixelsPerPoint, style & 0x0F))
            return false;
        int32_t metrics[KWFONTMETRIC_COUNT] = {0, 0, 0, 0, 0, 0, 0};
        // When the surface cannot give the metrics, they stay zero for this font.
        if (m_graphics->GetFontMetrics(made->font, metrics) == 0) {
            for (int i = 0; i < KWFONTMETRIC_COUNT; ++i)
                made->metrics[i] = metrics[i] / m_pixelsPerPoint;
        }
        known = std::move(made);
    }
    MeasuredFont& font = *known;
    std::copy(font.metrics, font.metrics + KWFONTMETRIC_COUNT, measure.metrics);
    // Only characters not seen in this font before are measured.
    std::wstring missing;
    // Each unit not yet in the font's table is collected once, so the surface measures all new
    // units in a single call.
    for (int i = 0; i < length; ++i) {
        if (!font.advances.count(text[i]) && missing.find(text[i]) == std::wstring::npos)
            missing += text[i];
    }
    if (!missing.empty()) {
        std::vector<double> widths(missing.size(), 0.0);
        const int count = static_cast<int>(missing.size());
        m_graphics->GetCharWidths(missing.c_str(), count, font.font, widths.data(), count);
        for (size_t i = 0; i < missing.size(); ++i)
            font.advances[missing[i]] = widths[i] / m_pixelsPerPoint;
    }
    // By now every unit has an advance in the table; the width is their sum.
    for (int i = 0; i < length; ++i) {
        measure.advances[static_cast<size_t>(i)] = font.advances[text[i]];
        measure.width += measure.advances[static_cast<size_t>(i)];
    }
    return true;
}

bool PDFWriter::CanShow(int32_t fontKey) const
{
    // A font is listed in the page resources only when it has codes.
    auto found = m_fontKeys.find(static_cast<uint32_t>(fontKey));
    // A key unknown to the layout pass, or a font with no codes, is refused, so no text refers to
    // a font missing from the page resources.
    return found != m_fontKeys.end() && !m_fonts[found->second].codes.empty();
}

bool PDFWriter::WritePageContents(CKWProgressInterface* progress)
{
    // Measuring uses a GDI+ surface on the desktop window's device context. Without a context,
    // m_graphics stays null and Measure fails, so only note blocks and the pictures themselves are
    // drawn.
    HWND desktop = ::GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    std::unique_ptr<CKWGdiPlusDraw> graphics(dc ? new CKWGdiPlusDraw(dc) : nullptr);
    m_graphics = graphics.get();
    m_measuredFonts.clear();
    if (m_graphics) {
        const int dpi = m_graphics->GetDpi();
        if (dpi > 0)
            m_pixelsPerPoint = dpi * 0.013888888888888888;
    }
    for (uint32_t i = 0; i < m_pages.size(); ++i) {
        // Each page is drawn between BeginPageContent and EndPageContent of the same index, and
        // pages are drawn in order.
        m_file->BeginPageContent(i);
        DrawPage(i);
        m_file->EndPageContent(i);
        if (progress)
            progress->Advance();
    }
    // m_graphics is cleared before the surface it points to is destroyed, and the device context
    // is released only after that surface is gone.
    m_graphics = nullptr;
    graphics.reset();
    if (dc)
        ::ReleaseDC(desktop, dc);
    return true;
}

void PDFWriter::DrawPage(uint32_t pageIndex)
{
    // A page missing from the page list, a null page, or an index past the layout records is left
    // without drawing.
    if (!m_pageList || pageIndex >= m_pageList->size() || pageIndex >= m_pages.size() || !(*m_pageList)[pageIndex])
        return;
    const PDFPageRecord& page = m_pages[pageIndex];
    for (const TalObjExport* object : (*m_pageList)[pageIndex]->GetObjects()) {
        const ExportObjectData* data = object ? object->GetData() : nullptr;
        if (!data)
            continue;
        // The kind selects the export data type used for the cast; kinds not listed here draw
        // nothing.
        switch (data->GetKind()) {
        case kExportText:
            DrawNoteBlock(*static_cast<const ExportTextData*>(data), page);
            break;
        case kExportCommonImage:
        case kExportImage:
        case kExportWmImage:
            DrawPicture(*static_cast<const ExportImageData*>(data), page);
            break;
        case kExportSimpleText:
            DrawPlainText(*static_cast<const ExportSimpleTextData*>(data), page);
            break;
        case kExportWatermarkText:
            DrawWatermarkText(*static_cast<const ExportWatermarkTextData*>(data), page);
            break;
        default:
            break;
        }
    }
}

void PDFWriter::DrawNoteBlock(const ExportTextData& block, const PDFPageRecord& page)
{
    const TextExportLine& lines = block.GetLines();
    const CTalTextNote* note = block.GetNote();
    // A block needs both its laid-out lines and its note, because the lines index into the note's
    // text.
    if (lines.GetCount() == 0 || !note)
        return;
    const CKWDoubleRect rect = block.GetRect();
    // The rect is in fractions of the page, and PDF y grows upwards, so the top is measured down
    // from the page height. Example: with page.height and m_pageHeight both 842 and rect.top 0.25,
    // top is 631.5.
    const double left = page.width * rect.left;
    const double top = m_pageHeight - page.height * rect.top;
    const CString& text = note->GetText();
    const int length = text.GetLength();
    for (const CKWTextLine& line : lines.m_lines) {
        // A line's range is clamped to the text, and an empty or inverted range is skipped.
        const int start = line.m_start < 0 ? 0 : line.m_start;
        const int end = line.m_end > length ? length : line.m_end;
        if (end <= start)
            continue;
        const CKWCharFormat& format = line.m_format ? *line.m_format : CKWCharFormat::GetDefault();
        // The key of the font as the layout pass registered it (style bits 0 and 1 only).
        const PDFFontRecord* font = FindFont(FaceName(format.m_fontIndex).c_str(), format.m_style);
        // A font the layout pass did not register, or one without codes, is not in the page
        // resources, so its lines are skipped.
        if (!font || font->codes.empty())
            continue;
        // The colour holds red in the low byte, then green, then blue; each is scaled to the range
        // 0..1.
        const uint32_t colour = format.GetColorRef();
        const float red = static_cast<float>((colour & 0xFF) / 255.0);
        const float green = static_cast<float>((colour >> 8 & 0xFF) / 255.0);
        const float blue = static_cast<float>((colour >> 16 & 0xFF) / 255.0);
        // Line positions are in tenths of a millimetre from the block's corner, and 72/254 turns
        // them into points. For example, 100 tenths (10 mm) become about 28.35 points.
        const double x = left + m_pointsPerTenthMm * line.m_left;
        const double y = top - m_pointsPerTenthMm * line.m_baseline;
        m_file->BeginText();
        // The note's line is shown whole at the layout's position, not unit by unit as in
        // DrawTextBlock.
        m_file->SetFont(static_cast<int32_t>(font->key), static_cast<float>(format.m_size), 0);
        m_file->SetColorComponents(red, green, blue, 0, 0, true);
        m_file->ShowTextAt(static_cast<float>(x), static_cast<float>(y), static_cast<const wchar_t*>(text) + start,
                           static_cast<size_t>(end - start), 0);
        m_file->EndText();
        // The underline runs along the baseline from the line's left edge to its right edge, in
        // the text's colour, after the text object is closed.
        if (format.m_style & kUnderline) {
            m_file->SetColorComponents(red, green, blue, 0, 0, false);
            m_file->MoveTo(x, y);
            m_file->LineTo(left + m_pointsPerTenthMm * line.m_right, y);
            m_file->Stroke();
        }
    }
}

void PDFWriter::DrawPicture(const ExportImageData& picture, const PDFPageRecord& page)
{
    const int32_t kind = picture.GetKind();
    const CKWDoubleRect cell(0, 0, page.width, page.height);
    const CKWDoubleRect ownRect = picture.GetRect();
    CKWDoubleRect rect = ownRect;
    // The key combines the image key, passed through m_samePictures, with the rotation and
    // grayscale flag. The same key finds the image record and names the image to DrawImage.
    const uint32_t key = PDFImageRecordKey(m_samePictures.Written(picture.GetImageKey()), picture.GetRotation(),
                                           picture.GetGrayscale());
    double width = 0, height = 0;
    if (kind == kExportWmImage) {
        // Watermark images give their size in inches, which is turned into points here.
        picture.GetSize(width, height);
        width *= kPointsPerInch;
        height *= kPointsPerInch;
    } else {
        const SIZE size = GetExportPictureSize(picture.GetImageKey());
        width = size.cx;
        height = size.cy;
        const int32_t rotation = PDFNormalizeRotation(picture.GetRotation());
        // A common image turned a quarter turn is placed with width and height swapped, so the fit
        // follows the turned shape.
        if (kind == kExportCommonImage && (rotation == 90 || rotation == 270))
            std::swap(width, height);
    }
    // Common images fit inside the page, plain images stretch to it, and watermark images keep
    // their own size.
    const int mode = kind == kExportCommonImage ? kPlaceFit : kind == kExportImage ? kPlaceStretch : kPlaceOwnSize;
    PlaceInCell(cell, width, height, rect, mode, picture.GetPlace());
    const auto found = m_imageIndex.find(key);
    // Without an image record, the orientation is 1.
    const uint8_t orientation = found == m_imageIndex.end() ? 1 : m_images[found->second].orientation;
    // DrawImage takes the lower-left corner in PDF coordinates, so rect.bottom is flipped against
    // the page height.
    m_file->DrawImage(key, static_cast<float>(rect.left), static_cast<float>(m_pageHeight - rect.bottom),
                      static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top), 0,
                      orientation);

    // Only common images carry a caption.
    if (kind != kExportCommonImage)
        return;
    const CString description = picture.GetString();
    TextRun run;
    if (!PrepareText(picture, description, run))
        return;
    const double* m = run.measure.metrics;
    // The caption starts at the placed picture's bottom and spans the record's own width.
    // DrawTextBlock puts the first baseline one line step lower, so the caption lies under the
    // picture, in a box twice the sum of metrics 0 to 2 high.
    DrawTextRun(page.width * ownRect.left, m_pageHeight - rect.bottom, description, run,
                page.width * (ownRect.right - ownRect.left), 2 * (m[0] + m[1] + m[2]));
}

void PDFWriter::DrawPlainText(const ExportSimpleTextData& plain, const PDFPageRecord& page)
{
    const CString text = plain.GetText();
    TextRun run;
    if (!PrepareText(plain, text, run))
        return;
    const CKWDoubleRect rect = plain.GetRect();
    // The box is the record's rect scaled to the page, with its top flipped against the page
    // height.
    DrawTextRun(page.width * rect.left, m_pageHeight - page.height * rect.top, text, run,
                page.width * (rect.right - rect.left), page.height * (rect.bottom - rect.top));
}

void PDFWriter::DrawWatermarkText(const ExportWatermarkTextData& watermark, const PDFPageRecord& page)
{
    const CString text = watermark.GetText();
    TextRun run;
    if (!PrepareText(watermark, text, run))
        return;
    const TextMeasure& measure = run.measure;
    const uint32_t colour = run.colour;
    // A watermark is a single line that is never broken, placed by its place code inside the rect
    // scaled to the page.
    const double* m = measure.metrics;
    const CKWDoubleRect rect = watermark.GetRect();
    const double left = page.width * rect.left;
    const double right = page.width * rect.right;
    const double top = m_pageHeight - page.height * rect.top;
    const double bottom = m_pageHeight - page.height * rect.bottom;
    const uint32_t flags = PlaceAlignment(watermark.GetPlace());
    double x = left;
    if (flags & kAlignHCentre)
        x = left + (right - left - measure.width) * 0.5;
    else if (flags & kAlignRight)
        x = left + (right - left - measure.width);
    // By default the baseline lies the sum of metrics 0 to 2 below the top. Vertical centring puts
    // the baseline itself on the middle, and bottom alignment lifts it metric 1 above the bottom.
    double y = top - (m[0] + m[1] + m[2]);
    if (flags & kAlignVCentre)
        y = top + (bottom - top) * 0.5;
    else if (flags & kAlignBottom)
        y = bottom + m[1];
    m_file->BeginText();
    m_file->SetColor(colour, true);
    m_file->SetFont(static_cast<int32_t>(run.font->key), static_cast<float>(run.size), 0);
    m_file->ShowTextAt(static_cast<float>(x), static_cast<float>(y), text, static_cast<size_t>(text.GetLength()), 0);
    m_file->EndText();
    if (run.style & kUnderline) {
        // The same height below the baseline as the plain texts' underline.
        m_file->SetColor(colour, false);
        m_file->MoveTo(x, y - (m[3] - m[0]));
        m_file->LineTo(x + measure.width, y - (m[3] - m[0]));
        m_file->Stroke();
    }
}

void PDFWriter::DrawTextBlock(double x, double top, const CString& text, const double* advances, int32_t fontKey,
                              float size, bool underline, double width, double height, double lineStep,
                              uint32_t alignment, uint32_t colour, double underlineOffset)
{
    // Nothing is drawn for an empty text, missing advances, or a font the page does not list.
    const size_t length = static_cast<size_t>(text.GetLength());
    if (length == 0 || !advances || !CanShow(fontKey))
        return;
    const wchar_t* units = text;
    int line = 1;
    auto fits = [&]() { return line * lineStep <= height; };
    // Draws units [from, to) as one line. An empty range draws nothing but still uses up its line
    // number.
    auto draw = [&](size_t from, size_t to) {
        if (to <= from)
            return;
        double lineWidth = 0;
        for (size_t k = from; k < to; ++k)
            lineWidth += advances[k];
        double x0 = x;
        // Alignment is worked out per line, from the width of the units actually drawn.
        if (alignment & kAlignHCentre)
            x0 = x + (width - lineWidth) * 0.5;
        else if (alignment & kAlignRight)
            x0 = x + (width - lineWidth);
        const double baseline = top - line * lineStep;
        m_file->BeginText();
        m_file->SetColor(colour, true);
        m_file->SetFont(fontKey, size, 0);
        m_file->MoveText(static_cast<float>(x0), static_cast<float>(baseline));
        // Each unit is shown on its own, and every MoveText after the first shifts by the previous
        // unit's measured advance, so the units sit where the measuring surface placed them.
        for (size_t k = from; k < to; ++k) {
            if (k > from)
                m_file->MoveText(static_cast<float>(advances[k - 1]), 0);
            m_file->ShowText(units + k, 1);
        }
        m_file->EndText();
        if (underline) {
            m_file->SetColor(colour, false);
            // The underline lies underlineOffset below the baseline and is as long as the line's
            // measured width.
            m_file->MoveTo(x0, baseline - underlineOffset);
            m_file->LineTo(x0 + lineWidth, baseline - underlineOffset);
            m_file->Stroke();
        }
    };

    size_t start = 0;
    double running = 0;
    bool haveCandidate = false;
    size_t candidate = 0;
    size_t i = 0;
    while (i < length) {
        const wchar_t c = units[i];
        // The last space or break seen is where the line may end; the unit at that point is not
        // drawn.
        if (c == L' ' || IsBreak(c)) {
            haveCandidate = true;
            candidate = i;
        }
        // A line ends when the next unit would overflow the width or a break is met. Example: with
        // width 10, advances of 3 and the text "ab cd", at 'c' the running 9 + 3 exceeds 10, so
        // "ab" is drawn, the space is dropped and "cd" starts the next line.
        if (running + advances[i] > width || IsBreak(c)) {
            size_t end, next;
            if (haveCandidate) {
                end = candidate;
                next = candidate + 1;
                // A CR LF or LF CR pair counts as one break, while two equal breaks in a row give
                // an empty line.
                if (IsBreak(units[candidate]) && next < length && IsBreak(units[next]) &&
                    units[next] != units[candidate])
                    ++next;
            } else {
                // A word with no space before it is cut at the unit that overflowed.
                end = next = i;
            }
            // A unit wider than the box (or a box of no width) still takes a
            // line of its own, so the walk always moves on.
            if (next <= start)
                end = next = start + 1;
            // Once a line does not fit, the rest of the text is dropped.
            if (!fits())
                return;
            draw(start, end);
            ++line;
            start = i = next;
            running = 0;
            haveCandidate = false;
            continue;
        }
        running += advances[i];
        ++i;
    }
    // The last line is the one ended by the end of the text rather than by the width or a break.
    if (start < length && fits())
        draw(start, length);
}
