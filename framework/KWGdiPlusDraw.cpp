/*
 * Draws through the flat GDI+ API on a graphics object made from a device context, a CDC, a window
 * or a bitmap; each constructor starts GDI+ before making it. Every status passes through Track,
 * which returns it and keeps the latest failure in m_lastStatus. Shapes are built by BeginPath and
 * the Add calls, then stroked or filled. World transforms and clips are saved on stacks of
 * matrices and regions. These belong to this object until restored, popped or destroyed. Images
 * can be drawn under a temporary clip and, on a printer, are moved into a device pixel.
 */
#include "framework/KWGdiPlusDraw.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>

#include "framework/KWGdipBitmap.h"
#include "framework/KWBrush.h"
#include "framework/KWGdiPlusMake.h"
#include "framework/KWGdiPlusStartup.h"
#include "framework/KWPen.h"
#include "platform/classlib/DC.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const double kDegreesPerRadian = 57.29577951308232;
// Where in its device pixel a printed picture's top-left corner is put.
const double kIntoDevicePixel = 0.75;

}  // namespace

CKWGdiPlusDraw::CKWGdiPlusDraw(HDC dc)
    : m_graphics(nullptr), m_path(nullptr), m_pathBegun(false), m_useFixedDpi(false),
      m_fixedDpi(0), m_lastStatus(Ok)
{
    GpGraphics* graphics = nullptr;
    // Only a graphics object made from a raw HDC gets antialiased text; the other constructors use
    // the system's default hint.
    const int status = StartupGdiPlus() ? GdipCreateFromHDC(dc, &graphics) : GdiplusNotInitialized;
    m_graphics = graphics;
    Init(status, TextRenderingHintAntiAlias);
}

CKWGdiPlusDraw::CKWGdiPlusDraw(CDC* dc)
    : m_graphics(nullptr), m_path(nullptr), m_pathBegun(false), m_useFixedDpi(false),
      m_fixedDpi(0), m_lastStatus(Ok)
{
    GpGraphics* graphics = nullptr;
    int status = GdiplusNotInitialized;
    if (StartupGdiPlus())
        status = dc && dc->m_hDC ? GdipCreateFromHDC(dc->m_hDC, &graphics) : InvalidParameter;
    m_graphics = graphics;
    Init(status, TextRenderingHintSystemDefault);
}

CKWGdiPlusDraw::CKWGdiPlusDraw(HWND window)
    : m_graphics(nullptr), m_path(nullptr), m_pathBegun(false), m_useFixedDpi(false),
      m_fixedDpi(0), m_lastStatus(Ok)
{
    GpGraphics* graphics = nullptr;
    const int status = StartupGdiPlus() ? GdipCreateFromHWND(window, &graphics) : GdiplusNotInitialized;
    m_graphics = graphics;
    Init(status, TextRenderingHintSystemDefault);
}

CKWGdiPlusDraw::CKWGdiPlusDraw(const CKWGdipBitmap& image)
    : m_graphics(nullptr), m_path(nullptr), m_pathBegun(false), m_useFixedDpi(false),
      m_fixedDpi(0), m_lastStatus(Ok)
{
    GpGraphics* graphics = nullptr;
    int status = GdiplusNotInitialized;
    if (StartupGdiPlus())
        status = image.Get() ? GdipGetImageGraphicsContext(image.Get(), &graphics) : InvalidParameter;
    m_graphics = graphics;
    Init(status, TextRenderingHintSystemDefault);
}

void CKWGdiPlusDraw::Init(int status, int textRenderingHint)
{
    // On any failure the graphics object is left null and the failure stays in m_lastStatus.
    if (Track(status) != Ok || !m_graphics) {
        m_graphics = nullptr;
        return;
    }
    Track(GdipSetTextRenderingHint(m_graphics, static_cast<TextRenderingHint>(textRenderingHint)));
}

