// The text operations of CKWGdiPlusDraw: drawing, measuring, font metrics.
#include "framework/KWGdiPlusDraw.h"

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>
#include <unordered_map>
#include <vector>

#include "framework/KWBrush.h"
#include "framework/KWFont.h"
#include "framework/KWGdiPlusMake.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Beyond this GetOutlineTextMetricsW's size answer is not believed.
const UINT kOutlineMetricsSizeLimit = 0x0FFFFFFF;

// The generic typographic format belongs to GDI+ and is never deleted.
GpStringFormat* GenericTypographic()
{
    GpStringFormat* format = nullptr;
    // Returns null when GDI+ cannot supply the shared format. Callers hand that null straight on,
    // so a failure here shows up in their own measuring or drawing call.
    if (GdipStringFormatGetGenericTypographic(&format) != Ok)
        return nullptr;
    return format;
}

}  // namespace

// Gives the width the text would take on one unbounded line. On a scaled drawing it asks
// DrawLineLaidOut first, passing no brush, so nothing is drawn and only the extent comes back.
// When that call declines the text, or the drawing is not scaled, GDI+ measures it. A result below
// zero means failure, and Track has then left the failing status in m_lastStatus.
double CKWGdiPlusDraw::MeasureWidth(const wchar_t* text, int length, const CKWFont& font)
{
    // A drawing shown smaller or larger measures as it draws.
    int unused = Ok;
    double laidOut = 0;
    if (IsScaled() && DrawLineLaidOut(0, 0, text, length, font.GetFont(), nullptr, unused, &laidOut))
        return laidOut;
    // A zero-size layout rectangle means the text has no bounds, so the box is as wide as the
    // whole line.
    const RectF unbounded(0, 0, 0, 0);
    RectF box;
    if (Track(GdipMeasureString(m_graphics, text, length, font.GetFont(), &unbounded,
                                GenericTypographic(), &box, nullptr, nullptr)) != Ok)
        return -1.0;
    return box.Width;
}

int CKWGdiPlusDraw::DrawString(double x, double y, double width, double height,
                               const wchar_t* text, int length, const CKWFont& font,
                               const CKWBrush& brush, uint32_t flags)
{
    // The brush made from the description is deleted on every return below the check.
    GpBrush* made = KWMakeGdiPlusBrush(brush);
    if (!made)
        return Track(InvalidParameter);
    int status = Ok;
    if (IsScaled() && DrawStringLaidOut(x, y, width, height, text, length, font.GetFont(), made, flags, status)) {
        GdipDeleteBrush(made);
        return status;
    }
    // The shared typographic format belongs to GDI+ and must stay unchanged, so the caller's flags
    // and alignments go onto a clone of it.
    GpStringFormat* format = nullptr;
    status = Track(GdipCloneStringFormat(GenericTypographic(), &format));
    if (status != Ok) {
        GdipDeleteBrush(made);
        return status;
    }
    INT formatFlags = 0;
    GdipGetStringFormatFlags(format, &formatFlags);
    // The typographic format's own flags are kept, and only the caller's bits under
    // KWDRAWSTRING_FORMAT_FLAGS_MASK are added to them.
    GdipSetStringFormatFlags(format, formatFlags | static_cast<INT>(flags & KWDRAWSTRING_FORMAT_FLAGS_MASK));
    GdipSetStringFormatAlign(format, static_cast<StringAlignment>(
        (flags >> KWDRAWSTRING_HALIGN_SHIFT) & KWDRAWSTRING_ALIGN_MASK));
    GdipSetStringFormatLineAlign(format, static_cast<StringAlignment>(
        (flags >> KWDRAWSTRING_VALIGN_SHIFT) & KWDRAWSTRING_ALIGN_MASK));

    RectF layout(GdipReal(x), GdipReal(y), GdipReal(width), GdipReal(height));
    if (flags & KWDRAWSTRING_GROW_TO_FIT) {
        // A box too low for even one line measures as nothing: give it the
        // height of the text wrapped at the box's width.
        RectF box;
        if (Track(GdipMeasureString(m_graphics, text, length, font.GetFont(), &layout, format,
                                    &box, nullptr, nullptr)) == Ok && box.Width == 0) {
            const RectF unbounded(0, 0, 0, 0);
            RectF whole;
            if (Track(GdipMeasureString(m_graphics, text, length, font.GetFont(), &unbounded,
                                        format, &whole, nullptr, nullptr)) == Ok
                && whole.Width > layout.Width && layout.Width > 0)
                layout.Height = GdipReal((whole.Width / layout.Width + 0.99) * whole.Height);
        }
    }
    status = Track(GdipDrawString(m_graphics, text, length, font.GetFont(), &layout, format, made));
    GdipDeleteStringFormat(format);
    GdipDeleteBrush(made);
    return status;
}

