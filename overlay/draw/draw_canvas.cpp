/*
 * Keeps the strokes and composes them into a premultiplied 32-bit DIB the size of the board, which
 * is pushed to the board window with UpdateLayeredWindow. Create makes the board buffer and a
 * second buffer the size of the clip given to SetClip, so SetClip must come first. Strokes grow
 * through BeginStroke, AddPoint and EndStroke, and each change paints through Repaint. Repaint
 * clears the board buffer, draws the strokes (or, with the white board on, composes the white
 * buffer and copies it over the clip) and calls Push. Every deletion passes through
 * DeleteStrokesIf, which clears the current stroke pointer and the active text box before the
 * stroke that holds them is destroyed.
 */
#include "overlay/draw/draw_canvas.h"

#include <algorithm>

#include "common/logger.h"
#include "overlay/draw/gdiplus_include.h"
#include "ui/render/image_decoder.h"
#include "ui/render/render_engine.h"

namespace {

// Almost transparent (alpha 1, premultiplied black): the board still receives the
// mouse everywhere.
const DWORD kEmptyPixel = 0x01000000;
// Fully opaque, so the white board covers the whole record region in the picture pushed to the
// window.
const Gdiplus::Color kWhiteBoard(255, 255, 255, 255);

// Pointers to the four members one buffer needs, so MakeDib and FreeDib serve both the board
// buffer and the white buffer.
struct DibTarget {
    HDC* dc;
    HBITMAP* dib;
    BYTE** bits;
    HGDIOBJ* old;
};

// Makes a memory DC and a 32-bit ARGB DIB whose pixel pointer lands in *t.bits, then selects the
// DIB into the DC and keeps the old object for FreeDib. A zero or negative size, as with a clip
// never set, fails before anything is made. A failure after the DC exists leaves what was made in
// the target for FreeDib to free.
bool MakeDib(HDC compatible, int width, int height, const DibTarget& t) {
    if (width <= 0 || height <= 0) return false;
    *t.dc = CreateCompatibleDC(compatible);
    *t.dib = DuiLib::CRenderEngine::CreateARGB32Bitmap(compatible, width, height, t.bits);
    if (!*t.dc || !*t.dib) return false;
    *t.old = SelectObject(*t.dc, *t.dib);
    return true;
}

// Accepts a partly made target because each handle is freed only when it is set. The old object is
// selected back before the DC goes, so the DIB is no longer selected when it is deleted. All four
// are nulled, so a second call does nothing.
void FreeDib(const DibTarget& t) {
    if (*t.dc) {
        if (*t.old) SelectObject(*t.dc, *t.old);
        DeleteDC(*t.dc);
    }
    if (*t.dib) DeleteObject(*t.dib);
    *t.dc = nullptr;
    *t.dib = nullptr;
    *t.bits = nullptr;
    *t.old = nullptr;
}

Gdiplus::PointF Shifted(POINT p, POINT offset) {
    return Gdiplus::PointF(static_cast<float>(p.x + offset.x), static_cast<float>(p.y + offset.y));
}

// A filled circle of the stroke width centred on the point, which gives the stroke round ends.
// Width 10 at (100,100) fills the square from (95,95) to (105,105).
void FillDot(Gdiplus::Graphics& g, Gdiplus::Brush& brush, Gdiplus::PointF at, int width) {
    g.FillEllipse(&brush, at.X - width / 2, at.Y - width / 2, static_cast<float>(width), static_cast<float>(width));
}

// A click with no movement still leaves a dot from the first FillDot. The line tool joins only the
// first and last points, so the points added while dragging only move its end. The pen draws a
// curve through every point with tension 0, which gives straight segments.
void DrawPenOrLine(Gdiplus::Graphics& g, const DrawStroke& s, POINT offset) {
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::Color color(s.color);
    Gdiplus::Pen pen(color, static_cast<float>(s.width));
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    Gdiplus::SolidBrush brush(color);
    FillDot(g, brush, Shifted(s.points.front(), offset), s.width);
    if (s.points.size() >= 2) {
        if (s.tool == kToolLine) {
            g.DrawLine(&pen, Shifted(s.points.front(), offset), Shifted(s.points.back(), offset));
        } else {
            std::vector<Gdiplus::PointF> pts;
            for (POINT p : s.points) pts.push_back(Shifted(p, offset));
            g.DrawCurve(&pen, pts.data(), static_cast<INT>(pts.size()), 0.0f);
        }
    }
    FillDot(g, brush, Shifted(s.points.back(), offset), s.width);
}

POINT Moved(POINT p, POINT offset) { return POINT{p.x + offset.x, p.y + offset.y}; }

// Clamps both ends into bounds and fills the six-corner polygon. When start and tip meet after
// clamping, nothing is drawn.
void DrawArrow(Gdiplus::Graphics& g, const DrawStroke& s, POINT offset, const RECT& bounds) {
    ArrowPolygon corners;
    if (!MakeArrowPolygon(Moved(s.points.front(), offset), Moved(s.points.back(), offset), s.width, bounds, &corners))
        return;
    Gdiplus::Point pts[6];
    for (int i = 0; i < 6; ++i) pts[i] = Gdiplus::Point(corners[i].x, corners[i].y);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush brush{Gdiplus::Color(s.color)};
    g.FillPolygon(&brush, pts, 6);
}

// Nothing is drawn when the first point lies outside bounds. Otherwise the rectangle is normalized
// and cut at bounds, so dragging up and to the left also works.
void DrawRectangle(Gdiplus::Graphics& g, const DrawStroke& s, POINT offset, const RECT& bounds) {
    RECT rc;
    if (!ClipStrokeRect(Moved(s.points.front(), offset), Moved(s.points.back(), offset), bounds, &rc)) return;
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen pen(Gdiplus::Color(s.color), static_cast<float>(s.width));
    g.DrawRectangle(&pen, static_cast<INT>(rc.left), rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// The ellipse inside the rectangle from the first point to the last point. It is not clipped to
// bounds.
void DrawEllipse(Gdiplus::Graphics& g, const DrawStroke& s, POINT offset) {
    const POINT a = Moved(s.points.front(), offset), b = Moved(s.points.back(), offset);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen pen(Gdiplus::Color(s.color), static_cast<float>(s.width));
    g.DrawEllipse(&pen, static_cast<INT>(a.x), a.y, b.x - a.x, b.y - a.y);
}

}  // namespace

// The reuse test also needs the white buffer to exist when the clip is nonzero, so a white buffer
// that failed earlier is tried again. On reuse only the strokes go; the pixels are overwritten at
// the next Repaint.
bool DrawCanvas::Create(HWND window, int width, int height) {
    // Buffers of the same sizes are kept: a new screen-sized one costs its pages
    // being touched again. Every stroke goes either way.
    if (m_pMainBits && width == m_nBoardWidth && height == m_nBoardHeight && m_nClipWidth == m_whiteSize.cx &&
        m_nClipHeight == m_whiteSize.cy && (m_pWhiteBits || m_nClipWidth <= 0 || m_nClipHeight <= 0)) {
        m_pCurrent = nullptr;
        DeleteStrokesIf([](const DrawStroke&) { return true; });
        return true;
    }
    // Release also drops every stroke, so both paths leave the canvas empty.
    Release();
    HDC windowDC = GetDC(window);
    const bool main = MakeDib(windowDC, width, height, {&m_hMainDC, &m_hMainDib, &m_pMainBits, &m_hOldMain});
    const bool white =
        MakeDib(windowDC, m_nClipWidth, m_nClipHeight, {&m_hWhiteDC, &m_hWhiteDib, &m_pWhiteBits, &m_hOldWhite});
    ReleaseDC(window, windowDC);
    // Without the board buffer the canvas is released entirely: Pixels() returns null and Repaint
    // returns at once. A missing white buffer is only logged; the board still works, but the white
    // board composes nothing.
    if (!main) {
        LogBoth("DrawCanvas::Create", "%dx%d bitmap error", width, height);
        Release();
        return false;
    }
    if (!white) LogBoth("DrawCanvas::Create", "white board %dx%d bitmap error", m_nClipWidth, m_nClipHeight);
    m_nBoardWidth = width;
    m_nBoardHeight = height;
    // Records the clip size this white buffer was made for, which the reuse test compares with the
    // current clip.
    m_whiteSize = SIZE{m_nClipWidth, m_nClipHeight};
    return true;
}

// The clip, tools and window stay as they are; only the strokes, buffers and sizes go.
void DrawCanvas::Release() {
    m_pCurrent = nullptr;
    DeleteStrokesIf([](const DrawStroke&) { return true; });
    FreeDib({&m_hMainDC, &m_hMainDib, &m_pMainBits, &m_hOldMain});
    FreeDib({&m_hWhiteDC, &m_hWhiteDib, &m_pWhiteBits, &m_hOldWhite});
    m_nBoardWidth = m_nBoardHeight = 0;
    m_whiteSize = SIZE{0, 0};
    m_bShowsBlank = false;
}

void DrawCanvas::SetClip(int left, int top, int right, int bottom) {
    m_rcClip = RECT{left, top, right, bottom};
    m_nClipWidth = right - left;
    m_nClipHeight = bottom - top;
}

// Skips a screen-sized push when this window already shows this canvas empty. m_bShowsBlank means
// the last push succeeded with nothing drawn.
void DrawCanvas::Attach(HWND window) {
    if (window == m_hWnd && m_bShowsBlank && IsBlank()) return;
    m_hWnd = window;
    Repaint();
}

void DrawCanvas::BeginStroke(int x, int y) {
    auto stroke = std::make_unique<DrawStroke>();
    // Alpha is forced to 255 whatever SetColor gave: 0x80FF0000 becomes 0xFFFF0000.
    stroke->color = 0xFF000000 | (m_dwColor & 0x00FFFFFF);
    stroke->width = m_nWidth;
    stroke->tool = m_nTool;
    stroke->whiteBoard = m_bWhiteBoard;
    if (m_nTool == kToolText) {
        stroke->textSize = m_nTextSize;
        // The box the board made for this click; a box already owned by an
        // earlier stroke is never taken twice.
        bool owned = false;
        // The scan covers every stroke, so no box is put in a second unique_ptr. A text stroke
        // that takes no box has no text and paints nothing.
        for (const auto& s : m_strokes) owned = owned || s->text.get() == m_pActiveText;
        if (m_pActiveText && !owned) stroke->text.reset(m_pActiveText);
    }
    stroke->points.push_back(POINT{x, y});
    // Points into the stroke kept in m_strokes. It stays valid until that stroke is deleted or the
    // stroke ends.
    m_pCurrent = stroke.get();
    m_strokes.push_back(std::move(stroke));
}

void DrawCanvas::AddPoint(int x, int y) {
    // Only a stroke that was begun and not yet ended grows, and text strokes keep just their first
    // point. Each added point repaints the whole board.
    if (!m_pCurrent || m_pCurrent->tool == kToolText) return;
    m_pCurrent->points.push_back(POINT{x, y});
    Repaint();
}

void DrawCanvas::EndStroke(int x, int y) {
    if (!m_pCurrent) return;
    // The end point is appended even when it equals the last one. After this the stroke is
    // finished, and later AddPoint calls are ignored.
    if (m_pCurrent->tool != kToolText) m_pCurrent->points.push_back(POINT{x, y});
    Repaint();
    m_pCurrent = nullptr;
}

void DrawCanvas::ForgetBoxOf(const DrawStroke& stroke) {
    // Runs before the stroke and its box are destroyed, so the canvas and, through the callback,
    // the board stop pointing at the box.
    if (!stroke.text || stroke.text.get() != m_pActiveText) return;
    m_pActiveText = nullptr;
    if (m_activeTextGone) m_activeTextGone();
}

// Erasing destroys the stroke and its box, so the current stroke pointer and the active box are
// cleared first. Nothing is repainted here; the callers repaint.
void DrawCanvas::DeleteStrokesIf(const std::function<bool(const DrawStroke&)>& doomed) {
    for (auto it = m_strokes.begin(); it != m_strokes.end();) {
        if (!doomed(**it)) {
            ++it;
            continue;
        }
        if (it->get() == m_pCurrent) m_pCurrent = nullptr;
        ForgetBoxOf(**it);
        it = m_strokes.erase(it);
    }
}

// Both repaint only when something changed: a screen-sized push costs tens of
// milliseconds.
void DrawCanvas::ClearAll() {
    // Read before deleting: with the white board on, the strokes drawn without it survive until it
    // is turned off.
    const bool onlyWhite = m_bWhiteBoard;
    const size_t before = m_strokes.size();
    DeleteStrokesIf([onlyWhite](const DrawStroke& s) { return !onlyWhite || s.whiteBoard; });
    if (m_strokes.size() != before) Repaint();
}

void DrawCanvas::SetWhiteBoard(bool on) {
    const bool changed = on != m_bWhiteBoard;
    m_bWhiteBoard = on;
    const size_t before = m_strokes.size();
    // Turning the white board off drops the strokes drawn on it; turning it on deletes nothing. A
    // toggle alone repaints, because the white buffer appears or goes even when no stroke changed.
    if (!on) DeleteStrokesIf([](const DrawStroke& s) { return s.whiteBoard; });
    if (changed || m_strokes.size() != before) Repaint();
}

void DrawCanvas::RemoveLast() {
    // Does not repaint; Undo calls Repaint afterwards.
    if (m_strokes.empty()) return;
    const DrawStroke* last = m_strokes.back().get();
    DeleteStrokesIf([last](const DrawStroke& s) { return &s == last; });
}

void DrawCanvas::RemoveStrokeOf(const StretchText* box) {
    if (!box) return;
    DeleteStrokesIf([box](const DrawStroke& s) { return s.text.get() == box; });
}

void DrawCanvas::Undo() {
    RemoveLast();
    Repaint();
}

void DrawCanvas::DrawStrokeOn(void* graphics, HDC dc, const DrawStroke& s, POINT offset, const RECT& bounds) {
    // graphics is a Gdiplus::Graphics that draws into the same buffer dc has selected. bounds is
    // the area shapes and text keep to, in that buffer's pixels, and offset moves board client
    // points into that buffer.
    auto& g = *static_cast<Gdiplus::Graphics*>(graphics);
    if (s.points.empty()) return;
    switch (s.tool) {
        case kToolPen:
        case kToolLine: DrawPenOrLine(g, s, offset); break;
        case kToolArrow: DrawArrow(g, s, offset, bounds); break;
        case kToolRectangle: DrawRectangle(g, s, offset, bounds); break;
        case kToolEllipse: DrawEllipse(g, s, offset); break;
        case kToolText:
            if (!s.text) break;
            // The text box paints with GDI on dc. So pending GDI+ drawing is flushed first and GDI
            // drawing after, which keeps strokes in their order.
            g.Flush(Gdiplus::FlushIntentionSync);
            s.text->Paint(dc, bounds.left, bounds.top, bounds.right, bounds.bottom, 1.0f);
            GdiFlush();
            break;
        default: break;
    }
}

void DrawCanvas::Repaint() {
    // Without a board buffer or without GDI+, nothing is painted or pushed, and m_bShowsBlank
    // keeps its value.
    if (!m_pMainBits || !DuiLib::EnsureGdiplus()) return;
    // Cleared by hand: GDI+ takes several times as long to clear a screen-sized buffer.
    std::fill_n(reinterpret_cast<DWORD*>(m_pMainBits), static_cast<size_t>(m_nBoardWidth) * m_nBoardHeight,
                kEmptyPixel);
    // With the white board on, strokes drawn without it are not painted, and the board outside the
    // clip stays empty.
    if (!m_bWhiteBoard && !m_strokes.empty()) {
        // Wraps the DIB's bits in place, with a stride of 4 bytes per pixel.
        Gdiplus::Bitmap main(m_nBoardWidth, m_nBoardHeight, m_nBoardWidth * 4, PixelFormat32bppPARGB, m_pMainBits);
        Gdiplus::Graphics g(&main);
        for (const auto& s : m_strokes) DrawStrokeOn(&g, m_hMainDC, *s, POINT{0, 0}, m_rcClip);
    }
    if (m_bWhiteBoard && m_pWhiteBits) {
        {
            Gdiplus::Bitmap white(m_nClipWidth, m_nClipHeight, m_nClipWidth * 4, PixelFormat32bppPARGB, m_pWhiteBits);
            Gdiplus::Graphics g(&white);
            g.Clear(kWhiteBoard);
            const RECT bounds = {0, 0, m_nClipWidth, m_nClipHeight};
            // Strokes are in board client pixels, and the white buffer starts at the clip's
            // corner. So a point at (clip.left + 5, clip.top + 5) lands at (5, 5).
            const POINT offset = {-m_rcClip.left, -m_rcClip.top};
            for (const auto& s : m_strokes)
                if (s->whiteBoard) DrawStrokeOn(&g, m_hWhiteDC, *s, offset, bounds);
        }
        GdiFlush();
        // SRCCOPY replaces the board pixels over the clip with the opaque white picture.
        BitBlt(m_hMainDC, m_rcClip.left, m_rcClip.top, m_nClipWidth, m_nClipHeight, m_hWhiteDC, 0, 0, SRCCOPY);
    }
    GdiFlush();
    // Blank only if the push succeeded and neither a stroke nor the white board is shown; Attach
    // relies on this.
    m_bShowsBlank = Push() && IsBlank();
}

bool DrawCanvas::Push() {
    // Copies the board buffer to the window at its current screen position, with per-pixel source
    // alpha and constant alpha 255. The size is the smaller of the window and the buffer, so
    // nothing is read past the buffer. Returns false when there is no live window.
    if (!m_hWnd || !IsWindow(m_hWnd)) return false;
    RECT window = {};
    GetWindowRect(m_hWnd, &window);
    POINT dst = {window.left, window.top}, src = {0, 0};
    SIZE size = {std::min<LONG>(window.right - window.left, m_nBoardWidth),
                 std::min<LONG>(window.bottom - window.top, m_nBoardHeight)};
    HDC screen = GetDC(nullptr);
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool pushed = UpdateLayeredWindow(m_hWnd, screen, &dst, &size, m_hMainDC, &src, 0, &bf, ULW_ALPHA);
    if (!pushed) LogBoth("DrawCanvas::Repaint", "UpdateLayeredWindow error %lu", GetLastError());
    ReleaseDC(nullptr, screen);
    return pushed;
}