CKWGdiPlusDraw::~CKWGdiPlusDraw()
{
    // Clips and transforms saved but never popped or restored are released here, as is the current
    // path.
    for (GpRegion* region : m_savedClips)
        GdipDeleteRegion(region);
    for (GpMatrix* matrix : m_savedTransforms)
        GdipDeleteMatrix(matrix);
    if (m_path)
        GdipDeletePath(m_path);
    if (m_graphics)
        GdipDeleteGraphics(m_graphics);
}

int CKWGdiPlusDraw::Track(int status)
{
    // A success does not overwrite m_lastStatus, so it keeps the latest failure even after later
    // calls succeed.
    if (status != Ok)
        m_lastStatus = status;
    return status;
}

int CKWGdiPlusDraw::SetSmoothing(bool antiAlias)
{
    return Track(GdipSetSmoothingMode(m_graphics, antiAlias ? SmoothingModeAntiAlias
                                                            : SmoothingModeNone));
}

int CKWGdiPlusDraw::GetDpi()
{
    // A fixed DPI, when set, wins over the device's. Otherwise the vertical DPI is truncated, so
    // 95.9 gives 95, and a failed query gives 0.
    if (m_useFixedDpi)
        return m_fixedDpi;
    REAL dpi = 0;
    if (Track(GdipGetDpiY(m_graphics, &dpi)) != Ok)
        return 0;
    return static_cast<int>(dpi);
}

// Path

int CKWGdiPlusDraw::BeginPath()
{
    // Any earlier path is dropped first. If creating the new path then fails, no path is left and
    // m_path stays null.
    if (m_path) {
        GdipDeletePath(m_path);
        m_path = nullptr;
    }
    GpPath* path = nullptr;
    // With the winding fill mode, a point is filled when the path's winding number around it is
    // not zero, so overlapping figures drawn in the same direction stay filled.
    const int status = Track(GdipCreatePath(FillModeWinding, &path));
    if (status != Ok)
        return status;
    m_path = path;
    m_pathBegun = true;
    return Track(GdipStartPathFigure(m_path));
}

int CKWGdiPlusDraw::ClosePathFigure()
{
    return Track(GdipClosePathFigure(m_path));
}

int CKWGdiPlusDraw::StrokePath(const CKWPen& pen)
{
    // The pen is made for this one stroke and deleted after it; a pen that cannot be made counts
    // as OutOfMemory.
    GpPen* made = KWMakeGdiPlusPen(pen);
    if (!made)
        return Track(OutOfMemory);
    const int status = Track(GdipDrawPath(m_graphics, made, m_path));
    GdipDeletePen(made);
    return status;
}

int CKWGdiPlusDraw::FillWithBrush(GpBrush* brush, const CKWBrush& description)
{
    // Only a linear gradient needs fitting to the path; every other brush fills as made.
    if (description.m_style != CKWBrush::StyleLinearGradient)
        return Track(GdipFillPath(m_graphics, brush, m_path));

    // The gradient is stretched over the path: scaled from the brush's line
    // rectangle to the path's bounds, then moved there.
    GpLineGradient* gradient = static_cast<GpLineGradient*>(brush);
    RectF bounds;
    RectF line;
    int status = Track(GdipGetPathWorldBounds(m_path, &bounds, nullptr, nullptr));
    if (status == Ok)
        status = Track(GdipGetLineRect(gradient, &line));
    if (status != Ok)
        return status;
    GpMatrix* saved = nullptr;
    status = Track(GdipCreateMatrix(&saved));
    if (status != Ok)
        return status;
    // The brush's own transform is saved first and put back after the fill, so the brush leaves
    // unchanged.
    GdipGetLineTransform(gradient, saved);
    // A zero line width or height keeps scale 1, avoiding a division by zero. With a line
    // rectangle of 0,0,100,100 and path bounds of 10,20,50,200, the scale is 0.5 and 2. The
    // translation by 10,20 then maps the line's corners to 10,20 and 60,220, the corners of the
    // bounds.
    const REAL sx = line.Width != 0 ? bounds.Width / line.Width : 1.0f;
    const REAL sy = line.Height != 0 ? bounds.Height / line.Height : 1.0f;
    GdipScaleLineTransform(gradient, sx, sy, MatrixOrderAppend);
    GdipTranslateLineTransform(gradient, bounds.X - line.X, bounds.Y - line.Y, MatrixOrderAppend);
    status = Track(GdipFillPath(m_graphics, brush, m_path));
    GdipSetLineTransform(gradient, saved);
    GdipDeleteMatrix(saved);
    return status;
}