int CKWGdiPlusDraw::DrawStringAt(double x, double y, const wchar_t* text, int length,
                                 const CKWFont& font, const CKWBrush* brush, double* outWidth)
{
    int status = Ok;
    // Without a brush nothing is drawn, and the call only measures when outWidth is given.
    if (brush) {
        GpBrush* made = KWMakeGdiPlusBrush(*brush);
        if (made) {
            // GDI+ draws a font's underline on a printer, where the text goes
            // through the printer's own fonts, but not into a bitmap: there
            // the line is drawn here, under the text as GDI+ measures it.
            INT style = 0;
            GdipGetFontStyle(font.GetFont(), &style);
            GpFont* plain = nullptr;
            // The plain copy has the same family, size, unit and style, minus the underline. If it
            // cannot be made, the underlined font is drawn as it is and no separate line is added.
            if ((style & FontStyleUnderline) && !IsPrinter()) {
                REAL size = 0;
                Unit unit = UnitPixel;
                GdipGetFontSize(font.GetFont(), &size);
                GdipGetFontUnit(font.GetFont(), &unit);
                if (GdipCreateFont(font.GetFamily(), size, style & ~FontStyleUnderline, unit, &plain) != Ok)
                    plain = nullptr;
            }
            GpFont* drawn = plain ? plain : font.GetFont();
            // On a scaled drawing the laid-out path is tried first. It falls back to GDI+ drawing
            // when DrawLineLaidOut returns false.
            if (!IsScaled() || !DrawLineLaidOut(x, y, text, length, drawn, made, status, nullptr)) {
                // A zero-size layout box: one line, no wrapping, no clipping.
                const RectF at(GdipReal(x), GdipReal(y), 0, 0);
                status = Track(GdipDrawString(m_graphics, text, length, drawn, &at, GenericTypographic(), made));
            }
            if (plain) {
                GdipDeleteFont(plain);
                // The line's width is taken from the original font, which differs from the plain
                // one only in its underline. The line is drawn only after a successful text draw
                // and for a width above zero, so empty text gets no underline.
                const double width = MeasureWidth(text, length, font);
                if (status == Ok && width > 0)
                    status = DrawUnderline(x, y, width, font, made);
            }
            GdipDeleteBrush(made);
        } else {
            status = Track(InvalidParameter);
        }
    }
    if (outWidth) {
        const double width = MeasureWidth(text, length, font);
        // A failed measurement returns the last failing status even when the drawing succeeded,
        // and *outWidth is then left unchanged.
        if (width < 0)
            return m_lastStatus;
        *outWidth = width;
    }
    return status;
}

bool CKWGdiPlusDraw::IsPrinter()
{
    // The device context is borrowed and handed back at once. With no context the surface counts
    // as not a printer, so the underline is drawn here.
    HDC dc = GetHDC();
    if (!dc)
        return false;
    const bool printer = ::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER;
    ReleaseHDC(dc);
    return printer;
}