int CKWGdiPlusDraw::FillPath(const CKWBrush& brush)
{
    GpBrush* made = KWMakeGdiPlusBrush(brush);
    // A brush that cannot be made counts as InvalidParameter.
    if (!made)
        return Track(InvalidParameter);
    const int status = FillWithBrush(made, brush);
    GdipDeleteBrush(made);
    return status;
}

int CKWGdiPlusDraw::FillAndStrokePath(const CKWPen& pen, const CKWBrush& brush)
{
    GpBrush* made = KWMakeGdiPlusBrush(brush);
    if (!made)
        return Track(InvalidParameter);
    int status = FillWithBrush(made, brush);
    GdipDeleteBrush(made);
    // The outline is stroked only after a successful fill, and drawn on top of it.
    if (status == Ok)
        status = StrokePath(pen);
    return status;
}

int CKWGdiPlusDraw::AddLine(double x1, double y1, double x2, double y2)
{
    return Track(GdipAddPathLine(m_path, GdipReal(x1), GdipReal(y1), GdipReal(x2), GdipReal(y2)));
}

int CKWGdiPlusDraw::AddLine(const CKWDoublePoint& p1, const CKWDoublePoint& p2)
{
    return AddLine(p1.x, p1.y, p2.x, p2.y);
}

int CKWGdiPlusDraw::AddPolyline(const CKWDoublePoint* points, int count)
{
    // A null array or a count of zero or less is refused before GDI+ is called.
    if (!points || count <= 0)
        return Track(InvalidParameter);
    std::vector<PointF> converted;
    converted.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        converted.push_back(PointF(GdipReal(points[i].x), GdipReal(points[i].y)));
    return Track(GdipAddPathLine2(m_path, converted.data(), count));
}

int CKWGdiPlusDraw::AddRectangle(double x, double y, double width, double height)
{
    return Track(GdipAddPathRectangle(m_path, GdipReal(x), GdipReal(y), GdipReal(width), GdipReal(height)));
}

int CKWGdiPlusDraw::AddRectangle(const CKWDoublePoint& p1, const CKWDoublePoint& p2)
{
    return AddRectangle(CKWDoubleRect(p1.x, p1.y, p2.x, p2.y));
}

int CKWGdiPlusDraw::AddRectangle(const CKWDoubleRect& rect)
{
    // Normalized so that width and height are not negative: corners 10,10 and 0,0 give the
    // rectangle 0,0 with size 10 by 10.
    CKWDoubleRect normal = rect;
    normal.Normalize();
    return AddRectangle(normal.left, normal.top, normal.right - normal.left,
                        normal.bottom - normal.top);
}

int CKWGdiPlusDraw::AddEllipse(double x, double y, double width, double height)
{
    return Track(GdipAddPathEllipse(m_path, GdipReal(x), GdipReal(y), GdipReal(width), GdipReal(height)));
}

int CKWGdiPlusDraw::AddArc(double x, double y, double width, double height,
                           double startAngle, double sweepAngle)
{
    // Angles come in radians and GDI+ takes degrees: a sweep of pi/2 becomes 90.
    return Track(GdipAddPathArc(m_path, GdipReal(x), GdipReal(y), GdipReal(width), GdipReal(height),
                                GdipReal(startAngle * kDegreesPerRadian),
                                GdipReal(sweepAngle * kDegreesPerRadian)));
}

int CKWGdiPlusDraw::AddArc(const CKWDoubleRect& rect, double startAngle, double sweepAngle)
{
    return AddArc(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  startAngle, sweepAngle);
}

// World transform

int CKWGdiPlusDraw::Translate(double dx, double dy)
{
    // Prepending applies the new step before the transform already in force, so it acts in the
    // current local coordinates. The same holds for rotation and scaling.
    return Track(GdipTranslateWorldTransform(m_graphics, GdipReal(dx), GdipReal(dy), MatrixOrderPrepend));
}

int CKWGdiPlusDraw::Rotate(double degrees)
{
    return Track(GdipRotateWorldTransform(m_graphics, GdipReal(degrees), MatrixOrderPrepend));
}

int CKWGdiPlusDraw::Scale(double sx, double sy)
{
    return Track(GdipScaleWorldTransform(m_graphics, GdipReal(sx), GdipReal(sy), MatrixOrderPrepend));
}

double CKWGdiPlusDraw::GetDeviceScale()
{
    if (!m_graphics)
        return 1.0;
    // A unit step along each axis, taken to device pixels: the world
    // transform and the page unit both count.
    GpPointF points[3] = {GpPointF(0, 0), GpPointF(1, 0), GpPointF(0, 1)};
    if (GdipTransformPoints(m_graphics, CoordinateSpaceDevice, CoordinateSpaceWorld, points, 3) != Ok)
        return 1.0;
    const double x = std::hypot(points[1].X - points[0].X, points[1].Y - points[0].Y);
    const double y = std::hypot(points[2].X - points[0].X, points[2].Y - points[0].Y);
    const double scale = std::max(x, y);
    // No graphics object, a failed transform, or a zero or non-finite scale all give 1.
    return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

int CKWGdiPlusDraw::SaveTransform()
{
    GpMatrix* matrix = nullptr;
    int status = Track(GdipCreateMatrix(&matrix));
    if (status != Ok)
        return status;
    status = Track(GdipGetWorldTransform(m_graphics, matrix));
    if (status != Ok) {
        GdipDeleteMatrix(matrix);
        return status;
    }
    // Each save is undone by one RestoreTransform, so saves nest; restoring with nothing saved
    // does nothing and returns Ok.
    m_savedTransforms.push_back(matrix);
    return Ok;
}

int CKWGdiPlusDraw::RestoreTransform()
{
    if (m_savedTransforms.empty())
        return Ok;
    GpMatrix* matrix = m_savedTransforms.back();
    m_savedTransforms.pop_back();
    const int status = Track(GdipSetWorldTransform(m_graphics, matrix));
    GdipDeleteMatrix(matrix);
    return status;
}

// Clip

int CKWGdiPlusDraw::PushClipRect(double x, double y, double width, double height)
{
    GpRegion* region = nullptr;
    int status = Track(GdipCreateRegion(&region));
    if (status != Ok)
        return status;
    // The current clip is kept so that PopClip can restore it, and the rectangle then replaces the
    // clip rather than narrowing it.
    status = Track(GdipGetClip(m_graphics, region));
    if (status != Ok) {
        GdipDeleteRegion(region);
        return status;
    }
    // The saved region is pushed before the rectangle is set. Even when setting it fails, each
    // push still has its entry for PopClip.
    m_savedClips.push_back(region);
    return Track(GdipSetClipRect(m_graphics, GdipReal(x), GdipReal(y), GdipReal(width), GdipReal(height), CombineModeReplace));
}

int CKWGdiPlusDraw::PopClip()
{
    if (m_savedClips.empty())
        return Ok;
    GpRegion* region = m_savedClips.back();
    m_savedClips.pop_back();
    const int status = Track(GdipSetClipRegion(m_graphics, region, CombineModeReplace));
    GdipDeleteRegion(region);
    return status;
}

// Images

int CKWGdiPlusDraw::DrawImageClipped(double x, double y, double width, double height,
                                     bool ownSize, const CKWGdipBitmap* image,
                                     const CKWDoubleRect* clip)
{
    if (!image || !image->Get())
        return Track(InvalidParameter);
    // The clip in force is put back afterwards, so a clipped image does not
    // lift the clip of whoever draws around it.
    GpRegion* before = nullptr;
    // The clip rectangle replaces the clip in force for this one drawing. Any failure while
    // setting it releases the saved region and draws nothing.
    if (clip) {
        int status = Track(GdipCreateRegion(&before));
        if (status == Ok)
            status = Track(GdipGetClip(m_graphics, before));
        if (status == Ok)
            status = Track(GdipSetClipRect(m_graphics, GdipReal(clip->left), GdipReal(clip->top),
                                           GdipReal(clip->right - clip->left),
                                           GdipReal(clip->bottom - clip->top), CombineModeReplace));
        if (status != Ok) {
            if (before)
                GdipDeleteRegion(before);
            return status;
        }
    }
    if (IsPrinter())
        MoveIntoDevicePixel(x, y);
    // At its own size, the width and height given are ignored; this is the form DrawImage(x, y)
    // uses.
    const int status = ownSize
        ? Track(GdipDrawImage(m_graphics, image->Get(), GdipReal(x), GdipReal(y)))
        : Track(GdipDrawImageRect(m_graphics, image->Get(), GdipReal(x), GdipReal(y), GdipReal(width), GdipReal(height)));
    // The earlier clip is put back even when drawing failed.
    if (before) {
        Track(GdipSetClipRegion(m_graphics, before, CombineModeReplace));
        GdipDeleteRegion(before);
    }
    return status;
}

void CKWGdiPlusDraw::MoveIntoDevicePixel(double& x, double& y)
{
    // GDI+ fills every device pixel that the scaled picture's rounded
    // corners enclose, and a pixel whose corner lies before the picture's
    // first row or column gets transparent black. A printer cannot blend, so
    // that pixel prints black: a dark line along the picture's top and left
    // edges. Three quarters into a device pixel, the picture's corner rounds
    // to the next pixel, which lies inside it.
    GpPointF corner(GdipReal(x), GdipReal(y));
    if (GdipTransformPoints(m_graphics, CoordinateSpaceDevice, CoordinateSpaceWorld, &corner, 1) != Ok)
        return;
    // Example: a corner at device 10.2,5.9 moves to 10.75,5.75 and is then taken back to world
    // coordinates. When either transform fails, x and y stay as they were.
    GpPointF moved(GdipReal(std::floor(corner.X) + kIntoDevicePixel), GdipReal(std::floor(corner.Y) + kIntoDevicePixel));
    if (GdipTransformPoints(m_graphics, CoordinateSpaceWorld, CoordinateSpaceDevice, &moved, 1) != Ok)
        return;
    x = moved.X;
    y = moved.Y;
}

int CKWGdiPlusDraw::DrawImage(double x, double y, const CKWGdipBitmap* image,
                              const CKWDoubleRect* clip)
{
    return DrawImageClipped(x, y, 0, 0, true, image, clip);
}

int CKWGdiPlusDraw::DrawImage(double x, double y, double width, double height,
                              const CKWGdipBitmap* image, const CKWDoubleRect* clip)
{
    return DrawImageClipped(x, y, width, height, false, image, clip);
}

// Device context

HDC CKWGdiPlusDraw::GetHDC()
{
    HDC dc = nullptr;
    // GDI+ refuses drawing on this graphics object while the device context is out, so each one
    // got here must go back through ReleaseHDC before drawing goes on.
    if (Track(GdipGetDC(m_graphics, &dc)) != Ok)
        return nullptr;
    return dc;
}

void CKWGdiPlusDraw::ReleaseHDC(HDC dc)
{
    Track(GdipReleaseDC(m_graphics, dc));
}