int CKWGdiPlusDraw::DrawUnderline(double x, double y, double width, const CKWFont& font, GpBrush* brush)
{
    // The face's own underline, in its design units: where it lies below
    // the baseline and how thick it is.
    INT style = 0;
    GdipGetFontStyle(font.GetFont(), &style);
    UINT16 em = 0, ascent = 0, spacing = 0;
    GdipGetEmHeight(font.GetFamily(), style, &em);
    GdipGetCellAscent(font.GetFamily(), style, &ascent);
    GdipGetLineSpacing(font.GetFamily(), style, &spacing);
    // A zero em or line spacing would make the divisions below meaningless.
    if (em == 0 || spacing == 0)
        return Track(InvalidParameter);
    // The em in the drawing's units: a pixel or world font's size is given
    // in them (also on a printer, whose page unit is not the pixel); any
    // other font is measured.
    REAL size = 0;
    Unit unit = UnitPixel;
    GdipGetFontSize(font.GetFont(), &size);
    GdipGetFontUnit(font.GetFont(), &unit);
    double emSize = size;
    if (unit != UnitPixel && unit != UnitWorld) {
        const RectF unbounded(0, 0, 0, 0);
        RectF box;
        if (Track(GdipMeasureString(m_graphics, L"x", 1, font.GetFont(), &unbounded, GenericTypographic(), &box,
                                    nullptr, nullptr)) != Ok)
            return m_lastStatus;
        // The measured box height is one line spacing. Scaling it by em/spacing gives the em. For
        // example, 18.4 × 2048 / 2355 ≈ 16.0.
        emSize = box.Height * em / spacing;
    }
    // The negated test also rejects NaN.
    if (!(emSize > 0))
        return Track(InvalidParameter);
    // These fallbacks (a tenth and a twentieth of the em) stay in use when the face reports no
    // underline.
    double below = em * 0.1;
    double thickness = em * 0.05;
    LOGFONTW logFont = {};
    HDC dc = GdipGetLogFontW(font.GetFont(), m_graphics, &logFont) == Ok ? GetHDC() : nullptr;
    if (dc) {
        // A height of minus the em requests a character height of one em. The outline metrics then
        // come back in the face's design units.
        logFont.lfHeight = -static_cast<LONG>(em);
        logFont.lfUnderline = FALSE;
        HFONT design = ::CreateFontIndirectW(&logFont);
        HGDIOBJ previous = design ? ::SelectObject(dc, design) : nullptr;
        OUTLINETEXTMETRICW outline = {};
        outline.otmSize = sizeof(outline);
        if (design && ::GetOutlineTextMetricsW(dc, sizeof(outline), &outline) != 0 && outline.otmsUnderscoreSize > 0) {
            below = -outline.otmsUnderscorePosition;
            thickness = outline.otmsUnderscoreSize;
        }
        if (design) {
            ::SelectObject(dc, previous);
            ::DeleteObject(design);
        }
        // The context goes back before GDI+ draws the rectangle through m_graphics.
        ReleaseHDC(dc);
    }
    // Design units become the drawing's through the em.
    const double scale = emSize / em;
    // The baseline lies ascent below y, and the rectangle is centred on the underline position.
    // For example, with em 2048, ascent 1854, position −217, size 150 and emSize 16, the top is y
    // + 1996/128 ≈ y + 15.59 and the thickness is about 1.17.
    const double top = y + (ascent + below - thickness / 2) * scale;
    return Track(GdipFillRectangle(m_graphics, brush, GdipReal(x), GdipReal(top), GdipReal(width), GdipReal(std::max(thickness * scale, 0.5))));
}

int CKWGdiPlusDraw::GetCharWidths(const wchar_t* text, int length, const CKWFont& font,
                                  double* widths, int maxCount)
{
    // Returns how many entries of widths were written. On a failed measurement it returns the
    // index of the first character left unwritten.
    if (!text || !widths)
        return 0;
    // A negative length means text is null-terminated. The count is the smaller of its length and
    // maxCount, and zero for a negative maxCount.
    const size_t available = length < 0 ? std::wcslen(text) : static_cast<size_t>(length);
    const int count = maxCount < 0 ? 0
                      : static_cast<int>(available < static_cast<size_t>(maxCount)
                                             ? available : static_cast<size_t>(maxCount));
    // Repeated characters of one call are measured once.
    std::unordered_map<wchar_t, double> measured;
    for (int i = 0; i < count; ++i) {
        const wchar_t ch = text[i];
        auto found = measured.find(ch);
        if (found == measured.end()) {
            double width;
            if (ch == L' ') {
                // The typographic format drops trailing and lone spaces.
                const double withSpace = MeasureWidth(L" A", 2, font);
                const double alone = withSpace < 0 ? -1.0 : MeasureWidth(L"A", 1, font);
                if (alone < 0)
                    return i;
                // For example, if " A" measures 14.2 and "A" measures 10.0, the space is 4.2 wide.
                width = withSpace - alone;
            } else {
                width = MeasureWidth(&ch, 1, font);
                if (width < 0)
                    return i;
            }
            found = measured.emplace(ch, width).first;
        }
        widths[i] = found->second;
    }
    return count;
}

int CKWGdiPlusDraw::GetFontMetrics(const CKWFont& font, int32_t* metrics)
{
    // metrics must have room for every KWFONTMETRIC_ index written below.
    if (!metrics)
        return Track(InvalidParameter);
    // In the drawing's units: a page shown small measures as the page does.
    LOGFONTW logFont = {};
    if (!GetDrawingLogFont(font.GetFont(), logFont))
        return m_lastStatus;
    HDC dc = GetHDC();
    if (!dc)
        return m_lastStatus;
    HFONT gdiFont = ::CreateFontIndirectW(&logFont);
    HGDIOBJ previous = gdiFont ? ::SelectObject(dc, gdiFont) : nullptr;

    bool filled = false;
    // The first call asks only for the size. The structure is followed by its name strings, so the
    // buffer is sized from that answer.
    const UINT size = gdiFont ? ::GetOutlineTextMetricsW(dc, 0, nullptr) : 0;
    if (size != 0 && size < kOutlineMetricsSizeLimit) {
        std::vector<unsigned char> buffer(size);
        OUTLINETEXTMETRICW* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (::GetOutlineTextMetricsW(dc, size, outline) != 0) {
            const TEXTMETRICW& tm = outline->otmTextMetrics;
            metrics[KWFONTMETRIC_ASCENT] = tm.tmAscent;
            metrics[KWFONTMETRIC_DESCENT] = tm.tmDescent;
            metrics[KWFONTMETRIC_LINEGAP] = tm.tmExternalLeading;
            // Both offsets are measured down from the top of the cell. The face gives the
            // positions upward from the baseline, so a negative underline position lands below the
            // ascent.
            metrics[KWFONTMETRIC_UNDERLINE_OFFSET] = tm.tmAscent - outline->otmsUnderscorePosition;
            metrics[KWFONTMETRIC_UNDERLINE_SIZE] = static_cast<int32_t>(outline->otmsUnderscoreSize);
            metrics[KWFONTMETRIC_STRIKEOUT_OFFSET] = tm.tmAscent - outline->otmsStrikeoutPosition;
            metrics[KWFONTMETRIC_STRIKEOUT_SIZE] = static_cast<int32_t>(outline->otmsStrikeoutSize);
            filled = true;
        }
    }
    // These figures are used for a font without outline metrics, or when a GDI call failed. They
    // put the underline at the baseline and the strikeout one unit above it, each one unit thick.
    // If no font could be made, the context's current font is measured.
    if (!filled) {
        TEXTMETRICW tm = {};
        ::GetTextMetricsW(dc, &tm);
        metrics[KWFONTMETRIC_ASCENT] = tm.tmAscent;
        metrics[KWFONTMETRIC_DESCENT] = tm.tmDescent;
        metrics[KWFONTMETRIC_LINEGAP] = tm.tmExternalLeading;
        metrics[KWFONTMETRIC_UNDERLINE_OFFSET] = tm.tmAscent;
        metrics[KWFONTMETRIC_UNDERLINE_SIZE] = 1;
        metrics[KWFONTMETRIC_STRIKEOUT_OFFSET] = tm.tmAscent - 1;
        metrics[KWFONTMETRIC_STRIKEOUT_SIZE] = 1;
    }
    if (gdiFont) {
        ::SelectObject(dc, previous);
        ::DeleteObject(gdiFont);
    }
    ReleaseHDC(dc);
    // The result is Ok whichever set of metrics was filled in.
    return Ok;
}
